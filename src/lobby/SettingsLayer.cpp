/*
 * Shows the player's settings and acts on them. build() reads the three switches from the
 * key-value store, then adds the rows, support texts and buttons to one panel. A switch tap flips
 * the stored value, changes the picture, applies the effect and flushes the store. Restore and
 * delete each open a dialog in the content node; its callback sends a request, and the reply
 * handler finds the dialog again by its child name, so that name must stay the same in both
 * places. A successful reply leads to an alert that restarts the start-up.
 */
#include "lobby/SettingsLayer.h"

#include "app/PanelKit.h"
#include "app/Popup.h"
#include "app/ReplyCheck.h"
#include "app/RequestSender.h"
#include "app/SceneSwitch.h"
#include "app/ScreenRegistry.h"
#include "app/ServerRequest.h"
#include "app/ServerUrl.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Sprite.h"
#include "host/NativeHelper.h"
#include "host/NotificationSchedule.h"
#include "lobby/DeleteDataDialog.h"
#include "lobby/RestoreDialog.h"
#include "lobby/SettingsWidgets.h"
#include "profile/UserData.h"
#include "protocol/ResponsePacket.h"

#include "PellamorSettings.h"

#include <algorithm>
#include <cctype>

using namespace settingswidgets;

namespace {

constexpr const char* kMusicKey = "isMusicOn";
constexpr const char* kSoundKey = "isSoundOn";
constexpr const char* kNotificationKey = "isNotificationOn";
constexpr const char* kToggleOn = "images/SettingImages/toggle_on.png";
constexpr const char* kToggleOff = "images/SettingImages/toggle_off.png";
constexpr engine::Rgba kCaptionColor { 43, 43, 43, 255 };
constexpr engine::Rgba kOrange { 255, 127, 0, 255 };
constexpr engine::Rgba kWhite { 255, 255, 255, 255 };
constexpr engine::Rgba kGrayOutline { 128, 128, 128, 128 };
constexpr float kRowWidth = 690;
constexpr float kRowHeight = 68;
constexpr float kRowCentre = 34;
constexpr float kToggleX = 601.5f;
constexpr const char* kRowCaptions[] = { "Account", "Music", "Game Sounds", "Notifications" };
constexpr const char* kRowNames[] = { "account", "music", "sounds", "notifications" };
// Steps of 73 with rows 68 high leave 5 between neighbours. The index is shared with kRowCaptions,
// kRowNames and the switch in buildRows(), so a new row has to be added to all of them and to the
// loop bound.
constexpr float kRowY[] = { 392, 319, 246, 173 };

engine::KeyValueStore& store()
{
    return engine::Director::getInstance().services().keyValueStore();
}

// The left-anchored texts of the rows and the support line.
engine::RefPtr<engine::Label> leftLabel(const std::string& text, float size, engine::Rgba color)
{
    return panelkit::label(text, kItalicFont, size, color, engine::Vec2(0, 0.5f), engine::Vec2());
}

// The gray buttons at the bottom: anchored at their bottom right, a little transparent.
engine::RefPtr<engine::Button> cornerButton(const std::string& title, float width)
{
    auto button = grayButton(title, width, 45, 22, kGrayOutline);
    if (button) {
        button->setAnchor(engine::Vec2(1, 0));
        button->setOpacity(192);
    }
    return button;
}

// Takes a copy because it uppercases in place. "Delete" and "dELETE" match; " delete" does not,
// since blanks are not trimmed. The unsigned char matters: toupper() is undefined for negative
// char values other than EOF.
bool isDeleteWord(std::string word)
{
    std::transform(word.begin(), word.end(), word.begin(),
        [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return word == "DELETE";
}

} // namespace

engine::RefPtr<SettingsLayer> SettingsLayer::create(CloseCallback closeCallback)
{
    engine::RefPtr<SettingsLayer> layer(new SettingsLayer());
    return layer->init() && layer->build(std::move(closeCallback)) ? layer : nullptr;
}

bool SettingsLayer::build(CloseCallback closeCallback)
{
    setName("SettingsLayer");
    contentNode->setName("content");
    closeCallback_ = std::move(closeCallback);
    // The lobby has written all three switches before the popup can open.
    musicOn_ = store().getBool(kMusicKey, false);
    soundOn_ = store().getBool(kSoundKey, false);
    notificationOn_ = store().getBool(kNotificationKey, false);

    // The build steps below dereference panel_, so this has to come before them; the switch states
    // read above are needed by buildRows() for the first toggle pictures.
    panel_ = panelkit::bigPanel();
    if (!panel_) {
        return false;
    }
    const engine::Size area = contentNode->getContentSize();
    place(*contentNode, panel_, area.width / 2, area.height / 2, "panel", 1);
    buildTitle();
    buildRows();
    buildSupport();
    buildButtons();
    Popup::openModal(*this, *panel_);
    return true;
}

void SettingsLayer::buildTitle()
{
    panelkit::addTitle(*panel_, "Settings", 370, 474);
}

void SettingsLayer::buildRows()
{
    for (int i = 0; i < 4; ++i) {
        auto row = panelkit::nineSlice("images/CommonImages/frame_inner1_scale9.png",
            engine::Rect(20, 20, 60, 60), kRowWidth, kRowHeight);
        // A row whose frame is missing is left out and the others still appear; its toggle pointer
        // then stays null, which showToggle() allows for.
        if (!row) {
            continue;
        }
        place(*panel_, row, 370, kRowY[i], kRowNames[i], 1);
        place(*row, leftLabel(kRowCaptions[i], 27, kCaptionColor), 31, kRowCentre, "caption");
        switch (i) {
        case 0:
            buildAccountRow(*row);
            break;
        case 1:
            musicToggle_ = addToggle(*row, musicOn_, &SettingsLayer::menuActionMusic);
            break;
        case 2:
            soundToggle_ = addToggle(*row, soundOn_, &SettingsLayer::menuActionSound);
            break;
        default:
            notificationToggle_ = addToggle(*row, notificationOn_, &SettingsLayer::menuActionNotification);
            break;
        }
    }
}

// Lays the logos out from the caption's right edge, moving x on by 50 after the Facebook logo.
// With a right edge at 130, Facebook sits at 155 and Apple at 205, or at 155 when it is alone.
// Restore appears only when both ids are empty, so it never competes with a logo for the space.
void SettingsLayer::buildAccountRow(engine::Node& row)
{
    const PlayerData& player = UserData::getInstance()->playerData;
    const engine::Node* caption = row.childNamed("caption");
    // Position plus width is the right edge only because leftLabel() anchors the text at its left;
    // 31 is the caption's own x, used when there is no caption.
    float x = caption ? caption->getPositionX() + caption->getContentSize().width : 31;
    if (!player.facebookId.empty()) {
        place(row, engine::Sprite::createFromFile("images/SettingImages/logo_fb.png"), x + 25, kRowCentre,
            "logoFacebook");
        x += 50;
    }
    if (!player.appleUser.empty()) {
        place(row, engine::Sprite::createFromFile("images/SettingImages/logo_a.png"), x + 25, kRowCentre,
            "logoApple");
    }
    if (player.facebookId.empty() && player.appleUser.empty()) {
        auto restore = grayButton("Restore", 120, 45, 27, kGrayOutline);
        if (restore) {
            restore->setOpacity(192);
            restore->setClickCallback([this](engine::Button&) {
                playEffectSound(kClickSound);
                showRestore();
            });
        }
        place(row, restore, x + 70, 32, "Restore");
    }
    auto change = pictureButton("images/CommonImages/btn_green_s.png", 0.1f, "SWITCH");
    if (change) {
        change->setTitleFont(kItalicFont, 26);
        change->setTitle("SWITCH");
        change->setTitleTextColor(engine::Rgb(255, 255, 255));
        change->setClickCallback([this](engine::Button&) { menuActionSwitch(); });
    }
    place(row, change, kToggleX, kRowCentre, "SWITCH");
}

// Serves three rows with one closure: tap points to the member that handles the row's switch. The
// returned button is kept in a field so that showToggle() can change its picture later; it can be
// null.
engine::RefPtr<engine::Button> SettingsLayer::addToggle(
    engine::Node& row, bool on, void (SettingsLayer::*tap)())
{
    auto toggle = pictureButton(on ? kToggleOn : kToggleOff, 0.1f, "toggle");
    if (toggle) {
        toggle->setClickCallback([this, tap](engine::Button&) { (this->*tap)(); });
    }
    place(row, toggle, kToggleX, kRowCentre, "toggle");
    return toggle;
}

void SettingsLayer::showToggle(engine::Button* toggle, bool on)
{
    if (toggle) {
        toggle->setNormalPicture(on ? kToggleOn : kToggleOff);
    }
}

void SettingsLayer::buildSupport()
{
    const PlayerData& player = UserData::getInstance()->playerData;
    place(*panel_, leftLabel("Support ID : " + player.userCode, 27, kOrange), 40, 106, "supportId", 1);
    auto help = engine::Label::create(
        std::string("For any support, please send us your request with your\nSupport ID to ")
            + pellamor::settings::kSupportEmail,
        kItalicFont, 20);
    if (help) {
        help->setTextColor(kOrange);
        help->setAnchor(engine::Vec2(0, 0));
        help->setLineGap(-5);
    }
    place(*panel_, help, 40, 25, "supportHelp", 1);
}

void SettingsLayer::buildButtons()
{
    auto remove = cornerButton("Delete Data", 135);
    if (remove) {
        remove->setClickCallback([this](engine::Button&) {
            playEffectSound(kClickSound);
            showDeleteConfirm();
        });
    }
    // With the right edge as anchor, this button spans 415 to 550 and the 155 wide privacy button
    // 555 to 710, leaving 5 between them. A wider button needs its neighbour moved.
    place(*panel_, remove, 550, 80, "Delete Data", 1);
    auto privacy = cornerButton("Privacy Policy", 155);
    if (privacy) {
        privacy->setPressZoom(0.1f);
        privacy->setClickCallback([this](engine::Button&) { menuActionPrivacy(); });
    }
    place(*panel_, privacy, 710, 80, "Privacy Policy", 1);
    auto version = engine::Label::create(std::string("v ") + ServerRequest::kClientVersion, kItalicFont, 22);
    if (version) {
        version->setTextColor(engine::Rgba(0, 0, 0, 255));
        version->setAnchor(engine::Vec2(1, 0));
    }
    place(*panel_, version, 710, 30, "version", 1);
    auto closeButton = pictureButton(kCloseButton, -0.1f, "close");
    if (closeButton) {
        closeButton->setClickCallback([this](engine::Button& tapped) { close(tapped); });
    }
    // Placed 24 in from the panel's top right corner, at (716, 511). The name "close" is what
    // openDialog() looks up to hide this button.
    place(*panel_, closeButton, kPanelWidth - 24, kPanelHeight - 24, "close", 2);
}

void SettingsLayer::close(engine::Button& button)
{
    playEffectSound(kClickSound);
    // Removing the popup frees it, the button and this closure: keep them until the callback is done.
    engine::RefPtr<SettingsLayer> keep(this);
    engine::RefPtr<engine::Button> keepButton(&button);
    button.setEnabled(false);
    // Moved to a local and cleared, so it can run once at most, and only after the popup has left
    // its parent.
    CloseCallback onClose = std::move(closeCallback_);
    closeCallback_ = nullptr;
    removeFromParent();
    if (onClose) {
        onClose();
    }
}

// The new state comes from the store, not from musicOn_: a stored true becomes false, shows
// toggle_off.png and stops the music. The value is stored before the music is started or stopped,
// and flush() comes last.
void SettingsLayer::menuActionMusic()
{
    playEffectSound(kClickSound);
    engine::Services& services = engine::Director::getInstance().services();
    musicOn_ = !store().getBool(kMusicKey, true);
    store().setBool(kMusicKey, musicOn_);
    showToggle(musicToggle_.get(), musicOn_);
    if (musicOn_) {
        playBackgroundMusic("");
    } else {
        services.audio().stopMusic();
    }
    store().flush();
}

void SettingsLayer::menuActionSound()
{
    soundOn_ = !store().getBool(kSoundKey, true);
    store().setBool(kSoundKey, soundOn_);
    showToggle(soundToggle_.get(), soundOn_);
    if (!soundOn_) {
        engine::Director::getInstance().services().audio().stopAllEffects();
    }
    // After the switch, so the click is heard only when sounds have just come on.
    playEffectSound(kClickSound);
    store().flush();
}

void SettingsLayer::menuActionNotification()
{
    playEffectSound(kClickSound);
    notificationOn_ = !store().getBool(kNotificationKey, true);
    store().setBool(kNotificationKey, notificationOn_);
    showToggle(notificationToggle_.get(), notificationOn_);
    // The scheduled notifications are matched to the switch first; the server is then told the
    // same state.
    if (notificationOn_) {
        scheduleNotifications();
    } else {
        cancelAllNotifications();
    }
    NativeHelper::sendTokenToServer(notificationOn_, nullptr);
    store().flush();
}

void SettingsLayer::menuActionSwitch()
{
    playEffectSound(kClickSound);
    const std::string& authType = UserData::getInstance()->playerData.authType;
    // Either linked type logs out of both services; any other type skips this and goes straight to
    // the loading scene.
    if (authType == "FB" || authType == "A") {
        NativeHelper::logoutApple();
        NativeHelper::logoutFacebook();
    }
    SceneSwitch::go(SceneChange::BackToLoading, ScreenRegistry::scenes().loading(false));
}

void SettingsLayer::menuActionPrivacy()
{
    playEffectSound(kClickSound);
    engine::Director::getInstance().services().urlOpener().openUrl(ServerUrl::get() + kPrivacyPath);
}

void SettingsLayer::showRestore()
{
    auto dialog = RestoreDialog::create(contentNode->getContentSize(),
        [this](const std::string& supportId, const std::string& level) { requestRestore(supportId, level); });
    openDialog(dialog, "restore");
}

void SettingsLayer::openDialog(const engine::RefPtr<SettingsDialog>& dialog, const char* name)
{
    if (!dialog) {
        return;
    }
    // In the content area below the busy indicator, so a request on the way blocks the dialog too.
    contentNode->addChild(dialog, kDialogZOrder, name);
    // The dialog on top brings its own dim layer and close button: this popup's step back until
    // it closes, so the window is dimmed once and one close button shows.
    const std::uint8_t dim = getOpacity();
    // The old opacity is saved first, because the callback below puts dim back rather than a fixed
    // value.
    setOpacity(0);
    engine::Node* closeButton = panel_->childNamed("close");
    if (closeButton) {
        closeButton->setVisible(false);
    }
    // Runs only when the dialog goes through its own close(); taking it off the content node in
    // another way would leave this popup undimmed and without its close button.
    dialog->setOnClose([this, dim, closeButton] {
        setOpacity(dim);
        if (closeButton) {
            closeButton->setVisible(true);
        }
    });
}

bool SettingsLayer::requestRestore(const std::string& supportId, const std::string& level)
{
    if (supportId.size() != RestoreDialog::kSupportIdLength || level.empty()) {
        return false;
    }
    // The order is Support ID, level, current user code, device ID and device info, each followed
    // by "::", so 123456789 and level 12 fill the format as "123456789::12::" and so on. Pointers
    // into temporary strings last until the end of this statement, so they must not be stored for
    // later use.
    const std::string fields = ServerRequest::fields("%s::%s::%s::%s::%s::", supportId.c_str(), level.c_str(),
        UserData::getInstance()->playerData.userCode.c_str(), NativeHelper::getDeviceID().c_str(),
        NativeHelper::getDeviceInfo().c_str());
    return RequestSender(engine::Director::getInstance().services().httpClient(), *this)
        .send(ServerRequest::create(ServerEndpoint::RestoreUser, fields),
            [this](engine::HttpClient* client, engine::HttpResponse* response) {
                onHttpRequestCompleted_RestoreUser(client, response);
            });
}

void SettingsLayer::onHttpRequestCompleted_RestoreUser(engine::HttpClient*, engine::HttpResponse* response)
{
    // The indicator stops on both outcomes, before the alert or the refusal is shown.
    stopIndicator();
    if (ReplyCheck::check(response, false, false)) {
        // The callback captures nothing, so it does not depend on this popup still being there.
        showAlert(
            "Account Restored", "Your account has been restored.\nRestarting the game..",
            [] { ScreenRegistry::restartStartUp(); }, true, false);
        return;
    }
    // If the dialog is gone by now, childNamed() has nothing to find and the cast of null is null,
    // so the refusal is dropped.
    if (auto* dialog = dynamic_cast<RestoreDialog*>(contentNode->childNamed("restore"))) {
        dialog->showInvalid();
    }
}

void SettingsLayer::showDeleteConfirm()
{
    auto dialog = DeleteDataDialog::create(
        contentNode->getContentSize(), [this](const std::string& word) { requestDelete(word); });
    openDialog(dialog, "deleteData");
}

// A wrong word is answered inside the dialog and sends nothing. The word serves only as a
// confirmation here: it is not among the fields that go to the server.
bool SettingsLayer::requestDelete(const std::string& word)
{
    if (!isDeleteWord(word)) {
        if (auto* dialog = dynamic_cast<DeleteDataDialog*>(contentNode->childNamed("deleteData"))) {
            dialog->showWrongWord();
        }
        return false;
    }
    // Unlike the restore fields, the last one here has no "::" after it.
    const std::string fields
        = ServerRequest::fields("%s::%s::%s", UserData::getInstance()->playerData.userCode.c_str(),
            NativeHelper::getDeviceID().c_str(), NativeHelper::getDeviceInfo().c_str());
    return RequestSender(engine::Director::getInstance().services().httpClient(), *this)
        .send(ServerRequest::create(ServerEndpoint::DeleteUserData, fields),
            [this](engine::HttpClient* client, engine::HttpResponse* response) {
                onHttpRequestCompleted_DeleteUserData(client, response);
            });
}

void SettingsLayer::onHttpRequestCompleted_DeleteUserData(engine::HttpClient*, engine::HttpResponse* response)
{
    stopIndicator();
    ReplyCheck::Result result = ReplyCheck::check(response, false, false);
    if (result) {
        // Done before the alert, whose callback restarts the game; with an empty token there is no
        // Facebook logout.
        if (!NativeHelper::getFacebookToken().empty()) {
            NativeHelper::logoutFacebook();
        }
        showAlert(
            "Data Deleted", "Your data has been removed.\nGoing back to the entrance.",
            [] { ScreenRegistry::restartStartUp(); }, true, false);
        return;
    }
    // A refusal the server explained carries its reason; a lost or unreadable reply has none.
    std::string reason;
    // The body is read only from a 200 reply. With a null response, another status or a body that
    // gives no packet, reason stays empty and showFailure() is still called if the dialog is
    // there.
    if (response && response->statusCode() == 200) {
        if (auto packet = ResponsePacket::create(response->body())) {
            reason = packet->message;
        }
    }
    if (auto* dialog = dynamic_cast<DeleteDataDialog*>(contentNode->childNamed("deleteData"))) {
        dialog->showFailure(reason);
    }
}
