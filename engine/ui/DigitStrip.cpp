#include "engine/ui/DigitStrip.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <utility>

namespace engine {

const DigitStrip* DigitStrip::of(TTF_Font* font, Rgba color)
{
    // Strips by font and colour; a font that cannot be drawn digit by digit is remembered as null.
    static std::map<std::pair<TTF_Font*, std::uint32_t>, std::unique_ptr<DigitStrip>> strips;
    if (!font) {
        return nullptr;
    }
    auto [it, added] = strips.try_emplace({ font, color.packed() });
    if (added) {
        std::unique_ptr<DigitStrip> strip(new DigitStrip());
        if (strip->make(font, color)) {
            it->second = std::move(strip);
        }
    }
    return it->second.get();
}

bool DigitStrip::isNumber(std::string_view text)
{
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool DigitStrip::make(TTF_Font* font, Rgba color)
{
    int pen = 0;
    for (int d = 0; d < 10; ++d) {
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
        int advance = 0;
        if (TTF_GlyphMetrics32(font, static_cast<Uint32>('0' + d), &minX, &maxX, &minY, &maxY, &advance) != 0
            || minX < 0 || maxX > advance) {
            return false; // ink outside its advance: cut apart, the digit would lose it
        }
        offsets_[static_cast<std::size_t>(d)] = pen;
        advances_[static_cast<std::size_t>(d)] = advance;
        pen += advance;
    }
    // Digits that kern against each other, or whose advances are not whole pixels, would not line up
    // as the number rendered whole does: every pair is measured as the shaper sets it.
    int width = 0;
    int height = 0;
    for (int a = 0; a < 10; ++a) {
        for (int b = 0; b < 10; ++b) {
            const char pair[3] = { static_cast<char>('0' + a), static_cast<char>('0' + b), '\0' };
            if (TTF_SizeUTF8(font, pair, &width, &height) != 0
                || width != advances_[static_cast<std::size_t>(a)] + advances_[static_cast<std::size_t>(b)]) {
                return false;
            }
        }
    }
    if (TTF_SizeUTF8(font, "0123456789", &width, &height) != 0 || width != pen) {
        return false;
    }
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, "0123456789", { color.r, color.g, color.b, color.a });
    if (!glyphs) {
        return false;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (!argb) {
        return false;
    }
    height_ = argb->h;
    picture_ = Texture::adoptSurface(argb);
    if (!picture_) {
        return false;
    }
    // A digit is stretched only while its label moves or pulses: stretched as drawn, no size kept.
    picture_->setKeepsScaledParts(false);
    // Each digit's pixels are prepared for the software target now, with the strip, rather than when
    // the digit is first drawn.
    for (int d = 0; d < 10; ++d) {
        picture_->parts().part(offset(d), 0, advance(d), height_);
        picture_->opaqueRows(offset(d), 0, advance(d), height_);
    }
    return true;
}

} // namespace engine
