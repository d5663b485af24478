#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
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
    /// The width in pixels of one line of text in an open font, or 0 when it cannot be measured. Widths
    /// are kept (16,384 lines, enough for the rows and counts of a round of 1,000 opponents, then
    /// forgotten together), so measuring a text met before, as a label laid out again or a number
    /// shown again does, asks the shaper nothing and allocates nothing.
    int lineWidth(_TTF_Font* font, std::string_view line);
    /// The asset path used for a system font name ("DroidSans" -> "fonts/system/DroidSans.ttf").
    static std::string systemFontPath(const std::string& name);
    /// The installed font used when an asset font is missing.
    static std::string fallbackFor(const std::string& path);

    ~FontCache();

private:
    FontCache() = default;
    std::string locate(const std::string& path) const;

    // Fonts by (path, size) and widths by (font, line), found without copying the text: a label asks
    // for its font and its lines' widths at every layout.
    struct ByParts {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const
        {
            return std::tie(a.first, a.second) < std::tie(b.first, b.second);
        }
    };
    std::map<std::pair<std::string, int>, _TTF_Font*, ByParts> fonts_;
    std::map<std::pair<_TTF_Font*, std::string>, int, ByParts> widths_;
};

} // namespace engine
