#pragma once

#include <cstddef>
#include <vector>

namespace assetgen {

/// Places the frames of one sheet in a single atlas with a shelf packer (tallest frames first).
class AtlasPacker {
public:
    /// Size of a frame to place.
    struct Size {
        int width;
        int height;
    };

    /// Where a frame went, by its index in the input.
    struct Place {
        int x;
        int y;
    };

    /// The atlas chosen: its size and one place per frame.
    struct Layout {
        int width = 0;
        int height = 0;
        std::vector<Place> places;
    };

    /// Packs frames with `padding` pixels between them and round the edge; tries power-of-two widths
    /// up to `maxSide` and keeps the smallest area. False when a frame cannot fit at all.
    static bool pack(const std::vector<Size>& frames, int padding, int maxSide, Layout& out);

private:
    static int shelfHeight(const std::vector<Size>& frames, const std::vector<std::size_t>& order, int width,
        int padding, std::vector<Place>& places);
};

} // namespace assetgen
