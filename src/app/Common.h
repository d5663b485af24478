#pragma once

#include "app/ReplyCheck.h"
#include "app/ReplyPolicy.h"
#include "app/RequestScreen.h"
#include "app/RequestSender.h"
#include "engine/core/Rect.h"
#include "engine/core/Size.h"
#include "engine/net/PendingRequests.h"
#include "engine/render/ColorLayer.h"

#include <functional>
#include <string>

/// The base of every screen and of the full-screen popups: a transparent full-window colour layer whose
/// `contentNode` spans the device's safe area, with the window and safe-area sizes, the busy indicator,
/// the popup kit and the server requests the screen has sent. When the screen leaves the stage its
/// requests are detached, so a reply that arrives later calls nothing. Main thread only.
///
/// A derived screen runs the construction first, then builds its own widgets into `contentNode`:
///
///     class CardSelectScene : public Common {
///     public:
///         static engine::RefPtr<engine::Scene> scene(int theme)
///         {
///             return makeScene<CardSelectScene>(theme);
///         }
///         static engine::RefPtr<CardSelectScene> create(int theme)
///         {
///             engine::RefPtr<CardSelectScene> screen(new CardSelectScene());
///             return screen->init() && screen->build(theme) ? screen : nullptr;
///         }
///     private:
///         bool build(int theme); // widgets, timers, the first request
///     };
class Common : public engine::ColorLayer, public RequestScreen {
public:
    /// The fixed layout reference size screens place their edge elements by.
    static constexpr float kDesignWidth = 960;
    static constexpr float kDesignHeight = 640;
    /// Z-order of a popup's dim layer on its screen (a popup of a popup uses 2000).
    static constexpr int kPopupZOrder = 1000;
    /// Z-order of the busy indicator inside `contentNode`.
    static constexpr int kIndicatorZOrder = 100000;

    /// A plain screen (the status panel's holder, containers); null if construction fails.
    static engine::RefPtr<Common> create();

    ~Common() override;

    // ---- Popup kit ------------------------------------------------------------------------------

    /// The one-button alert "Okay" on a dim layer at z-order 1000; returns the dim layer. `onOkay`
    /// runs once on the first tap; with `closeOnTap` the popup goes first, otherwise it stays,
    /// untouchable (for callbacks that replace the scene).
    engine::ColorLayer* showAlert(const std::string& title, const std::string& message,
        std::function<void()> onOkay, bool showIcon, bool closeOnTap) override;

    /// The two-button confirmation: `onAnswer(true)` from the `yesText` button, false from `noText`.
    engine::ColorLayer* showConfirm(const std::string& title, const std::string& message,
        const std::string& yesText, const std::string& noText, std::function<void(bool)> onAnswer,
        bool closeOnTap);

    /// The confirmation with the buttons "Okay" and "Cancel".
    engine::ColorLayer* showConfirm(const std::string& title, const std::string& message,
        std::function<void(bool)> onAnswer, bool closeOnTap);

    /// Shows the spinning busy indicator over the screen (replacing one already shown); the whole
    /// screen stops taking touches until it goes.
    void startIndicator() override;

    /// Removes the busy indicator if it is shown.
    void stopIndicator() override;

    /// Keeps the busy indicator's hold on every touch but stops drawing it: for a screen that shows
    /// its own progress where the indicator stands (the countdown before a round).
    void hideIndicatorPicture();

    /// Plays music looped at the volume `StaticVars::s_bgmVolume` unless "isMusicOn" is stored false.
    /// A new non-empty path is remembered even then, so switching music on later plays it; an empty
    /// path replays the remembered music.
    static void playBackgroundMusic(const std::string& path);

    /// Plays an effect once at effects volume 0.85 unless "isSoundOn" is stored false.
    static void playEffectSound(const std::string& path);

    // ---- Server requests ------------------------------------------------------------------------

    /// Sends a request through the Director's HTTP client with the common reply handling (busy
    /// indicator, the policy's failure variant, `onSuccess` on a usable packet) and keeps it pending.
    bool sendRequest(const engine::RefPtr<engine::HttpRequest>& request, ReplyPolicy policy,
        ReplyCheck::SuccessHandler onSuccess, Indicator indicator = Indicator::Show);

    /// Sends a request with the screen's own reply callback (which must stop the indicator).
    bool sendRequest(const engine::RefPtr<engine::HttpRequest>& request,
        engine::HttpRequest::Callback onReply, Indicator indicator = Indicator::Show);

    /// The requests the screen has sent and still holds.
    engine::PendingRequests& pendingRequests() override { return pendingRequests_; }

    /// Detaches every pending request, then leaves the stage as any node does.
    void onExit() override;

    // Fields, in the order every screen knows them.
    engine::RefPtr<engine::Node> contentNode; // child at z-order 1, safe width x window height, centred
    engine::Size designSize; // (960, 640)
    float safeWidth = 0;
    float winHeight = 0;
    float winWidth = 0;
    engine::Rect safeArea; // as the engine reports it
    engine::RefPtr<engine::Node> indicator; // the busy indicator while shown

protected:
    Common() = default;

    /// The construction every derived screen runs first, before building its own widgets.
    bool init() override;

private:
    engine::PendingRequests pendingRequests_;
};
