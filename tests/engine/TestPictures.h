#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace enginetest {

/// Writes a width x height PNG filled with one colour (0xAARRGGBB); true on success.
inline bool writeSolidPng(const std::string& path, int width, int height, Uint32 argb)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        return false;
    }
    SDL_FillRect(s, nullptr, argb);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

/// Writes a PNG whose pixel colour is given by `colourAt(x, y)` (0xAARRGGBB, origin top left).
template <typename F> bool writePng(const std::string& path, int width, int height, F colourAt)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x) {
            row[x] = colourAt(x, y);
        }
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

} // namespace enginetest
