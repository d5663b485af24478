#pragma once

#include "engine/render/PixelSpans.h"
#include "engine/render/TextureRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_Vertex;
struct SDL_Color;
struct SDL_Window;

namespace engine {

/// Draws the node tree with SDL2's renderer, into a window or into an off-screen picture. Pictures are
/// drawn as textured triangles (SDL_RenderGeometry), so any affine transform works; colours and opacity
/// multiply the texture. The off-screen form uses SDL's software renderer on a plain surface and needs
/// no video driver, so screenshots work on machines without a display.
class SdlRenderer : public TextureRenderer {
public:
    /// A renderer drawing into a new width x height picture; null (logged) when SDL refuses.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    /// A renderer drawing into a window (not owned; it must outlive the renderer); null when SDL refuses.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const Size& frameSize, const AffineTransform& designToFrame) override;
    void endFrame() override;
    void fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Rgba color) override;
    void drawTriangles(const Texture* texture, std::span<const TexturedVertex> vertices,
        std::span<const int> indices) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    float pixelsPerPoint() const override;
    void beginPreparing(const AffineTransform& designToFrame) override;
    void endPreparing() override;

    /// The colour each frame starts from (opaque black by default).
    void setClearColor(Rgba color) { clearColor_ = color; }
    /// Size of the drawing target in pixels.
    Size outputSize() const;
    /// The colour of one pixel of the last frame (origin at the top-left corner); transparent outside.
    Rgba pixelAt(int x, int y) const;
    /// Writes the last frame as a PNG file; false (logged) on failure.
    bool savePng(const std::string& path) const;

    /// Bookkeeping between textures and the renderers they were uploaded to.
    void textureUploaded(const Texture* texture) { textures_.insert(texture); }
    void textureDestroyed(const Texture* texture) { textures_.erase(texture); }

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target);
    SDL_Surface* readBack() const;
    static bool isQuad(std::span<const int> six);
    bool copyQuad(SDL_Texture* native, const Texture* texture, int base);
    void copyWithOpaqueBody(
        SDL_Texture* native, const Texture& texture, const SDL_Rect& source, const SDL_FRect& dest);
    bool copyAligned(SDL_Texture* native, const Texture* texture, const SDL_Vertex* quad);
    bool copyIntoTarget(const Texture& texture, const SDL_Rect& source, const SDL_FRect& dest,
        std::uint8_t opacity, std::uint32_t tint);
    void fillIntoTarget(const SDL_FRect& dest, const SDL_Color& color);
    void clearIfPending();
    void addTriangle(int a, int b, int c, int textureSide);
    void splitTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int side, int depth);
    void applyClip();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
    AffineTransform designToFrame_;
    // Frames begun, from 1: pictures keep a stretched size only when it is asked for in frames in a row.
    std::uint64_t frame_ = 0;
    Rgba clearColor_ { 0, 0, 0, 255 };
    std::vector<Rect> clips_;
    PixelBox clipBox_; // the innermost clip within the off-screen target, in pixels
    bool clearPending_ = false; // the frame's clear waits for its first drawing, which may cover it
    bool preparing_ = false; // drawing only makes ready what it needs (beginPreparing)
    AffineTransform framesDesignToFrame_; // the frame's own mapping while preparing
    std::vector<Rect> framesClips_;
    std::unordered_set<const Texture*> textures_;
};

} // namespace engine
