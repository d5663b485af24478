/*
 * Collects drawing in premultiplied float pixels and converts to straight 8-bit alpha at the end,
 * so repeated blending does not pile up rounding to bytes.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Canvas::Canvas(int width, int height)
    : width_(width)
    , height_(height)
    , pixels_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.0f)
{
}

void Canvas::blend(int x, int y, float r, float g, float b, float a, float coverage)
{
    // Pixels outside the canvas are dropped here, so callers may draw shapes and surfaces that
    // hang over the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f || a <= 0.0f) {
        return;
    }
    // Half-covered opaque red over opaque blue gives sa = 0.5 and keep = 0.5, hence (0.5, 0, 0.5)
    // with alpha 1.
    const float sa = std::min(a * coverage, 1.0f);
    float* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    const float keep = 1.0f - sa;
    p[0] = r * sa + p[0] * keep;
    p[1] = g * sa + p[1] * keep;
    p[2] = b * sa + p[2] * keep;
    p[3] = sa + p[3] * keep;
}

void Canvas::blendSurface(SDL_Surface* surface, int x, int y)
{
    // A converted copy gives the loop a fixed byte order of R, G, B, A whatever the input format;
    // the caller's surface stays the caller's to free.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return;
    }
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        // Rows are found by pitch, since SDL may pad them beyond width * 4 bytes.
        const auto* src
            = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(row) * rgba->pitch;
        for (int col = 0; col < rgba->w; ++col) {
            const uint8_t* s = src + col * 4;
            blend(x + col, y + row, s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f, 1.0f);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

SDL_Surface* Canvas::toSurface() const
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return nullptr;
    }
    SDL_LockSurface(surface);
    for (int y = 0; y < height_; ++y) {
        auto* dst = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < width_; ++x) {
            const float* p
                = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x))
                    * 4];
            const float a = p[3];
            // Divides the alpha back out, with 0 for empty pixels to avoid dividing by zero. A
            // stored 0.25 at alpha 0.5 is 0.5 straight and rounds to 128.
            const auto channel = [a](float premultiplied) {
                const float straight = a > 0.0f ? premultiplied / a : 0.0f;
                return static_cast<uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
            };
            dst[x * 4 + 0] = channel(p[0]);
            dst[x * 4 + 1] = channel(p[1]);
            dst[x * 4 + 2] = channel(p[2]);
            dst[x * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

} // namespace assetgen
