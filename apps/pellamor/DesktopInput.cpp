/*
 * Translates one SDL event at a time and keeps no state between events. Mouse events pass through
 * touch and toDesign to get their place in design points, while keys and window changes are only
 * mapped to a kind. Whatever the game does not listen to comes out as Kind::None, which
 * DesktopEventHandler accepts and ignores.
 */
#include "DesktopInput.h"

#include "engine/core/Director.h"

#include <SDL.h>

namespace {

using Kind = DesktopInputEvent::Kind;

DesktopInputEvent touch(
    Kind kind, int x, int y, const engine::Vec2& pixelsPerPoint, const engine::Director& director)
{
    DesktopInputEvent out;
    out.kind = kind;
    out.point = DesktopInput::toDesign(
        engine::Vec2(static_cast<float>(x), static_cast<float>(y)), pixelsPerPoint, director);
    return out;
}

Kind windowKind(const SDL_WindowEvent& window)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        return Kind::Background;
    case SDL_WINDOWEVENT_RESTORED:
    // A minimised window can come back maximised, so both mean a return. Maximising a window that
    // was never minimised also lands here, and DesktopEventHandler ignores that Foreground.
    case SDL_WINDOWEVENT_MAXIMIZED:
        return Kind::Foreground;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return Kind::Resized;
    case SDL_WINDOWEVENT_EXPOSED:
        return Kind::Exposed;
    default:
        return Kind::None;
    }
}

// Printable keys give None because their characters arrive separately as SDL_TEXTINPUT. Repeats of
// a held key are not filtered out, so holding Backspace keeps deleting.
Kind keyKind(const SDL_KeyboardEvent& key)
{
    switch (key.keysym.sym) {
    case SDLK_BACKSPACE:
        return Kind::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Kind::Return;
    default:
        return Kind::None;
    }
}

} // namespace

engine::Vec2 DesktopInput::toDesign(
    const engine::Vec2& windowPoint, const engine::Vec2& pixelsPerPoint, const engine::Director& director)
{
    // At 2 pixels per point, window point (100, 50) becomes frame pixel (200, 100) before the
    // Director maps it.
    return director.convertFramePointToDesign(
        engine::Vec2(windowPoint.x * pixelsPerPoint.x, windowPoint.y * pixelsPerPoint.y));
}

DesktopInputEvent DesktopInput::translate(
    const SDL_Event& event, const engine::Vec2& pixelsPerPoint, const engine::Director& director)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) {
            return {};
        }
        return touch(event.type == SDL_MOUSEBUTTONDOWN ? Kind::TouchBegan : Kind::TouchEnded, event.button.x,
            event.button.y, pixelsPerPoint, director);
    case SDL_MOUSEMOTION:
        // Only a held button drags; a hovering mouse is no finger.
        if (!(event.motion.state & SDL_BUTTON_LMASK)) {
            return {};
        }
        return touch(Kind::TouchMoved, event.motion.x, event.motion.y, pixelsPerPoint, director);
    case SDL_TEXTINPUT: {
        DesktopInputEvent out;
        out.kind = Kind::Text;
        out.text = event.text.text;
        return out;
    }
    case SDL_KEYDOWN:
        return { keyKind(event.key), {}, {} };
    case SDL_WINDOWEVENT:
        return { windowKind(event.window), {}, {} };
    case SDL_QUIT:
        return { Kind::Quit, {}, {} };
    default:
        return {};
    }
}
