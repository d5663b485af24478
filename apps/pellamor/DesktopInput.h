#pragma once

#include "DesktopInputEvent.h"

#include "engine/core/Vec2.h"

union SDL_Event;

namespace engine {
class Director;
} // namespace engine

/// Turns the window's SDL events into the game's input: the left mouse button is the finger, mapped from
/// window points to frame pixels (HiDPI windows have more pixels than points) and then to design
/// points with the Director's own conversion; typed text and the editing keys go to the focused edit box;
/// minimising and restoring the window are the game going to the background and coming back.
class DesktopInput {
public:
    /// The game's reading of one event. `pixelsPerPoint` is the frame's size over the window's.
    static DesktopInputEvent translate(
        const SDL_Event& event, const engine::Vec2& pixelsPerPoint, const engine::Director& director);

    /// A window point (what SDL reports for the mouse) in design points.
    static engine::Vec2 toDesign(const engine::Vec2& windowPoint, const engine::Vec2& pixelsPerPoint,
        const engine::Director& director);

    DesktopInput() = delete;
};
