/*
 * Tries several atlas widths, fills rows of frames from the top for each, and keeps the layout
 * with the smallest area.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace assetgen {

bool AtlasPacker::pack(const std::vector<Size>& frames, int padding, int maxSide, Layout& out)
{
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), size_t { 0 });
    // Sorts indexes, not frames, so places keep the input order; the stable sort gives equal
    // heights a repeatable order.
    std::stable_sort(
        order.begin(), order.end(), [&](size_t a, size_t b) { return frames[a].height > frames[b].height; });
    int widest = 1;
    for (const Size& s : frames) {
        widest = std::max(widest, s.width);
    }
    bool found = false;
    long long bestArea = 0;
    for (int width = 64; width <= maxSide; width *= 2) {
        if (widest + 2 * padding > width) {
            continue;
        }
        std::vector<Place> places(frames.size());
        const int height = shelfHeight(frames, order, width, padding, places);
        const long long area = static_cast<long long>(width) * height;
        // The strict comparison keeps the narrower atlas when two areas are equal.
        if (height <= maxSide && (!found || area < bestArea)) {
            found = true;
            bestArea = area;
            out = Layout { width, height, std::move(places) };
        }
    }
    return found;
}

int AtlasPacker::shelfHeight(const std::vector<Size>& frames, const std::vector<size_t>& order, int width,
    int padding, std::vector<Place>& places)
{
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        const Size& s = frames[i];
        // With width 64 and padding 2, a 30x20 frame goes to (2, 2). A 30x10 one would need 34 +
        // 30 + 2 = 66, so it opens a shelf at y = 2 + 20 + 2 = 24, and the height becomes 36.
        if (x + s.width + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        places[i] = Place { x, y };
        x += s.width + padding;
        shelf = std::max(shelf, s.height);
    }
    const int height = y + shelf + padding;
    return (height + 3) / 4 * 4; // a multiple of 4 keeps texture rows aligned
}

} // namespace assetgen
