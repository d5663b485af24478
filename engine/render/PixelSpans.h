#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// The part of a drawing target a copy may write to, in pixels: [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

/// A block of 32-bit ARGB pixels split row by row into runs of opaque pixels and runs of see-through
/// ones; fully transparent pixels belong to no run. Drawing it copies the opaque runs whole, blends only
/// the soft edges and skips the empty areas, which is what makes software drawing of sprites with
/// rounded or clear corners fast. Blending rounds exactly as SDL's software blits do (one way for a
/// plain copy, another for a scaled or faded one), so a picture comes out as SDL would draw it.
class PixelSpans {
public:
    /// Which of SDL's software blits the drawing stands in for: the plain per-pixel-alpha copy, or the
    /// general one SDL uses for scaled and faded copies (it rounds differently).
    enum class Blend { Plain, General };

    /// Splits the width x height block at `pixels`, whose rows lie `pitch` pixels apart. The pixels are
    /// not copied: they must outlive the spans.
    PixelSpans(const std::uint32_t* pixels, int pitch, int width, int height);
    /// Splits a width x height block held by the spans themselves (a part made for one scaled size).
    PixelSpans(std::vector<std::uint32_t> pixels, int width, int height);

    PixelSpans(const PixelSpans&) = delete;
    PixelSpans& operator=(const PixelSpans&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    /// True when every pixel is fully opaque: a copy then covers what lies below it completely.
    bool opaque() const { return opaque_; }

    /// No tint: the pixels' own colours.
    static constexpr std::uint32_t kUntinted = 0xFFFFFFu;

    /// Draws the block with its top-left pixel at (x, y) of a target of ARGB pixels whose rows lie
    /// `targetPitch` pixels apart, writing only inside `clip`, at `opacity` (255: as the pixels are).
    /// A `tint` (0xRRGGBB) multiplies the colours as SDL's colour-modulated blit does (always the
    /// general blend, as SDL's).
    void draw(std::uint32_t* target, int targetPitch, int x, int y, const PixelBox& clip, Blend blend,
        std::uint8_t opacity = 255, std::uint32_t tint = kUntinted) const;

private:
    struct Run {
        std::int32_t start = 0;
        std::int32_t length = 0;
        bool opaque = false;
    };

    void split();

    std::vector<std::uint32_t> owned_;
    const std::uint32_t* pixels_ = nullptr;
    int pitch_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = true;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> rowRuns_; // runs of row r: [rowRuns_[r], rowRuns_[r + 1])
};

} // namespace engine
