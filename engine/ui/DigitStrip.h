#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Rgba.h"
#include "engine/render/Texture.h"

#include <array>
#include <string_view>

struct _TTF_Font;

namespace engine {

/// The ten digits of a font at one size and colour, rendered once side by side in one picture. A
/// label that shows only digits (a called number, a count, a place) draws each digit from the strip,
/// so a number it has never shown costs no rendering and no new picture. Only fonts whose digits keep
/// inside their advance and do not kern against each other are drawn this way; their strips give the
/// same pixels as the number rendered whole.
class DigitStrip {
public:
    /// The strip of a font (at the drawn size) in a colour, made on first use; null when the font's
    /// digits cannot be drawn one by one.
    static const DigitStrip* of(_TTF_Font* font, Rgba color);

    /// True when every character of `text` is a digit 0 to 9 (and there is at least one).
    static bool isNumber(std::string_view text);

    const Texture& picture() const { return *picture_; }
    /// Where digit d starts in the picture, and its advance, in pixels.
    int offset(int d) const { return offsets_[static_cast<std::size_t>(d)]; }
    int advance(int d) const { return advances_[static_cast<std::size_t>(d)]; }
    /// Pixel height of the picture (the font's height).
    int height() const { return height_; }

private:
    DigitStrip() = default;
    bool make(_TTF_Font* font, Rgba color);

    RefPtr<Texture> picture_;
    std::array<int, 10> offsets_ {};
    std::array<int, 10> advances_ {};
    int height_ = 0;
};

} // namespace engine
