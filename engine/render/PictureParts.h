#pragma once

#include "engine/render/PixelSpans.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace engine {

/// The parts of one picture prepared for drawing straight into a software target, each made on first use
/// and kept with the picture: a sheet frame or 9-slice piece as PixelSpans of its own, and a part that is
/// drawn stretched to the same size frame after frame (the sides of a stretched panel) scaled once.
/// Sizes not asked for in two frames in a row (a zoom animation passing through them) are not kept, and
/// remembering what was asked allocates nothing.
class PictureParts {
public:
    /// The picture's width x height ARGB pixels, rows `pitch` pixels apart; they must outlive the parts.
    PictureParts(const std::uint32_t* pixels, int pitch, int width, int height);

    /// The part x, y, w, h of the picture; null when it does not lie inside the picture.
    const PixelSpans* part(int x, int y, int w, int h);
    /// The part x, y, w, h stretched to width x height, sampled as SDL's scaled copy samples (the source
    /// pixel under each target pixel's centre); null when outside the picture, or until the size has been
    /// asked for in two frames in a row (`frame` counts the renderer's frames).
    const PixelSpans* scaledPart(int x, int y, int w, int h, int width, int height, std::uint64_t frame);
    /// The part x, y, w, h stretched to width x height, made and kept now (a size a screen prepares
    /// ahead, kept even by a picture that keeps none of the sizes it meets); null when outside the
    /// picture.
    const PixelSpans* keptScaledPart(int x, int y, int w, int h, int width, int height);

    /// Whether the sizes met in frames are kept (on by default); off, scaledPart keeps only the sizes
    /// prepared ahead.
    void setKeepsScaledParts(bool keeps) { keepsScaled_ = keeps; }

    /// True when x, y, w, h lies inside the picture.
    bool inside(int x, int y, int w, int h) const;
    /// Draws the part x, y, w, h stretched to width x height with its top-left pixel at (toX, toY) of an
    /// ARGB target whose rows lie `targetPitch` pixels apart, at `opacity`, sampled and blended as SDL's
    /// scaled copy does, without keeping anything: for sizes met once. The stretched part must lie inside
    /// the target, and the part inside the picture. A `tint` multiplies the colours as SDL's
    /// colour-modulated copy does.
    void drawScaled(int x, int y, int w, int h, std::uint32_t* target, int targetPitch, int toX, int toY,
        int width, int height, std::uint8_t opacity, std::uint32_t tint = PixelSpans::kUntinted) const;

private:
    using PartKey = std::array<int, 4>;
    using ScaledKey = std::array<int, 6>;

    std::vector<std::uint32_t> scale(int x, int y, int w, int h, int width, int height) const;
    // Makes the stretched part of a key not kept yet, and keeps it.
    const PixelSpans* keepScaled(const ScaledKey& key);

    const std::uint32_t* pixels_;
    int pitch_;
    int width_;
    int height_;
    std::map<PartKey, std::unique_ptr<PixelSpans>> parts_;
    std::map<ScaledKey, std::unique_ptr<PixelSpans>> scaled_;
    // The sizes asked for lately and the frame each was last asked in, overwritten oldest first.
    struct Asked {
        ScaledKey key {};
        std::uint64_t frame = 0;
    };
    std::array<Asked, 64> asked_ {};
    std::size_t nextAsked_ = 0;
    bool keepsScaled_ = true;
};

} // namespace engine
