/*
 * Shows one SheetFrame as a node. Files, textures and frame names are all turned into a frame
 * first, and setFrame() stores it and sets the content size. draw() works out where the trimmed
 * picture sits inside the original, scales that to the current content size and sends one quad
 * through a QuadBatch.
 */
#include "engine/render/Sprite.h"

#include "engine/platform/AssetLocator.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/SheetCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureRenderer.h"

namespace engine {

namespace {

RefPtr<SheetFrame> pictureFrame(const std::string& path)
{
    RefPtr<Texture> texture = TextureCache::shared().load(path);
    return SheetFrame::wholePicture(path, texture ? texture : Texture::placeholder());
}

// Reports a missing name and falls back to the placeholder, so a new sprite has something to show;
// setFrameName() instead returns false and keeps the current picture.
RefPtr<SheetFrame> namedFrame(const std::string& name)
{
    RefPtr<SheetFrame> frame = SheetCache::shared().find(name);
    if (!frame) {
        AssetLocator::reportMissing(name, "sheet frame");
        return SheetFrame::wholePicture(name, Texture::placeholder());
    }
    return frame;
}

} // namespace

RefPtr<Sprite> Sprite::create()
{
    RefPtr<Sprite> sprite(new Sprite());
    if (!sprite->init()) {
        return nullptr;
    }
    sprite->setAnchor(Vec2(0.5f, 0.5f));
    return sprite;
}

RefPtr<Sprite> Sprite::createFromFile(const std::string& path)
{
    return createFromFrame(pictureFrame(path));
}

RefPtr<Sprite> Sprite::createFromFrameName(const std::string& name)
{
    return createFromFrame(namedFrame(name));
}

RefPtr<Sprite> Sprite::createFromFrame(const RefPtr<SheetFrame>& frame)
{
    RefPtr<Sprite> sprite = create();
    if (sprite) {
        sprite->setFrame(frame);
    }
    return sprite;
}

RefPtr<Sprite> Sprite::createFromTexture(const RefPtr<Texture>& texture)
{
    return createFromFrame(SheetFrame::wholePicture("", texture ? texture : Texture::placeholder()));
}

void Sprite::setPictureFile(const std::string& path)
{
    setFrame(pictureFrame(path));
}

bool Sprite::setFrameName(const std::string& name)
{
    RefPtr<SheetFrame> frame = SheetCache::shared().find(name);
    if (!frame) {
        return false;
    }
    setFrame(frame);
    return true;
}

// Each call resets the content size to the untrimmed picture's size, so a stretched sprite must be
// resized again after a frame change.
void Sprite::setFrame(const RefPtr<SheetFrame>& frame)
{
    frame_ = frame;
    setContentSize(frame ? frame->getFullSize() : Size());
}

// Does nothing on an empty sprite. The new frame is upright and untrimmed, so the rectangle's size
// becomes the content size, and an earlier frame's rotation and offset are dropped.
void Sprite::showTextureRect(const Rect& rect)
{
    if (frame_) {
        setFrame(SheetFrame::create(frame_->getName(), frame_->getTexture(), rect, false, Vec2(), rect.size));
    }
}

void Sprite::setAnimationFrame(const RefPtr<RefCounted>& frame)
{
    // The cast gives null for an empty pointer or another type, and the current frame then stays.
    if (auto* sheetFrame = dynamic_cast<SheetFrame*>(frame.get())) {
        setFrame(RefPtr<SheetFrame>(sheetFrame));
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t effectiveOpacity,
    const Rgb& effectiveColor)
{
    TextureRenderer* target = renderer.textureRenderer();
    if (!target || !frame_ || !frame_->getTexture()) {
        return;
    }
    Size original = frame_->getFullSize();
    Size trimmed = frame_->getTrimmedSize();
    Vec2 offset = frame_->getOffset();
    // The stored picture sits centred in the original, moved by its offset (mirrored with the picture).
    float x = (original.width - trimmed.width) / 2 + (flipX_ ? -offset.x : offset.x);
    // With an original height of 100, a trimmed height of 60 and an offset of 5, the picture
    // starts at 25, or at 15 when flipped.
    float y = (original.height - trimmed.height) / 2 + (flipY_ ? -offset.y : offset.y);
    // Scale in case the content size was changed from the picture's size.
    Size content = getContentSize();
    // A zero original size would divide by zero, so the scale stays 1. A content width of 200 for
    // an original of 100 doubles both the position and the width.
    float sx = original.width > 0 ? content.width / original.width : 1;
    float sy = original.height > 0 ? content.height / original.height : 1;
    Rect dest(x * sx, y * sy, trimmed.width * sx, trimmed.height * sy);

    QuadBatch batch(frame_->getTexture().get());
    // The source rectangle is passed as stored, while dest uses the upright size; addQuad() turns
    // the texture corners to match.
    batch.addQuad(nodeToWorld, dest, frame_->getRect(), Rgba(effectiveColor, effectiveOpacity),
        { flipX_, flipY_, frame_->isRotated() });
    batch.draw(*target);
}

} // namespace engine
