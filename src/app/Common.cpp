/*
 * Builds the base layer that screens stand on and gives them popups, requests, a busy indicator
 * and sound. init() must succeed first, because the indicator is placed in the contentNode it
 * makes. Popups go to Popup::show and requests to a RequestSender, both handed this screen. The
 * music path and the sound settings live outside the screen, so they carry over from one screen to
 * the next.
 */
#include "app/Common.h"

#include "app/Modal.h"
#include "app/Popup.h"
#include "data/StaticVars.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/Repeat.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/FrameSequence.h"
#include "engine/render/SheetCache.h"
#include "engine/render/Sprite.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int kSpinnerFrames = 12;
constexpr float kSpinnerFrameSeconds = 0.1f;
// With all twelve frames one turn takes 12 x 0.1 = 1.2 s, so this many turns last about 33 hours:
// in practice, until the indicator is removed.
constexpr unsigned kSpinnerLoops = 99999;
constexpr float kEffectsVolume = 0.85f;

// The busy indicator's spinner: "loading_01.png" to "loading_12.png", looped.
engine::RefPtr<engine::Sprite> makeSpinner()
{
    std::vector<engine::RefPtr<engine::RefCounted>> frames;
    for (int i = 1; i <= kSpinnerFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "loading_%02d.png", i);
        // A missing frame is skipped, which shortens the turn instead of failing it.
        if (auto frame = engine::SheetCache::shared().find(name)) {
            frames.emplace_back(frame.get());
        }
    }
    auto spinner = engine::Sprite::createFromFrameName("loading_01.png");
    auto sequence = engine::FrameSequence::create(std::move(frames), kSpinnerFrameSeconds);
    if (spinner && sequence) {
        spinner->runAction(engine::Repeat::create(engine::FrameAnimation::create(sequence), kSpinnerLoops));
    } else {
        engine::Log::line("Common: the busy indicator's spinner frames are missing");
    }
    // Without its animation the sprite is still returned and stands still; when it is null,
    // startIndicator shows the plate alone.
    return spinner;
}

} // namespace

engine::RefPtr<Common> Common::create()
{
    // The reference is taken before init() runs, so a screen whose init() fails is released on
    // return.
    engine::RefPtr<Common> screen(new Common());
    return screen->init() ? screen : nullptr;
}

Common::~Common() = default;

bool Common::init()
{
    if (!engine::ColorLayer::init()) {
        return false;
    }
    engine::Director& director = engine::Director::getInstance();
    const engine::Size window = director.getWindowSize();
    setContentSize(window);
    setColor(engine::Rgb(0, 0, 0));
    // Black at opacity 0: the layer covers the window without darkening what lies behind it.
    setOpacity(0);

    safeArea = director.getSafeArea();
    designSize = engine::Size(kDesignWidth, kDesignHeight);
    safeWidth = safeArea.size.width;
    winHeight = window.height;
    winWidth = window.width;

    contentNode = engine::Node::create();
    if (!contentNode) {
        return false;
    }
    // Only the width is narrowed to the safe area. In a window of 1136 x 640 with a safe width of
    // 1040, the node is 1040 x 640 centred at (568, 320), leaving 48 on either side.
    contentNode->setContentSize(engine::Size(safeWidth, winHeight));
    contentNode->setAnchor(engine::Vec2(0.5f, 0.5f));
    contentNode->setPosition(window.width / 2, window.height / 2);
    addChild(contentNode, 1);

    indicator = nullptr;
    return true;
}

void Common::onExit()
{
    pendingRequests_.detachAll();
    engine::ColorLayer::onExit();
}

engine::ColorLayer* Common::showAlert(const std::string& title, const std::string& message,
    std::function<void()> onOkay, bool showIcon, bool closeOnTap)
{
    std::function<void(bool)> onAnswer;
    // Without a callback onAnswer stays empty, so the popup is given no handler; a wrapper around
    // an empty function would throw when called. The answer's bool is dropped, as an alert has one
    // button.
    if (onOkay) {
        onAnswer = [onOkay = std::move(onOkay)](bool) {
            onOkay();
        };
    }
    Popup::Options options;
    options.showIcon = showIcon;
    options.closeOnTap = closeOnTap;
    options.yesText = Popup::kOkayText;
    return Popup::show(*this, title, message, std::move(onAnswer), options);
}

engine::ColorLayer* Common::showConfirm(const std::string& title, const std::string& message,
    const std::string& yesText, const std::string& noText, std::function<void(bool)> onAnswer,
    bool closeOnTap)
{
    Popup::Options options;
    options.closeOnTap = closeOnTap;
    options.yesText = yesText;
    options.noText = noText;
    options.twoButtons = true;
    return Popup::show(*this, title, message, std::move(onAnswer), options);
}

engine::ColorLayer* Common::showConfirm(
    const std::string& title, const std::string& message, std::function<void(bool)> onAnswer, bool closeOnTap)
{
    return showConfirm(title, message, Popup::kOkayText, Popup::kCancelText, std::move(onAnswer), closeOnTap);
}

bool Common::sendRequest(const engine::RefPtr<engine::HttpRequest>& request, ReplyPolicy policy,
    ReplyCheck::SuccessHandler onSuccess, Indicator indicator)
{
    // The sender is a temporary that ends with this statement, while the reply comes later; what
    // must last until then is held by the screen's pending requests, which onExit detaches.
    return RequestSender(engine::Director::getInstance().services().httpClient(), *this)
        .send(request, std::move(policy), std::move(onSuccess), indicator);
}

bool Common::sendRequest(const engine::RefPtr<engine::HttpRequest>& request,
    engine::HttpRequest::Callback onReply, Indicator indicator)
{
    return RequestSender(engine::Director::getInstance().services().httpClient(), *this)
        .send(request, std::move(onReply), indicator);
}

void Common::startIndicator()
{
    // Removing the old plate first keeps at most one on the screen, since the member can track
    // only one. If the plate's picture is then missing, no indicator is shown and touches are not
    // held.
    stopIndicator();
    auto plate = engine::Sprite::createFromFrameName("l_bg.png");
    if (!plate) {
        return;
    }
    const engine::Size area = contentNode->getContentSize();
    plate->setPosition(area.width / 2, area.height / 2);
    plate->setName("indicator");
    if (auto spinner = makeSpinner()) {
        const engine::Size plateSize = plate->getContentSize();
        spinner->setPosition(plateSize.width / 2, plateSize.height / 2);
        plate->addChild(spinner);
    }
    // The plate, not the spinner, is the modal node, so touches are held even when the spinner
    // could not be made.
    modalLayer(plate.get());
    contentNode->addChild(plate, kIndicatorZOrder);
    indicator = plate;
}

void Common::hideIndicatorPicture()
{
    if (!indicator) {
        return;
    }
    // The plate turns transparent but stays on the stage, because it carries the hold on touches;
    // its children are hidden one by one. The member still points to it, so stopIndicator removes
    // it as usual, and a later startIndicator draws a fresh one.
    indicator->setOpacity(0);
    for (const engine::RefPtr<engine::Node>& child : indicator->getChildren()) {
        child->setVisible(false);
    }
}

void Common::stopIndicator()
{
    if (indicator) {
        indicator->removeFromParent();
        indicator = nullptr;
    }
}

void Common::playBackgroundMusic(const std::string& path)
{
    // The path is stored before the setting is checked, so a choice made while music is off is not
    // lost.
    if (!path.empty() && path != StaticVars::backgroundMusic) {
        StaticVars::backgroundMusic = path;
    }
    engine::Services& services = engine::Director::getInstance().services();
    // A setting never stored counts as on. Nothing here compares the path with what is already
    // playing, so asking for the remembered music again calls playMusic again.
    if (!services.keyValueStore().getBool("isMusicOn", true) || StaticVars::backgroundMusic.empty()) {
        return;
    }
    services.audio().setMusicVolume(StaticVars::s_bgmVolume);
    services.audio().playMusic(StaticVars::backgroundMusic, true);
}

void Common::playEffectSound(const std::string& path)
{
    engine::Services& services = engine::Director::getInstance().services();
    // Unlike music, an effect is not remembered: one asked for while sound is off is dropped.
    if (path.empty() || !services.keyValueStore().getBool("isSoundOn", true)) {
        return;
    }
    services.audio().setEffectsVolume(kEffectsVolume);
    services.audio().playEffect(path, 1.0f, 0.0f, 1.0f);
}
