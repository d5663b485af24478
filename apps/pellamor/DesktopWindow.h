#pragma once

struct DesktopOptions;

/// The game in an SDL window titled "Pellamor": resizable at the base size, or fixed at the options'
/// size. Each pass of the loop hands the window's events to the game, steps the Director by the real
/// time since the last frame (at most a tenth of a second, so a stall does not make the game jump)
/// and presents the frame. A still screen is neither drawn nor presented: the loop sleeps until the
/// next timer, event or reply; a minimised window waits for events instead of drawing.
class DesktopWindow {
public:
    /// What the run ended with.
    enum class Outcome {
        Quit, // the player closed the window
        Restart, // the game asked for an application restart
        Failed, // the window could not be opened or the launch failed
    };

    /// Opens the window, launches the game and loops until it ends.
    static Outcome run(const DesktopOptions& options);

    DesktopWindow() = delete;
};
