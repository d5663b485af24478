#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>

namespace engine {

/// A renderer that draws nothing; it counts what it is asked to do so tests can look at a frame.
class NullRenderer : public Renderer {
public:
    void beginFrame(const Size&, const AffineTransform&) override
    {
        ++frames;
        fillsThisFrame = 0;
    }
    void endFrame() override { }
    void fillRect(const AffineTransform&, const Rect&, Rgba color) override
    {
        ++fillsThisFrame;
        lastFill = color;
    }

    /// Frames begun so far.
    std::uint64_t frames = 0;
    /// fillRect calls in the current frame.
    std::uint64_t fillsThisFrame = 0;
    /// Colour of the last fill.
    Rgba lastFill;
};

} // namespace engine
