#pragma once

#include "Manifest.h"

#include <SDL.h>

#include <vector>

namespace assetgen {

/// A picture being drawn: premultiplied floating-point RGBA pixels, composited "source over".
class Canvas {
public:
    /// A transparent canvas of this size.
    Canvas(int width, int height);

    /// Canvas width in pixels.
    int width() const { return width_; }

    /// Canvas height in pixels.
    int height() const { return height_; }

    /// Composites a straight-alpha colour (0..1 channels) over pixel (x, y) with a coverage of 0..1.
    void blend(int x, int y, float r, float g, float b, float a, float coverage);

    /// Composites a surface (any format) with its top-left corner at (x, y).
    void blendSurface(SDL_Surface* surface, int x, int y);

    /// A new RGBA32 surface holding the canvas (straight alpha); null if SDL cannot make one.
    SDL_Surface* toSurface() const;

private:
    int width_;
    int height_;
    std::vector<float> pixels_;
};

} // namespace assetgen
