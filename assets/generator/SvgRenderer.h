#pragma once

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

/// Draws SVG sources with librsvg: a picture's vector art at the pixel size the manifest gives.
class SvgRenderer {
public:
    /// "{{name}}" placeholders of an SVG template and their values.
    using Vars = std::vector<std::pair<std::string, std::string>>;

    /// The file's text with every placeholder replaced; false with `error` set when the file cannot
    /// be read or a placeholder is left without a value (a typo would otherwise draw black).
    static bool load(const std::string& file, const Vars& vars, std::string& svg, std::string& error);

    /// Renders the document scaled to `areaWidth` x `areaHeight` and returns the part of it at
    /// (`x`, `y`) of size `width` x `height` as a new RGBA32 surface the caller frees (straight alpha).
    /// The document's own aspect ratio must match the area's within 1 %: art drawn for another shape
    /// would be letter-boxed. `<image>` elements name other drawings from `artFolder` (an absolute path;
    /// empty for none). Null with `error` set on failure.
    static SDL_Surface* render(const std::string& svg, const std::string& artFolder, int areaWidth,
        int areaHeight, double x, double y, int width, int height, std::string& error);
};

} // namespace assetgen
