/*
 * Draws a block of 32-bit pixels onto a target after sorting each row into runs of opaque and
 * see-through pixels. Both constructors call split, which fills runs_ and the row index rowRuns_;
 * draw then only reads them. The runs are computed once, so pixels handed in by pointer must stay
 * alive and keep their alpha values while the object is in use. Fully transparent pixels get no
 * run, so draw skips them without testing them.
 */
#include "engine/PixelSpans.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

namespace {

constexpr std::uint32_t alphaOf(std::uint32_t p)
{
    return p >> 24;
}

// SDL's plain per-pixel-alpha blit: each channel is (s * a >> 8) + (d * (255 - a) >> 8), the alpha
// channel taking 255 for s.
std::uint32_t blendPlain(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t a = alphaOf(s);
    const std::uint32_t na = 255 - a;
    std::uint32_t out = ((255 * a >> 8) + (alphaOf(d) * na >> 8)) << 24;
    // Each sum stays at or below 255, so no channel carries into its neighbour. The shifts round
    // down twice: white at alpha 128 over opaque white gives 127 + 126 = 253, where blendScaled
    // gives 128 + 127 = 255.
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xFF;
        const std::uint32_t dc = (d >> shift) & 0xFF;
        out |= ((sc * a >> 8) + (dc * na >> 8)) << shift;
    }
    return out;
}

// SDL's scaled blit: colours are multiplied by alpha and divided by 255, then the target's share added.
std::uint32_t blendScaled(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t a = alphaOf(s);
    const std::uint32_t na = 255 - a;
    std::uint32_t out = (a + na * alphaOf(d) / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xFF;
        const std::uint32_t dc = (d >> shift) & 0xFF;
        out |= (sc * a / 255 + na * dc / 255) << shift;
    }
    return out;
}

// The formula is a template argument, so it is chosen once per run and not once per pixel.
template <std::uint32_t (*Blend)(std::uint32_t, std::uint32_t)>
void blendRun(std::uint32_t* to, const std::uint32_t* from, int count)
{
    for (int i = 0; i < count; ++i) {
        to[i] = Blend(from[i], to[i]);
    }
}

} // namespace

PixelSpans::PixelSpans(const std::uint32_t* pixels, int pitch, int width, int height)
    : pixels_(pixels)
    , pitch_(pitch)
    , width_(width)
    , height_(height)
{
    split();
}

// pixels_ points into owned_, so owned_ has to be declared before it in the class: members are
// initialised in declaration order. Rows are packed, hence the pitch equals the width; pitch
// counts pixels, not bytes.
PixelSpans::PixelSpans(std::vector<std::uint32_t> pixels, int width, int height)
    : owned_(std::move(pixels))
    , pixels_(owned_.data())
    , pitch_(width)
    , width_(width)
    , height_(height)
{
    split();
}

// A run ends where a pixel changes between transparent, see-through and opaque.
void PixelSpans::split()
{
    // One entry more than there are rows, so that row y owns runs rowRuns_[y] up to rowRuns_[y +
    // 1], the last row included. Rows with 2, 0 and 1 runs give 0, 2, 2, 3.
    rowRuns_.reserve(static_cast<std::size_t>(height_) + 1);
    for (int y = 0; y < height_; ++y) {
        rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
        const std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
        int x = 0;
        while (x < width_) {
            const std::uint32_t a = alphaOf(row[x]);
            if (a == 0) {
                opaque_ = false;
                ++x;
                continue;
            }
            const bool solid = a == 255;
            const int start = x;
            while (x < width_ && alphaOf(row[x]) != 0 && (alphaOf(row[x]) == 255) == solid) {
                ++x;
            }
            opaque_ = opaque_ && solid;
            runs_.push_back({ start, x - start, solid });
        }
    }
    rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
}

void PixelSpans::draw(
    std::uint32_t* target, int targetPitch, int x, int y, const PixelBox& clip, Rounding rounding) const
{
    // Clip edges become block rows: with y = -3 and clip.y0 = 0, drawing starts at row 3.
    const int firstRow = std::max(0, clip.y0 - y);
    const int endRow = std::min(height_, clip.y1 - y);
    // Columns of the block that land inside the clip.
    const int left = clip.x0 - x;
    const int right = clip.x1 - x;
    for (int r = firstRow; r < endRow; ++r) {
        const std::uint32_t* from = pixels_ + static_cast<std::ptrdiff_t>(r) * pitch_;
        std::uint32_t* to = target + static_cast<std::ptrdiff_t>(y + r) * targetPitch + x;
        for (std::uint32_t i = rowRuns_[r]; i < rowRuns_[r + 1]; ++i) {
            const Run& run = runs_[i];
            const int start = std::max(run.start, left);
            // A run covering columns 4 to 9 with left = 6 and right = 9 gives start 6 and count 3.
            // A run wholly outside gives zero or less.
            const int count = std::min(run.start + run.length, right) - start;
            if (count <= 0) {
                continue;
            }
            // Copying is not just faster: blendPlain at alpha 255 would turn a channel of 255 into
            // 254.
            if (run.opaque) {
                std::memcpy(
                    to + start, from + start, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
            } else if (rounding == Rounding::Plain) {
                blendRun<blendPlain>(to + start, from + start, count);
            } else {
                blendRun<blendScaled>(to + start, from + start, count);
            }
        }
    }
}

} // namespace engine
