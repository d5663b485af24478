/*
 * Prepares rectangles of one picture for drawing, plain or stretched, and keeps them in two maps
 * keyed by position and size. Stretched copies go through keepScaled and scale, either once
 * scaledPart has met a size in two consecutive frames or at once from keptScaledPart. When no copy
 * is to be had, drawScaled can paint the stretched part straight from the source pixels. Nothing
 * is removed from either map, so returned pointers last as long as the object, and a full map
 * takes no new entries.
 */
#include "engine/render/PictureParts.h"

#include "engine/backend/SdlBlend.h"

#include <algorithm>

namespace engine {

namespace {

// Bounds on what one picture keeps: beyond them parts are drawn the slower way, not kept.
constexpr std::size_t kMaxParts = 1024;
// Shared by sizes met in frames and sizes prepared ahead, so either kind can use up the places.
constexpr std::size_t kMaxScaled = 64;
constexpr int kMaxScaledSide = 4096;

} // namespace

PictureParts::PictureParts(const std::uint32_t* pixels, int pitch, int width, int height)
    : pixels_(pixels)
    , pitch_(pitch)
    , width_(width)
    , height_(height)
{
}

bool PictureParts::inside(int x, int y, int w, int h) const
{
    // With null pixels_ every rectangle counts as outside, so methods that test here first never
    // read through it.
    return pixels_ && x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= width_ && y + h <= height_;
}

const PixelSpans* PictureParts::part(int x, int y, int w, int h)
{
    if (!inside(x, y, w, h)) {
        return nullptr;
    }
    const PartKey key { x, y, w, h };
    if (auto found = parts_.find(key); found != parts_.end()) {
        return found->second.get();
    }
    if (parts_.size() >= kMaxParts) {
        return nullptr;
    }
    const std::uint32_t* origin = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + x;
    auto& made = parts_[key];
    made = std::make_unique<PixelSpans>(origin, pitch_, w, h);
    return made.get();
}

const PixelSpans* PictureParts::scaledPart(
    int x, int y, int w, int h, int width, int height, std::uint64_t frame)
{
    if (!inside(x, y, w, h) || width <= 0 || height <= 0 || width > kMaxScaledSide
        || height > kMaxScaledSide) {
        return nullptr;
    }
    const ScaledKey key { x, y, w, h, width, height };
    if (auto found = scaled_.find(key); found != scaled_.end()) {
        return found->second.get();
    }
    // Parts already kept were returned above, even with keeping off or the map full. Past those
    // limits the size is not even noted as asked.
    if (!keepsScaled_ || scaled_.size() >= kMaxScaled) {
        return nullptr;
    }
    // Frame numbers start at 1, so an empty slot (frame 0) never reads as asked the frame before.
    auto seen = std::find_if(
        asked_.begin(), asked_.end(), [&](const Asked& a) { return a.frame != 0 && a.key == key; });
    if (seen == asked_.end()) {
        asked_[nextAsked_] = { key, frame };
        nextAsked_ = (nextAsked_ + 1) % asked_.size();
        return nullptr;
    }
    // A size first asked for in frame 10 is kept when asked again in frame 11. A second ask in
    // frame 10, or a first repeat in frame 12, only restarts the count from that frame.
    if (seen->frame + 1 != frame) {
        seen->frame = frame;
        return nullptr;
    }
    // Retires the entry, since the size is found in scaled_ from now on.
    seen->frame = 0;
    return keepScaled(key);
}

const PixelSpans* PictureParts::keptScaledPart(int x, int y, int w, int h, int width, int height)
{
    if (!inside(x, y, w, h) || width <= 0 || height <= 0 || width > kMaxScaledSide
        || height > kMaxScaledSide) {
        return nullptr;
    }
    const ScaledKey key { x, y, w, h, width, height };
    if (auto found = scaled_.find(key); found != scaled_.end()) {
        return found->second.get();
    }
    return scaled_.size() < kMaxScaled ? keepScaled(key) : nullptr;
}

const PixelSpans* PictureParts::keepScaled(const ScaledKey& key)
{
    // Relies on the callers having checked the rectangle, the sizes and the limit.
    const auto [x, y, w, h, width, height] = key;
    auto& made = scaled_[key];
    made = std::make_unique<PixelSpans>(scale(x, y, w, h, width, height), width, height);
    return made.get();
}

// Nearest-pixel sampling in 16.16 fixed point from the centre of each target pixel, as SDL samples.
std::vector<std::uint32_t> PictureParts::scale(int x, int y, int w, int h, int width, int height) const
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Rounding the step down keeps the last sample inside the part. Stretching 3 pixels to 6 steps
    // by 0.5 from 0.25 and picks pixels 0, 0, 1, 1, 2, 2. The shift fits 32 bits only while w and
    // h are below 65536.
    const std::uint32_t incX = (static_cast<std::uint32_t>(w) << 16) / static_cast<std::uint32_t>(width);
    const std::uint32_t incY = (static_cast<std::uint32_t>(h) << 16) / static_cast<std::uint32_t>(height);
    std::uint32_t posY = incY / 2;
    std::uint32_t* to = out.data();
    for (int row = 0; row < height; ++row, posY += incY) {
        const std::uint32_t* from
            = pixels_ + static_cast<std::ptrdiff_t>(y + static_cast<int>(posY >> 16)) * pitch_ + x;
        std::uint32_t posX = incX / 2;
        for (int col = 0; col < width; ++col, posX += incX) {
            *to++ = from[posX >> 16];
        }
    }
    return out;
}

void PictureParts::drawScaled(int x, int y, int w, int h, std::uint32_t* target, int targetPitch, int toX,
    int toY, int width, int height, std::uint8_t opacity, std::uint32_t tint) const
{
    // Same steps as in scale, so the same source pixels are picked. Nothing is checked here: width
    // and height must be above zero.
    const std::uint32_t incX = (static_cast<std::uint32_t>(w) << 16) / static_cast<std::uint32_t>(width);
    const std::uint32_t incY = (static_cast<std::uint32_t>(h) << 16) / static_cast<std::uint32_t>(height);
    std::uint32_t posY = incY / 2;
    for (int row = 0; row < height; ++row, posY += incY) {
        const std::uint32_t* from
            = pixels_ + static_cast<std::ptrdiff_t>(y + static_cast<int>(posY >> 16)) * pitch_ + x;
        std::uint32_t* to = target + static_cast<std::ptrdiff_t>(toY + row) * targetPitch + toX;
        // Sampled a stretch at a time, then blended together.
        std::array<std::uint32_t, 256> sampled;
        // posX carries on from one stretch to the next, so a width of 600 is sampled in runs of
        // 256, 256 and 88 without a seam.
        std::uint32_t posX = incX / 2;
        for (int col = 0; col < width; col += static_cast<int>(sampled.size())) {
            const int count = std::min(width - col, static_cast<int>(sampled.size()));
            for (int i = 0; i < count; ++i, posX += incX) {
                sampled[static_cast<std::size_t>(i)] = from[posX >> 16];
            }
            if (tint == PixelSpans::kUntinted) {
                sdlblend::generalRun(to + col, sampled.data(), count, opacity);
            } else {
                sdlblend::tintedRun(to + col, sampled.data(), count, opacity, tint);
            }
        }
    }
}

} // namespace engine
