/*
 * Drives the loading scene from its first frame to the login choice, a restart or the end of the
 * program. A scene is started, sends its server check, and the test supplies the answer through
 * the fake transport; the resulting popup, its buttons and what follows are then compared. Failed
 * checks must lead to the connection alert and a new scene. Readable answers run through a table
 * of cases that fixes which notice wins and where each button leads.
 */
#include "StartUpFixture.h"

#include "engine/render/Sprite.h"

#include <cmath>

namespace {

using lobbytest::kOk;
using lobbytest::reply;
using lobbytest::StartUp;

class LoadingSceneTest : public StartUp { };

TEST_F(LoadingSceneTest, ShowsTheArtworkRaisesTheCloudAndSendsTheServerCheckOnce)
{
    LoadingScene* scene = start();
    ASSERT_NE(scene, nullptr);
    auto* background = dynamic_cast<engine::Sprite*>(scene->childNamed("background"));
    ASSERT_NE(background, nullptr);
    // The larger of the two ratios makes the artwork cover the whole window, at the price of
    // cropping one direction.
    const engine::Size picture = background->getContentSize();
    EXPECT_FLOAT_EQ(
        background->getScale(), std::max(scene->winWidth / picture.width, scene->winHeight / picture.height));
    engine::Node* cloud = background->childNamed("cloud");
    engine::Node* title = background->childNamed("title");
    ASSERT_NE(cloud, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getPosition(), engine::Vec2(picture.width * 0.5f - 10, picture.height * 0.58f));
    // The cloud climbs from -50 to 0: it is about halfway after 0.65 s and has arrived by 1.35 s.
    // Frame steps make the midpoint inexact, hence the tolerance of 1.
    EXPECT_FLOAT_EQ(cloud->getPosition().y, -50);
    harness.driver.advance(0.65);
    EXPECT_NEAR(cloud->getPosition().y, -25, 1);
    harness.driver.advance(0.7);
    EXPECT_FLOAT_EQ(cloud->getPosition().y, 0);
    EXPECT_EQ(scene->statusLabel->getText(), "Loading...");
    EXPECT_TRUE(scene->indicator) << "the busy indicator shows while the check is on the way";
    // Between the logo and the status line, covering neither.
    const auto worldBox = [](engine::Node& node) {
        // Both corners go through localToWorld because the parents may be scaled, as the
        // background is; a node's own size would not be comparable with another's.
        const engine::Vec2 low = node.localToWorld(engine::Vec2());
        const engine::Vec2 high = node.localToWorld(engine::Vec2(node.getContentSize().width, node.getContentSize().height));
        return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    // The check above does not stop the test, so a lost indicator is not dereferenced here.
    if (scene->indicator) {
        const engine::Rect spinner = worldBox(*scene->indicator);
        EXPECT_FALSE(spinner.intersectsRect(worldBox(*title)));
        EXPECT_FALSE(spinner.intersectsRect(worldBox(*scene->statusLabel)));
    }

    ASSERT_EQ(sentTo("/notice/checkMaintenanceData"), 1);
    const auto& check = harness.transport->sent().front();
    EXPECT_EQ(check.method, engine::HttpMethod::Post);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(check.body.rfind("clientInfo=", 0), 0u);
    EXPECT_EQ(fieldsSentTo("checkMaintenanceData"),
        "AndroidID-1::1.3.3::en::android::com.corvane.Pellamor::google");
    // Called again on the same scene, it must not send anything.
    scene->checkServerAndUpdate();
    EXPECT_EQ(sentTo("checkMaintenanceData"), 1) << "a retry is a new scene, never a second check";
}

TEST_F(LoadingSceneTest, EveryFailedCheckShowsTheConnectionAlertAndItsOkStartsANewScene)
{
    struct Case {
        const char* name;
        std::optional<long> status; // nothing: no reply at all
        std::string body;
    };
    const std::vector<Case> cases = { { "no reply", std::nullopt, "" }, { "HTTP 500", 500, kOk },
        { "unreadable body", 200, "<html>" }, { "refused", 200, R"({"result_packet":{"status":3}})" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadingScene* first = start();
        // An empty status drops the request without a reply; otherwise the given status and body
        // are delivered.
        c.status ? answer("checkMaintenanceData", *c.status, c.body) : failRequest("checkMaintenanceData");
        EXPECT_EQ(popupText(),
            std::string(ReplyCheck::kConnectionErrorTitle) + "|" + ReplyCheck::kConnectionErrorMessage);
        EXPECT_TRUE(harness.driver.find("popup/panel/icon"));
        EXPECT_FALSE(first->indicator);
        EXPECT_EQ(first->statusLabel->getText(), "");
        EXPECT_FALSE(loginChoiceShown());
        // Counted before the tap, so the test below asks for exactly one further check whatever
        // came before.
        const int checks = sentTo("checkMaintenanceData");
        tapPopup("yes");
        ASSERT_NE(loading(), nullptr);
        EXPECT_NE(loading(), first) << "a new loading scene";
        EXPECT_TRUE(loading()->autoLogin);
        EXPECT_EQ(sentTo("checkMaintenanceData"), checks + 1);
        // Ends the new scene's own check, so it is not left waiting when the next case starts.
        harness.transport->fail("checkMaintenanceData", "dropped");
    }
}

// Newer than the 1.3.3 that the client reports. The section has no trailing comma, so it goes last
// when joined with others.
const std::string kNewer = R"("update_notice":{"version":"1.4.0","notice":"A new version!",)"
                           R"("url":"market://details?id=com.corvane.Pellamor","force_upgrade":"0"})";
const std::string kForced = R"("update_notice":{"version":"1.3.4","notice":"Please update.",)"
                            R"("url":"https://store.test/pellamor","force_upgrade":"1"})";

// One server answer with everything expected from it. The engine's end and a process exit are kept
// apart because the cases use one or the other.
struct AnswerCase {
    const char* name;
    std::string sections;
    std::string popup; // "" when none shows
    const char* tap; // the popup button to tap, or null
    bool loginChoice; // after the tap (or at once)
    bool ended; // the program ended (the engine's end)
    std::vector<int> exits; // the process exits asked for
    std::string opened; // the store link opened, or ""
};

// Maintenance and the notice each win over an update in the same answer. For version 1.3.3 or
// older the force flag has no effect. Taking an optional update opens the store and exits with
// code 0, while a forced one opens the store and ends the engine.
const AnswerCase kAnswers[] = {
    { "MaintenanceBesideANewerVersion",
        R"("maintain_notice":{"title":"Not shown","notice":"Back at 10:00."},)" + kNewer,
        "Under Maintenance|Back at 10:00.", "yes", false, true, {}, "" },
    { "NoticeBesideANewerVersion", R"("notice_notice":{"title":"News","notice":"Double XP!"},)" + kNewer,
        "News|Double XP!", "yes", true, false, {}, "" },
    { "SameVersion", R"("update_notice":{"version":"1.3.3","force_upgrade":"1"})", "", nullptr, true, false,
        {}, "" },
    { "OlderVersion", R"("update_notice":{"version":"1.2.9","force_upgrade":"1"})", "", nullptr, true, false,
        {}, "" },
    { "NoStoreVersion", R"("update_notice":{"version":""})", "", nullptr, true, false, {}, "" },
    { "OptionalUpdateCancelled", kNewer, "Update|A new version!", "no", true, false, {}, "" },
    { "OptionalUpdateTaken", kNewer, "Update|A new version!", "yes", false, false, { 0 },
        "market://details?id=com.corvane.Pellamor" },
    { "ForcedUpdate", kForced, "Update|Please update.", "yes", false, true, {},
        "https://store.test/pellamor" },
};

class ServerCheckAnswerTest : public StartUp, public ::testing::WithParamInterface<AnswerCase> { };

TEST_P(ServerCheckAnswerTest, TheAnswersWinInTheirOrderAndLeadToTheLoginOrOut)
{
    const AnswerCase& c = GetParam();
    start();
    answer("checkMaintenanceData", 200, reply(c.sections));
    EXPECT_EQ(popupText(), c.popup);
    // Cases without a popup skip this block and must reach the login choice directly.
    if (c.tap) {
        EXPECT_FALSE(loginChoiceShown()) << "nothing goes on until the popup is answered";
        EXPECT_FALSE(harness.driver.find("popup/panel/icon")) << "no warning icon";
        EXPECT_EQ(sentTo("setNotificationToken"), 0);
        tapPopup(c.tap);
    }
    EXPECT_EQ(loginChoiceShown(), c.loginChoice);
    EXPECT_EQ(harness.driver.director().isEnded(), c.ended);
    EXPECT_EQ(exits, c.exits);
    const auto& urls = harness.services().urlOpener().openedUrls();
    // Compares the last link opened; an empty list counts as "", which the cases without a store
    // visit expect.
    EXPECT_EQ(urls.empty() ? std::string() : urls.back(), c.opened);
    EXPECT_EQ(sentTo("setNotificationToken"), c.loginChoice ? 1 : 0) << "the token goes with the login step";
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Answers, ServerCheckAnswerTest, ::testing::ValuesIn(kAnswers),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

} // namespace
