/*
 * Checks the status panel that the user profile owns: its layout, its labels, the experience bar,
 * the money buttons and the player's picture. A player record goes in through a response packet,
 * the profile updates the panel's nodes, and the tests read those nodes directly from the profile.
 * Refreshing the picture is a separate call that follows the record. The profile is one shared
 * object, so it is created anew before each test and dropped afterwards, together with the shop
 * opener.
 */
#include "../app/ScreenTestSupport.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "engine/Button.h"
#include "engine/FileSystem.h"
#include "engine/Label.h"
#include "engine/ProgressBar.h"
#include "engine/Sprite.h"
#include "protocol/ProtocolLog.h"
#include "protocol/ResponsePacket.h"
#include "protocol/UserData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The status panel on a screen of the running scene, as screens show it.
class StatusPanelTest : public ::testing::Test {
protected:
    // The profile is reset before its pointer is taken, as the pointer would not outlive a reset.
    // The panel is on the screen before the scene starts to run.
    void SetUp() override
    {
        ProtocolLog::setSink([](const std::string&) {});
        UserData::resetInstance();
        profile = UserData::getInstance();
        auto scene = makeScene<Common>();
        screen = dynamic_cast<Common*>(scene->getChildren().front().get());
        screen->addChild(engine::RefPtr<engine::Node>(profile->getStatusPan()), 10);
        harness.driver.runScene(scene);
    }

    // The opener goes first because a test may have set one that refers to its own local
    // variables, which are gone by now.
    void TearDown() override
    {
        UserData::setShopOpener(nullptr);
        UserData::resetInstance();
        ProtocolLog::setSink(nullptr);
    }

    // Takes the record's members after "user_id". Members left out do not keep their earlier
    // values: a record without a name shows "Guest" even after one that had "Ann".
    void receive(const std::string& user)
    {
        const std::string body
            = R"({"result_packet":{"status":0},"user_packet":{"user_id":"3",)" + user + "}}";
        auto packet = ResponsePacket::create(body);
        ASSERT_NE(packet, nullptr) << body;
        profile->refreshWithResponsePacket(*packet);
    }

    screentest::ScreenHarness harness;
    UserData* profile = nullptr;
    Common* screen = nullptr;
};

TEST_F(StatusPanelTest, TheLevelStripAndTheMoneyButtonsSitAlongTheTopOfTheContentArea)
{
    engine::Node* content = profile->getStatusPan()->contentNode.get();
    // The strip and the buttons are placed down from the top edge, so the expected values follow
    // the height of the content area. The children's places are relative to their own parent and
    // stay fixed.
    const float top = content->getContentSize().height;
    const struct {
        const char* path;
        engine::Vec2 at;
    } places[] = {
        { "levelBar", { 169, top - 47 } },
        { "coinsButton", { 465, top - 37 } },
        { "chipsButton", { 715, top - 37 } },
        { "levelBar/picture", { 70, 36 } },
        { "levelBar/levelIcon", { 22, 38 } },
        { "levelBar/expBar", { 100, 50 } },
        { "levelBar/expLabel", { 104, 50 } },
        { "levelBar/nameLabel", { 110, 20 } },
        { "levelBar/levelLabel", { 20, 50 } },
        { "coinsButton/label", { 195, 27 } },
        { "chipsButton/label", { 165, 27 } },
    };
    for (const auto& place : places) {
        engine::Node* node = content->childAtPath(place.path);
        ASSERT_NE(node, nullptr) << place.path;
        EXPECT_EQ(node->getPosition(), place.at) << place.path;
    }
    // Tag 0 stands for the default picture and tag 1 for the one from Facebook, as the picture
    // tests below show.
    EXPECT_EQ(profile->pictureImage->getTag(), 0);
    EXPECT_FLOAT_EQ(profile->pictureImage->getScale(), 0.9354839f);
    EXPECT_FALSE(profile->pictureImage->isPlaceholder());
    // A new profile has no experience range yet, and the bar is then full instead of empty.
    EXPECT_FLOAT_EQ(profile->expBar->getPercentage(), 100);
    EXPECT_EQ(profile->coinsLabel->getText(), "0");
    // Anchored at its right edge, so a longer number grows to the left.
    EXPECT_EQ(profile->coinsLabel->getAnchor(), engine::Vec2(1, 0.5f));
    EXPECT_FALSE(harness.logContains("Missing asset"));
}

// The cases run in order on one panel, because the shrunken labels must carry over from the second
// record to the third.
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
    // The first two records sit on either side of each limit: level 99 and 100, coins 999,999 and
    // 1,000,000, chips 10,000 and 10,001. The bar shows the place within the level's range, so 150
    // between 100 and 200 gives 50 and 125 gives 25.
    const std::vector<Case> cases = {
        { R"("facebook_name":"Ann","level":"99","coins":"999999","chips":"10000","exp":"150","min_exp":"100","max_exp":"200")",
            "Ann", 24, 1, 1, 50 },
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
        EXPECT_EQ(profile->nameLabel->getText(), c.name);
        EXPECT_EQ(profile->levelLabel->getText(), text.level);
        EXPECT_EQ(profile->expLabel->getText(), text.exp);
        EXPECT_EQ(profile->coinsLabel->getText(), text.coins);
        EXPECT_EQ(profile->chipsLabel->getText(), text.chips);
        EXPECT_FLOAT_EQ(profile->levelLabel->getFontSize(), c.levelSize);
        EXPECT_FLOAT_EQ(profile->coinsLabel->getScale(), c.coinsScale);
        EXPECT_FLOAT_EQ(profile->chipsLabel->getScale(), c.chipsScale);
        EXPECT_FLOAT_EQ(profile->expBar->getPercentage(), c.bar);
    }
    EXPECT_EQ(profile->coinsLabel->getText(), "5");

    // Here the fields are changed directly, without a record, so refreshNumber alone must bring
    // them to the labels. The range of 100 to 200 is still that of the last record, which makes
    // 200 a full bar.
    profile->playerData.coins = 1234567;
    profile->playerData.exp = 200;
    profile->refreshNumber();
    EXPECT_EQ(profile->coinsLabel->getText(), "1,234,567");
    EXPECT_FLOAT_EQ(profile->expBar->getPercentage(), 100);
}

TEST_F(StatusPanelTest, TheLevelStripHidesWithEachOfItsChildren)
{
    profile->setLevelBarVisible(false);
    EXPECT_FALSE(profile->levelBar->isVisible());
    // Each child carries its own flag, so hiding the strip has to reach every one of them and
    // showing it has to bring them back.
    for (const auto& child : profile->levelBar->getChildren()) {
        EXPECT_FALSE(child->isVisible()) << child->getName();
    }
    // The money buttons are not part of the strip and stay visible.
    EXPECT_TRUE(harness.driver.find("coinsButton")->isVisible());
    profile->setLevelBarVisible(true);
    EXPECT_TRUE(profile->pictureImage->isVisible());
}

TEST_F(StatusPanelTest, MoneyButtonsClickAndOpenTheShopOnTheirTabAboveThePanelsParent)
{
    // No opener is set yet: the tap still clicks, and a log line with the tab number takes the
    // place of the shop.
    harness.driver.tap("coinsButton");
    EXPECT_EQ(screentest::effectsPlayed(*harness.audio), std::vector<std::string> { "sounds/click.mp3" });
    EXPECT_TRUE(harness.logContains("the shop is not built yet (tab 2)"));

    std::vector<int> tabs;
    engine::Node* opened = nullptr;
    UserData::setShopOpener([&](engine::Node& parent, int tab) {
        opened = &parent;
        tabs.push_back(tab);
    });
    harness.driver.tap("chipsButton");
    harness.driver.tap("coinsButton");
    // The chips button leads to tab 3 and the coins button to tab 2, in the order they were
    // tapped.
    EXPECT_EQ(tabs, (std::vector<int> { 3, 2 }));
    // The opener is given the node the panel was added to, so that the shop can lie above the
    // panel.
    EXPECT_EQ(opened, screen);
    // One click from the tap without an opener and two from the taps after it.
    EXPECT_EQ(screentest::effectsPlayed(*harness.audio).size(), 3u);
}

TEST_F(StatusPanelTest, TheFacebookPictureShowsFromTheCacheAndASecondRefreshDoesNothing)
{
    ASSERT_TRUE(engine::FileSystem::createDirectories(harness.directory + "/images/"));
    const auto png = engine::FileSystem::readFile(PELLAMOR_ASSET_DIR "/images/UserDataImages/lv_bg.png");
    ASSERT_TRUE(png);
    ASSERT_TRUE(engine::FileSystem::writeFile(harness.directory + "/images/me.png", *png));
    receive(R"("facebook_name":"Ann","facebook_pic":"https://cdn.test/u/me.png")");
    profile->refreshPicture();
    EXPECT_EQ(profile->pictureImage->getTag(), 1);
    // The cached file is 50 wide, so it is shown at 50 * 1.16 = 58.
    EXPECT_FLOAT_EQ(profile->pictureImage->getScale(), 1.16f);
    EXPECT_EQ(profile->pictureImage->getContentSize(), engine::Size(50, 50));
    const auto* shown = profile->pictureImage->getFrame().get();

    profile->refreshPicture();
    // The same frame object shows that the second refresh did not load the picture again.
    EXPECT_EQ(profile->pictureImage->getFrame().get(), shown);
    EXPECT_TRUE(harness.transport->sent().empty());

    // The address is the same but the record has no Facebook name, and that alone brings back the
    // default picture and its scale.
    receive(R"("facebook_pic":"https://cdn.test/u/me.png")");
    profile->refreshPicture();
    EXPECT_EQ(profile->pictureImage->getTag(), 0);
    EXPECT_FLOAT_EQ(profile->pictureImage->getScale(), 0.9354839f);
}

TEST_F(StatusPanelTest, AGifPictureIsNeverFetchedAndAnUnreadableDownloadLeavesTheDefault)
{
    receive(R"("facebook_name":"Ann","facebook_pic":"https://cdn.test/u/anim.gif")");
    profile->refreshPicture();
    EXPECT_TRUE(harness.transport->sent().empty());

    receive(R"("facebook_name":"Ann","facebook_pic":"https://cdn.test/u/broken.jpg")");
    profile->refreshPicture();
    // The request succeeds with a body that is no picture. It is still written to the cache
    // folder, but the sprite keeps the default.
    ASSERT_TRUE(harness.transport->reply("broken.jpg", 200, "<html>not a picture</html>"));
    harness.driver.advanceFrames(1);
    EXPECT_TRUE(engine::FileSystem::exists(harness.directory + "/images/broken.jpg"));
    EXPECT_EQ(profile->pictureImage->getTag(), 0);
}

} // namespace
