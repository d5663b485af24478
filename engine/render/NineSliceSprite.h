#pragma once

#include "engine/core/Node.h"
#include "engine/render/SheetFrame.h"

#include <string>

namespace engine {

/// A picture stretched by its centre: the four corners keep their size, the edges stretch along one
/// axis and the centre along both, so panels and buttons of any size keep crisp borders. The centre slice
/// is given in the picture's pixels from its top-left corner (x, y, width, height); an
/// empty rectangle means the middle third. The content size is the drawn size (the picture's size
/// until set). When the size is smaller than the corners, the corners shrink to fit.
class NineSliceSprite : public Node {
public:
    /// A 9-slice of a picture file (placeholder when missing).
    static RefPtr<NineSliceSprite> createFromFile(const std::string& path, const Rect& centreSlice = Rect());
    /// A 9-slice of a sheet frame by name (placeholder when missing).
    static RefPtr<NineSliceSprite> createFromFrameName(
        const std::string& name, const Rect& centreSlice = Rect());
    /// A 9-slice of a frame.
    static RefPtr<NineSliceSprite> createFromFrame(
        const RefPtr<SheetFrame>& frame, const Rect& centreSlice = Rect());

    /// Sets the centre slice.
    void setCentreSlice(const Rect& centreSlice) { centreSlice_ = centreSlice; }
    /// The centre slice as given.
    const Rect& getCentreSlice() const { return centreSlice_; }
    /// The centre slice actually used: the middle third when empty, clamped to the picture.
    Rect effectiveCentreSlice() const;
    /// The picture's own size.
    Size getPictureSize() const { return frame_ ? frame_->getFullSize() : Size(); }
    /// Shows another frame, keeping the size and insets.
    void setFrame(const RefPtr<SheetFrame>& frame) { frame_ = frame; }
    const RefPtr<SheetFrame>& getFrame() const { return frame_; }
    /// True while the placeholder is shown.
    bool isPlaceholder() const
    {
        return frame_ && frame_->getTexture() && frame_->getTexture()->isPlaceholder();
    }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t effectiveOpacity,
        const Rgb& effectiveColor) override;

protected:
    NineSliceSprite() = default;

private:
    Rect atlasRect(float x, float y, float w, float h) const;

    RefPtr<SheetFrame> frame_;
    Rect centreSlice_;
};

} // namespace engine
