#include "engine/ui/Label.h"

#include "engine/render/QuadBatch.h"
#include "engine/render/TextureRenderer.h"
#include "engine/ui/DigitStrip.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/TextPictureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

TTF_Font* fontFor(const std::string& path, float size)
{
    return FontCache::shared().open(path, std::max(1, static_cast<int>(std::lround(size))));
}

// Non-premultiplied "source over destination" of an ARGB surface onto another, clipped to the target.
void blendOver(SDL_Surface* dst, SDL_Surface* src, int dx, int dy)
{
    SDL_Surface* s = src->format->format == SDL_PIXELFORMAT_ARGB8888
        ? src
        : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) {
        return;
    }
    SDL_LockSurface(s);
    for (int y = std::max(0, -dy); y < s->h && y + dy < dst->h; ++y) {
        const auto* from
            = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + (y + dy) * dst->pitch);
        for (int x = std::max(0, -dx); x < s->w && x + dx < dst->w; ++x) {
            Uint32 sp = from[x];
            Uint32 sa = sp >> 24;
            if (sa == 0) {
                continue;
            }
            Uint32 dp = to[x + dx];
            Uint32 da = dp >> 24;
            Uint32 outA = sa + da * (255 - sa) / 255;
            auto channel = [&](int shift) {
                Uint32 sc = (sp >> shift) & 0xFF;
                Uint32 dc = (dp >> shift) & 0xFF;
                return (sc * sa + dc * da * (255 - sa) / 255) / outA;
            };
            to[x + dx] = (outA << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
    SDL_UnlockSurface(s);
    if (s != src) {
        SDL_FreeSurface(s);
    }
}

void blitLine(
    SDL_Surface* target, TTF_Font* font, const std::string& line, Rgba color, int outline, int x, int y)
{
    TTF_SetFontOutline(font, outline);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), { color.r, color.g, color.b, color.a });
    TTF_SetFontOutline(font, 0);
    if (glyphs) {
        blendOver(target, glyphs, x, y);
        SDL_FreeSurface(glyphs);
    }
}

// The next UTF-8 code point boundary after `i`.
std::size_t nextCodePoint(const std::string& s, std::size_t i)
{
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
        ++i;
    }
    return i;
}

} // namespace

RefPtr<Label> Label::create(const std::string& text, const std::string& fontPath, float size, const Size& box,
    HAlign hAlign, VAlign vAlign)
{
    RefPtr<Label> label(new Label());
    if (!label->init()) {
        return nullptr;
    }
    label->setAnchor(Vec2(0.5f, 0.5f));
    label->text_ = text;
    label->fontPath_ = fontPath;
    label->fontSize_ = size;
    label->box_ = box;
    label->hAlign_ = hAlign;
    label->vAlign_ = vAlign;
    label->relayout();
    return label;
}

RefPtr<Label> Label::createSystem(const std::string& text, const std::string& fontName, float size,
    const Size& box, HAlign hAlign, VAlign vAlign)
{
    return create(text, FontCache::systemFontPath(fontName), size, box, hAlign, vAlign);
}

void Label::setText(const std::string& text)
{
    if (text != text_) {
        text_ = text;
        relayout();
    }
}

void Label::setTextColor(Rgba color)
{
    textColor_ = color;
    texturesDirty_ = true;
    digitsLookedUp_ = false;
}

void Label::setOutline(Rgba color, int width)
{
    outlineColor_ = color;
    outlineWidth_ = std::max(0, width);
    relayout();
}

void Label::clearOutline()
{
    outlineWidth_ = 0;
    relayout();
}

void Label::setShadow(Rgba color, const Vec2& offset)
{
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    texturesDirty_ = true;
}

void Label::clearShadow()
{
    shadow_ = false;
}

void Label::setBox(float width, float height)
{
    box_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

void Label::setHAlign(HAlign align)
{
    hAlign_ = align;
    texturesDirty_ = true;
}

void Label::setVAlign(VAlign align)
{
    vAlign_ = align;
    texturesDirty_ = true;
}

void Label::setLineGap(float spacing)
{
    lineGap_ = spacing;
    relayout();
}

void Label::setFont(const std::string& fontPath, float size)
{
    fontPath_ = fontPath;
    fontSize_ = size;
    relayout();
}

void Label::setFontSize(float size)
{
    fontSize_ = size;
    relayout();
}

float Label::lineHeight() const
{
    TTF_Font* font = fontFor(fontPath_, fontSize_);
    return (font ? static_cast<float>(TTF_FontLineSkip(font)) : fontSize_) + lineGap_;
}

float Label::lineWidth(std::size_t index) const
{
    return index < lineWidths_.size() ? lineWidths_[index] : 0.0f;
}

float Label::measure(std::string_view line) const
{
    return static_cast<float>(FontCache::shared().lineWidth(fontFor(fontPath_, fontSize_), line));
}

bool Label::fitsOneLine(std::string_view paragraph) const
{
    return box_.width <= 0 || measure(paragraph) <= box_.width - 2.0f * static_cast<float>(outlineWidth_);
}

// A paragraph too wide for the box, broken at spaces and, inside a word wider than the box, between
// characters.
std::vector<std::string> Label::wrap(const std::string& paragraph) const
{
    float avail = box_.width - 2.0f * static_cast<float>(outlineWidth_);
    std::vector<std::string> lines;
    std::string current;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', start);
        std::string word
            = paragraph.substr(start, space == std::string::npos ? std::string::npos : space - start);
        start = space == std::string::npos ? paragraph.size() + 1 : space + 1;
        std::string candidate = current.empty() ? word : current + " " + word;
        if (measure(candidate) <= avail) {
            current = candidate;
            continue;
        }
        if (!current.empty()) {
            lines.push_back(current);
        }
        current.clear();
        // A word wider than the box is cut between characters.
        for (std::size_t i = 0; i < word.size();) {
            std::size_t next = nextCodePoint(word, i);
            std::string piece = current + word.substr(i, next - i);
            if (!current.empty() && measure(piece) > avail) {
                lines.push_back(current);
                current = word.substr(i, next - i);
            } else {
                current = piece;
            }
            i = next;
        }
    }
    if (!current.empty()) {
        lines.push_back(current);
    }
    return lines;
}

void Label::relayout()
{
    // The lines keep their storage from one layout to the next, so a label whose text changes to one
    // of the same shape (a count, a called number) allocates nothing.
    std::size_t count = 0;
    const auto put = [&](std::string_view line) {
        if (count < lines_.size()) {
            lines_[count].assign(line);
        } else {
            lines_.emplace_back(line);
        }
        ++count;
    };
    const std::string_view text(text_);
    for (std::size_t start = 0; !text.empty() && start <= text.size();) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view paragraph = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        if (fitsOneLine(paragraph)) {
            put(paragraph);
        } else {
            for (const std::string& line : wrap(std::string(paragraph))) {
                put(line);
            }
        }
        start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    }
    lines_.resize(count);
    lineWidths_.clear();
    float widest = 0;
    for (const std::string& line : lines_) {
        lineWidths_.push_back(measure(line));
        widest = std::max(widest, lineWidths_.back());
    }
    float outline = 2.0f * static_cast<float>(outlineWidth_);
    float n = static_cast<float>(lines_.size());
    float textHeight = lines_.empty() ? 0 : n * lineHeight() - lineGap_ + outline;
    float textWidth = lines_.empty() ? 0 : widest + outline;
    setContentSize(Size(box_.width > 0 ? box_.width : std::ceil(textWidth),
        box_.height > 0 ? box_.height : std::ceil(textHeight)));
    texturesDirty_ = true;
    digitsLookedUp_ = false; // the font or its size may have changed
}

float Label::lineX(std::size_t line, float width) const
{
    float drawn = lineWidths_[line] + 2.0f * static_cast<float>(outlineWidth_);
    switch (hAlign_) {
    case HAlign::Center:
        return std::floor((width - drawn) / 2);
    case HAlign::Right:
        return width - drawn;
    case HAlign::Left:
        break;
    }
    return 0;
}

float Label::textTop(float height) const
{
    float n = static_cast<float>(lines_.size());
    float textHeight = n * lineHeight() - lineGap_ + 2.0f * static_cast<float>(outlineWidth_);
    switch (vAlign_) {
    case VAlign::Center:
        return std::floor((height - textHeight) / 2);
    case VAlign::Bottom:
        return height - textHeight;
    case VAlign::Top:
        break;
    }
    return 0;
}

// The letters are drawn at `scale` pixels per point (the screen's), placed by the layout in points.
void Label::renderTextures(float scale)
{
    texturesDirty_ = false;
    textureScale_ = scale;
    texture_.reset();
    shadowTexture_.reset();
    TTF_Font* font = fontFor(fontPath_, fontSize_ * scale);
    int outline = outlineWidth_ > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth_ * scale))) : 0;
    int w = static_cast<int>(std::ceil(getContentSize().width * scale));
    int h = static_cast<int>(std::ceil(getContentSize().height * scale));
    if (!font || lines_.empty() || w <= 0 || h <= 0) {
        return;
    }
    TextPictureCache& cache = TextPictureCache::shared();
    const TextPictureCache::Style style = pictureStyle(font, scale, outline);
    if (const TextPictureCache::Pictures* kept = cache.find(style, text_)) {
        texture_ = kept->letters;
        shadowTexture_ = kept->shadow;
        return;
    }
    // Pass 0 paints the letters in their colours; pass 1 paints the same shape in white for the shadow.
    for (int pass = 0; pass < (shadow_ ? 2 : 1); ++pass) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            return;
        }
        SDL_FillRect(surface, nullptr, 0);
        Rgba white(255, 255, 255, 255);
        float top = textTop(getContentSize().height);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            int x = static_cast<int>(std::lround(lineX(i, getContentSize().width) * scale));
            int y = static_cast<int>(std::lround((top + static_cast<float>(i) * lineHeight()) * scale));
            if (outline > 0) {
                blitLine(surface, font, lines_[i], pass == 0 ? outlineColor_ : white, outline, x, y);
            }
            blitLine(surface, font, lines_[i], pass == 0 ? textColor_ : white, 0, x + outline, y + outline);
        }
        (pass == 0 ? texture_ : shadowTexture_) = Texture::adoptSurface(surface);
    }
    cache.keep(style, text_, { texture_, shadowTexture_ });
}

TextPictureCache::Style Label::pictureStyle(TTF_Font* font, float scale, int outline) const
{
    TextPictureCache::Style style;
    style.font = font;
    style.fontSize = fontSize_;
    style.scale = scale;
    style.outline = outline;
    style.textColor = textColor_.packed();
    style.outlineColor = outlineColor_.packed();
    style.width = getContentSize().width;
    style.height = getContentSize().height;
    style.boxWidth = box_.width;
    style.lineGap = lineGap_;
    style.hAlign = static_cast<int>(hAlign_);
    style.vAlign = static_cast<int>(vAlign_);
    style.shadow = shadow_;
    return style;
}

// A number without outline or shadow is drawn digit by digit from its font's strip, each digit where
// the number rendered whole would have put it: a new number renders nothing and makes no picture.
bool Label::drawDigits(TextureRenderer& target, const AffineTransform& nodeToWorld, Rgba tint, float scale)
{
    if (lines_.size() != 1 || outlineWidth_ > 0 || shadow_ || !DigitStrip::isNumber(lines_[0])) {
        return false;
    }
    // The strip is looked up once per font, colour and scale, not at every frame.
    if (!digitsLookedUp_ || digitsScale_ != scale) {
        digits_ = DigitStrip::of(fontFor(fontPath_, fontSize_ * scale), textColor_);
        digitsScale_ = scale;
        digitsLookedUp_ = true;
    }
    const DigitStrip* strip = digits_;
    if (!strip) {
        return false;
    }
    // The picture the whole number would have had, and where its line would have stood in it. The
    // font at the screen's scale may set the digits a pixel wider than the layout's points say: the
    // last digit is not cut for it.
    const Size content = getContentSize();
    int pen = static_cast<int>(std::lround(lineX(0, content.width) * scale));
    const int h = static_cast<int>(std::ceil(content.height * scale));
    const int top = static_cast<int>(std::lround(textTop(content.height) * scale));
    const int rows = std::min(strip->height(), h - top);
    if (rows <= 0 || top < 0) {
        return true;
    }
    // The whole picture's corner lands on a pixel edge the renderer rounds to; each digit's corner is
    // that corner plus whole pixels, but computed in points it can fall a hair short of a half pixel
    // and round the other way. A thousandth of a pixel towards the rounding keeps every digit in its
    // column.
    constexpr float kNudge = 1.0f / 1024;
    QuadBatch batch(&strip->picture());
    std::size_t quads = 0;
    for (char c : lines_[0]) {
        const int d = c - '0';
        const int columns = strip->advance(d);
        if (pen >= 0) {
            batch.addQuad(nodeToWorld,
                Rect((static_cast<float>(pen) + kNudge) / scale,
                    (static_cast<float>(h - top - rows) - kNudge) / scale,
                    static_cast<float>(columns) / scale, static_cast<float>(rows) / scale),
                Rect(static_cast<float>(strip->offset(d)), 0, static_cast<float>(columns),
                    static_cast<float>(rows)),
                tint);
            if (++quads == QuadBatch::kInlineQuads) {
                batch.draw(target);
                quads = 0;
            }
        }
        pen += strip->advance(d);
    }
    batch.draw(target);
    return true;
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t effectiveOpacity,
    const Rgb& effectiveColor)
{
    TextureRenderer* target = TextureRenderer::from(renderer);
    if (!target || lines_.empty()) {
        return;
    }
    // A number's digits are drawn at the screen's own scale: a strip costs no re-rendering, and drawn
    // as they are they need no stretched copy.
    if (drawDigits(*target, nodeToWorld, Rgba(effectiveColor, effectiveOpacity),
            std::clamp(target->pixelsPerPoint(), 0.25f, 4.0f))) {
        return;
    }
    // Quarter steps, so a screen size change redraws the letters but small changes do not.
    float scale = std::clamp(std::round(target->pixelsPerPoint() * 4) / 4, 0.25f, 4.0f);
    if (texturesDirty_ || scale != textureScale_) {
        renderTextures(scale);
    }
    if (!texture_) {
        return;
    }
    Rect source(Vec2(), texture_->getContentSize());
    Size size = source.size * (1 / scale);
    if (shadow_ && shadowTexture_) {
        std::uint8_t alpha = static_cast<std::uint8_t>(shadowColor_.a * effectiveOpacity / 255);
        QuadBatch shadow(shadowTexture_.get());
        shadow.addQuad(nodeToWorld, Rect(shadowOffset_, size), source,
            Rgba(shadowColor_.r, shadowColor_.g, shadowColor_.b, alpha));
        shadow.draw(renderer);
    }
    QuadBatch batch(texture_.get());
    batch.addQuad(nodeToWorld, Rect(Vec2(), size), source, Rgba(effectiveColor, effectiveOpacity));
    batch.draw(renderer);
}

} // namespace engine
