/*
 * Shows the lobby's promotion and event popups, takes an event purchase to its outcome and picks
 * what the social button opens. Promotions and the current event are read from StaticVars, where
 * the login also stores them, so the reply to an event check only replaces the event. The event
 * popup's buy callback leads to the store, and a successful purchase removes the popup and starts
 * a new event check. Callbacks that come back to this object hold a weak reference to the cell in
 * alive_, which the destructor empties.
 */
#include "lobby/LobbyEvents.h"

#include "app/Common.h"
#include "app/ReplyCheck.h"
#include "app/ScreenRegistry.h"
#include "app/ServerRequest.h"
#include "data/StaticVars.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileSystem.h"
#include "engine/ui/Button.h"
#include "host/NativeHelper.h"
#include "lobby/DevicePicture.h"
#include "lobby/EventPictureFile.h"
#include "lobby/EventPopup.h"
#include "lobby/FacebookConnectPopup.h"
#include "lobby/PromotionPopup.h"
#include "profile/UserData.h"
#include "protocol/EventData.h"
#include "protocol/ResponsePacket.h"

#include <cstdio>
#include <utility>

namespace {

// The highest code that is logged without telling the player; anything above it brings up an
// alert.
constexpr int kCancelledCode = 1;

engine::Services& services()
{
    return engine::Director::getInstance().services();
}

// Before a login has made the list this gives an empty one, so callers can loop without a null
// check. It is static because a reference to it is returned.
const std::vector<EventData>& promotions()
{
    static const std::vector<EventData> none;
    return StaticVars::promotionDataList ? *StaticVars::promotionDataList : none;
}

engine::Size windowSize(const Common& lobby)
{
    return engine::Size(lobby.winWidth, lobby.winHeight);
}

// Puts a window-sized popup over the lobby: in its content area, below the busy indicator (so a
// purchase on the way blocks the popup's buttons too), and stretched past the safe area's edges.
void addOverLobby(
    Common& lobby, const engine::RefPtr<engine::Node>& popup, int zOrder, const std::string& name)
{
    // Half the difference in width, which is negative when the safe area is narrower than the
    // window: a safe width of 900 in a window of 1000 gives -50.
    popup->setPosition((lobby.safeWidth - lobby.winWidth) / 2, 0);
    lobby.contentNode->addChild(popup, zOrder, name);
}

} // namespace

LobbyEvents::LobbyEvents(Common& lobby)
    : lobby_(lobby)
    , alive_(std::make_shared<LobbyEvents*>(this))
{
}

// Dropping the pointer's owner is not enough while a callback has the cell locked; emptying it
// makes that callback see that the object is gone.
LobbyEvents::~LobbyEvents()
{
    *alive_ = nullptr;
}

void LobbyEvents::getEventData()
{
    auto request
        = ServerRequest::createEventCheck(services().locale().languageCode(), NativeHelper::getBundleID());
    // The lobby detaches the request when it leaves the stage; the owner may go first.
    std::weak_ptr<LobbyEvents*> events = alive_;
    lobby_.sendRequest(request, [events](engine::HttpClient* client, engine::HttpResponse* response) {
        const auto alive = events.lock();
        // Two separate tests: the lock fails once the cell is gone, and the cell holds null if the
        // object was destroyed while someone else still kept the cell.
        if (alive && *alive) {
            (*alive)->onHttpRequestCompleted_CheckEvent(client, response);
        }
    });
}

void LobbyEvents::onHttpRequestCompleted_CheckEvent(engine::HttpClient*, engine::HttpResponse* response)
{
    // The promotions show whatever the server says about the event.
    showPromotion();
    ReplyCheck::Result result = ReplyCheck::check(response, false, false);
    // A failed check brings no alert: the player keeps the lobby and the promotions already shown.
    if (!result) {
        lobby_.stopIndicator();
        return;
    }
    std::unique_ptr<ResponsePacket>& packet = result.packet;
    // Without an event, the one stored earlier stays in StaticVars but is not shown from here.
    if (packet->eventNotice.id > 0) {
        loadEventImage(packet->eventNotice.picture);
        // Stored before showEvent is called, since that reads the event from StaticVars and not
        // from the packet.
        StaticVars::eventData = std::make_shared<EventData>(packet->eventNotice);
        showEvent();
    }
    lobby_.stopIndicator();
}

void LobbyEvents::showPromotion()
{
    engine::Log::line("showPromotion");
    // Counts popups that were really added, so the names have no gaps: if the second of three
    // promotions is not shown, the others are "promotionPopup0" and "promotionPopup1".
    int shown = 0;
    for (const EventData& promotion : promotions()) {
        if (!PromotionPopup::showsAsPopup(promotion.status)) {
            continue;
        }
        if (auto popup = PromotionPopup::create(promotion, windowSize(lobby_))) {
            addOverLobby(lobby_, popup, kPromotionZOrder, "promotionPopup" + std::to_string(shown++));
        }
    }
}

void LobbyEvents::showEvent()
{
    if (!StaticVars::eventData) {
        return;
    }
    auto popup = EventPopup::create(*StaticVars::eventData, windowSize(lobby_),
        [this](const std::string& productId) { buyEventProduct(productId); });
    if (popup) {
        addOverLobby(lobby_, popup, kEventZOrder, "eventPopup");
    }
}

void LobbyEvents::loadEventImage(const std::string& url)
{
    // The same rules as the login's downloads: http and https addresses only, a plain file name only.
    const std::string refusal = EventPictureFile::refusal(url);
    if (!refusal.empty()) {
        EventPictureFile::logRefusedOnce(url, refusal);
        return;
    }
    const std::string file = DevicePicture::path(url);
    if (engine::FileSystem::exists(file)) {
        return;
    }
    const std::string folder = services().fileSystem().writablePath() + EventPictureFile::kFolder;
    if (!engine::FileSystem::createDirectories(folder)) {
        engine::Log::print("LobbyEvents: cannot create %s", folder.c_str());
        return;
    }
    // Sent past the lobby's sendRequest and its reply is not waited for. The pending list is what
    // ties it to the lobby.
    auto request = engine::makeRef<engine::HttpRequest>();
    request->setUrl(url);
    // Captures just the path, by value, so it needs neither this object nor the alive_ cell. A
    // reply other than 200 writes nothing.
    request->setCallback([file](engine::HttpClient*, engine::HttpResponse* response) {
        if (response && response->statusCode() == 200) {
            engine::FileSystem::writeFile(file, response->body());
        }
    });
    services().httpClient().send(request);
    lobby_.pendingRequests().add(request);
}

void LobbyEvents::buyEventProduct(const std::string& productId)
{
    Common::playEffectSound("sounds/click.mp3");
    // Stays on while the store is open; every way out of onPurchaseAnswer switches it off.
    lobby_.startIndicator();
    // The store's answer may come after the lobby is gone: it then does nothing.
    std::weak_ptr<LobbyEvents*> events = alive_;
    NativeHelper::purchaseProduct(productId, UserData::getInstance()->playerData.userId,
        [events](engine::HttpClient* client, engine::HttpResponse* response, int code) {
            const auto alive = events.lock();
            if (alive && *alive) {
                (*alive)->onPurchaseAnswer(client, response, code);
            }
        });
}

// Sorts the answer in a fixed order: an error from the store itself, no reply at all, a request
// that failed, a reply that failed the check, and last a success. Each step relies on the ones
// before it having returned.
void LobbyEvents::onPurchaseAnswer(engine::HttpClient* client, engine::HttpResponse* response, int code)
{
    // With neither client nor response, the code is all there is. Code 1 is only logged, while
    // code 5 also shows "Purchase has been failed: code #5".
    if (!client && !response && code > 0) {
        if (code > kCancelledCode) {
            // The fixed text takes 32 characters and a positive int at most 10 digits, so the
            // message fits with its end mark.
            char message[64];
            std::snprintf(message, sizeof message, "Purchase has been failed: code #%d", code);
            lobby_.showAlert("PURCHASE FAILED", message, nullptr, true, true);
        }
        engine::Log::print("Error %d in request", code);
        lobby_.stopIndicator();
        return;
    }
    if (!response) {
        lobby_.stopIndicator();
        return;
    }
    ReplyCheck::Result result = ReplyCheck::check(response, false, false);
    if (result.failure == ReplyFailure::Request) {
        ReplyCheck::showConnectionAlert(lobby_, [] { ScreenRegistry::restartStartUp(); });
        lobby_.stopIndicator();
        return;
    }
    if (!result) {
        // The store has charged; a reply without an outcome keeps the report for its resend.
        const auto packet = ResponsePacket::create(response->body());
        // The body is read again to learn whether the purchase has an outcome. An unreadable body
        // counts as unsettled, so the player is told it is pending; a settled refusal shows no
        // message here.
        if (!packet || !packet->isSettled()) {
            ReplyCheck::showPurchasePending(lobby_);
        }
        lobby_.stopIndicator();
        return;
    }
    UserData* profile = UserData::getInstance();
    profile->refreshWithResponsePacket(*result.packet);
    profile->refreshNumber();
    Common::playEffectSound("sounds/buy_success.mp3");
    // The old popup goes before the new event check, whose reply may add another under the same
    // name.
    if (engine::Node* popup = lobby_.contentNode->childNamed("eventPopup")) {
        popup->removeFromParent();
    }
    getEventData();
    lobby_.stopIndicator();
}

void LobbyEvents::menuActionSocial(engine::Button& button, std::function<void()> onSocialClose)
{
    // The profile and the device are asked separately: a player without a Facebook id is offered
    // to connect, and one with an id but no token on this device is asked to sign in again.
    if (UserData::getInstance()->playerData.facebookId.empty()) {
        showFacebookConnect();
        return;
    }
    if (NativeHelper::getFacebookToken().empty()) {
        askToReconnect(button);
        return;
    }
    ScreenRegistry::popups().social(lobby_, std::move(onSocialClose));
    button.setTouchable(true);
}

void LobbyEvents::askToReconnect(engine::Button& button)
{
    // The captured RefPtr keeps the button alive through the dialog and the host's sign-in, so the
    // last callback can use it whenever the answer comes.
    lobby_.showConfirm(
        "Connect Facebook", "You lost Facebook connection. Please sign in again.", "CONNECT", "LATER",
        [social = engine::RefPtr<engine::Button>(&button)](bool connect) {
            if (!connect) {
                return;
            }
            NativeHelper::loginFacebook([social](const std::string& token) {
                // An empty token means the sign-in failed, and the button can be pressed again.
                // With a token the start-up runs anew, so the social popup does not open from
                // here.
                if (token.empty()) {
                    social->setTouchable(true);
                    return;
                }
                ScreenRegistry::restartStartUp();
            });
        },
        true);
}

void LobbyEvents::showFacebookConnect()
{
    // Shares the promotions' z-order, 100, and so lies under an event popup at 1000. If it cannot
    // be built, nothing is added.
    if (auto popup = FacebookConnectPopup::create(windowSize(lobby_))) {
        addOverLobby(lobby_, popup, kPromotionZOrder, "facebookConnect");
    }
}
