/*
 * Splits a block of ARGB pixels into per-row lists of runs once, at construction, and then draws
 * from those lists. Both constructors end in split(), which fills the run list, the row offsets
 * and the flag for a wholly opaque block. draw() changes none of these: it clips each run to the
 * box and picks a plain memory copy or one of the sdlblend routines for it.
 */
#include "engine/render/PixelSpans.h"

#include "engine/backend/SdlBlend.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

PixelSpans::PixelSpans(const std::uint32_t* pixels, int pitch, int width, int height)
    : pixels_(pixels)
    , pitch_(pitch)
    , width_(width)
    , height_(height)
{
    split();
}

// The pointer comes from owned_ because the parameter has been moved from. Members are initialised
// in declaration order, so owned_ must stay declared before pixels_. Rows are packed, so the pitch
// is the width.
PixelSpans::PixelSpans(std::vector<std::uint32_t> pixels, int width, int height)
    : owned_(std::move(pixels))
    , pixels_(owned_.data())
    , pitch_(width)
    , width_(width)
    , height_(height)
{
    split();
}

// A run ends where a pixel changes between transparent, see-through and opaque. The runs are counted
// first, so that making the spans of a part allocates each list once.
void PixelSpans::split()
{
    // Both passes share this walk, so the reserved count matches what gets stored. A row with
    // alphas 0, 255, 255, 128 gives an opaque run at 1 of length 2 and a see-through run at 3 of
    // length 1.
    const auto eachRun = [this](auto&& onRow, auto&& onRun) {
        for (int y = 0; y < height_; ++y) {
            onRow();
            const std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
            int x = 0;
            while (x < width_) {
                const std::uint32_t a = sdlblend::alphaOf(row[x]);
                if (a == 0) {
                    opaque_ = false;
                    ++x;
                    continue;
                }
                const bool solid = a == 255;
                const int start = x;
                while (x < width_ && sdlblend::alphaOf(row[x]) != 0
                    && (sdlblend::alphaOf(row[x]) == 255) == solid) {
                    ++x;
                }
                opaque_ = opaque_ && solid;
                onRun(Run { start, x - start, solid });
            }
        }
    };
    std::size_t count = 0;
    eachRun([] {}, [&](const Run&) { ++count; });
    runs_.reserve(count);
    rowRuns_.reserve(static_cast<std::size_t>(height_) + 1);
    eachRun([this] { rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size())); },
        [this](const Run& run) { runs_.push_back(run); });
    // The extra entry closes the last row. A row without runs has two equal offsets, so draw()
    // passes over it.
    rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
}

void PixelSpans::draw(std::uint32_t* target, int targetPitch, int x, int y, const PixelBox& clip, Blend blend,
    std::uint8_t opacity, std::uint32_t tint) const
{
    const bool isTinted = tint != kUntinted;
    const bool plain = blend == Blend::Plain && opacity == 255;
    // With clip.y0 = 10 and y = 7, drawing starts at row 3. The clip is not checked against the
    // target's size, so the caller must keep it inside.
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
            const int end = std::min(run.start + run.length, right);
            if (start >= end) {
                continue;
            }
            // Tested first because a tint changes colours, so even opaque runs cannot be copied as
            // they are.
            if (isTinted) {
                sdlblend::tintedRun(to + start, from + start, end - start, opacity, tint);
            } else if (run.opaque && opacity == 255) {
                std::memcpy(
                    to + start, from + start, static_cast<std::size_t>(end - start) * sizeof(std::uint32_t));
            } else if (plain) {
                sdlblend::plainRun(to + start, from + start, end - start);
            } else {
                // A Plain request with opacity below 255 also ends here.
                sdlblend::generalRun(to + start, from + start, end - start, opacity);
            }
        }
    }
}

} // namespace engine
