/*
 * Turns a font path and size into an open SDL_ttf font, and a font and line into a pixel width,
 * remembering both results. A request first looks in the map, then finds a file through the asset
 * folders or the installed Noto fonts, and starts SDL_ttf if needed. Fonts stay open until the
 * cache is destroyed, so their pointers can serve as keys for the widths.
 */
#include "engine/ui/FontCache.h"

#include "engine/core/Log.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/FileSystem.h"

#include <SDL_ttf.h>

namespace engine {

namespace {

constexpr const char* kInstalledFonts = "/usr/share/fonts/truetype/noto/";
constexpr const char* kDefaultFont = "NotoSans-Regular.ttf";
constexpr const char* kDefaultBoldFont = "NotoSans-Bold.ttf";

std::string baseName(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

FontCache& FontCache::shared()
{
    static FontCache cache;
    return cache;
}

FontCache::~FontCache()
{
    for (auto& [key, font] : fonts_) {
        TTF_CloseFont(font);
    }
}

std::string FontCache::systemFontPath(const std::string& name)
{
    return "fonts/system/" + name + ".ttf";
}

std::string FontCache::fallbackFor(const std::string& path)
{
    std::string same = kInstalledFonts + baseName(path);
    if (FileSystem::exists(same)) {
        return same;
    }
    // The search is case-sensitive and covers the whole path, folders included:
    // "fonts/Title-Bold.ttf" with no installed namesake gives NotoSans-Bold.ttf.
    bool bold = path.find("Bold") != std::string::npos;
    return std::string(kInstalledFonts) + (bold ? kDefaultBoldFont : kDefaultFont);
}

std::string FontCache::locate(const std::string& path) const
{
    std::string full = AssetLocator::resolve(path);
    if (!full.empty()) {
        return full;
    }
    AssetLocator::reportMissing(path, "font; using an installed one");
    return fallbackFor(path);
}

int FontCache::lineWidth(TTF_Font* font, std::string_view line)
{
    constexpr std::size_t kMaxWidths = 16384;
    if (!font || line.empty()) {
        return 0;
    }
    if (auto it = widths_.find(std::pair<TTF_Font*, std::string_view>(font, line)); it != widths_.end()) {
        return it->second;
    }
    int w = 0;
    int h = 0;
    // SDL_ttf needs a terminated string, which a view does not promise; the copy then becomes the
    // map key.
    std::string text(line);
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
        return 0;
    }
    // Emptying the full map bounds its memory; forgotten lines are simply measured again.
    if (widths_.size() >= kMaxWidths) {
        widths_.clear();
    }
    widths_.emplace(std::make_pair(font, std::move(text)), w);
    return w;
}

_TTF_Font* FontCache::open(const std::string& path, int size)
{
    if (auto it = fonts_.find(std::pair<std::string_view, int>(path, size)); it != fonts_.end()) {
        return it->second;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::print("FontCache: SDL_ttf does not start: %s", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(locate(path).c_str(), size);
    if (!font) {
        Log::print("FontCache: cannot open %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    // Keyed by the path asked for, not the file found, so a fallback font is also found without
    // locating it again.
    fonts_.emplace(std::make_pair(path, size), font);
    return font;
}

} // namespace engine
