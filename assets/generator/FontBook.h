#pragma once

#include "Manifest.h"

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

namespace assetgen {

/// The fonts of the manifest: where each game font path comes from, and open TTF fonts for captions.
class FontBook {
public:
    FontBook() = default;
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;
    ~FontBook();

    /// Adds a font; false when none of its sources exists (`error` says which were tried).
    bool add(const FontEntry& entry, std::string& error);

    /// The installed file behind a game font path, or empty when the path is not in the book.
    std::string sourceOf(const std::string& gamePath) const;

    /// An open font for a game font path at a size and outline width; null with `error` set on failure.
    TTF_Font* open(const std::string& gamePath, int size, int outline, std::string& error);

private:
    std::map<std::string, std::string> sources_;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open_;
};

} // namespace assetgen
