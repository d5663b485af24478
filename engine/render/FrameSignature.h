#pragma once

#include "engine/render/TextureRenderer.h"

#include <cstdint>
#include <string_view>

namespace engine {

/// Draws nothing: it sums up everything a frame would draw (each fill, each picture by its serial, each
/// triangle's corners, each clip) into one number, so a host can tell that a frame would look exactly
/// like the one on screen and skip drawing and presenting it. Text and pictures are asked for at the
/// real renderer's sharpness, so a label renders nothing anew to be looked at.
class FrameSignature : public TextureRenderer {
public:
    explicit FrameSignature(float pixelsPerPoint)
        : pixelsPerPoint_(pixelsPerPoint)
    {
    }

    void beginFrame(const Size& frameSize, const AffineTransform& designToFrame) override;
    void endFrame() override { }
    void fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Rgba color) override;
    void drawTriangles(const Texture* texture, std::span<const TexturedVertex> vertices,
        std::span<const int> indices) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    float pixelsPerPoint() const override { return pixelsPerPoint_; }

    /// What the frame drew, summed up.
    std::uint64_t value() const { return value_; }

private:
    void add(std::string_view bytes);
    template <class T> void addValue(const T& value)
    {
        add(std::string_view(reinterpret_cast<const char*>(&value), sizeof(T)));
    }

    float pixelsPerPoint_;
    std::uint64_t value_ = 0;
};

} // namespace engine
