#pragma once

#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/render/Texture.h"

#include <string>

namespace engine {

/// One named picture inside a sheet's atlas. Sprites show it; frame animations pass it to
/// Node::setAnimationFrame. It keeps its atlas alive, so a sprite still shows it after its sheet is unloaded.
class SheetFrame : public RefCounted {
public:
    /// A frame of `texture`: `rect` in atlas pixels (top-left origin); `rotated` when stored turned 90
    /// degrees clockwise; `offset` of the trimmed picture's centre from the original's centre (y up);
    /// `originalSize` of the untrimmed picture.
    static RefPtr<SheetFrame> create(std::string name, RefPtr<Texture> texture, const Rect& rect,
        bool rotated, const Vec2& offset, const Size& originalSize)
    {
        RefPtr<SheetFrame> frame(new SheetFrame());
        frame->name_ = std::move(name);
        frame->texture_ = std::move(texture);
        frame->rect_ = rect;
        frame->rotated_ = rotated;
        frame->offset_ = offset;
        frame->originalSize_ = originalSize;
        return frame;
    }

    /// A frame showing a whole picture.
    static RefPtr<SheetFrame> wholePicture(std::string name, const RefPtr<Texture>& texture)
    {
        Size size = texture ? texture->getContentSize() : Size();
        return create(std::move(name), texture, Rect(Vec2(), size), false, Vec2(), size);
    }

    /// The frame's name in its sheet ("ball_1.png").
    const std::string& getName() const { return name_; }
    /// The atlas.
    const RefPtr<Texture>& getTexture() const { return texture_; }
    /// The rectangle in the atlas, in pixels from its top-left corner, as stored (turned when rotated).
    const Rect& getRect() const { return rect_; }
    /// True when the picture is stored turned 90 degrees clockwise.
    bool isRotated() const { return rotated_; }
    /// Offset of the stored picture's centre from the original picture's centre, in points, y up.
    const Vec2& getOffset() const { return offset_; }
    /// Size of the original picture: the content size of a sprite showing the frame.
    const Size& getFullSize() const { return originalSize_; }
    /// Size of the stored picture upright (trimmed, unturned).
    Size getTrimmedSize() const { return rotated_ ? Size(rect_.size.height, rect_.size.width) : rect_.size; }

private:
    SheetFrame() = default;

    std::string name_;
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace engine
