#pragma once

#include <map>
#include <string>
#include <utility>

struct _TTF_Font;

namespace engine {

/// Open TrueType fonts by file and size, shared by every label. A font the game names that is not in
/// the asset folders falls back to the installed Noto font of the same file name, or to Noto Sans, so
/// text always has real metrics; the fallback is logged once per path.
class FontCache {
public:
    /// The cache the labels use.
    static FontCache& shared();

    /// The font at this asset path and pixel size, or null when no font file can be opened at all.
    _TTF_Font* open(const std::string& path, int size);
    /// The asset path used for a system font name ("DroidSans" -> "fonts/system/DroidSans.ttf").
    static std::string systemFontPath(const std::string& name);
    /// The installed font used when an asset font is missing.
    static std::string fallbackFor(const std::string& path);

    ~FontCache();

private:
    FontCache() = default;
    std::string locate(const std::string& path) const;

    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
};

} // namespace engine
