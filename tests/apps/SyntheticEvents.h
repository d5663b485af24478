#pragma once

#include <SDL.h>

namespace synthetic {

/// A left (or other) mouse button going down or up at a window point.
inline SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event event {};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

/// A window event such as SDL_WINDOWEVENT_MINIMIZED.
inline SDL_Event windowEvent(Uint8 what)
{
    SDL_Event event {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

} // namespace synthetic
