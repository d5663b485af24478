/*
 * Keeps text pictures in a map beside a running pixel total. A caller tries find first and hands
 * what it had to render to keep, which sweeps out unheld entries when the total would pass the
 * budget. Insertion, replacement, sweep and clear all adjust pixels_ with the map, so the two stay
 * in step.
 */
#include "engine/ui/TextPictureCache.h"

namespace engine {

namespace {

std::size_t pixelsOf(const TextPictureCache::Pictures& pictures)
{
    std::size_t pixels = 0;
    for (const Texture* picture : { pictures.letters.get(), pictures.shadow.get() }) {
        if (picture) {
            pixels += static_cast<std::size_t>(picture->pixelWidth())
                * static_cast<std::size_t>(picture->pixelHeight());
        }
    }
    return pixels;
}

// Held by the cache alone: no label shows it.
bool unheld(const TextPictureCache::Pictures& pictures)
{
    return (!pictures.letters || pictures.letters->referenceCount() == 1)
        && (!pictures.shadow || pictures.shadow->referenceCount() == 1);
}

} // namespace

TextPictureCache& TextPictureCache::shared()
{
    static TextPictureCache cache;
    return cache;
}

const TextPictureCache::Pictures* TextPictureCache::find(const Style& style, std::string_view text) const
{
    // The pair only refers to its parts, so a lookup copies neither style nor text.
    const auto it = pictures_.find(std::pair<const Style&, std::string_view>(style, text));
    return it == pictures_.end() ? nullptr : &it->second;
}

void TextPictureCache::keep(const Style& style, std::string_view text, Pictures pictures)
{
    const std::size_t pixels = pixelsOf(pictures);
    // Two entries of 512 by 512 letters plus an equal shadow, 524,288 pixels each, fill the budget
    // exactly; a third starts the sweep. It runs before the insertion, so it cannot take the new
    // entry. Held pictures stay, so the total may still exceed the budget.
    if (pixels_ + pixels > kPixelBudget) {
        dropUnheld();
    }
    auto [it, added] = pictures_.try_emplace(std::make_pair(style, std::string(text)));
    if (!added) {
        pixels_ -= pixelsOf(it->second);
    }
    it->second = std::move(pictures);
    pixels_ += pixels;
}

void TextPictureCache::clear()
{
    pictures_.clear();
    pixels_ = 0;
}

void TextPictureCache::dropUnheld()
{
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (unheld(it->second)) {
            pixels_ -= pixelsOf(it->second);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
