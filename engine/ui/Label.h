#pragma once

#include "engine/core/Node.h"
#include "engine/core/Rgba.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextPictureCache.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DigitStrip;
class TextureRenderer;

/// Text drawn with a TrueType font. Its content size comes from the font's real metrics (SDL2_ttf, no
/// display needed), so layouts that read a label's width or right edge work headless. With a box width
/// the text wraps at spaces (and inside words longer than the box); "\n" always breaks a line. With a
/// box height the text is placed in the box by the vertical alignment; a box height of 0 grows with the
/// text. The text colour, outline and shadow are baked into the picture; the node colour tints it all.
class Label : public Node {
public:
    /// Horizontal placement of each line.
    enum class HAlign { Left, Center, Right };
    /// Vertical placement of the text in its box.
    enum class VAlign { Top, Center, Bottom };

    /// A label in a font file at a size in points; `box` (0 = none) wraps and aligns it.
    static RefPtr<Label> create(const std::string& text, const std::string& fontPath, float size,
        const Size& box = Size(), HAlign hAlign = HAlign::Left, VAlign vAlign = VAlign::Top);
    /// A label in a system font by name ("DroidSans"), mapped to an installed font.
    static RefPtr<Label> createSystem(const std::string& text, const std::string& fontName, float size,
        const Size& box = Size(), HAlign hAlign = HAlign::Left, VAlign vAlign = VAlign::Top);

    /// Changes the text.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    /// The colour of the letters (outline and shadow keep theirs).
    void setTextColor(Rgba color);
    Rgba getTextColor() const { return textColor_; }
    /// Draws a border of `width` points around the letters; the content size grows by it on each side.
    void setOutline(Rgba color, int width);
    void clearOutline();
    int getOutlineWidth() const { return outlineWidth_; }
    /// Draws a copy of the text in `color` moved by `offset` (y up) behind it.
    void setShadow(Rgba color, const Vec2& offset);
    void clearShadow();
    /// Sets the box (0 width: no wrapping; 0 height: grows with the text).
    void setBox(float width, float height);
    Size getBox() const { return box_; }
    void setHAlign(HAlign align);
    HAlign getHAlign() const { return hAlign_; }
    void setVAlign(VAlign align);
    VAlign getVAlign() const { return vAlign_; }
    /// Extra points between lines (negative brings lines closer).
    void setLineGap(float spacing);
    float getLineGap() const { return lineGap_; }
    /// Changes the font file and size.
    void setFont(const std::string& fontPath, float size);
    /// Changes the font size.
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    /// The font's path as given.
    const std::string& getFontPath() const { return fontPath_; }

    /// The lines as laid out.
    const std::vector<std::string>& lines() const { return lines_; }
    /// Number of lines as laid out.
    std::size_t lineCount() const { return lines_.size(); }
    /// Height of one line in points (the font's line skip plus the line spacing).
    float lineHeight() const;
    /// Width of one laid-out line in points, without the outline.
    float lineWidth(std::size_t index) const;
    /// The width in points this label's font gives a line of text. Widths are kept by the font cache,
    /// so measuring the texts a label is going to show (the numbers a ball can carry) keeps their first
    /// showing from asking the shaper.
    float widthOf(std::string_view line) const { return measure(line); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t effectiveOpacity,
        const Rgb& effectiveColor) override;

protected:
    Label() = default;

private:
    void relayout();
    bool fitsOneLine(std::string_view paragraph) const;
    std::vector<std::string> wrap(const std::string& paragraph) const;
    float measure(std::string_view line) const;
    void renderTextures(float scale);
    bool drawDigits(TextureRenderer& target, const AffineTransform& nodeToWorld, Rgba tint, float scale);
    TextPictureCache::Style pictureStyle(_TTF_Font* font, float scale, int outline) const;
    float lineX(std::size_t line, float width) const;
    float textTop(float textHeight) const;

    std::string text_;
    std::string fontPath_;
    float fontSize_ = 12;
    Size box_;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    float lineGap_ = 0;
    Rgba textColor_ { 255, 255, 255, 255 };
    Rgba outlineColor_ { 0, 0, 0, 255 };
    int outlineWidth_ = 0;
    bool shadow_ = false;
    Rgba shadowColor_ { 0, 0, 0, 128 };
    Vec2 shadowOffset_;

    std::vector<std::string> lines_;
    std::vector<float> lineWidths_;
    bool texturesDirty_ = true;
    float textureScale_ = 1;
    RefPtr<Texture> texture_;
    RefPtr<Texture> shadowTexture_;
    const DigitStrip* digits_ = nullptr; // the strip numbers are drawn from, when looked up
    float digitsScale_ = 0;
    bool digitsLookedUp_ = false;
};

} // namespace engine
