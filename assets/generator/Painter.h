#pragma once

#include "Canvas.h"
#include "FontBook.h"
#include "Manifest.h"

#include <SDL.h>

#include <string>

namespace assetgen {

/// Draws a manifest picture, layer by layer, with software rendering and SDL2_ttf captions.
class Painter {
public:
    /// A painter taking caption fonts from `fonts`.
    explicit Painter(FontBook& fonts)
        : fonts_(fonts)
    {
    }

    /// The drawn picture as a new RGBA32 surface the caller frees: its SVG art, if any, with the layers
    /// over it; null with `error` set when it cannot be drawn (unknown shape, unmapped font, broken SVG).
    /// Safe to call from several threads at once.
    SDL_Surface* render(const PictureEntry& entry, std::string& error);

private:
    SDL_Surface* renderVector(const PictureEntry& entry, std::string& error);
    bool drawLayer(const Layer& layer, Canvas& canvas, std::string& error);
    bool drawText(const Layer& layer, const SDL_Rect& box, Canvas& canvas, std::string& error);
    void drawShape(const Layer& layer, const SDL_Rect& box, Canvas& canvas, float alphaScale = 1.0f);
    void drawSpinner(const Layer& layer, const SDL_Rect& box, Canvas& canvas);

    FontBook& fonts_;
};

} // namespace assetgen
