#pragma once

#include "engine/render/TextureRenderer.h"

namespace engine {

/// A picture renderer that draws nothing and counts the frames it is asked to draw: tests of still
/// frames see whether a frame was drawn or skipped, with the widgets doing all their drawing work.
class FrameCountingRenderer : public TextureRenderer {
public:
    void beginFrame(const Size&, const AffineTransform&) override { ++frames; }
    void endFrame() override { }
    void fillRect(const AffineTransform&, const Rect&, Rgba) override { }

    /// Frames begun so far.
    int frames = 0;
};

} // namespace engine
