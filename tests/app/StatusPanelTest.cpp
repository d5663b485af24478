#include "app/StatusPanel.h"

#include "ScreenTestSupport.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "app/ScreenRegistry.h"
#include "app/StatusPanel.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "profile/UserData.h"
#include "protocol/ProtocolLog.h"
#include "protocol/ResponsePacket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The status panel on a screen of the running scene, as screens show it.
class StatusPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The record, the panel and the log sink are shared by the whole program. They are put
        // into a known state first, so the panel fetched below does not show what an earlier test
        // left behind.
        ProtocolLog::setSink([](const std::string&) {});
        UserData::resetInstance();
        StatusPanel::resetShared();
        profile = UserData::getInstance();
        panel = StatusPanel::shared();
        ASSERT_NE(panel, nullptr);
        auto scene = makeScene<Common>();
        // makeScene puts the new screen in as the scene's first child, which is where the cast
        // picks it up.
        screen = dynamic_cast<Common*>(scene->getChildren().front().get());
        screen->addChild(engine::RefPtr<engine::Node>(panel), 10);
        harness.driver.runScene(scene);
    }

    void TearDown() override
    {
    }

    // Takes the inside of a JSON object without its braces. For example "coins":"5" becomes a
    // user_packet with user_id "3" and coins "5", under a result status of 0. The text follows a
    // comma, so an empty one would make broken JSON. A failed ASSERT in here leaves only this
    // helper, and the calling test goes on.
    void receive(const std::string& user)
    {
        const std::string body
            = R"({"result_packet":{"status":0},"user_packet":{"user_id":"3",)" + user + "}}";
        auto packet = ResponsePacket::create(body);
        ASSERT_NE(packet, nullptr) << body;
        profile->refreshWithResponsePacket(*packet);
        harness.driver.advanceFrames(1); // the panel shows the new record by the next frame
    }

    screentest::ScreenHarness harness;
    UserData* profile = nullptr;
    StatusPanel* panel = nullptr;
    Common* screen = nullptr;
};

TEST_F(StatusPanelTest, TheLevelStripAndTheMoneyButtonsSitAlongTheTopOfTheContentArea)
{
    engine::Node* content = panel->contentNode.get();
    const float top = content->getContentSize().height;
    const struct {
        const char* path;
        engine::Vec2 at;
    } places[] = {
        { "levelBar", { 177, top - 47 } },
        { "coinsButton", { 465, top - 37 } },
        { "chipsButton", { 715, top - 37 } },
        { "levelBar/picture", { 70, 36 } },
        { "levelBar/levelIcon", { 22, 38 } },
        { "levelBar/expBar", { 100, 50 } },
        { "levelBar/nameLabel", { 110, 20 } },
        { "coinsButton/label", { 195, 27 } },
        { "chipsButton/label", { 165, 27 } },
    };
    for (const auto& place : places) {
        engine::Node* node = content->childAtPath(place.path);
        ASSERT_NE(node, nullptr) << place.path;
        EXPECT_EQ(node->getPosition(), place.at) << place.path;
    }
    EXPECT_EQ(panel->pictureImage->getTag(), 0);
    EXPECT_FLOAT_EQ(panel->pictureImage->getScale(), 0.9354839f);
    EXPECT_FALSE(panel->pictureImage->isPlaceholder());
    EXPECT_FLOAT_EQ(panel->expBar->getPercentage(), 100);
    EXPECT_EQ(panel->coinsLabel->getText(), "0");
    EXPECT_EQ(panel->coinsLabel->getAnchor(), engine::Vec2(1, 0.5f));
    EXPECT_FALSE(harness.logContains("Missing asset"));
}

// The level number stays inside its star and the experience on its bar, whatever their length.
TEST_F(StatusPanelTest, TheLevelSitsInItsStarAndTheExperienceOnItsBar)
{
    for (const char* user : { R"("level":"7","exp":"80")", R"("level":"99","exp":"1460","min_exp":"100","max_exp":"9000")",
             R"("level":"100","exp":"9999999","min_exp":"100","max_exp":"99999999")" }) {
        SCOPED_TRACE(user);
        receive(user);
        const engine::Rect star = panel->levelIcon->getBoundingBox();
        const engine::Rect level = panel->levelLabel->getBoundingBox();
        EXPECT_GE(level.getMinX(), star.getMinX());
        EXPECT_LE(level.getMaxX(), star.getMaxX());
        EXPECT_GE(level.getMinY(), star.getMinY());
        EXPECT_LE(level.getMaxY(), star.getMaxY());
        const engine::Rect bar = panel->expBar->getBoundingBox();
        const engine::Rect exp = panel->expLabel->getBoundingBox();
        EXPECT_GE(exp.getMinX(), bar.getMinX());
        EXPECT_LE(exp.getMaxX(), bar.getMaxX());
        EXPECT_NEAR(exp.getMidY(), bar.getMidY(), 1);
        EXPECT_LE(exp.size.height, bar.size.height + 12); // the line's ascent and descent over a 20-high bar
        EXPECT_GT(panel->expLabel->getOutlineWidth(), 0);
    }
    // The star keeps a margin from the window's left edge.
    EXPECT_GT(panel->levelIcon->localToWorld(engine::Vec2()).x, 0);
}

TEST_F(StatusPanelTest, LabelsShowTheRecordAndLongNumbersShrinkTheirLabelOnlyOnce)
{
    struct Case {
        std::string user;
        std::string name;
        float levelSize;
        float coinsScale;
        float chipsScale;
        float bar;
    };
    const std::vector<Case> cases = {
        { R"("facebook_name":"Ann","level":"99","coins":"999999","chips":"10000","exp":"150","min_exp":"100","max_exp":"200")",
            "Ann", 22, 1, 1, 50 },
        { R"("apple_user":"x","level":"100","coins":"1000000","chips":"10001")", "Apple Signed in", 20,
            0.73333335f, 0.76666665f, 100 },
        // Back to small numbers: no label is scaled back.
        { R"("level":"7","coins":"5","chips":"5","exp":"125","min_exp":"100","max_exp":"200")", "Guest", 20,
            0.73333335f, 0.76666665f, 25 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        receive(c.user);
        const UserDataPanelText& text = profile->panelText();
        EXPECT_EQ(panel->nameLabel->getText(), c.name);
        EXPECT_EQ(panel->levelLabel->getText(), text.level);
        EXPECT_EQ(panel->expLabel->getText(), text.exp);
        EXPECT_EQ(panel->coinsLabel->getText(), text.coins);
        EXPECT_EQ(panel->chipsLabel->getText(), text.chips);
        EXPECT_FLOAT_EQ(panel->levelLabel->getFontSize(), c.levelSize);
        EXPECT_FLOAT_EQ(panel->coinsLabel->getScale(), c.coinsScale);
        EXPECT_FLOAT_EQ(panel->chipsLabel->getScale(), c.chipsScale);
        EXPECT_FLOAT_EQ(panel->expBar->getPercentage(), c.bar);
    }
    EXPECT_EQ(panel->coinsLabel->getText(), "5");

    profile->playerData.coins = 1234567;
    profile->playerData.exp = 200;
    panel->refreshNumber();
    EXPECT_EQ(panel->coinsLabel->getText(), "1,234,567");
    EXPECT_FLOAT_EQ(panel->expBar->getPercentage(), 100);
}

TEST_F(StatusPanelTest, APendingPurchaseShowsUntilGrantedAndItsArrivalIsToldForAFewSeconds)
{
    const auto note = [&] {
        return panel->purchaseNote->isVisible() ? panel->purchaseNote->getText() : std::string();
    };
    EXPECT_EQ(note(), "");
    profile->setPendingPurchases(1);
    harness.driver.advanceFrames(1);
    EXPECT_EQ(note(), "Purchase on its way...");
    harness.driver.advance(60);
    EXPECT_EQ(note(), "Purchase on its way...") << "until the server grants it";

    profile->setPendingPurchases(0);
    profile->notePurchaseGranted();
    harness.driver.advanceFrames(1);
    EXPECT_EQ(note(), "Purchase added!");
    harness.driver.advance(5);
    EXPECT_EQ(note(), "");
}

TEST_F(StatusPanelTest, TheLevelStripHidesWithEachOfItsChildren)
{
    panel->setLevelBarVisible(false);
    EXPECT_FALSE(panel->levelBar->isVisible());
    // Each child carries its own visible flag, so hiding the parent alone would fail here.
    for (const auto& child : panel->levelBar->getChildren()) {
        EXPECT_FALSE(child->isVisible()) << child->getName();
    }
    EXPECT_TRUE(harness.driver.find("coinsButton")->isVisible());
    panel->setLevelBarVisible(true);
    EXPECT_TRUE(panel->pictureImage->isVisible());
}

TEST_F(StatusPanelTest, MoneyButtonsClickAndOpenTheShopOnTheirTabAboveThePanelsParent)
{
    std::vector<int> tabs;
    std::vector<int> zOrders;
    engine::Node* opened = nullptr;
    // Stands in for the shop: it notes what it was asked for and opens nothing.
    ScreenRegistry::popups().shop = [&](engine::Node& parent, int zOrder, int tab, ScreenRegistry::Callback) {
        opened = &parent;
        tabs.push_back(tab);
        zOrders.push_back(zOrder);
        return nullptr;
    };
    harness.driver.tap("chipsButton");
    harness.driver.tap("coinsButton");
    // Chips open tab 3 and coins tab 2, listed in the order of the taps.
    EXPECT_EQ(tabs, (std::vector<int> { 3, 2 }));
    EXPECT_EQ(zOrders, (std::vector<int> { 1000, 1000 }));
    // The shop goes onto the panel's parent, not into the panel. There its order of 1000 puts it
    // above the panel, which was added with 10.
    EXPECT_EQ(opened, screen);
    EXPECT_EQ(screentest::effectsPlayed(*harness.audio),
        (std::vector<std::string> { "sounds/click.mp3", "sounds/click.mp3" }));
}

TEST_F(StatusPanelTest, TheFacebookPictureShowsFromTheCacheAndASecondRefreshDoesNothing)
{
    ASSERT_TRUE(engine::FileSystem::createDirectories(harness.directory + "/images/"));
    // A real image from the assets is copied, because the panel must be able to decode the file it
    // finds.
    const auto png = engine::FileSystem::readFile(PELLAMOR_ASSET_DIR "/images/UserDataImages/lv_bg.png");
    ASSERT_TRUE(png);
    ASSERT_TRUE(engine::FileSystem::writeFile(harness.directory + "/images/me.png", *png));
    receive(R"("facebook_name":"Ann","facebook_pic":"https://cdn.test/u/me.png")");
    panel->refreshPicture();
    EXPECT_EQ(panel->pictureImage->getTag(), 1);
    // The scale brings the 50-point picture to 58 points across.
    EXPECT_FLOAT_EQ(panel->pictureImage->getScale(), 1.16f);
    EXPECT_EQ(panel->pictureImage->getContentSize(), engine::Size(50, 50));
    // Comparing the frame's address shows that the second refresh kept the same frame and did not
    // load the file again.
    const auto* shown = panel->pictureImage->getFrame().get();

    panel->refreshPicture();
    EXPECT_EQ(panel->pictureImage->getFrame().get(), shown);
    EXPECT_TRUE(harness.transport->sent().empty());

    // The cached file is still there, but this record has no facebook_name. The address alone is
    // not enough, so the default picture and its scale come back.
    receive(R"("facebook_pic":"https://cdn.test/u/me.png")");
    panel->refreshPicture();
    EXPECT_EQ(panel->pictureImage->getTag(), 0);
    EXPECT_FLOAT_EQ(panel->pictureImage->getScale(), 0.9354839f);
}

TEST_F(StatusPanelTest, AGifPictureIsNeverFetchedAndAnUnreadableDownloadLeavesTheDefault)
{
    receive(R"("facebook_name":"Ann","facebook_pic":"https://cdn.test/u/anim.gif")");
    panel->refreshPicture();
    EXPECT_TRUE(harness.transport->sent().empty());

    receive(R"("facebook_name":"Ann","facebook_pic":"https://cdn.test/u/broken.jpg")");
    panel->refreshPicture();
    // The reply succeeds only if a request for broken.jpg is waiting, which proves that the jpg
    // was asked for where the gif was not.
    ASSERT_TRUE(harness.transport->reply("broken.jpg", 200, "<html>not a picture</html>"));
    harness.driver.advanceFrames(1);
    // The downloaded bytes stay in the cache although they are no picture; only the panel's image
    // is left alone.
    EXPECT_TRUE(engine::FileSystem::exists(harness.directory + "/images/broken.jpg"));
    EXPECT_EQ(panel->pictureImage->getTag(), 0);
}

} // namespace
