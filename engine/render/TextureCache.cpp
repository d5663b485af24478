/*
 * Maps asset paths to shared pictures, so a path is resolved and decoded once while its entry
 * stays.
 */
#include "engine/render/TextureCache.h"

#include "engine/platform/AssetLocator.h"

namespace engine {

TextureCache& TextureCache::shared()
{
    static TextureCache cache;
    return cache;
}

RefPtr<Texture> TextureCache::load(const std::string& path)
{
    if (auto it = textures_.find(path); it != textures_.end()) {
        return it->second;
    }
    std::string full = AssetLocator::resolve(path);
    RefPtr<Texture> texture = full.empty() ? nullptr : Texture::createFromFile(full);
    // An unresolved path and an unreadable file both end here. Nothing is stored, so a later load
    // tries again.
    if (!texture) {
        AssetLocator::reportMissing(path, "picture");
        return nullptr;
    }
    textures_[path] = texture;
    return texture;
}

RefPtr<Texture> TextureCache::find(const std::string& path) const
{
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::add(const std::string& path, const RefPtr<Texture>& texture)
{
    // Null is never stored, so null from find means the path is not held.
    if (texture) {
        textures_[path] = texture;
    }
}

void TextureCache::remove(const std::string& path)
{
    textures_.erase(path);
}

} // namespace engine
