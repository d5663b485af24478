// The social popup and the lobby's event purchase against a real reference server on loopback over
// HTTPS, with two sandbox Facebook players who are friends: Alice (account A) and Bob (account B)
// play in turn on one machine, as two data folders would.

#include "../app/ScreenTestSupport.h"

#include "app/Common.h"
#include "app/LoginRequest.h"
#include "app/SceneFactory.h"
#include "app/ServerUrl.h"
#include "app/StatusPanel.h"
#include "data/StaticVars.h"
#include "engine/backend/CurlHttpTransport.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "host/NativeHelper.h"
#include "hosts/desktop/DesktopHost.h"
#include "lobby/LobbyEvents.h"
#include "meta/SocialLayer.h"
#include "profile/UserData.h"
#include "protocol/EventData.h"
#include "protocol/ProtocolLog.h"
#include "protocol/ResponsePacket.h"
#include "tests/server_e2e/ServerHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include <stdlib.h>

namespace {

// The one product the configured event sells. One purchase of it must add exactly 100 chips, and
// its rows in the purchases table are counted by this id.
constexpr const char* kEventPack = "com.corvane.pellamor.iap.chips100";

// One sandbox identity. The device and token go into the login request, the token also into the
// desktop host's configuration, and facebookId is the key for finding the player's rows in the
// accounts and inbox tables. The token has to lead the server to that same facebookId, which
// playAs asserts.
struct Player {
    const char* device;
    const char* token;
    const char* facebookId;
};

const Player kAlice { "alice-phone", "fb-token-alice", "1001" };
const Player kBob { "bob-phone", "fb-token-bob", "1002" };

// One server lives through a whole test while the game side changes hands: playAs swaps the
// signed-in player, openSocial shows that player's popup, and stored and waiting read the server's
// database directly, so a test can compare what the game shows with what the server keeps. Members
// are built in the order they are declared and the later ones use the earlier ones, so that order
// matters.
class SocialEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProtocolLog::setSink([](const std::string&) {});
        UserData::resetInstance();
        // NativeHelper holds static state that outlives a single test, so it is emptied before
        // this fixture's services, id source and host go in.
        NativeHelper::reset();
        NativeHelper::setServices(&harness.services());
        // Asks for the instance on every call instead of capturing it, because playAs replaces the
        // UserData instance whenever the player changes.
        NativeHelper::setProfileUserIdSource([] { return UserData::getInstance()->playerData.userId; });
        NativeHelper::setHost(&host);
        auto client = std::make_unique<engine::HttpClient>(std::make_unique<engine::CurlHttpTransport>());
        // The harness hands out the CA file that lets curl verify the loopback server's
        // certificate. It is set before the client moves into the services.
        client->setCaFile(server.caFile());
        harness.services().setHttpClient(std::move(client));
        ServerUrl::set("https://127.0.0.1:" + std::to_string(server.clientPort()) + "/Pellamor");
        StaticVars::eventData = nullptr;
        StaticVars::promotionDataList = std::make_shared<std::vector<EventData>>();
        auto scene = makeScene<Common>();
        // The lobby is the scene's first child. This plain pointer does not own it; the running
        // scene keeps it alive.
        lobby = dynamic_cast<Common*>(scene->getChildren().front().get());
        harness.driver.runScene(scene);
    }

    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing, so the rest of the
        // teardown still runs.
        std::filesystem::remove_all(pictures, ignored);
        // LobbyEvents was built on the lobby and works through the services, so it goes before the
        // host, address and HTTP client are taken away.
        events.reset();
        StaticVars::eventData = nullptr;
        StaticVars::promotionDataList = nullptr;
        NativeHelper::setHost(nullptr);
        ServerUrl::reset();
        // Closes libcurl's kept-alive connections now, so the server stops without waiting them out.
        harness.services().setHttpClient(
            std::make_unique<engine::HttpClient>(std::make_unique<engine::ScriptedHttpTransport>()));
        NativeHelper::reset();
    }

    /// The player signs in with their sandbox Facebook account and the profile takes their record.
    void playAs(const Player& player)
    {
        // The token enters the host's configuration before loginFacebook, so the sandbox sign-in
        // runs as this player and not as the previous one.
        host.config().facebookToken = player.token;
        NativeHelper::loginFacebook([](const std::string&) {});
        // The host answers through the main thread queue; draining it here finishes the sign-in
        // before the game's own login starts.
        NativeHelper::mainThreadQueue().drain();
        // The game's own login, so its HTTP client holds the player's session as it does in play.
        auto request = LoginRequest::create(
            { player.device, "Pixel7", "14", "en", "com.corvane.Pellamor", player.token, "sdk=34", "" });
        std::unique_ptr<ResponsePacket> login;
        request->setCallback([&login](engine::HttpClient*, engine::HttpResponse* response) {
            // Only a 200 answer is parsed. Any other status leaves login null, so the wait below
            // runs to its limit and the assertion after it fails.
            if (response && response->statusCode() == 200) {
                login = ResponsePacket::create(response->body());
            }
        });
        harness.services().httpClient().send(request);
        waitFor([&] { return login != nullptr; });
        ASSERT_NE(login, nullptr);
        // Proves that the token led to the expected account. The SQL helpers look rows up by
        // facebookId and would otherwise read somebody else's.
        ASSERT_EQ(login->playerData.facebookId, player.facebookId);
        // A new instance keeps the previous player's values out of this profile, as separate data
        // folders would.
        UserData::resetInstance();
        UserData::getInstance()->refreshWithResponsePacket(*login);
    }

    /// Runs frames (and the host's answers) until `done`; at most 10 s.
    void waitFor(const std::function<bool()>& done)
    {
        // The limit is real time, because the server answers in real time while the driver's
        // frames are simulated. The condition is tested after a drain and a frame, so even one
        // that already holds costs one frame. Running out of time records a failure and returns;
        // callers that need the result check it themselves.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            NativeHelper::mainThreadQueue().drain();
            harness.driver.advanceFrames(1);
            if (done()) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "no answer from the server";
    }

    // The indicator's presence in the tree is the sign of a request under way; openSocial and
    // tapAndWait both wait for it to go.
    bool socialBusy() const { return harness.driver.find("SocialLayer/content/indicator") != nullptr; }
    bool lobbyBusy() const { return lobby->contentNode->childNamed("indicator") != nullptr; }

    /// Opens the social popup on the lobby and waits for the friend list.
    SocialLayer* openSocial()
    {
        auto layer = SocialLayer::create(nullptr);
        lobby->addChild(layer, Common::kPopupZOrder, "SocialLayer");
        waitFor([this] { return !socialBusy(); });
        harness.driver.advance(0.5);
        // The lobby owns the layer from addChild on, so the returned pointer is good only until
        // the test calls removeFromParent.
        return layer.get();
    }

    // Waits only for the indicator to go. Whether the server agreed or refused is for the caller
    // to check.
    void tapAndWait(const std::string& path)
    {
        ASSERT_TRUE(harness.driver.tap(path)) << path;
        waitFor([this] { return !socialBusy(); });
    }

    std::int64_t stored(const Player& player, const std::string& column) const
    {
        return server.scalar(
            "SELECT " + column + " FROM accounts WHERE facebook_id = '" + player.facebookId + "'");
    }

    // Counts the inbox rows of one type still addressed to the player. Accepting a message removes
    // its row, so 0 after an accept means it was used up.
    std::int64_t waiting(const Player& player, const std::string& type) const
    {
        return server.scalar("SELECT COUNT(*) FROM inbox WHERE to_facebook_id = '"
            + std::string(player.facebookId) + "' AND type = '" + type + "'");
    }

    // A missing node or one that is no Label gives an empty string, so a wrong path shows up as a
    // failed comparison and not as a crash.
    std::string text(const std::string& path) const
    {
        auto* label = dynamic_cast<engine::Label*>(harness.driver.find(path));
        return label ? label->getText() : std::string();
    }

    engine::Button* button(const std::string& path) const
    {
        return dynamic_cast<engine::Button*>(harness.driver.find(path));
    }

    static std::string pictureFolder()
    {
        // mkdtemp writes the folder's final name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/pellamor-e2e-pictures-XXXXXX";
        const std::string folder = ::mkdtemp(pattern) ? pattern : "";
        // The copy must bear the name given in config.event.picture, since that is the file the
        // server is asked for.
        engine::FileSystem::writeFile(folder + "/event7.png",
            *engine::FileSystem::readFile(PELLAMOR_ASSET_DIR "/images/Samples/event_sample.png"));
        return folder;
    }

    screentest::ScreenHarness harness;
    /// The server's picture folder, holding the event picture.
    std::string pictures = pictureFolder();
    // The lambda reads pictures, so that member has to be declared above the server.
    ServerHarness server { [this](ServerConfig& config) {
        // A limit of one lets the second gift in the test run into the refusal.
        config.giftsPerDay = 1;
        // The game carries its session on every request, as it does against a real server.
        config.requireSessions = true;
        // Picture links point at this server's own address.
        config.publicUrl.clear();
        config.picturesDir = pictures;
        config.event.id = 7;
        config.event.picture = "event7.png";
        // The three lists go together by index. With one entry each, the popup has a single
        // button, buy0.
        config.event.productIds = { kEventPack };
        config.event.buttonNames = { "btn_event_buy1.png" };
        config.event.buttonPositions = { { 230, 70 } };
    } };
    DesktopHost host { harness.services() };
    Common* lobby = nullptr;
    std::unique_ptr<LobbyEvents> events;
};

TEST_F(SocialEndToEndTest, GiftsRequestsAndTheirAnswersTravelBetweenTwoFriends)
{
    // Bob signs in first so that the server already has his account when Alice's friend list is
    // loaded.
    playAs(kBob);
    playAs(kAlice);
    SocialLayer* social = openSocial();
    ASSERT_EQ(social->friends().size(), 1u);
    EXPECT_EQ(text("friend0/name"), "Bob ");
    EXPECT_EQ(text("friend0/level"), "Level 1");

    tapAndWait("friend0/gift");
    // Sending disables the button, which is why the second gift below calls sendToFriend instead
    // of tapping.
    EXPECT_FALSE(button("friend0/gift")->isEnabled());
    tapAndWait("friend0/request");
    EXPECT_FALSE(button("friend0/request")->isEnabled());
    EXPECT_EQ(waiting(kBob, "gift"), 1);
    EXPECT_EQ(waiting(kBob, "request"), 1);
    // One gift a day: the second is refused and only the alert says so.
    social->sendToFriend("gift", 0);
    waitFor([this] { return !socialBusy(); });
    EXPECT_EQ(text("SocialLayer/popup/panel/title"), "Limit Reached!");
    EXPECT_EQ(waiting(kBob, "gift"), 1);
    social->removeFromParent();

    playAs(kBob);
    EXPECT_EQ(UserData::getInstance()->playerData.msgCount, 2);
    social = openSocial();
    ASSERT_TRUE(harness.driver.tap("SocialLayer/content/panel/tab3"));
    waitFor([this] { return !socialBusy(); });
    ASSERT_EQ(social->inbox().size(), 2u);
    // The order of the two messages is not assumed: the gift is found by its type, and the request
    // is then row 1 - giftRow.
    const int giftRow = social->inbox()[0].type == "gift" ? 0 : 1;
    EXPECT_EQ(text("message" + std::to_string(giftRow) + "/text"), "1 Bingo Chip Gift");
    EXPECT_EQ(text("message" + std::to_string(1 - giftRow) + "/text"), "1 Power Item Request");
    EXPECT_EQ(text("message0/name"), "Alice");

    const std::int64_t chips = stored(kBob, "chips");
    tapAndWait("message" + std::to_string(giftRow) + "/accept");
    // The same single chip must show in the database, in the profile and on the status panel.
    EXPECT_EQ(stored(kBob, "chips"), chips + 1);
    EXPECT_EQ(UserData::getInstance()->playerData.chips, chips + 1);
    EXPECT_EQ(StatusPanel::shared()->chipsLabel->getText(), std::to_string(chips + 1));
    ASSERT_EQ(social->inbox().size(), 1u);
    // With the gift gone the request has moved up to row 0. Accepting it sends Alice a message of
    // type "response", which carries her item.
    tapAndWait("message0/accept");
    EXPECT_TRUE(social->inbox().empty());
    EXPECT_EQ(text("SocialLayer/content/panel/tabContent/empty/text"), "You have no message.");
    EXPECT_EQ(waiting(kAlice, "response"), 1);
    social->removeFromParent();

    playAs(kAlice);
    const int items = UserData::getInstance()->getPowerCount();
    social = openSocial();
    ASSERT_TRUE(harness.driver.tap("SocialLayer/content/panel/tab3"));
    waitFor([this] { return !socialBusy(); });
    EXPECT_EQ(text("message0/text"), "Gift : 1 Power Item");
    tapAndWait("message0/accept");
    EXPECT_EQ(UserData::getInstance()->getPowerCount(), items + 1);
    EXPECT_NE(harness.driver.find("SocialLayer/content/panel/grantedItem"), nullptr);
    // Which of the six kinds of item arrives is left open, so the stored columns are summed and
    // compared with the old total plus one.
    std::int64_t storedItems = 0;
    for (const char* column :
        { "item_coins", "item_chips", "item_single", "item_double", "item_instant", "item_chest" }) {
        storedItems += stored(kAlice, column);
    }
    EXPECT_EQ(storedItems, items + 1);
    EXPECT_EQ(waiting(kAlice, "response"), 0);
}

TEST_F(SocialEndToEndTest, AnEventPackBoughtThroughTheSandboxStoreIsGrantedOnceAndTheEventCheckedAgain)
{
    playAs(kAlice);
    // The first check finds a new event whose picture is not on the device yet: it is fetched from
    // the server, and the next check shows the event.
    const std::string picture = harness.directory + "/images/event7.png";
    events = std::make_unique<LobbyEvents>(*lobby);
    events->getEventData();
    waitFor([this] { return !lobbyBusy(); });
    ASSERT_NE(StaticVars::eventData, nullptr);
    EXPECT_EQ(StaticVars::eventData->id, 7);
    // The event is known, but its popup stays away until the picture is on the device.
    EXPECT_EQ(harness.driver.find("eventPopup"), nullptr);
    // The indicator is already down while the picture is still on its way, so the file itself is
    // what this waits for.
    waitFor([&picture] { return engine::FileSystem::exists(picture); });
    events->getEventData();
    waitFor([this] { return !lobbyBusy(); });
    harness.driver.advance(0.5);
    ASSERT_NE(harness.driver.find("eventPopup/picture/buy0"), nullptr);

    const std::int64_t chips = stored(kAlice, "chips");
    ASSERT_TRUE(harness.driver.tap("eventPopup/picture/buy0"));
    // The purchase, then the new check it starts.
    waitFor([chips] { return UserData::getInstance()->playerData.chips > chips; });
    // The new check is over only when the indicator is gone and the popup stands again.
    waitFor([this] { return !lobbyBusy() && harness.driver.find("eventPopup") != nullptr; });
    EXPECT_EQ(stored(kAlice, "chips"), chips + 100);
    EXPECT_EQ(UserData::getInstance()->playerData.chips, chips + 100);
    const std::string purchases
        = "SELECT COUNT(*) FROM purchases WHERE product_id = '" + std::string(kEventPack) + "'";
    EXPECT_EQ(server.scalar(purchases), 1);
    // The store's report reaches the server once: running on changes nothing more.
    harness.driver.advance(1);
    NativeHelper::mainThreadQueue().drain();
    EXPECT_EQ(server.scalar(purchases), 1);
    EXPECT_EQ(stored(kAlice, "chips"), chips + 100);
}

} // namespace
