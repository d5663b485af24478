#include "app/ScreenTestSupport.h"
#include "host/FakeHostBridge.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "app/ScreenRegistry.h"
#include "app/ServerUrl.h"
#include "data/StaticVars.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"
#include "host/NativeHelper.h"
#include "lobby/DeleteDataDialog.h"
#include "lobby/RestoreDialog.h"
#include "lobby/SettingsLayer.h"
#include "profile/UserData.h"
#include "protocol/EncryptUtil.h"
#include "protocol/ProtocolLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kPanel = "SettingsLayer/content/panel/";

// Takes what follows the last '=' as the enciphered value, so the value itself must not hold a
// plain '='. With no '=' at all, npos + 1 wraps to 0 and the whole text is decoded.
std::string sentFields(const std::string& urlOrBody)
{
    const std::size_t equals = urlOrBody.rfind('=');
    return EncryptUtil::base64_decode(EncryptUtil::Decrypt(urlOrBody.substr(equals + 1)));
}

// The settings popup over a plain screen, with a recording host, a player and a loading scene that
// only says how it was asked for.
class SettingsTest : public ::testing::Test {
protected:
    // The singletons touched here outlive a single test, so they are reset before they are filled.
    // The loading factory is registered after the registry's reset, so that the reset cannot undo
    // it.
    void SetUp() override
    {
        ProtocolLog::setSink([](const std::string&) {});
        ServerUrl::set("https://game.test/Pellamor");
        UserData::resetInstance();
        NativeHelper::reset();
        NativeHelper::setServices(&harness.services());
        host.offerString("getDeviceID", "device-1");
        // The space matters: the restore and delete requests are expected to carry this as
        // "Pixel7".
        host.offerString("getDeviceInfo", "Pixel 7");
        host.offerString("getNotificationToken", "push-token");
        for (const char* method : { "logoutFacebook", "unscheduleAllNotifications" }) {
            host.offerVoid(method, "()V");
        }
        NativeHelper::setHost(&host);
        ScreenRegistry::reset();
        // Records the flag of each request for a loading scene: false after switching accounts,
        // true after a restore or a deletion. The name lets a test recognise the scene on the
        // stage.
        ScreenRegistry::scenes().loading = [this](bool autoLogin) {
            restarts.push_back(autoLogin);
            auto scene = engine::Scene::create();
            scene->setName("loading");
            return scene;
        };
        PlayerData& player = UserData::getInstance()->playerData;
        // The user code is shown as the support ID and is also a field of the restore and delete
        // requests.
        player.userId = 7;
        player.userCode = "104729533";
        // All three switches start on, so the first tap on a toggle turns it off and the second
        // turns it on again.
        for (const char* key : { "isMusicOn", "isSoundOn", "isNotificationOn" }) {
            harness.store().setBool(key, true);
        }
        auto scene = makeScene<Common>();
        screen = dynamic_cast<Common*>(scene->getChildren().front().get());
        harness.driver.runScene(scene);
    }

    // NativeHelper was given the addresses of members of this fixture, which are destroyed after
    // TearDown, so it must let go of them here.
    void TearDown() override
    {
        NativeHelper::reset();
        ServerUrl::reset();
    }

    // Opens the popup as the game does, through the registry, and gives it half a second before a
    // test taps it. The result is null if the registry hands back something other than a
    // SettingsLayer.
    SettingsLayer* open()
    {
        auto* layer = dynamic_cast<SettingsLayer*>(ScreenRegistry::popups().settings(*screen, [this] {
            ++closes;
            // Looked up inside the callback, because only at that moment can it be seen whether
            // the removal came first; a later lookup would find the popup gone in either order.
            closedAfterRemoval = harness.driver.find("SettingsLayer") == nullptr;
        }));
        harness.driver.advance(0.5);
        return layer;
    }

    // Gives null for a node that is not there, which the tests use to check that a row or logo is
    // left out.
    engine::Node* panel(const std::string& path) const { return harness.driver.find(kPanel + path); }

    // Takes the full path, unlike panel(). A label that is not found reads as "", the same as an
    // empty one, so comparing with "" would not prove that the label exists.
    std::string text(const std::string& path) const
    {
        auto* label = dynamic_cast<engine::Label*>(harness.driver.find(path));
        return label ? label->getText() : std::string();
    }

    // Taps an edit box and types into it, as the desktop window routes typed text.
    void type(const std::string& path, const std::string& typed)
    {
        // The tap gives the box its focus, and the text is added to what the box already holds. A
        // failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(harness.driver.tap(path));
        ASSERT_NE(engine::EditBox::focused(), nullptr);
        engine::EditBox::focused()->insertText(typed);
    }

    // Decodes the fields of each request whose URL contains the path, in sending order. The fields
    // come from the body, or from the URL's query when the body is empty.
    std::vector<std::string> sentTo(const std::string& path) const
    {
        std::vector<std::string> fields;
        for (const auto& transfer : harness.transport->sent()) {
            if (transfer.url.find(path) != std::string::npos) {
                fields.push_back(sentFields(transfer.body.empty() ? transfer.url : transfer.body));
            }
        }
        return fields;
    }

    std::size_t clicks() const
    {
        std::size_t count = 0;
        for (const std::string& path : screentest::effectsPlayed(*harness.audio)) {
            // The comparison adds 1 for a click and 0 for any other effect.
            count += path == "sounds/click.mp3";
        }
        return count;
    }

    screentest::ScreenHarness harness;
    hosttest::FakeHostBridge host;
    Common* screen = nullptr;
    std::vector<bool> restarts;
    int closes = 0;
    bool closedAfterRemoval = false;
};

TEST_F(SettingsTest, TheAccountRowShowsTheLinkedAccountsOrRestoreForAGuest)
{
    struct Case {
        const char* facebookId;
        const char* appleUser;
        bool restore;
    };
    // Covers the four combinations of two accounts: Restore is offered only when neither is
    // linked.
    for (const Case& c : { Case { "", "", true }, Case { "1020", "", false }, Case { "", "a.user", false },
             Case { "1020", "a.user", false } }) {
        SCOPED_TRACE(std::string(c.facebookId) + "/" + c.appleUser);
        UserData::getInstance()->playerData.facebookId = c.facebookId;
        UserData::getInstance()->playerData.appleUser = c.appleUser;
        SettingsLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(panel("account/Restore") != nullptr, c.restore);
        engine::Node* facebook = panel("account/logoFacebook");
        engine::Node* apple = panel("account/logoApple");
        // Tests the first character, which is the terminating zero when the id is empty.
        EXPECT_EQ(facebook != nullptr, *c.facebookId != 0);
        EXPECT_EQ(apple != nullptr, *c.appleUser != 0);
        const engine::Node* caption = panel("account/caption");
        const float captionRight = caption->getPositionX() + caption->getContentSize().width;
        if (facebook) {
            EXPECT_FLOAT_EQ(facebook->getPositionX(), captionRight + 25);
        }
        if (apple) {
            // The Apple logo moves up when it stands alone: 25 to the right of the caption by
            // itself, 75 when the Facebook logo takes the first place.
            EXPECT_FLOAT_EQ(apple->getPositionX(), captionRight + 25 + (facebook ? 50 : 0));
        }
        EXPECT_NE(panel("account/SWITCH"), nullptr);
        EXPECT_EQ(text(std::string(kPanel) + "supportId"), "Support ID : 104729533");
        EXPECT_EQ(text(std::string(kPanel) + "version"), "v 1.3.3");
        // Removed so that the lookups of the next case find the new popup and not this one.
        layer->removeFromParent();
    }
}

TEST_F(SettingsTest, GameSoundsClickOnlyWhenSwitchedOnAndMusicComesBackWithTheLastTrack)
{
    // The remembered track and the playing one are the same, so the path expected at the end is
    // known.
    StaticVars::backgroundMusic = "sounds/bgm_lobby.mp3";
    harness.audio->playMusic("sounds/bgm_lobby.mp3", true);
    open();
    // Forgets whatever opening the popup played, so the counts below come from the taps alone.
    harness.audio->clearCalls();

    ASSERT_TRUE(harness.driver.tap(panel("sounds/toggle")));
    // The click follows the state after the tap: switching off is silent, switching on is heard.
    EXPECT_EQ(clicks(), 0u);
    // The fallback given to getBool is the opposite of the expected value, here and in the checks
    // below, so a key that was never stored fails the test.
    EXPECT_FALSE(harness.store().getBool("isSoundOn", true));
    ASSERT_TRUE(harness.driver.tap(panel("sounds/toggle")));
    EXPECT_EQ(clicks(), 1u);
    EXPECT_TRUE(harness.store().getBool("isSoundOn", false));

    harness.audio->clearCalls();
    ASSERT_TRUE(harness.driver.tap(panel("music/toggle")));
    EXPECT_FALSE(harness.audio->isMusicPlaying());
    EXPECT_FALSE(harness.store().getBool("isMusicOn", true));
    ASSERT_TRUE(harness.driver.tap(panel("music/toggle")));
    EXPECT_TRUE(harness.audio->isMusicPlaying());
    const auto& calls = harness.audio->calls();
    // Searches from the back for the latest playMusic. The calls were cleared before the toggles,
    // so the one made at the start of the test cannot match.
    auto played = std::find_if(
        calls.rbegin(), calls.rend(), [](const auto& call) { return call.name == "playMusic"; });
    ASSERT_NE(played, calls.rend());
    EXPECT_EQ(played->path, "sounds/bgm_lobby.mp3");

    // Every change is on disk at once: a fresh store on the same file reads it.
    engine::KeyValueStore reread(harness.directory + "/keyvalues.json");
    EXPECT_TRUE(reread.getBool("isMusicOn", false));
    EXPECT_TRUE(reread.getBool("isSoundOn", false));
}

TEST_F(SettingsTest, NotificationsOffCancelsThemAndReportsNoTokenOnPlansAgainWithTheToken)
{
    open();
    ASSERT_TRUE(harness.driver.tap(panel("notifications/toggle")));
    EXPECT_EQ(host.callsOf("unscheduleAllNotifications").size(), 1u);
    EXPECT_FALSE(harness.store().getBool("isNotificationOn", true));
    ASSERT_TRUE(harness.driver.tap(panel("notifications/toggle")));
    EXPECT_TRUE(harness.store().getBool("isNotificationOn", false));
    // Only asks that something was planned again, not how many notifications or which.
    EXPECT_FALSE(host.callsOf("scheduleNotification").empty());
    harness.driver.advance(0.1);
    const auto reports = sentTo("/user_new/setNotificationToken");
    // One report for each tap: the first, for off, must not carry the token, and the second, for
    // on, must.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].find("push-token"), std::string::npos);
    EXPECT_NE(reports[1].find("push-token"), std::string::npos);
}

TEST_F(SettingsTest, SwitchLogsOutOnlyALinkedAccountAndOffersTheLoginChoice)
{
    for (const char* authType : { "G", "FB" }) {
        SCOPED_TRACE(authType);
        // Both records are emptied so that the second account type is not judged by the calls of
        // the first.
        host.calls.clear();
        restarts.clear();
        UserData::getInstance()->playerData.authType = authType;
        // The previous pass ended on the loading scene, so a new screen is needed, and the pointer
        // that open() uses must be moved to it.
        harness.driver.runScene(makeScene<Common>());
        screen = dynamic_cast<Common*>(harness.driver.scene()->getChildren().front().get());
        open();
        ASSERT_TRUE(harness.driver.tap(panel("account/SWITCH")));
        harness.driver.advance(0.1);
        // Exactly one restart, without auto-login, so that the player gets to choose a login. The
        // host's Facebook logout is expected for "FB" only.
        EXPECT_EQ(restarts, std::vector<bool> { false });
        EXPECT_EQ(harness.driver.scene()->getName(), "loading");
        EXPECT_EQ(host.callsOf("logoutFacebook").size(), std::string(authType) == "FB" ? 1u : 0u);
    }
}

TEST_F(SettingsTest, CloseRunsTheCallbackOnceAfterTheRemovalAndPrivacyOpensThePolicy)
{
    open();
    ASSERT_TRUE(harness.driver.tap(panel("Privacy Policy")));
    // The address is the server URL from SetUp with the privacy path added; comparing the whole
    // list also shows that it was opened just once.
    EXPECT_EQ(harness.services().urlOpener().openedUrls(),
        std::vector<std::string> { "https://game.test/Pellamor/privacy?p=google" });
    ASSERT_TRUE(harness.driver.tap(panel("close")));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(closedAfterRemoval);
    EXPECT_EQ(harness.driver.find("SettingsLayer"), nullptr);
}

// A dialog over the settings brings the one dim layer and the one close button on show; the
// settings come back as they were when it closes.
TEST_F(SettingsTest, ADialogOverTheSettingsShowsOneDimLayerAndOneCloseButton)
{
    for (const char* opening : { "account/Restore", "Delete Data" }) {
        SCOPED_TRACE(opening);
        SettingsLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        // Kept so that the check after CANCEL asks for this exact opacity, not merely for some
        // dimming.
        const std::uint8_t dim = layer->getOpacity();
        EXPECT_GT(dim, 0);
        ASSERT_TRUE(harness.driver.tap(panel(opening)));
        harness.driver.advance(0.5);
        EXPECT_EQ(layer->getOpacity(), 0);
        EXPECT_FALSE(panel("close")->isVisible());
        // The dialogs' node names differ from the button names: "Delete Data" opens "deleteData"
        // and "account/Restore" opens "restore".
        engine::Node* dialog = harness.driver.find(std::string(opening) == "Delete Data" ? "deleteData" : "restore");
        ASSERT_NE(dialog, nullptr);
        EXPECT_GT(dialog->getOpacity(), 0);
        ASSERT_TRUE(harness.driver.tap(dialog->childNamed("panel")->childNamed("CANCEL")));
        EXPECT_EQ(layer->getOpacity(), dim);
        EXPECT_TRUE(panel("close")->isVisible());
        // Closes the popup so that the second dialog starts from a newly opened one.
        ASSERT_TRUE(harness.driver.tap(panel("close")));
        harness.driver.advance(0.5);
    }
}

TEST_F(SettingsTest, RestoreSendsOnlyANineDigitSupportIdWithALevel)
{
    open();
    ASSERT_TRUE(harness.driver.tap(panel("account/Restore")));
    ASSERT_NE(harness.driver.find("restore/panel"), nullptr);

    type("restore/panel/supportId", "12345678"); // eight digits
    type("restore/panel/level", "12");
    ASSERT_TRUE(harness.driver.tap("restore/panel/RESTORE"));
    // The level is valid here, so the short ID alone must hold the request back. Further down the
    // ID is complete and the empty level must do the same.
    EXPECT_TRUE(harness.transport->sent().empty());

    type("restore/panel/supportId", "9x0"); // a ninth digit, then more than nine refused
    // Typing adds to the eight digits already there: the 9 fills the ninth place, and neither x
    // nor 0 is taken, which leaves "123456789".
    EXPECT_EQ(dynamic_cast<engine::EditBox*>(harness.driver.find("restore/panel/supportId"))->getText(),
        "123456789");
    dynamic_cast<engine::EditBox*>(harness.driver.find("restore/panel/level"))->setText("");
    ASSERT_TRUE(harness.driver.tap("restore/panel/RESTORE"));
    EXPECT_TRUE(harness.transport->sent().empty());

    type("restore/panel/level", "12");
    ASSERT_TRUE(harness.driver.tap("restore/panel/RESTORE"));
    // The fields are the typed ID, the level, this player's own code, the device ID and the device
    // info, followed by an empty last field after the final "::".
    EXPECT_EQ(sentTo("/user_new/restoreUser"),
        std::vector<std::string> { "123456789::12::104729533::device-1::Pixel7::" });
    // No reply has been given yet, so the waiting indicator shows and the dialog stays.
    EXPECT_NE(harness.driver.find("indicator"), nullptr);
    EXPECT_NE(harness.driver.find("restore"), nullptr);
}

TEST_F(SettingsTest, EveryRestoreFailureShowsInvalidOverTheDialogAndSuccessRestartsLoggedIn)
{
    struct Case {
        long status;
        const char* body;
    };
    SettingsLayer* layer = open();
    layer->showRestore();
    // Three kinds of failed reply: an HTTP error, a body that is not JSON, and a proper reply with
    // a non-zero status. All must show the same fixed text, whatever message the server sent.
    for (const Case& c : { Case { 500, "" }, Case { 200, "not json" },
             Case { 200, R"({"result_packet":{"status":3,"message":"Invalid ID or Level"}})" } }) {
        SCOPED_TRACE(c.body);
        // Calls the layer directly, past the edit boxes; true means that a request went out for
        // the transport to answer. Closing the notice must leave the dialog open for another try.
        ASSERT_TRUE(layer->requestRestore("123456789", "12"));
        ASSERT_TRUE(harness.transport->reply("restoreUser", c.status, c.body));
        harness.driver.advance(0.5);
        EXPECT_EQ(text("restore/invalid/panel/message"), RestoreDialog::kInvalidText);
        EXPECT_EQ(harness.driver.find("indicator"), nullptr);
        ASSERT_TRUE(harness.driver.tap("restore/invalid/panel/CLOSE"));
        EXPECT_EQ(harness.driver.find("restore/invalid"), nullptr);
        EXPECT_NE(harness.driver.find("restore/panel"), nullptr);
    }
    ASSERT_TRUE(layer->requestRestore("123456789", "12"));
    // The fourth kind of failure: the connection ends without any reply.
    ASSERT_TRUE(harness.transport->fail("restoreUser", "refused"));
    harness.driver.advance(0.5);
    ASSERT_TRUE(harness.driver.tap("restore/invalid/panel/CLOSE"));
    // Checked before the success below, so a restart caused by one of the failures cannot be taken
    // for the real one.
    EXPECT_TRUE(restarts.empty());

    ASSERT_TRUE(layer->requestRestore("123456789", "12"));
    ASSERT_TRUE(harness.transport->reply("restoreUser", 200, R"({"result_packet":{"status":0}})"));
    harness.driver.advance(0.5);
    EXPECT_EQ(text("popup/panel/title"), "Account Restored");
    // The restart belongs to this tap, and its flag is true, so the restored account is logged in
    // without the login choice.
    ASSERT_TRUE(harness.driver.tap("popup/panel/yes"));
    EXPECT_EQ(restarts, std::vector<bool> { true });
}

TEST_F(SettingsTest, DeleteNeedsTheWordInAnyCaseAndNothingAround)
{
    struct Case {
        const char* word;
        bool sends;
    };
    SettingsLayer* layer = open();
    ASSERT_TRUE(harness.driver.tap(panel("Delete Data")));
    type("deleteData/panel/word", "Delete");
    ASSERT_TRUE(harness.driver.tap("deleteData/panel/DELETE"));
    // The fields are the player's code, the device ID and the device info; the typed word is not
    // among them.
    EXPECT_EQ(sentTo("/user_new/deleteUserData"), std::vector<std::string> { "104729533::device-1::Pixel7" });
    for (const Case& c : { Case { "DELETE", true }, Case { "delete", true }, Case { "delete ", false },
             Case { " delete", false }, Case { "delet", false }, Case { "", false } }) {
        SCOPED_TRACE(std::string("'") + c.word + "'");
        // Ends the request that the previous step may have left waiting. The result is not
        // checked, because after a refused word such as "delete " there is none to end.
        harness.transport->fail("deleteUserData", "dropped");
        harness.driver.advance(0.1);
        const std::size_t before = harness.transport->sent().size();
        auto* ask = dynamic_cast<engine::Label*>(harness.driver.find("deleteData/panel/typeText"));
        ASSERT_NE(ask, nullptr);
        // An earlier wrong word may have left the line orange, so it gets another colour before
        // each try.
        ask->setTextColor(engine::Rgba(43, 43, 43, 255));
        EXPECT_EQ(layer->requestDelete(c.word), c.sends);
        // A right word adds exactly one request and a wrong one adds none. With 3 sent before,
        // "DELETE" makes it 4 and "delet" leaves it at 3.
        EXPECT_EQ(harness.transport->sent().size(), before + (c.sends ? 1 : 0));
        // A wrong word is told: the line asking for the word turns orange.
        EXPECT_EQ(ask->getTextColor() == engine::Rgba(255, 127, 0, 255), !c.sends);
    }
}

TEST_F(SettingsTest, DeleteFailuresShowTheServersReasonAndSuccessLogsOutAndRestarts)
{
    struct Case {
        long status;
        const char* body;
        const char* reason;
    };
    SettingsLayer* layer = open();
    layer->showDeleteConfirm();
    // Only the third case has a reason from the server; the HTTP error and the broken JSON must
    // show the text made for an empty reason.
    for (const Case& c : { Case { 500, "", "" }, Case { 200, "{", "" },
             Case { 200, R"({"result_packet":{"status":4,"message":"no such account on this device"}})",
                 "no such account on this device" } }) {
        SCOPED_TRACE(c.body);
        ASSERT_TRUE(layer->requestDelete("delete"));
        ASSERT_TRUE(harness.transport->reply("deleteUserData", c.status, c.body));
        harness.driver.advance(0.5);
        EXPECT_EQ(text("deleteData/failure/panel/message"), DeleteDataDialog::failureText(c.reason));
        ASSERT_TRUE(harness.driver.tap("deleteData/failure/panel/Close"));
        EXPECT_NE(harness.driver.find("deleteData/panel"), nullptr);
    }
    // None of the failures may have logged the player out, since the account still exists.
    EXPECT_TRUE(host.callsOf("logoutFacebook").empty());

    // The host has a Facebook token from here on, and the successful deletion must then log out of
    // Facebook exactly once.
    host.offerString("getAccessToken", "fb-token");
    ASSERT_TRUE(layer->requestDelete("delete"));
    ASSERT_TRUE(harness.transport->reply("deleteUserData", 200, R"({"result_packet":{"status":0}})"));
    harness.driver.advance(0.5);
    EXPECT_EQ(host.callsOf("logoutFacebook").size(), 1u);
    EXPECT_EQ(text("popup/panel/title"), "Data Deleted");
    ASSERT_TRUE(harness.driver.tap("popup/panel/yes"));
    EXPECT_EQ(restarts, std::vector<bool> { true });
}

} // namespace
