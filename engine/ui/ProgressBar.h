#pragma once

#include "engine/core/Node.h"
#include "engine/core/Rgba.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Shows part of a picture by a percentage: a bar growing from one side (from the left by default) or a
/// radial sweep clockwise from twelve o'clock. The progress action drives it through setPercentage.
class ProgressBar : public Node {
public:
    /// How the visible part grows.
    enum class Kind { Bar, Radial };
    /// The side a bar grows from.
    enum class BarOrigin { Left, Right, Bottom, Top };

    /// A bar of a picture file (placeholder when missing), starting at 0 %.
    static RefPtr<ProgressBar> createFromFile(const std::string& path);
    /// A bar of a sheet frame by name (placeholder when missing), starting at 0 %.
    static RefPtr<ProgressBar> createFromFrameName(const std::string& name);
    /// A bar showing what a sprite shows (its frame and flips), starting at 0 %.
    static RefPtr<ProgressBar> create(const RefPtr<Sprite>& sprite);

    /// Sets the visible part, clamped to 0..100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }
    void setKind(Kind kind) { kind_ = kind; }
    Kind getKind() const { return kind_; }
    void setBarOrigin(BarOrigin origin) { barOrigin_ = origin; }
    BarOrigin getBarOrigin() const { return barOrigin_; }
    /// The sprite whose picture is shown (change its frame to change the picture).
    Sprite* getPicture() const { return sprite_.get(); }
    /// Shows another picture; the content size follows it.
    void setPicture(const RefPtr<Sprite>& sprite);
    /// The visible part of the bar in the node's space (Bar kind).
    Rect visibleRect() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t effectiveOpacity,
        const Rgb& effectiveColor) override;

protected:
    ProgressBar() = default;

private:
    void drawRadial(Renderer& renderer, const AffineTransform& nodeToWorld, Rgba color);

    RefPtr<Sprite> sprite_;
    Kind kind_ = Kind::Bar;
    BarOrigin barOrigin_ = BarOrigin::Left;
    float percentage_ = 0;
};

} // namespace engine
