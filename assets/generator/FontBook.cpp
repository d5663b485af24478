/*
 * Maps the game's font paths to installed files and opens them on demand; add must come before
 * open, which looks up the source that add recorded.
 */
#include "FontBook.h"

#include <filesystem>

namespace assetgen {

// The book owns the fonts that open hands out, so callers must not close them or use them after
// its end.
FontBook::~FontBook()
{
    for (auto& entry : open_) {
        TTF_CloseFont(entry.second);
    }
}

bool FontBook::add(const FontEntry& entry, std::string& error)
{
    // The first source that exists wins, so their order is the order of preference.
    for (const std::string& source : entry.sources) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(source, ec)) {
            sources_[entry.path] = source;
            return true;
        }
    }
    error = "none of its sources is installed (tried";
    for (const std::string& source : entry.sources) {
        error += " " + source;
    }
    error += "); install fonts-noto-core and fonts-noto-extra";
    return false;
}

std::string FontBook::sourceOf(const std::string& gamePath) const
{
    const auto it = sources_.find(gamePath);
    return it == sources_.end() ? std::string() : it->second;
}

TTF_Font* FontBook::open(const std::string& gamePath, int size, int outline, std::string& error)
{
    // The outline is part of the key because it is set on the font object itself; sharing one
    // object would change it for other users.
    const auto key = std::make_tuple(gamePath, size, outline);
    if (const auto it = open_.find(key); it != open_.end()) {
        return it->second;
    }
    const std::string source = sourceOf(gamePath);
    if (source.empty()) {
        error = "font \"" + gamePath + "\" is not in the font table";
        return nullptr;
    }
    // Rejected before opening, so a bad request leaves nothing in the cache.
    if (size < 1 || size > 512 || outline < 0 || outline > 32) {
        error = "font size " + std::to_string(size) + " or outline " + std::to_string(outline)
            + " out of range";
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(source.c_str(), size);
    if (!font) {
        error = "cannot open " + source + ": " + TTF_GetError();
        return nullptr;
    }
    TTF_SetFontOutline(font, outline);
    open_[key] = font;
    return font;
}

} // namespace assetgen
