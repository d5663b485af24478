#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/render/PictureParts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class SdlRenderer;

/// A picture in memory. It keeps its pixels (32-bit ARGB) from the moment it is loaded, so sizes and
/// layout work with no renderer at all; each SdlRenderer that draws it makes its own SDL texture on the
/// first draw and keeps it until either side goes away.
class Texture : public RefCounted {
public:
    /// Loads a picture file (PNG, JPEG...); null, with a log line, when it cannot be read.
    static RefPtr<Texture> createFromFile(const std::string& fullPath);
    /// Takes ownership of a surface (any format; converted to ARGB); null when the surface is null.
    static RefPtr<Texture> adoptSurface(SDL_Surface* surface);
    /// Makes a picture of one colour (0xAARRGGBB).
    static RefPtr<Texture> createSolid(int width, int height, unsigned argb);
    /// The shared stand-in drawn for missing pictures: a 64 x 64 magenta box with a dark cross.
    static RefPtr<Texture> placeholder();

    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Width in pixels.
    int pixelWidth() const { return width_; }
    /// Height in pixels.
    int pixelHeight() const { return height_; }
    /// The size in points (one pixel per point).
    Size getContentSize() const { return { static_cast<float>(width_), static_cast<float>(height_) }; }
    /// A number no other texture of this run has, even one made later at the same address: what a frame
    /// shows is told apart by it.
    std::uint64_t serial() const { return serial_; }
    /// True for the missing-picture stand-in.
    bool isPlaceholder() const { return placeholder_; }
    /// The pixels (ARGB8888), owned by the texture.
    SDL_Surface* surface() const { return surface_; }

    /// The longest run of fully opaque rows inside a rectangle (pixels, from the top-left corner).
    struct OpaqueRows {
        int first = 0; // rows from the rectangle's top
        int count = 0; // 0: no row is fully opaque
    };
    /// The rows of a rectangle that may be copied without blending (a panel's or card's body between
    /// its rounded corners). Worked out once per rectangle and kept.
    OpaqueRows opaqueRows(int x, int y, int width, int height) const;

    /// The picture's parts prepared for drawing straight into a software target (made on first use).
    PictureParts& parts() const;
    /// Whether the software target keeps the stretched sizes this picture is drawn at (on by default).
    /// A picture drawn in small pieces at changing sizes (the digits of a pulsing count) is stretched
    /// as it is drawn instead, so drawing it never allocates; sizes prepared ahead are still kept.
    void setKeepsScaledParts(bool keeps);

    /// The SDL texture of this picture for `owner` (made on first use); null when SDL refuses.
    SDL_Texture* nativeTextureFor(SdlRenderer& owner, SDL_Renderer* renderer) const;
    /// Called by a renderer that is going away: its textures die with it.
    void forgetRenderer(const SdlRenderer* owner) const;

private:
    explicit Texture(SDL_Surface* surface);

    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool placeholder_ = false;
    bool keepsScaledParts_ = true;
    std::uint64_t serial_ = 0;
    mutable std::vector<std::pair<SdlRenderer*, SDL_Texture*>> uploads_;
    mutable std::unordered_map<std::uint64_t, OpaqueRows> opaqueRegions_;
    mutable std::unique_ptr<PictureParts> parts_;
};

} // namespace engine
