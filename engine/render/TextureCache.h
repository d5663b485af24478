#pragma once

#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"

#include <string>
#include <unordered_map>

namespace engine {

/// Pictures by asset path, each loaded once and shared by every node that shows it.
class TextureCache {
public:
    /// The cache the widgets use.
    static TextureCache& shared();

    /// The picture at this asset path, read on first use; null (reported once) when it is missing or
    /// unreadable.
    RefPtr<Texture> load(const std::string& path);
    /// The picture if it is already loaded, else null.
    RefPtr<Texture> find(const std::string& path) const;
    /// Stores a picture made elsewhere under a path (sheet atlases, generated pictures).
    void add(const std::string& path, const RefPtr<Texture>& texture);
    /// Forgets one picture; nodes still showing it keep their reference.
    void remove(const std::string& path);
    /// Forgets every picture.
    void clear() { textures_.clear(); }
    /// Number of pictures held.
    std::size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

} // namespace engine
