#pragma once

#include "engine/render/ColorLayer.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string>

class Common;

/// The alert and confirmation popups of the popup kit: a dim layer over the whole window that swallows
/// touches, a 660 x 436 panel that pops in, a title, a message and one or two buttons. A tap on a
/// button plays the click, switches every button of the popup off (so a second quick tap runs nothing),
/// removes the popup when asked, then answers. Built by `Common::showAlert` and `Common::showConfirm`.
class Popup {
public:
    static constexpr const char* kOkayText = "Okay";
    static constexpr const char* kCancelText = "Cancel";
    static constexpr const char* kFont = "fonts/NotoSansDisplay-BoldItalic.ttf";
    static constexpr const char* kClickSound = "sounds/click.mp3";
    /// The panel's size and the centre slice of its picture.
    static constexpr float kPanelWidth = 660;
    static constexpr float kPanelHeight = 436;

    /// What varies between the alert and the confirmations.
    struct Options {
        std::string yesText = kOkayText;
        std::string noText = kCancelText;
        bool twoButtons = false;
        bool showIcon = false;
        bool closeOnTap = true;
    };

    /// Adds a popup to `screen` at z-order 1000 and returns its dim layer (null if it could not be
    /// built). `onAnswer` gets true from the confirming (or only) button, false from the refusing one.
    static engine::ColorLayer* show(Common& screen, const std::string& title, const std::string& message,
        std::function<void(bool)> onAnswer, const Options& options);

    /// Where a panel's pop-in starts.
    enum class PopIn {
        /// From scale 0 and transparent, fading in over 0.3 s (the popups of the game).
        FromNothing,
        /// From scale 0.5, opaque (the shop, the winning patterns).
        FromHalf,
    };

    /// The opening every modal popup shares: `dim` (the popup's full-window layer) darkens what is
    /// below to half opacity and swallows every touch while it is on the stage, and `panel` pops in,
    /// scaling to 1.1, 0.95 and 1 (0.15 s, 0.1 s, 0.1 s).
    static void openModal(engine::ColorLayer& dim, engine::Node& panel, PopIn from = PopIn::FromNothing);

    /// The pop-in alone, for a panel that comes up on a layer already shown.
    static void popIn(engine::Node& panel, PopIn from = PopIn::FromNothing);

    /// Closes a popup from its own button: the button stops taking touches, the popup leaves its
    /// parent and then `then` runs, with the popup and the button kept alive until it returns
    /// (removing them frees the closure that is running).
    static void removeThen(engine::Node& popup, engine::Button& button, std::function<void()> then);

    Popup() = delete;
};
