/*
 * Carries start-up as a chain of server requests: each reply either sends the next request, opens
 * a dialog whose buttons pick the next step, or leaves for another scene. The facebookToken and
 * appleUserInfo fields join the steps, as setReadyToStart or a login button sets them and
 * loginUser sends whatever they hold. Picture downloads run beside the chain and touch it only
 * through pendingImageCount, which waitForPictures polls before it opens the lobby. A retry does
 * not rewind this scene but replaces it, and the flag handed to the new one says whether it may
 * log in without asking.
 */
#include "lobby/LoadingScene.h"

#include "app/LoginRequest.h"
#include "app/ProcessExit.h"
#include "app/ReplyCheck.h"
#include "app/SceneFactory.h"
#include "app/SceneSwitch.h"
#include "app/ScreenRegistry.h"
#include "app/ServerRequest.h"
#include "data/StaticVars.h"
#include "engine/actions/MoveTo.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Locale.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Sprite.h"
#include "host/NativeHelper.h"
#include "lobby/EventPictureFile.h"
#include "lobby/KeptReports.h"
#include "lobby/ServerCheckAnswer.h"
#include "profile/UserData.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kBackground = "images/LoadingImages/background_loading.jpg";
constexpr const char* kTitle = "images/LoadingImages/background_title.png";
constexpr const char* kCloud = "images/LoadingImages/background_cloud.png";
constexpr const char* kFacebookButton = "images/LoadingImages/btn_facebook.png";
constexpr const char* kGuestButton = "images/LoadingImages/btn_guestlogin.png";
constexpr const char* kClickSound = "sounds/click.mp3";
// Shared by the status line and the login buttons: the text is emptied when the server check
// answers, and the buttons then take its place.
constexpr float kStatusY = 110;
constexpr float kIndicatorY = 185; // over the clouds, under the logo's ribbon, above the status line
constexpr float kCloudRiseSeconds = 1.3f;

engine::Services& services()
{
    return engine::Director::getInstance().services();
}

std::string languageCode()
{
    return services().locale().languageCode();
}

// Read at the moment of each call, because the login reply fills the profile only shortly before
// the reward requests need the id.
int profileUserId()
{
    return UserData::getInstance()->playerData.userId;
}

} // namespace

engine::RefPtr<engine::Scene> LoadingScene::scene(bool autoLogin)
{
    return makeScene<LoadingScene>(autoLogin);
}

// The build step runs only after init has succeeded, and a failure of either gives null, with the
// RefPtr releasing the half-made screen.
engine::RefPtr<LoadingScene> LoadingScene::create(bool autoLogin)
{
    engine::RefPtr<LoadingScene> screen(new LoadingScene());
    return screen->init() && screen->build(autoLogin) ? screen : nullptr;
}

// Only a missing status label makes this fail; missing artwork is tolerated. The server check goes
// last because its fields and its reply use what the lines before it set.
bool LoadingScene::build(bool withAutoLogin)
{
    setName("LoadingScene");
    addArtwork();
    statusLabel = engine::Label::create("Loading...", kStatusFont, 32);
    // The reply handlers write to this label without a null check, so the scene must not come up
    // without one.
    if (!statusLabel) {
        return false;
    }
    statusLabel->setName("status");
    statusLabel->setTextColor(engine::Rgba(255, 255, 255, 255));
    statusLabel->setOutline(engine::Rgba(64, 64, 64, 255), 1);
    statusLabel->setAnchor(engine::Vec2(0.5f, 0.5f));
    statusLabel->setPosition(engine::Vec2(safeWidth / 2, kStatusY));
    contentNode->addChild(statusLabel, 1);
    // Must be known before checkServerAndUpdate, which sends it as the first field.
    androidId = NativeHelper::getAndroidID();
    autoLogin = withAutoLogin;
    pendingImageCount = 0;
    checkServerAndUpdate();
    return true;
}

void LoadingScene::startIndicator()
{
    // The base call comes first because the position and scale below apply to the indicator it
    // leaves in place.
    Common::startIndicator();
    if (indicator) {
        indicator->setPosition(safeWidth / 2, kIndicatorY);
        indicator->setScale(0.8f);
    }
}

// Title and cloud are children of the background, so without the background picture neither is
// shown, while the rest of the screen still works. A missing title or cloud costs only itself.
void LoadingScene::addArtwork()
{
    // The background covers the whole window, outside the safe area too; title and cloud ride on it.
    auto background = engine::Sprite::createFromFile(kBackground);
    if (!background) {
        return;
    }
    background->setName("background");
    const engine::Size size = background->getContentSize();
    // A picture without a size would make the divisions below divide by zero; it keeps its own
    // scale instead.
    if (size.width > 0 && size.height > 0) {
        // The larger ratio fills the window with no gap and lets the other direction overflow. A
        // 1000 x 500 picture in a 1500 x 1000 window has the ratios 1.5 and 2, so it is drawn at
        // 2000 x 1000 and 500 of its width falls outside.
        background->setScale(std::max(winWidth / size.width, winHeight / size.height));
    }
    background->setPosition(winWidth / 2, winHeight / 2);
    addChild(background, 0);

    if (auto title = engine::Sprite::createFromFile(kTitle)) {
        title->setName("title");
        // Given in the picture's own unscaled units, since the background's scale applies to its
        // children as well.
        title->setPosition(size.width * 0.5f - 10, size.height * 0.58f);
        background->addChild(title, 1);
    }
    if (auto cloud = engine::Sprite::createFromFile(kCloud)) {
        cloud->setName("cloud");
        cloud->setAnchor(engine::Vec2(0.5f, 0));
        // The anchor is at the bottom centre, so y is the cloud's lower edge: it starts 50 below
        // the picture's edge and rises to 0.
        cloud->setPosition(size.width * 0.5f, -50);
        cloud->runAction(engine::MoveTo::create(kCloudRiseSeconds, engine::Vec2(size.width * 0.5f, 0)));
        background->addChild(cloud, 2);
    }
}

// ---- Server check -------------------------------------------------------------------------------

void LoadingScene::checkServerAndUpdate()
{
    if (serverChecked_) {
        return; // once per scene: a retry is a new loading scene
    }
    // Set before the request goes out, so a second call does nothing even while the first is still
    // on its way.
    serverChecked_ = true;
    // The values are told apart by position alone, so their order must match the format. The
    // temporary string from languageCode() lives until the whole call ends, which keeps its
    // c_str() valid while the fields are put together.
    const std::string fields = ServerRequest::fields("%s::%s::%s::%s::%s::%s", androidId.c_str(),
        ServerRequest::kClientVersion, languageCode().c_str(), ServerRequest::kPlatform,
        ServerRequest::kPackageId, ServerRequest::kStore);
    sendRequest(ServerRequest::create(ServerEndpoint::CheckMaintenanceData, fields),
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onHttpRequestCompleted_ServerAndUpdate(client, response);
        });
}

void LoadingScene::onHttpRequestCompleted_ServerAndUpdate(engine::HttpClient*, engine::HttpResponse* response)
{
    stopIndicator();
    statusLabel->setText("");
    const ReplyCheck::Result result = ReplyCheck::check(response, false, false);
    // A check that failed leads to a new scene that may log in by itself, as the player has made
    // no choice yet that could be wrong.
    if (!result) {
        showConnectionAlert(true);
        return;
    }
    showServerAnswer(*result.packet);
}

void LoadingScene::showServerAnswer(const ResponsePacket& packet)
{
    switch (ServerCheckAnswer::of(packet)) {
    case ServerCheckStep::Maintenance:
        // The only way on is out: the program ends.
        showAlert(
            "Under Maintenance", packet.maintainNotice, [] { engine::Director::getInstance().end(); }, false,
            true);
        return;
    case ServerCheckStep::Notice:
        showAlert(
            packet.noticeTitle, packet.noticeNotice, [this] { setReadyToStart(); }, false, true);
        return;
    // Both kinds share one method, which tells them apart by the packet's own forceUpgrade flag.
    case ServerCheckStep::ForcedUpdate:
    case ServerCheckStep::OptionalUpdate:
        showUpdate(packet);
        return;
    case ServerCheckStep::Ready:
        setReadyToStart();
        return;
    }
}

void LoadingScene::showUpdate(const ResponsePacket& packet)
{
    // Copied because the dialogs answer later, when the packet, owned by the reply handler's local
    // result, is gone.
    const std::string storeUrl = packet.updateUrl;
    if (packet.forceUpgrade) {
        showAlert(
            "Update", packet.updateNotice,
            [storeUrl] {
                services().urlOpener().openUrl(storeUrl);
                engine::Director::getInstance().end();
            },
            false, true);
        return;
    }
    // Cancel goes on with start-up in the running version. Accepting opens the store and ends the
    // process, so this scene goes no further.
    showConfirm(
        "Update", packet.updateNotice, "Update", "Cancel",
        [this, storeUrl](bool update) {
            if (!update) {
                setReadyToStart();
                return;
            }
            services().urlOpener().openUrl(storeUrl);
            ProcessExit::now(0);
        },
        true);
}

// Reached when the check finds nothing to report, when a notice is dismissed, or when an optional
// update is declined.
void LoadingScene::setReadyToStart()
{
    // A player who has never saved this setting counts as having notifications on.
    const bool notificationsOn = services().keyValueStore().getBool("isNotificationOn", true);
    NativeHelper::sendTokenToServer(notificationsOn, nullptr);
    // Read even when automatic login is off, because facebookLogin uses a token found here instead
    // of asking the host for one.
    facebookToken = NativeHelper::getFacebookToken();
    appleUserInfo = NativeHelper::getAppleUserInfo();
    // Logging in at once takes the flag and at least one credential. With autoLogin true, an empty
    // token and a filled appleUserInfo the login goes out; with autoLogin false and a stored token
    // the buttons show.
    if (!autoLogin || (facebookToken.empty() && appleUserInfo.empty())) {
        showLoginUI();
        return;
    }
    statusLabel->setText("Logging in...");
    loginUser();
}

// ---- Login --------------------------------------------------------------------------------------

void LoadingScene::showLoginUI()
{
    struct Choice {
        const char* picture;
        const char* name;
        float dx;
        void (LoadingScene::*action)();
    };
    // The offsets count from the middle of the safe area: at a safe width of 640 the buttons stand
    // at x 212 and 462.
    const Choice choices[] = { { kFacebookButton, "facebook", -108, &LoadingScene::facebookLogin },
        { kGuestButton, "guest", 142, &LoadingScene::guestLogin } };
    for (const Choice& choice : choices) {
        auto button = engine::Button::create(choice.picture);
        // A picture that cannot be loaded drops its own button and leaves the other usable.
        if (!button) {
            continue;
        }
        button->setName(choice.name);
        button->setPressZoom(-0.1f);
        button->setPosition(engine::Vec2(safeWidth / 2 + choice.dx, kStatusY));
        // The action is copied into the callback, because the table is local and gone by the time
        // of a click.
        button->setClickCallback([this, action = choice.action](engine::Button&) { (this->*action)(); });
        contentNode->addChild(button, 2);
        loginButtons.push_back(button);
    }
}

// Acts on both buttons together, so no second login can be started by a click while the first is
// under way.
void LoadingScene::setLoginButtonsEnabled(bool enabled)
{
    for (const auto& button : loginButtons) {
        button->setTouchable(enabled);
    }
}

void LoadingScene::guestLogin()
{
    playEffectSound(kClickSound);
    setLoginButtonsEnabled(false);
    // setReadyToStart may have loaded stored credentials; unless they are emptied, loginUser would
    // send them and this would not be a guest login.
    facebookToken.clear();
    appleUserInfo.clear();
    loginUser();
}

void LoadingScene::facebookLogin()
{
    playEffectSound(kClickSound);
    setLoginButtonsEnabled(false);
    if (!facebookToken.empty()) {
        loginUser();
        return;
    }
    // The host answers on a later frame; a scene that is gone or has left the stage by then does
    // nothing. The host's slot keeps its answer, so it holds no reference to the scene.
    NativeHelper::loginFacebook([self = this, alive = std::weak_ptr<char>(alive_)](const std::string& token) {
        // The order matters: self is a plain pointer and may be used only once alive_ is known to
        // exist. The second test covers a scene that still exists but is no longer on stage.
        if (alive.expired() || !self->isRunning()) {
            return;
        }
        // No token means no sign-in took place, so both buttons work again and the player can
        // choose the guest login instead.
        if (token.empty()) {
            self->setLoginButtonsEnabled(true);
            return;
        }
        self->facebookToken = token;
        self->loginUser();
    });
}

void LoadingScene::loginUser()
{
    // Filled by position, so the order here must follow the fields of LoginRequest::Device. Empty
    // facebookToken and appleUserInfo are sent as they are.
    const LoginRequest::Device device { NativeHelper::getDeviceID(), NativeHelper::getDeviceModel(),
        NativeHelper::getOSVersion(), languageCode(), NativeHelper::getBundleID(), facebookToken,
        NativeHelper::getDeviceInfo(), appleUserInfo };
    sendRequest(
        LoginRequest::create(device), [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onHttpRequestCompleted_Login(client, response);
        });
}

void LoadingScene::onHttpRequestCompleted_Login(engine::HttpClient*, engine::HttpResponse* response)
{
    ReplyCheck::Result result = ReplyCheck::check(response, true, false);
    // The cases differ in what the retry does: a failed request or an invalid user starts over
    // with automatic login allowed, while a bad response starts over without it. Otherwise the
    // same stored credentials would be sent again at once.
    switch (result.failure) {
    case ReplyFailure::Request:
        showConnectionAlert(true);
        break;
    case ReplyFailure::Response:
        // An unreadable or refused login offers the choice again.
        showConnectionAlert(false);
        break;
    case ReplyFailure::InvalidUser:
        showAlert(
            ReplyCheck::kConnectionErrorTitle, "Please try later.", [this] { restart(true); }, true, true);
        break;
    case ReplyFailure::None:
        takeLogin(*result.packet);
        return; // the busy indicator stays on through the reward check
    }
    stopIndicator();
}

void LoadingScene::takeLogin(const ResponsePacket& packet)
{
    // Must come before the reward check, which takes the user id from the profile. The picture
    // downloads are also started before it, so they are already counted when waitForPictures
    // looks.
    UserData::getInstance()->refreshWithResponsePacket(packet);
    loadLoginPictures(packet);
    // Reports kept from an earlier run go first, so their gains are booked before anything else.
    KeptReports::sendThen(*this, [this] { checkReward(); });
}

void LoadingScene::loadLoginPictures(const ResponsePacket& packet)
{
    if (packet.eventNotice.id > 0) {
        loadEventImage(packet.eventNotice.picture);
        // The handler's packet does not outlive the reply, so the event is copied to where the
        // lobby can still read it.
        StaticVars::eventData = std::make_shared<EventData>(packet.eventNotice);
    }
    // A new list for each login drops the promotions of an earlier one. It is empty rather than
    // null when no promotion is active.
    StaticVars::promotionDataList = std::make_shared<std::vector<EventData>>();
    for (const EventData* promotion : { &packet.promotion, &packet.promotion2, &packet.promotion3 }) {
        // Statuses of 1, 0 and 2 leave the first and third promotion in the list, and nothing is
        // downloaded for the second.
        if (promotion->status <= 0) {
            continue;
        }
        if (!promotion->picturePop.empty()) {
            loadEventImage(promotion->picturePop);
        }
        if (!promotion->picture.empty()) {
            loadEventImage(promotion->picture);
        }
        StaticVars::promotionDataList->push_back(*promotion);
    }
}

// A picture is optional: a refused address, a missing folder or a failed download shows no alert
// and does not hold up the login.
void LoadingScene::loadEventImage(const std::string& url)
{
    const std::string refusal = EventPictureFile::refusal(url);
    if (!refusal.empty()) {
        EventPictureFile::logRefusedOnce(url, refusal);
        return;
    }
    const std::string folder = services().fileSystem().writablePath() + EventPictureFile::kFolder;
    const std::string file = folder + EventPictureFile::fileName(url);
    // The file name alone decides, so a new picture published under an old name is not fetched
    // again.
    if (engine::FileSystem::exists(file)) {
        return; // downloaded at an earlier login
    }
    if (!engine::FileSystem::createDirectories(folder)) {
        engine::Log::print("LoadingScene: cannot create %s", folder.c_str());
        return;
    }
    auto request = engine::makeRef<engine::HttpRequest>();
    request->setUrl(url);
    // Raised before sending, so the count cannot fall below zero however soon the reply comes.
    ++pendingImageCount;
    // Written whole or not at all, so a picture cut off by a crash never stands under its name.
    sendRequest(
        request,
        [this, file](engine::HttpClient*, engine::HttpResponse* reply) {
            if (reply && reply->statusCode() == 200) {
                engine::FileSystem::writeFile(file, reply->body());
            }
            // Lowered for failed downloads too; otherwise the count would never reach zero and
            // waitForPictures would never open the lobby.
            --pendingImageCount;
        },
        Indicator::None);
}

// ---- Start-up reward ----------------------------------------------------------------------------

void LoadingScene::checkReward()
{
    sendRequest(ServerRequest::createRewardInfo(profileUserId(), languageCode()),
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onHttpRequestCompleted_CheckReward(client, response);
        });
}

void LoadingScene::onHttpRequestCompleted_CheckReward(engine::HttpClient*, engine::HttpResponse* response)
{
    ReplyCheck::handle(
        *this, response, ReplyPolicy::alerted([this] { restart(true); }), [this](ResponsePacket& packet) {
            if (packet.hasReward < 1) {
                waitForPictures();
                // The waiting step has no dialog and stops the indicator itself when it is done.
                // The offer below needs its buttons free, so there the indicator goes off at once.
                return AfterSuccess::KeepIndicator;
            }
            showConfirm(
                "Reward", packet.rewardDescription,
                [this](bool claim) {
                    if (claim) {
                        getReward();
                    } else {
                        waitForPictures();
                    }
                },
                true);
            return AfterSuccess::StopIndicator;
        });
}

void LoadingScene::getReward()
{
    // User 42 with the language "en" gives "42::1::", then the client version, "::en::" and the
    // platform.
    const std::string fields = ServerRequest::fields("%d::%d::%s::%s::%s", profileUserId(), 1,
        ServerRequest::kClientVersion, languageCode().c_str(), ServerRequest::kPlatform);
    sendRequest(ServerRequest::create(ServerEndpoint::SetRewardFromGame, fields),
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onHttpRequestCompleted_GetReward(client, response);
        });
}

void LoadingScene::onHttpRequestCompleted_GetReward(engine::HttpClient*, engine::HttpResponse* response)
{
    ReplyCheck::Result result = ReplyCheck::check(response, true, true);
    stopIndicator();
    // Here an invalid user does not lead back to a new login: once the alert is closed the lobby
    // opens, without the reward. Other failures restart the start-up.
    if (result.failure == ReplyFailure::InvalidUser) {
        showAlert(
            "Failed", "Failed to receive rewards. Please try later.", [this] { openLobby(); }, true, false);
        return;
    }
    if (!result) {
        showConnectionAlert(true);
        return;
    }
    // Refreshed before the lobby opens, so that it starts with what the claim changed.
    UserData::getInstance()->refreshWithResponsePacket(*result.packet);
    openLobby();
}

// Looks again at each tick of a timer instead of blocking the main thread. With no download
// pending, the first tick opens the lobby.
void LoadingScene::waitForPictures()
{
    schedule(
        [this](float) {
            if (pendingImageCount > 0) {
                return;
            }
            // Removed before the scene change, so a later tick cannot open the lobby a second
            // time.
            unschedule(kWaitKey);
            stopIndicator();
            openLobby();
        },
        kWaitKey);
}

void LoadingScene::openLobby()
{
    SceneSwitch::go(SceneChange::LoadingToLobby, ScreenRegistry::scenes().lobby());
}

// The new scene has its own serverChecked_, still false, so a retry begins with the server check
// again.
void LoadingScene::restart(bool withAutoLogin)
{
    SceneSwitch::go(SceneChange::BackToLoading, ScreenRegistry::scenes().loading(withAutoLogin));
}

// The restart happens when the alert is answered, not when it is shown.
void LoadingScene::showConnectionAlert(bool withAutoLogin)
{
    ReplyCheck::showConnectionAlert(*this, [this, withAutoLogin] { restart(withAutoLogin); });
}
