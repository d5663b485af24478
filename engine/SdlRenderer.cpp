/*
 * Draws textured and plain triangles through an SDL renderer, either into an owned off-screen
 * surface or into a window. beginFrame stores the design-to-frame transform that drawTriangles and
 * pushClip apply, so it has to come before them in a frame. Clips form a stack in frame
 * coordinates, and applyClip passes its top to SDL after each change. A null target_ marks a
 * window renderer; endFrame, pixelAt and savePng choose their path by it.
 */
#include "engine/SdlRenderer.h"

#include "engine/Log.h"
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Kept between calls so that its memory is reused instead of allocated for each draw; one per
// thread, so threads do not share it.
thread_local std::vector<SDL_Vertex> scratchVertices;

SDL_Color toSdl(Color4B c)
{
    return { c.r, c.g, c.b, c.a };
}

Rect intersect(const Rect& a, const Rect& b)
{
    float x0 = std::max(a.getMinX(), b.getMinX());
    float y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX());
    float y1 = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that do not overlap give a zero size, not a negative one: spans 0 to 10 and 20 to
    // 30 yield x0 = 20 and width 0.
    return { x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0) };
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer)
    , target_(target)
{
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer()
{
    // Textures are told first, because destroying the SDL renderer also frees the SDL textures
    // made with it.
    for (const Texture* texture : textures_) {
        texture->forgetRenderer(this);
    }
    // The software renderer draws into target_, so the surface goes last. For a window renderer it
    // is null, which SDL_FreeSurface accepts.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height)
{
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        Log::print("SdlRenderer: cannot make a %dx%d off-screen renderer: %s", width, height, SDL_GetError());
        SDL_FreeSurface(target);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, target));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window)
{
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        Log::print("SdlRenderer: cannot make a window renderer: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

void SdlRenderer::beginFrame(const Size&, const AffineTransform& designToFrame)
{
    designToFrame_ = designToFrame;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame()
{
    if (target_) {
        // SDL may queue draw calls; the flush makes them land in target_, which pixelAt and
        // savePng read directly.
        SDL_RenderFlush(renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

void SdlRenderer::fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Color4B color)
{
    const Vec2 corners[4] = { { rect.getMinX(), rect.getMinY() }, { rect.getMaxX(), rect.getMinY() },
        { rect.getMaxX(), rect.getMaxY() }, { rect.getMinX(), rect.getMaxY() } };
    TexturedVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = { nodeToWorld.apply(corners[i]), {}, color };
    }
    const int indices[6] = { 0, 1, 2, 0, 2, 3 };
    drawTriangles(nullptr, vertices, indices);
}

void SdlRenderer::drawTriangles(
    const Texture* texture, std::span<const TexturedVertex> vertices, std::span<const int> indices)
{
    SDL_Texture* native = nullptr;
    if (texture) {
        native = texture->nativeTextureFor(*this, renderer_);
        // Passing a null texture on would make SDL fill the triangles with plain colour, so
        // nothing is drawn instead.
        if (!native) {
            return;
        }
    }
    scratchVertices.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vec2 p = designToFrame_.apply(vertices[i].position);
        scratchVertices[i]
            = { { p.x, p.y }, toSdl(vertices[i].color), { vertices[i].texCoord.x, vertices[i].texCoord.y } };
    }
    SDL_RenderGeometry(renderer_, native, scratchVertices.data(), static_cast<int>(scratchVertices.size()),
        indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderer::pushClip(const Rect& worldRect)
{
    Rect frameRect = designToFrame_.apply(worldRect);
    // Each entry is already cut by the ones below it, so popping restores the outer clip without
    // recomputing. An entry is pushed even when the result is empty, which keeps pushes and pops
    // paired.
    clips_.push_back(clips_.empty() ? frameRect : intersect(clips_.back(), frameRect));
    applyClip();
}

void SdlRenderer::popClip()
{
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    applyClip();
}

void SdlRenderer::applyClip()
{
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    int x0 = static_cast<int>(std::lround(r.getMinX()));
    int y0 = static_cast<int>(std::lround(r.getMinY()));
    // The edges are rounded, not the size, so clips that share an edge still meet. From 10.4 to
    // 20.6 becomes 10 to 21, width 11, where rounding the width of 10.2 would give 10.
    SDL_Rect clip { x0, y0, static_cast<int>(std::lround(r.getMaxX())) - x0,
        static_cast<int>(std::lround(r.getMaxY())) - y0 };
    // An empty SDL clip rectangle means "no clip"; keep one pixel off-screen instead.
    if (clip.w <= 0 || clip.h <= 0) {
        clip = { -2, -2, 1, 1 };
    }
    SDL_RenderSetClipRect(renderer_, &clip);
}

Size SdlRenderer::outputSize() const
{
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return { static_cast<float>(w), static_cast<float>(h) };
}

// Copies the whole output into a new surface that the caller must free; null on failure.
SDL_Surface* SdlRenderer::readBack() const
{
    Size size = outputSize();
    int w = static_cast<int>(size.width);
    int h = static_cast<int>(size.height);
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (copy
        && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch)
            != 0) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    return copy;
}

Color4B SdlRenderer::pixelAt(int x, int y) const
{
    // owned stays null for an off-screen renderer, so the free at the end never touches target_.
    // For a window each call copies the whole output, which is slow for reading many pixels.
    SDL_Surface* owned = target_ ? nullptr : readBack();
    SDL_Surface* s = target_ ? target_ : owned;
    Color4B c(0, 0, 0, 0);
    if (s && x >= 0 && y >= 0 && x < s->w && y < s->h) {
        // The pitch is in bytes and a pixel takes four, hence the division. Outside the surface,
        // or without one, the result stays transparent black.
        Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    }
    SDL_FreeSurface(owned);
    return c;
}

bool SdlRenderer::savePng(const std::string& path) const
{
    SDL_Surface* owned = target_ ? nullptr : readBack();
    SDL_Surface* s = target_ ? target_ : owned;
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) {
        Log::print("SdlRenderer: cannot write %s: %s", path.c_str(), SDL_GetError());
    }
    SDL_FreeSurface(owned);
    return ok;
}

} // namespace engine
