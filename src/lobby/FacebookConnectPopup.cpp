/*
 * Builds a modal popup from a panel, a title, three benefits and two buttons, and starts the
 * Facebook sign-in. The close button just removes the popup. The sign-in button hands a callback
 * to NativeHelper: an empty token makes the button usable again, and a token stores a flag for the
 * lobby and restarts the start-up. The token itself is not kept or passed on here.
 */
#include "lobby/FacebookConnectPopup.h"

#include "app/PanelKit.h"

#include "app/Common.h"
#include "app/Modal.h"
#include "app/Popup.h"
#include "app/ScreenRegistry.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "host/NativeHelper.h"

#include <string>

namespace {

constexpr const char* kClickSound = "sounds/click.mp3";
constexpr const char* kTextFont = "fonts/NotoSansDisplay-BoldItalic.ttf";
const engine::Rgba kDark(43, 43, 43, 255);

// Creates a stretchable picture at the given size, or returns null when it cannot be created.
// build() tests the result only for the panel.
engine::RefPtr<engine::NineSliceSprite> nineSlice(
    const char* file, const engine::Rect& slice, float width, float height)
{
    auto sprite = engine::NineSliceSprite::createFromFile(file, slice);
    if (sprite) {
        sprite->setContentSize(engine::Size(width, height));
    }
    return sprite;
}

engine::RefPtr<engine::Label> centredText(const std::string& text, float size)
{
    // The empty size sets no fixed text box, and the centre alignment lines up the two-line
    // benefit texts under their pictures.
    auto label = engine::Label::create(text, kTextFont, size, engine::Size(), engine::Label::HAlign::Center);
    if (label) {
        label->setTextColor(kDark);
    }
    return label;
}

} // namespace

engine::RefPtr<FacebookConnectPopup> FacebookConnectPopup::create(const engine::Size& windowSize)
{
    engine::RefPtr<FacebookConnectPopup> popup(new FacebookConnectPopup());
    // A popup whose build fails is released here, and the caller gets null.
    return popup->build(windowSize) ? popup : nullptr;
}

bool FacebookConnectPopup::build(const engine::Size& windowSize)
{
    auto panel = nineSlice(
        "images/CommonImages/pop_bg_scale9.png", engine::Rect(40, 40, 20, 20), kPanelWidth, kPanelHeight);
    // The panel is made before anything is added to the popup, so a failure leaves no half-built
    // content behind.
    if (!panel) {
        return false;
    }
    setContentSize(windowSize);
    modalLayer(this);
    // The panel is centred in the window, while all later positions are measured inside the panel,
    // whose middle is at x 370. The layout therefore does not depend on the window's size.
    panel->setPosition(windowSize.width / 2, windowSize.height / 2);
    addChild(panel, 1000, "panel");
    panelkit::place(*panel,
        nineSlice("images/CommonImages/label_title.png", engine::Rect(60, 0, 7, 70), 500, 70), 370, 474,
        "titlePlate", 1);
    if (auto title = engine::Label::create("Connect to Facebook", "fonts/ProtestStrike-Regular.ttf", 40)) {
        title->setTextColor(engine::Rgba(255, 255, 0, 255));
        title->setOutline(engine::Rgba(128, 64, 0, 255), 2);
        title->setShadow(engine::Rgba(0, 0, 0, 64), engine::Vec2(2, -2));
        panelkit::place(*panel, title, 370, 479, "title", 1);
    }
    panelkit::place(*panel,
        nineSlice("images/CommonImages/frame_inner1_scale9.png", engine::Rect(20, 20, 60, 60), 690, 313), 370,
        268.5f, "innerFrame", 1);
    addTexts(*panel);
    addButtons(*panel);
    Popup::popIn(*panel);
    return true;
}

void FacebookConnectPopup::addTexts(engine::Node& panel)
{
    panelkit::place(panel, centredText("Connecting with Facebook will allow:", 32), 370, 379, "allow", 1);
    // The band holds each benefit's picture and both lines of its text.
    panelkit::place(panel, engine::Sprite::createFromFile("images/ConnectImages/highlight_bar_FB.png"), 370,
        250, "highlight", 1);
    // Each row is one column of the popup. Picture and text have separate x values because they
    // are not always centred alike: the second picture stands at 366.5 and its text at 370. The
    // pictures have their own heights too, while the texts all stand at 200.
    const struct {
        const char* icon;
        float iconX, iconY;
        const char* text;
        float textX;
    } benefits[] = {
        { "images/ConnectImages/icon_FB_1.png", 153, 293, "Invite & Play\nwith friends!", 153 },
        { "images/ConnectImages/icon_FB_2.png", 366.5f, 294.5f, "Receive &\nSend Gift!", 370 },
        { "images/ConnectImages/icon_FB_3.png", 585.5f, 291, "More\nRewards!", 586 },
    };
    // The bound must match the number of rows in the table. Names count from one, so the first
    // column gets "icon1" and "benefit1".
    for (int i = 0; i < 3; ++i) {
        const auto& benefit = benefits[i];
        panelkit::place(panel, engine::Sprite::createFromFile(benefit.icon), benefit.iconX, benefit.iconY,
            "icon" + std::to_string(i + 1), 1);
        panelkit::place(
            panel, centredText(benefit.text, 27), benefit.textX, 200, "benefit" + std::to_string(i + 1), 1);
    }
}

void FacebookConnectPopup::addButtons(engine::Node& panel)
{
    if (auto close = engine::Button::create("images/CommonImages/btn_close.png")) {
        close->setPressZoom(-0.1f);
        close->setClickCallback([this](engine::Button& tapped) {
            Common::playEffectSound(kClickSound);
            // Removing the popup frees the button and this closure unless held to the end.
            engine::RefPtr<engine::Node> keepPopup(this);
            engine::RefPtr<engine::Button> keepButton(&tapped);
            // The button is disabled before the popup leaves its parent, so it takes no further
            // taps while it goes away.
            tapped.setEnabled(false);
            removeFromParent();
        });
        // On the panel's corner, as on every popup, clear of the lobby's buttons.
        panelkit::place(panel, close, kPanelWidth - 24, kPanelHeight - 24, "close", 1);
    }
    if (auto facebook = engine::Button::create("images/LoadingImages/btn_facebook.png")) {
        facebook->setPressZoom(-0.1f);
        // The closure does not capture the popup, so the sign-in can finish whether or not the
        // popup is still open.
        facebook->setClickCallback([](engine::Button& tapped) {
            Common::playEffectSound(kClickSound);
            // Touch stays off while the sign-in runs, so a second tap cannot start another one.
            // Only the empty-token branch below turns it on again; after a success the game
            // restarts.
            tapped.setTouchable(false);
            // The answer may come after the popup has been closed. The callback therefore holds
            // its own reference to the button, which keeps the button valid until the answer has
            // been handled.
            NativeHelper::loginFacebook(
                [button = engine::RefPtr<engine::Button>(&tapped)](const std::string& token) {
                    // An empty token means that no sign-in took place. Nothing is stored, and the
                    // player can tap the button again.
                    if (token.empty()) {
                        button->setTouchable(true);
                        return;
                    }
                    engine::KeyValueStore& store = engine::Director::getInstance().services().keyValueStore();
                    // The flag must be set and flushed before the restart, because the lobby that
                    // reads it is built anew afterwards. With the order reversed, the start-up
                    // could run without the flag being stored.
                    store.setBool(kJustConnectedKey, true);
                    store.flush();
                    // The restart comes last, since nothing in this callback may rely on the
                    // current screen after it.
                    ScreenRegistry::restartStartUp();
                });
        });
        panelkit::place(panel, facebook, 370, 60, "facebook", 1);
    }
}
