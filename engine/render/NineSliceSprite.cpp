/*
 * Draws a picture as up to nine quads of one texture. The factories all end in createFromFrame,
 * which stores the frame and the slice; draw then cuts the picture into three columns and three
 * rows, sizes the drawn bands, maps each piece into the atlas and batches the quads. The slice is
 * worked out again on each draw, so a frame or slice set later needs no further call. Source rows
 * count down from the picture's top, drawn rows up from the node's bottom.
 */
#include "engine/render/NineSliceSprite.h"

#include "engine/platform/AssetLocator.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Renderer.h"
#include "engine/render/SheetCache.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Splits `length` into the three drawn bands given the picture's two fixed caps.
std::array<float, 3> bands(float length, float first, float last)
{
    float caps = first + last;
    if (length >= caps) {
        return { first, length - caps, last };
    }
    // Both caps shrink by the same factor and the middle vanishes: caps of 20 and 30 in a length
    // of 25 give k = 0.5 and bands of 10, 0 and 15. The test on caps avoids dividing by zero.
    float k = caps > 0 ? length / caps : 0;
    return { first * k, 0, last * k };
}

} // namespace

RefPtr<NineSliceSprite> NineSliceSprite::createFromFile(const std::string& path, const Rect& centreSlice)
{
    RefPtr<Texture> texture = TextureCache::shared().load(path);
    return createFromFrame(
        SheetFrame::wholePicture(path, texture ? texture : Texture::placeholder()), centreSlice);
}

RefPtr<NineSliceSprite> NineSliceSprite::createFromFrameName(const std::string& name, const Rect& centreSlice)
{
    RefPtr<SheetFrame> frame = SheetCache::shared().find(name);
    if (!frame) {
        AssetLocator::reportMissing(name, "sheet frame");
        frame = SheetFrame::wholePicture(name, Texture::placeholder());
    }
    return createFromFrame(frame, centreSlice);
}

RefPtr<NineSliceSprite> NineSliceSprite::createFromFrame(
    const RefPtr<SheetFrame>& frame, const Rect& centreSlice)
{
    RefPtr<NineSliceSprite> sprite(new NineSliceSprite());
    if (!sprite->init()) {
        return nullptr;
    }
    sprite->frame_ = frame;
    sprite->centreSlice_ = centreSlice;
    sprite->setAnchor(Vec2(0.5f, 0.5f));
    // Needs frame_ set above; without it getPictureSize gives an empty size.
    sprite->setContentSize(sprite->getPictureSize());
    return sprite;
}

Rect NineSliceSprite::effectiveCentreSlice() const
{
    Size size = getPictureSize();
    // Only a slice with neither origin nor size counts as unset; a 90 x 60 picture then gets 30,
    // 20, 30, 20.
    if (centreSlice_.size.width <= 0 && centreSlice_.size.height <= 0 && centreSlice_.origin == Vec2()) {
        return { size.width / 3, size.height / 3, size.width / 3, size.height / 3 };
    }
    // The origin is clamped first, so the space left for the size is not negative: in a picture
    // 100 wide, x 80 and width 50 become 80 and 20.
    float x = std::clamp(centreSlice_.origin.x, 0.0f, size.width);
    float y = std::clamp(centreSlice_.origin.y, 0.0f, size.height);
    return { x, y, std::clamp(centreSlice_.size.width, 0.0f, size.width - x),
        std::clamp(centreSlice_.size.height, 0.0f, size.height - y) };
}

// A rectangle of the upright picture (top-left origin) as it lies in the atlas.
Rect NineSliceSprite::atlasRect(float x, float y, float w, float h) const
{
    const Rect& r = frame_->getRect();
    if (!frame_->isRotated()) {
        return { r.origin.x + x, r.origin.y + y, w, h };
    }
    // The picture's top faces right in the atlas, so y is measured back from the right edge and
    // width and height swap. With a picture height of 40, the piece 5, 10, 20, 8 starts 22 right
    // and 5 down, 8 wide and 20 high.
    float pictureHeight = frame_->getTrimmedSize().height;
    return { r.origin.x + pictureHeight - y - h, r.origin.y + x, h, w };
}

void NineSliceSprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
    std::uint8_t effectiveOpacity, const Rgb& effectiveColor)
{
    if (!renderer.textureRenderer() || !frame_ || !frame_->getTexture()) {
        return;
    }
    Size picture = frame_->getTrimmedSize();
    Rect inset = effectiveCentreSlice();
    // Source bands: left/centre/right columns and top/middle/bottom rows (picture pixels, top-left origin).
    std::array<float, 3> srcW { inset.origin.x, inset.size.width, picture.width - inset.getMaxX() };
    std::array<float, 3> srcH { inset.origin.y, inset.size.height, picture.height - inset.getMaxY() };
    Size content = getContentSize();
    std::array<float, 3> dstW = bands(content.width, srcW[0], srcW[2]);
    // Drawn rows go bottom-up: the picture's bottom row first.
    std::array<float, 3> dstH = bands(content.height, srcH[2], srcH[0]);

    QuadBatch batch(frame_->getTexture().get());
    Rgba color(effectiveColor, effectiveOpacity);
    float srcY = picture.height;
    float dstY = 0;
    for (int row = 0; row < 3; ++row) {
        float sh = srcH[2 - row];
        // Stepped before use, because atlasRect wants the top edge of the row.
        srcY -= sh;
        float srcX = 0;
        float dstX = 0;
        for (int col = 0; col < 3; ++col) {
            // Empty pieces are skipped, but the offsets still advance, so later pieces stay in
            // place.
            if (srcW[col] > 0 && sh > 0 && dstW[col] > 0 && dstH[row] > 0) {
                batch.addQuad(nodeToWorld, Rect(dstX, dstY, dstW[col], dstH[row]),
                    atlasRect(srcX, srcY, srcW[col], sh), color, { false, false, frame_->isRotated() });
            }
            srcX += srcW[col];
            dstX += dstW[col];
        }
        dstY += dstH[row];
    }
    batch.draw(renderer);
}

} // namespace engine
