/*
 * Keeps a picture's ARGB surface for its whole life and derives everything else from it on demand:
 * one SDL texture per renderer, the opaque rows of a rectangle and the prepared parts. The
 * factories bring the surface to ARGB8888 before the constructor takes it over. The derived data
 * sits in mutable caches, so drawing code can fill them through a const Texture. Texture and
 * renderer tell each other when one goes away, which keeps uploads_ free of dead owners.
 */
#include "engine/render/Texture.h"

#include "engine/backend/SdlRenderer.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>

namespace engine {

namespace {

// Consumes its argument: the surface comes back as it is, or is freed after the conversion, even a
// failed one. Null passes through, so callers check only the result.
SDL_Surface* toArgb(SDL_Surface* surface)
{
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return surface;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// Magenta with a dark diagonal cross, so a missing picture is obvious on any screen.
SDL_Surface* makePlaceholderSurface()
{
    constexpr int side = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        return nullptr;
    }
    auto* pixels = static_cast<Uint32*>(s->pixels);
    // The pitch is in bytes and may include padding, so rows are stepped by it in pixels and not
    // by the side.
    const int pitch = s->pitch / 4;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            bool edge = x < 2 || y < 2 || x >= side - 2 || y >= side - 2;
            bool cross = std::abs(x - y) < 2 || std::abs(x + y - side + 1) < 2;
            pixels[y * pitch + x] = edge || cross ? 0xFF400040u : 0xFFFF00FFu;
        }
    }
    return s;
}

} // namespace

// Takes ownership of the surface, which must be non-null and already ARGB8888.
Texture::Texture(SDL_Surface* surface)
    : surface_(surface)
    , width_(surface->w)
    , height_(surface->h)
{
    static std::atomic<std::uint64_t> made { 0 };
    serial_ = ++made;
}

Texture::~Texture()
{
    // The owner is told before its SDL texture is destroyed. The owner pointers must still be
    // alive here, so a renderer has to call forgetRenderer before it goes.
    for (auto& [owner, native] : uploads_) {
        owner->textureDestroyed(this);
        SDL_DestroyTexture(native);
    }
    SDL_FreeSurface(surface_);
}

RefPtr<Texture> Texture::createFromFile(const std::string& fullPath)
{
    SDL_Surface* surface = toArgb(IMG_Load(fullPath.c_str()));
    if (!surface) {
        Log::print("Texture: cannot read %s: %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    return RefPtr<Texture>(new Texture(surface));
}

RefPtr<Texture> Texture::adoptSurface(SDL_Surface* surface)
{
    surface = toArgb(surface);
    return surface ? RefPtr<Texture>(new Texture(surface)) : nullptr;
}

RefPtr<Texture> Texture::createSolid(int width, int height, unsigned argb)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        return nullptr;
    }
    SDL_FillRect(s, nullptr, argb);
    return RefPtr<Texture>(new Texture(s));
}

RefPtr<Texture> Texture::placeholder()
{
    // Built on the first call only; a failed attempt is kept as null as well.
    static RefPtr<Texture> shared = [] {
        SDL_Surface* s = makePlaceholderSurface();
        RefPtr<Texture> t = s ? RefPtr<Texture>(new Texture(s)) : nullptr;
        if (t) {
            t->placeholder_ = true;
        }
        return t;
    }();
    return shared;
}

// Looks for the upload made for this owner and creates one if there is none. A failure is not
// stored, so the next call tries again.
SDL_Texture* Texture::nativeTextureFor(SdlRenderer& owner, SDL_Renderer* renderer) const
{
    for (auto& [o, native] : uploads_) {
        if (o == &owner) {
            return native;
        }
    }
    SDL_Texture* native = SDL_CreateTextureFromSurface(renderer, surface_);
    if (!native) {
        Log::print("Texture: cannot make an SDL texture: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    uploads_.emplace_back(&owner, native);
    owner.textureUploaded(this);
    return native;
}

Texture::OpaqueRows Texture::opaqueRows(int x, int y, int width, int height) const
{
    if (!surface_ || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_
        || y + height > height_) {
        return {};
    }
    // Packs the four numbers into 16 bits each: x 1, y 2, width 3, height 4 give
    // 0x0001000200030004.
    const std::uint64_t key = (static_cast<std::uint64_t>(x) << 48) | (static_cast<std::uint64_t>(y) << 32)
        | (static_cast<std::uint64_t>(width & 0xFFFF) << 16) | static_cast<std::uint64_t>(height & 0xFFFF);
    if (auto found = opaqueRegions_.find(key); found != opaqueRegions_.end()) {
        return found->second;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(surface_->pixels);
    auto rowOpaque = [&](int row) {
        const auto* pixel
            = reinterpret_cast<const std::uint32_t*>(bytes + static_cast<std::size_t>(row) * surface_->pitch);
        for (int col = x; col < x + width; ++col) {
            if ((pixel[col] >> 24) != 0xFF) {
                return false;
            }
        }
        return true;
    };
    OpaqueRows best;
    int runStart = 0;
    // Runs one row past the end so that a run reaching the bottom is closed too. With height 6 and
    // rows 1 to 4 opaque, row 5 closes the run as { 1, 4 }. Of equal runs the upper one wins, as
    // only a longer one replaces it.
    for (int row = 0; row <= height; ++row) {
        if (row < height && rowOpaque(y + row)) {
            continue;
        }
        if (row - runStart > best.count) {
            best = { runStart, row - runStart };
        }
        runStart = row + 1;
    }
    opaqueRegions_.emplace(key, best);
    return best;
}

PictureParts& Texture::parts() const
{
    if (!parts_) {
        parts_ = std::make_unique<PictureParts>(
            static_cast<const std::uint32_t*>(surface_->pixels), surface_->pitch / 4, width_, height_);
        // Passes on a setting made before the parts existed; later changes go through
        // setKeepsScaledParts.
        parts_->setKeepsScaledParts(keepsScaledParts_);
    }
    return *parts_;
}

void Texture::setKeepsScaledParts(bool keeps)
{
    keepsScaledParts_ = keeps;
    if (parts_) {
        parts_->setKeepsScaledParts(keeps);
    }
}

void Texture::forgetRenderer(const SdlRenderer* owner) const
{
    // Only the entries are dropped, because SDL frees a renderer's textures together with the
    // renderer. Keeping them would make the destructor call a dead owner.
    std::erase_if(uploads_, [&](const auto& upload) { return upload.first == owner; });
}

} // namespace engine
