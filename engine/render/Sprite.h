#pragma once

#include "engine/core/Node.h"
#include "engine/render/SheetFrame.h"
#include "engine/render/Texture.h"

#include <string>

namespace engine {

/// A picture on the stage: a whole picture file, a sheet frame, or a rectangle of a texture. Its content
/// size is the picture's size. A missing picture shows the magenta placeholder (logged once) instead.
class Sprite : public Node {
public:
    /// An empty sprite (draws nothing, size 0 until given a picture).
    static RefPtr<Sprite> create();
    /// A sprite of a picture file, by asset path ("images/CommonImages/btn_shop.png").
    static RefPtr<Sprite> createFromFile(const std::string& path);
    /// A sprite of a sheet frame by name ("ball_1.png").
    static RefPtr<Sprite> createFromFrameName(const std::string& name);
    /// A sprite of a frame.
    static RefPtr<Sprite> createFromFrame(const RefPtr<SheetFrame>& frame);
    /// A sprite of a texture, whole.
    static RefPtr<Sprite> createFromTexture(const RefPtr<Texture>& texture);

    /// Shows a picture file instead (placeholder when missing).
    void setPictureFile(const std::string& path);
    /// Shows a sheet frame by name; false (and nothing changes) when the sheet cache has no such frame.
    bool setFrameName(const std::string& name);
    /// Shows this frame (null: nothing); the content size follows.
    void setFrame(const RefPtr<SheetFrame>& frame);
    /// The frame shown (null when empty).
    const RefPtr<SheetFrame>& getFrame() const { return frame_; }
    /// Shows a rectangle of the current texture (pixels from its top-left corner).
    void showTextureRect(const Rect& rect);
    /// The texture shown, or null.
    Texture* getTexture() const { return frame_ ? frame_->getTexture().get() : nullptr; }
    /// True while the sprite shows the missing-picture placeholder.
    bool isPlaceholder() const { return getTexture() && getTexture()->isPlaceholder(); }

    /// Mirrors the picture left to right.
    void setMirroredX(bool flipped) { flipX_ = flipped; }
    bool isMirroredX() const { return flipX_; }
    /// Mirrors the picture top to bottom.
    void setMirroredY(bool flipped) { flipY_ = flipped; }
    bool isMirroredY() const { return flipY_; }

    /// Frame animations hand SheetFrames here; anything else is ignored.
    void setAnimationFrame(const RefPtr<RefCounted>& frame) override;
    RefPtr<RefCounted> getAnimationFrame() const override { return RefPtr<RefCounted>(frame_.get()); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t effectiveOpacity,
        const Rgb& effectiveColor) override;

protected:
    Sprite() = default;

private:
    RefPtr<SheetFrame> frame_;
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace engine
