/*
 * Turns rectangles and triangle lists into SDL draws, or into direct pixel writes when there is an
 * off-screen surface. drawTriangles maps vertices into frame pixels, picks out index groups that
 * form quads and hands them to copyQuad, which tries an upright copy or fill, then a turned copy;
 * whatever is refused is cut up and sent as geometry. Direct writes bypass SDL's queue, so they
 * flush it first to keep the drawing order. The frame's clear is held back until the first
 * drawing, since an opaque one that covers the frame replaces it. Between beginPreparing and
 * endPreparing the same path runs without drawing, to make pictures ready.
 */
#include "engine/backend/SdlRenderer.h"

#include "engine/backend/SdlBlend.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Both buffers are emptied and refilled by each drawTriangles call, so their storage is reused.
// copyQuad and splitTriangle hold pointers and references into scratchVertices, which must
// therefore not grow while the triangles are being walked.
thread_local std::vector<SDL_Vertex> scratchVertices;
thread_local std::vector<SDL_Vertex> scratchTriangles;

SDL_Color toSdl(Rgba c)
{
    return { c.r, c.g, c.b, c.a };
}

// Rectangles that do not meet give a size of zero instead of a negative one: spans 0 to 10 and 20
// to 30 give x0 = 20, x1 = 10 and width 0. applyClip relies on this to recognise a clip that hides
// everything.
Rect intersect(const Rect& a, const Rect& b)
{
    float x0 = std::max(a.getMinX(), b.getMinX());
    float y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX());
    float y1 = std::min(a.getMaxY(), b.getMaxY());
    return { x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0) };
}

} // namespace

// Takes ownership of both pointers. A null target marks a window renderer, and the direct pixel
// paths are skipped for it.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer)
    , target_(target)
{
    // SDL's default for fills is no blending, which would make a see-through rectangle overwrite
    // what lies below it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Textures are told first, while the renderer still exists, because destroying it also frees the
// SDL textures made with it. The set is being walked here, so forgetRenderer must not call back
// into textureDestroyed. The surface goes last, as the software renderer draws into it.
SdlRenderer::~SdlRenderer()
{
    for (const Texture* texture : textures_) {
        texture->forgetRenderer(this);
    }
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height)
{
    // The pixel format is fixed because fillIntoTarget and copyIntoTarget write 32-bit ARGB values
    // straight into this surface.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) {
        Log::print("SdlRenderer: cannot make a %dx%d off-screen renderer: %s", width, height, SDL_GetError());
        // On failure the surface may or may not exist; SDL accepts null here. On success it
        // belongs to the new SdlRenderer.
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

// The mapping must be set before any pushClip, which converts its rectangle at the time of the
// push. Clips left over from the last frame are dropped, and the clear is only noted here;
// clearIfPending carries it out.
void SdlRenderer::beginFrame(const Size&, const AffineTransform& designToFrame)
{
    designToFrame_ = designToFrame;
    ++frame_;
    clips_.clear();
    applyClip();
    clearPending_ = true;
}

// Sets the frame's mapping and clips aside so that preparing can use its own. There is one place
// to save them, so calls must not nest and each needs its endPreparing. The pending clear and the
// frame count are left as they are.
void SdlRenderer::beginPreparing(const AffineTransform& designToFrame)
{
    preparing_ = true;
    framesDesignToFrame_ = designToFrame_;
    framesClips_ = std::move(clips_);
    clips_.clear();
    designToFrame_ = designToFrame;
    applyClip();
}

void SdlRenderer::endPreparing()
{
    preparing_ = false;
    designToFrame_ = framesDesignToFrame_;
    clips_ = std::move(framesClips_);
    framesClips_.clear();
    // SDL's clip and clipBox_ still hold the preparing state, so both are worked out again from
    // the restored clips.
    applyClip();
}

// Must run before anything is drawn or queued in a frame; the flag makes later calls in that frame
// do nothing. SDL's clear ignores the clip rectangle, so it still fills the whole target when it
// is delayed until after a pushClip.
void SdlRenderer::clearIfPending()
{
    if (clearPending_) {
        clearPending_ = false;
        SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        SDL_RenderClear(renderer_);
    }
}

void SdlRenderer::endFrame()
{
    // A frame in which nothing was drawn still has to show the clear colour.
    clearIfPending();
    if (target_) {
        // The off-screen form has nothing to present, but pixelAt and savePng read the surface
        // directly, so queued drawing must have reached it.
        SDL_RenderFlush(renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

// The corners run round the rectangle and the indices follow the pattern isQuad looks for, so an
// upright fill ends in copyAligned. A turned one has no texture to copy and falls back to
// triangles.
void SdlRenderer::fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Rgba color)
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
        // This is asked for while preparing too, so the texture is ready before a frame needs it.
        // A texture that cannot be had draws nothing, rather than a plain coloured shape.
        native = texture->nativeTextureFor(*this, renderer_);
        if (!native) {
            return;
        }
    }
    scratchVertices.clear();
    for (const TexturedVertex& v : vertices) {
        Vec2 p = designToFrame_.apply(v.position);
        scratchVertices.push_back({ { p.x, p.y }, toSdl(v.color), { v.texCoord.x, v.texCoord.y } });
    }
    // The longer side feeds the size limit in splitTriangle. Without a texture the side counts as
    // 1, so the triangle's area alone decides.
    int textureSide = texture ? std::max(texture->pixelWidth(), texture->pixelHeight()) : 1;
    scratchTriangles.clear();
    std::size_t i = 0;
    // Six indices are tried as a quad first; if that fails, only the first three are taken as a
    // triangle and the search goes on from the next three. One or two indices left at the end are
    // ignored.
    while (i + 3 <= indices.size()) {
        if (i + 6 <= indices.size() && isQuad(indices.subspan(i, 6))
            && copyQuad(native, texture, indices[i])) {
            i += 6;
            continue;
        }
        addTriangle(indices[i], indices[i + 1], indices[i + 2], textureSide);
        i += 3;
    }
    if (!scratchTriangles.empty() && !preparing_) {
        clearIfPending();
        SDL_RenderGeometry(renderer_, native, scratchTriangles.data(),
            static_cast<int>(scratchTriangles.size()), nullptr, 0);
    }
}

// Accepts just the pattern b, b+1, b+2, b, b+2, b+3, for example 4 5 6 4 6 7. The range check lets
// copyQuad read four vertices in a row from b.
bool SdlRenderer::isQuad(std::span<const int> six)
{
    int b = six[0];
    return six[1] == b + 1 && six[2] == b + 2 && six[3] == b && six[4] == b + 2 && six[5] == b + 3 && b >= 0
        && static_cast<std::size_t>(b) + 4 <= scratchVertices.size();
}

namespace {

// The same tolerance serves frame pixels and texture coordinates: a thousandth of a pixel in one,
// a thousandth of the texture's side in the other.
bool near(float a, float b)
{
    return std::fabs(a - b) < 1e-3f;
}

// A copy is modulated by one colour, so a quad with a gradient has to go through the triangles,
// which blend between corners.
bool uniformColour(const SDL_Vertex* q)
{
    for (int k = 1; k < 4; ++k) {
        const SDL_Color& a = q[0].color;
        const SDL_Color& b = q[k].color;
        if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) {
            return false;
        }
    }
    return true;
}

// The corners show an upright part of the texture: left and right edges at one u, bottom and top at one v.
bool uprightTexture(const SDL_Vertex* q)
{
    return near(q[0].tex_coord.x, q[3].tex_coord.x) && near(q[1].tex_coord.x, q[2].tex_coord.x)
        && near(q[0].tex_coord.y, q[1].tex_coord.y) && near(q[2].tex_coord.y, q[3].tex_coord.y);
}

// Turns texture coordinates into whole texels: with a texture 100 wide, u from 0.1 to 0.35 gives
// x0 = 10 and width 25. Taking the smaller and larger value keeps the size from going negative for
// mirrored parts; the callers work out the mirroring themselves. Two corners per axis are enough
// once uprightTexture has passed.
SDL_Rect sourceRect(const SDL_Vertex* q, const Texture& texture)
{
    float tw = static_cast<float>(texture.pixelWidth());
    float th = static_cast<float>(texture.pixelHeight());
    int x0 = static_cast<int>(std::lround(std::min(q[0].tex_coord.x, q[1].tex_coord.x) * tw));
    int y0 = static_cast<int>(std::lround(std::min(q[0].tex_coord.y, q[3].tex_coord.y) * th));
    int x1 = static_cast<int>(std::lround(std::max(q[0].tex_coord.x, q[1].tex_coord.x) * tw));
    int y1 = static_cast<int>(std::lround(std::max(q[0].tex_coord.y, q[3].tex_coord.y) * th));
    return { x0, y0, x1 - x0, y1 - y0 };
}

} // namespace

// A rectangle (upright or turned) showing an upright part of the texture in one colour is a plain copy or
// fill: exact, much faster than the software triangle filler, and clear of its limits.
bool SdlRenderer::copyQuad(SDL_Texture* native, const Texture* texture, int base)
{
    const SDL_Vertex* q = &scratchVertices[static_cast<std::size_t>(base)];
    // False hands the quad back to be drawn as triangles. True means it is dealt with, which
    // includes the cases where there is nothing to draw.
    if (!uniformColour(q) || !uprightTexture(q)) {
        return false;
    }
    const SDL_FPoint& p0 = q[0].position;
    const SDL_FPoint& p2 = q[2].position;
    SDL_FPoint e1 { q[1].position.x - p0.x, q[1].position.y - p0.y };
    SDL_FPoint e2 { q[3].position.x - p0.x, q[3].position.y - p0.y };
    // The fourth corner is checked as well, since two upright edges alone would also fit a quad
    // whose far corner is pulled out of place.
    bool aligned = near(e1.y, 0) && near(e2.x, 0) && near(p2.x, p0.x + e1.x) && near(p2.y, p0.y + e2.y);
    if (aligned) {
        return copyAligned(native, texture, q);
    }
    float w = std::hypot(e1.x, e1.y);
    float h = std::hypot(e2.x, e2.y);
    // The dot product is compared with w * h, so the test is on the angle whatever the size: the
    // edges may be off square by about 0.06 degrees. The second part checks that the far corner
    // closes the rectangle.
    bool rectangle = std::fabs(e1.x * e2.x + e1.y * e2.y) < 1e-3f * w * h && near(p2.x, p0.x + e1.x + e2.x)
        && near(p2.y, p0.y + e1.y + e2.y);
    if (!rectangle || !native || w <= 0 || h <= 0) {
        return false;
    }
    SDL_Rect source = sourceRect(q, *texture);
    if (source.w <= 0 || source.h <= 0) {
        return true;
    }
    // Frame coordinates run downwards, so the angle of the bottom edge is SDL's clockwise angle.
    double angle = std::atan2(e1.y, e1.x) * 180.0 / 3.14159265358979323846;
    // The sign tells which way round the corners run. With the first corner at the bottom left, e1
    // = (40, 0) and e2 = (0, -20) give -800; v falls along e2 as well, so dv is negative too and
    // no vertical flip is needed. A flip is needed when the two signs differ.
    float cross = e1.x * e2.y - e1.y * e2.x;
    float du = q[1].tex_coord.x - q[0].tex_coord.x;
    float dv = q[3].tex_coord.y - q[0].tex_coord.y;
    int flip = du < 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    if ((dv < 0) != (cross < 0)) {
        flip |= SDL_FLIP_VERTICAL;
    }
    // SDL turns a copy about the centre of its destination, so the unturned rectangle is laid
    // around the midpoint of the diagonal from p0 to p2.
    SDL_FRect dest { (p0.x + p2.x - w) / 2, (p0.y + p2.y - h) / 2, w, h };
    const SDL_Color& c = q[0].color;
    if (preparing_) {
        return true;
    }
    clearIfPending();
    SDL_SetTextureColorMod(native, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(native, c.a);
    SDL_RenderCopyExF(renderer_, native, &source, &dest, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(native, 255, 255, 255);
    SDL_SetTextureAlphaMod(native, 255);
    return true;
}

// Deals with an upright quad whatever its kind and returns true in every case. Fills are handled
// first, then direct copies into the off-screen target, and what copyIntoTarget refuses goes to
// SDL.
bool SdlRenderer::copyAligned(SDL_Texture* native, const Texture* texture, const SDL_Vertex* q)
{
    float dx = q[1].position.x - q[0].position.x;
    float dy = q[3].position.y - q[0].position.y;
    // Edges snap to whole pixels, so neighbouring pieces (9-slices) meet without a seam.
    float left = std::round(std::min(q[0].position.x, q[1].position.x));
    float top = std::round(std::min(q[0].position.y, q[3].position.y));
    // The size comes from the rounded edges, not from rounding the width: 10.4 to 20.6 becomes 10
    // to 21, and a neighbour that starts at 20.6 starts at 21 too.
    SDL_FRect dest { left, top, std::round(std::max(q[0].position.x, q[1].position.x)) - left,
        std::round(std::max(q[0].position.y, q[3].position.y)) - top };
    const SDL_Color& c = q[0].color;
    if (preparing_ && !native) {
        return true;
    }
    if (!native && target_) {
        fillIntoTarget(dest, c);
        return true;
    }
    if (!native) {
        clearIfPending();
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dest);
        return true;
    }
    SDL_Rect source = sourceRect(q, *texture);
    if (source.w <= 0 || source.h <= 0 || dest.w <= 0 || dest.h <= 0) {
        return true;
    }
    float du = q[1].tex_coord.x - q[0].tex_coord.x;
    float dv = q[3].tex_coord.y - q[0].tex_coord.y;
    int flip = SDL_FLIP_NONE;
    // What counts is whether screen and texture run the same way. A quad mirrored in both dx and
    // du shows the picture unmirrored and keeps the fast copy.
    if ((dx < 0) != (du < 0)) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if ((dy < 0) != (dv < 0)) {
        flip |= SDL_FLIP_VERTICAL;
    }
    // Packed like an ARGB pixel without its alpha, the layout in which sdlblend::tinted takes the
    // channels apart. Opacity is passed on separately.
    const std::uint32_t tint = (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
    if (target_ && flip == SDL_FLIP_NONE && copyIntoTarget(*texture, source, dest, c.a, tint)) {
        return true;
    }
    // Reached while preparing when the direct copy was refused or does not apply; SDL's own copy
    // needs nothing beyond the texture already fetched.
    if (preparing_) {
        return true;
    }
    clearIfPending();
    SDL_SetTextureColorMod(native, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(native, c.a);
    // The software renderer's plain copy is much faster than its flipping one.
    if (flip == SDL_FLIP_NONE && c.a == 255 && source.w == dest.w && source.h == dest.h) {
        copyWithOpaqueBody(native, *texture, source, dest);
    } else if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, native, &source, &dest);
    } else {
        SDL_RenderCopyExF(renderer_, native, &source, &dest, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    // The modulation stays with the texture, so it is put back to neutral for the next copy.
    SDL_SetTextureColorMod(native, 255, 255, 255);
    SDL_SetTextureAlphaMod(native, 255);
    return true;
}

// An unflipped picture drawn into the off-screen target: copied by the picture's own spans (opaque
// runs copied, clear pixels skipped, soft edges blended as SDL blends them) instead of SDL's blit, which
// blends every pixel. A part stretched to a size it keeps is scaled once; stretched copies that the clip
// or the target's edge would cut are left to SDL, which scales the cut part. A tinted copy (a blinking
// count) is blended as SDL's colour-modulated blit blends it, without SDL remaking its blit for each
// change of tint.
bool SdlRenderer::copyIntoTarget(const Texture& texture, const SDL_Rect& source, const SDL_FRect& dest,
    std::uint8_t opacity, std::uint32_t tint)
{
    // copyAligned has already rounded dest, so these conversions lose nothing.
    const int x = static_cast<int>(dest.x);
    const int y = static_cast<int>(dest.y);
    const int w = static_cast<int>(dest.w);
    const int h = static_cast<int>(dest.h);
    const bool scaled = w != source.w || h != source.h;
    const bool inClip = x >= clipBox_.x0 && y >= clipBox_.y0 && x + w <= clipBox_.x1 && y + h <= clipBox_.y1;
    // Past this point a scaled copy lies wholly inside the clip, which is why drawScaled below can
    // do without a clip box.
    if (scaled && !inClip) {
        return false;
    }
    PictureParts& parts = texture.parts();
    if (preparing_) {
        // A size shown later stays on screen; it is kept now rather than in the frames that show it.
        if (scaled) {
            parts.keptScaledPart(source.x, source.y, source.w, source.h, w, h);
        } else {
            parts.part(source.x, source.y, source.w, source.h);
        }
        return true;
    }
    // The frame number lets the parts tell whether a stretched size is asked for in frames in a
    // row. Null means there are no ready spans for this part.
    const PixelSpans* spans = scaled ? parts.scaledPart(source.x, source.y, source.w, source.h, w, h, frame_)
                                     : parts.part(source.x, source.y, source.w, source.h);
    // A size not kept (yet) is stretched as it is drawn.
    const bool isTinted = tint != PixelSpans::kUntinted;
    // Without spans, only a stretched part that lies inside the picture can still be drawn here;
    // the rest is left to SDL.
    if (!spans && !(scaled && parts.inside(source.x, source.y, source.w, source.h))) {
        return false;
    }
    // An opaque picture over the whole frame (a screen's background) makes the frame's clear useless.
    const bool coversFrame = x <= 0 && y <= 0 && x + w >= target_->w && y + h >= target_->h;
    const bool unclipped
        = clipBox_.x0 == 0 && clipBox_.y0 == 0 && clipBox_.x1 == target_->w && clipBox_.y1 == target_->h;
    // Each condition matters: a see-through, faded, tinted or clipped picture, or one that leaves
    // an edge free, could let the last frame show through if the clear were dropped.
    if (clearPending_ && spans && spans->opaque() && opacity == 255 && !isTinted && coversFrame
        && unclipped) {
        clearPending_ = false;
    }
    // This comes before the flush because SDL may queue the clear; run afterwards, it would wipe
    // out the pixels written below.
    clearIfPending();
    SDL_RenderFlush(renderer_); // what SDL has queued lies below this copy
    auto* pixels = static_cast<std::uint32_t*>(target_->pixels);
    // SDL gives the pitch in bytes, while rows are stepped here in 4-byte pixels.
    const int pitch = target_->pitch / 4;
    if (spans) {
        spans->draw(pixels, pitch, x, y, clipBox_,
            scaled ? PixelSpans::Blend::General : PixelSpans::Blend::Plain, opacity, tint);
    } else {
        parts.drawScaled(source.x, source.y, source.w, source.h, pixels, pitch, x, y, w, h, opacity, tint);
    }
    return true;
}

// A filled rectangle in the off-screen target, blended as SDL's software renderer blends it (which
// also makes an empty rectangle one pixel wide or high).
void SdlRenderer::fillIntoTarget(const SDL_FRect& dest, const SDL_Color& c)
{
    const int x = static_cast<int>(dest.x);
    const int y = static_cast<int>(dest.y);
    const int x0 = std::max(x, clipBox_.x0);
    const int y0 = std::max(y, clipBox_.y0);
    // The least size of 1 is applied before clipping: a fill at x = 5 with width 0 covers column
    // 5, unless the clip cuts it off.
    const int x1 = std::min(x + std::max(static_cast<int>(dest.w), 1), clipBox_.x1);
    const int y1 = std::min(y + std::max(static_cast<int>(dest.h), 1), clipBox_.y1);
    const bool coversFrame = x0 == 0 && y0 == 0 && x1 == target_->w && y1 == target_->h;
    if (clearPending_ && c.a == 255 && coversFrame) {
        clearPending_ = false;
    }
    // Done even when the clip leaves nothing of the fill, as the frame still needs its clear.
    clearIfPending();
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    SDL_RenderFlush(renderer_); // what SDL has queued lies below this fill
    const std::uint32_t colour = static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16
        | static_cast<std::uint32_t>(c.g) << 8 | c.b;
    const int pitch = target_->pitch / 4;
    for (int row = y0; row < y1; ++row) {
        std::uint32_t* to
            = static_cast<std::uint32_t*>(target_->pixels) + static_cast<std::ptrdiff_t>(row) * pitch + x0;
        // At alpha 255 the general blend gives the target a share of 0 and returns the colour
        // itself, so storing it directly yields the same pixels.
        if (c.a == 255) {
            std::fill_n(to, x1 - x0, colour);
        } else {
            sdlblend::fillRun(to, x1 - x0, colour);
        }
    }
}

// An unscaled copy at full opacity: the fully opaque rows cover what lies below, so they are copied
// without blending (several times faster in software), and only the rows above and below them (rounded
// corners, soft edges) are blended. The pixels come out the same.
void SdlRenderer::copyWithOpaqueBody(
    SDL_Texture* native, const Texture& texture, const SDL_Rect& source, const SDL_FRect& dest)
{
    constexpr int kWorthSplitting = 8; // rows; a thinner body is not worth three copies
    const Texture::OpaqueRows body = texture.opaqueRows(source.x, source.y, source.w, source.h);
    if (body.count < kWorthSplitting) {
        SDL_RenderCopyF(renderer_, native, &source, &dest);
        return;
    }
    // Rows are counted from the top of the source part. The copy is unscaled, so the same offset
    // serves source and destination. In a part 20 rows high with a body of 14 from row 3, rows 0
    // to 2 and 17 to 19 are blended and rows 3 to 16 are copied.
    auto copyRows = [&](int first, int count, bool blend) {
        if (count <= 0) {
            return;
        }
        const SDL_Rect part { source.x, source.y + first, source.w, count };
        const SDL_FRect to { dest.x, dest.y + static_cast<float>(first), dest.w, static_cast<float>(count) };
        SDL_SetTextureBlendMode(native, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderCopyF(renderer_, native, &part, &to);
    };
    copyRows(0, body.first, true);
    copyRows(body.first, body.count, false);
    copyRows(body.first + body.count, source.h - body.first - body.count, true);
    // The blend mode stays with the texture; left at none, its see-through pixels would overwrite
    // the target in later copies.
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
}

// SDL's software triangle filler overflows on triangles that are large for their texture; such
// triangles are cut into four by their edge midpoints until they are small enough.
void SdlRenderer::addTriangle(int a, int b, int c, int textureSide)
{
    splitTriangle(scratchVertices[static_cast<std::size_t>(a)], scratchVertices[static_cast<std::size_t>(b)],
        scratchVertices[static_cast<std::size_t>(c)], textureSide, 0);
}

// Compares twice the triangle's area times the texture side with 2^27. Legs of 1000 pixels and a
// side of 2048 give 2,048,000,000; each cut quarters that, so two cuts reach 128,000,000, below
// 134,217,728, and 16 triangles result. The depth limit stops the cutting at 4^8 = 65,536 pieces,
// whatever the size.
void SdlRenderer::splitTriangle(
    const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int side, int depth)
{
    constexpr double kLimit = 1 << 27;
    double area2 = std::fabs(static_cast<double>(b.position.x - a.position.x) * (c.position.y - a.position.y)
        - static_cast<double>(c.position.x - a.position.x) * (b.position.y - a.position.y));
    if (area2 * side < kLimit || depth >= 8) {
        scratchTriangles.insert(scratchTriangles.end(), { a, b, c });
        return;
    }
    // Positions, colours and texture coordinates are all halved alike, so the pieces show the same
    // picture as the whole. The colour sum is worked as int and does not wrap: 200 and 100 give
    // 150.
    auto mid = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        auto avg = [](Uint8 x, Uint8 y) {
            return static_cast<Uint8>((x + y) / 2);
        };
        return SDL_Vertex { { (p.position.x + q.position.x) / 2, (p.position.y + q.position.y) / 2 },
            { avg(p.color.r, q.color.r), avg(p.color.g, q.color.g), avg(p.color.b, q.color.b),
                avg(p.color.a, q.color.a) },
            { (p.tex_coord.x + q.tex_coord.x) / 2, (p.tex_coord.y + q.tex_coord.y) / 2 } };
    };
    SDL_Vertex ab = mid(a, b);
    SDL_Vertex bc = mid(b, c);
    SDL_Vertex ca = mid(c, a);
    splitTriangle(a, ab, ca, side, depth + 1);
    splitTriangle(ab, b, bc, side, depth + 1);
    splitTriangle(ca, bc, c, side, depth + 1);
    // The middle piece joins the three midpoints and fills the gap between the corner pieces.
    splitTriangle(ab, bc, ca, side, depth + 1);
}

// Each entry is already cut by the one below it, so an inner clip cannot reach outside an outer
// one and popClip merely has to drop the last entry.
void SdlRenderer::pushClip(const Rect& worldRect)
{
    Rect frameRect = designToFrame_.apply(worldRect);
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

// Keeps two forms of the innermost clip in step: SDL's clip rectangle for its own drawing and
// clipBox_ for direct pixel writes. It must run after every change to clips_. In a window renderer
// the box stays empty and is not used.
void SdlRenderer::applyClip()
{
    const int targetW = target_ ? target_->w : 0;
    const int targetH = target_ ? target_->h : 0;
    clipBox_ = { 0, 0, targetW, targetH };
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    int x0 = static_cast<int>(std::lround(r.getMinX()));
    int y0 = static_cast<int>(std::lround(r.getMinY()));
    // The edges are rounded and the size follows from them: 10.4 to 15.6 becomes 10 to 16, width
    // 6.
    SDL_Rect clip { x0, y0, static_cast<int>(std::lround(r.getMaxX())) - x0,
        static_cast<int>(std::lround(r.getMaxY())) - y0 };
    // An empty SDL clip rectangle means "no clip"; keep one pixel off-screen instead.
    if (clip.w <= 0 || clip.h <= 0) {
        clip = { -2, -2, 1, 1 };
    }
    clipBox_ = { std::max(0, clip.x), std::max(0, clip.y), std::min(targetW, clip.x + clip.w),
        std::min(targetH, clip.y + clip.h) };
    SDL_RenderSetClipRect(renderer_, &clip);
}

// The determinant is the factor by which areas grow, and its root is the mean scale of a side.
// Scales of 2 and -2 give -4, hence 2; the sign of a mirrored axis is dropped.
float SdlRenderer::pixelsPerPoint() const
{
    const AffineTransform& t = designToFrame_;
    return std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
}

Size SdlRenderer::outputSize() const
{
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return { static_cast<float>(w), static_cast<float>(h) };
}

// The caller owns the returned surface and must free it. Null means that the surface could not be
// made or the pixels could not be read.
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

// The off-screen target is read in place, whereas a window's pixels are copied afresh on each
// call, which is costly in a loop. A failed read gives the same transparent colour as a point
// outside.
Rgba SdlRenderer::pixelAt(int x, int y) const
{
    SDL_Surface* owned = target_ ? nullptr : readBack();
    SDL_Surface* s = target_ ? target_ : owned;
    Rgba c(0, 0, 0, 0);
    if (s && x >= 0 && y >= 0 && x < s->w && y < s->h) {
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
    // Frees the window's copy alone; for the off-screen form owned is null, and target_ stays with
    // the renderer.
    SDL_FreeSurface(owned);
    return ok;
}

} // namespace engine
