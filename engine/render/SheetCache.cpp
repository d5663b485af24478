/*
 * Keeps sheet frames in one map by name and, beside it, a record per sheet of its atlas and the
 * names it added. loadSheet() reads the file and its atlas and passes the frames to addSheet(),
 * which checks and stores them. removeSheet() uses the record to find which frames to drop, and
 * unloadSheet() also removes the atlas from the texture cache.
 */
#include "engine/render/SheetCache.h"

#include "engine/core/Log.h"
#include "engine/platform/AssetLocator.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Touching the edge is allowed: in an atlas 100 pixels wide, x = 90 with width 10 passes and width
// 11 fails. Empty and negative sizes are refused.
bool fitsInside(const SheetCache::FrameEntry& f, const Texture& texture)
{
    return f.x >= 0 && f.y >= 0 && f.width > 0 && f.height > 0 && f.x + f.width <= texture.pixelWidth()
        && f.y + f.height <= texture.pixelHeight();
}

RefPtr<SheetFrame> makeFrame(const SheetCache::FrameEntry& f, const RefPtr<Texture>& texture)
{
    Rect rect(static_cast<float>(f.x), static_cast<float>(f.y), static_cast<float>(f.width),
        static_cast<float>(f.height));
    // The entry's size is the one stored in the atlas, so a rotated frame of 20 x 50 is 50 x 20
    // upright. That size also stands in when the sheet gives no usable original size.
    Size upright = f.rotated ? Size(rect.size.height, rect.size.width) : rect.size;
    Size original(static_cast<float>(f.sourceWidth), static_cast<float>(f.sourceHeight));
    if (original.width <= 0 || original.height <= 0) {
        original = upright;
    }
    return SheetFrame::create(f.name, texture, rect, f.rotated,
        Vec2(static_cast<float>(f.offsetX), static_cast<float>(f.offsetY)), original);
}

} // namespace

SheetCache& SheetCache::shared()
{
    static SheetCache cache;
    return cache;
}

bool SheetCache::addSheet(
    const std::string& sheetPath, const RefPtr<Texture>& texture, const std::vector<FrameEntry>& frames)
{
    if (!texture) {
        Log::print("SheetCache: no atlas for %s", sheetPath.c_str());
        return false;
    }
    Sheet& sheet = sheets_[sheetPath];
    sheet.texture = texture;
    std::vector<std::string>& names = sheet.names;
    for (const FrameEntry& f : frames) {
        if (!fitsInside(f, *texture)) {
            Log::print("SheetCache: %s: frame %s lies outside its atlas", sheetPath.c_str(), f.name.c_str());
            continue;
        }
        frames_[f.name] = makeFrame(f, texture);
        names.push_back(f.name);
    }
    // Drops the record made above, so isSheetLoaded() does not report a sheet that has no frames.
    if (names.empty()) {
        sheets_.erase(sheetPath);
        return false;
    }
    return true;
}

bool SheetCache::loadSheet(const std::string& sheetPath)
{
    if (isSheetLoaded(sheetPath)) {
        return true;
    }
    std::string full = AssetLocator::resolve(sheetPath);
    SpriteSheetFile file;
    if (full.empty() || !file.load(full)) {
        AssetLocator::reportMissing(sheetPath, "sprite sheet");
        return false;
    }
    // The atlas name is taken relative to the sheet's folder: "images/Pack/Game.plist" naming
    // "Game.png" gives "images/Pack/Game.png". Without a slash the atlas name is used alone.
    std::size_t slash = sheetPath.find_last_of('/');
    std::string texturePath
        = (slash == std::string::npos ? std::string() : sheetPath.substr(0, slash + 1)) + file.textureFile();
    RefPtr<Texture> texture = TextureCache::shared().load(texturePath);
    if (!texture || !addSheet(sheetPath, texture, file.frames())) {
        return false;
    }
    // Set only now because addSheet() creates the record. A sheet added directly through
    // addSheet() has an empty path here, so unloadSheet() leaves the texture cache alone for it.
    sheets_[sheetPath].texturePath = texturePath;
    return true;
}

void SheetCache::unloadSheet(const std::string& sheetPath)
{
    // Must be read before removeSheet(), which erases the record holding the path.
    const std::string texture = texturePathOf(sheetPath);
    removeSheet(sheetPath);
    if (!texture.empty()) {
        TextureCache::shared().remove(texture);
    }
}

std::string SheetCache::texturePathOf(const std::string& sheetPath) const
{
    auto it = sheets_.find(sheetPath);
    return it == sheets_.end() ? std::string() : it->second.texturePath;
}

void SheetCache::removeSheet(const std::string& sheetPath)
{
    auto it = sheets_.find(sheetPath);
    if (it == sheets_.end()) {
        return;
    }
    for (const std::string& name : it->second.names) {
        // A later sheet may have replaced the frame under the same name; that one stays.
        auto frame = frames_.find(name);
        // Comparing atlases tells whether the stored frame is still this sheet's own.
        if (frame != frames_.end() && frame->second->getTexture() == it->second.texture) {
            frames_.erase(frame);
        }
    }
    sheets_.erase(it);
}

RefPtr<SheetFrame> SheetCache::find(const std::string& name) const
{
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

// A null frame is ignored. The name goes into no sheet's list.
void SheetCache::addFrame(const RefPtr<SheetFrame>& frame)
{
    if (frame) {
        frames_[frame->getName()] = frame;
    }
}

void SheetCache::clear()
{
    frames_.clear();
    sheets_.clear();
}

} // namespace engine
