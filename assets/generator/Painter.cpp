/*
 * Builds a picture from the bottom up: vector art first, if there is any, then the layers blended
 * over it in list order. A shape layer becomes a distance field from Shapes that is sampled at
 * pixel centres, where the distance gives the coverage and the shade gives the gradient. The
 * spinner is a ring of such shape draws, while captions use fonts from the shared FontBook under a
 * lock. The first step that fails ends the picture, and its false or null result travels up to the
 * caller of render.
 */
#include "Painter.h"

#include "PuzzleCutter.h"
#include "Shapes.h"
#include "SvgRenderer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace assetgen {

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba toRgba(const Color& c)
{
    return { c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f };
}

// Alpha is interpolated along with the colour, so a gradient can also fade; t is not clamped here,
// and callers pass 0..1.
Rgba mix(const Rgba& a, const Rgba& b, float t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t };
}

// A ball is lit from the upper left: light near the highlight, darker toward the far edge.
Rgba ballShade(const Rgba& base, float x, float y, float w, float h)
{
    const Rgba light = mix(base, { 1, 1, 1, base.a }, 0.55f);
    const Rgba dark = mix(base, { 0, 0, 0, base.a }, 0.35f);
    // Points are relative to the ball's centre, so the highlight sits at (-0.18w, -0.2h). In a 100
    // x 100 ball the centre is hypot(18, 20) = 26.9 from it, and 26.9 / 80 puts it about a third
    // of the way from light to dark.
    const float d = std::hypot(x + w * 0.18f, y + h * 0.2f) / (std::min(w, h) * 0.8f);
    return mix(light, dark, std::clamp(d, 0.0f, 1.0f));
}

SDL_Color sdlColor(const Color& c)
{
    return SDL_Color { c.r, c.g, c.b, c.a };
}

// SDL2_ttf and FreeType share one library object: captions are drawn one at a time.
std::mutex& textLock()
{
    // A function-local static is initialised once even when threads race here, and all painters in
    // the process share it.
    static std::mutex lock;
    return lock;
}

} // namespace

// The vector art at the picture's size; a collection piece is the part of its whole picture under the
// piece, cut to its shape, and the board gets the pieces' slots.
SDL_Surface* Painter::renderVector(const PictureEntry& entry, std::string& error)
{
    std::string svg;
    if (!SvgRenderer::load(entry.svgFile, entry.svgVars, svg, error)) {
        return nullptr;
    }
    if (entry.hasPart) {
        // The part lists the whole area's width and height before the offset: { 400, 300, 100, 50
        // } scales the art to 400 x 300 and takes the picture from (100, 50).
        const auto& [w, h, x, y] = entry.part;
        return SvgRenderer::render(svg, entry.artFolder, w, h, x, y, entry.width, entry.height, error);
    }
    const PuzzleCut* cut = entry.puzzle.get();
    if (!cut) {
        return SvgRenderer::render(
            svg, entry.artFolder, entry.width, entry.height, 0, 0, entry.width, entry.height, error);
    }
    // A negative piece index marks the board, which shows the whole picture.
    if (entry.puzzlePiece < 0) {
        SDL_Surface* board = SvgRenderer::render(
            svg, entry.artFolder, entry.width, entry.height, 0, 0, entry.width, entry.height, error);
        if (board) {
            PuzzleCutter::drawBoard(*cut, board);
        }
        return board;
    }
    // The piece's origin is in area coordinates, while the art starts at art[0], art[1], so the
    // difference is the offset within the art. With the art at 20 and the piece at 150, rendering
    // starts at 130. A piece reaching past the art's left edge gives a negative offset.
    const SDL_FPoint at = PuzzleCutter::pieceOrigin(*cut, entry.puzzlePiece);
    const auto& art = cut->picture;
    SDL_Surface* piece = SvgRenderer::render(
        svg, entry.artFolder, art[2], art[3], at.x - art[0], at.y - art[1], entry.width, entry.height, error);
    if (piece) {
        PuzzleCutter::cutPiece(*cut, entry.puzzlePiece, piece);
    }
    return piece;
}

SDL_Surface* Painter::render(const PictureEntry& entry, std::string& error)
{
    Canvas canvas(entry.width, entry.height);
    if (!entry.svgFile.empty()) {
        SDL_Surface* art = renderVector(entry, error);
        if (!art) {
            return nullptr;
        }
        if (entry.layers.empty()) {
            return art; // nothing drawn over it: the vector art is the picture
        }
        canvas.blendSurface(art, 0, 0);
        SDL_FreeSurface(art);
    }
    for (const Layer& layer : entry.layers) {
        if (!drawLayer(layer, canvas, error)) {
            return nullptr;
        }
    }
    SDL_Surface* surface = canvas.toSurface();
    if (!surface) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
    }
    return surface;
}

bool Painter::drawLayer(const Layer& layer, Canvas& canvas, std::string& error)
{
    // This check must come first: fieldFor returns an empty function for an unknown name, and
    // calling that would throw.
    if (!shapes::isKnownShape(layer.shape)) {
        error = "unknown shape \"" + layer.shape + "\"";
        return false;
    }
    const SDL_Rect box = layer.hasRect
        ? SDL_Rect { layer.rect[0], layer.rect[1], layer.rect[2], layer.rect[3] }
        : SDL_Rect { 0, 0, canvas.width(), canvas.height() };
    if (box.w < 1 || box.h < 1) {
        error = "a \"" + layer.shape + "\" layer has an empty rectangle";
        return false;
    }
    if (layer.shape == "text") {
        return drawText(layer, box, canvas, error);
    }
    if (layer.shape == "spinner") {
        drawSpinner(layer, box, canvas);
    } else if (layer.shape != "none") {
        drawShape(layer, box, canvas);
    }
    return true;
}

void Painter::drawShape(const Layer& layer, const SDL_Rect& box, Canvas& canvas, float alphaScale)
{
    const float w = static_cast<float>(box.w), h = static_cast<float>(box.h);
    const shapes::Field field = shapes::fieldFor(layer, w, h);
    const Rgba top = toRgba(layer.fill);
    const Rgba bottom = layer.hasFill2 ? toRgba(layer.fill2) : top;
    const Rgba border = toRgba(layer.border);
    const float bw = layer.borderWidth;
    // The extra pixel on each side leaves room for the soft edge, which reaches half a pixel past
    // the outline; clamping to the canvas crops layers that stick out.
    const int x0 = std::max(box.x - 1, 0), x1 = std::min(box.x + box.w + 1, canvas.width());
    const int y0 = std::max(box.y - 1, 0), y1 = std::min(box.y + box.h + 1, canvas.height());
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float lx = static_cast<float>(px) + 0.5f - static_cast<float>(box.x) - w / 2;
            const float ly = static_cast<float>(py) + 0.5f - static_cast<float>(box.y) - h / 2;
            const shapes::Sample s = field(lx, ly);
            // Coverage is full from half a pixel inside the outline, half on it, and zero from
            // half a pixel outside.
            const float inside = std::clamp(0.5f - s.distance, 0.0f, 1.0f);
            if (inside <= 0.0f) {
                continue;
            }
            Rgba fill = layer.shape == "ball" ? ballShade(top, lx, ly, w, h) : mix(top, bottom, s.shade);
            if (layer.shape == "rays") {
                fill.a *= 1.0f - s.shade; // rays fade out toward their tips
            }
            // Adding the border width moves the outline inward, so core is the fill's share and
            // ring the border's. With a width of 3, distance -2 is all border and distance -3 is
            // half of each.
            const float core = bw > 0 ? std::clamp(0.5f - (s.distance + bw), 0.0f, 1.0f) : inside;
            const float ring = inside - core;
            // One premultiplied source of fill and border, so their shared edge does not show a seam.
            const float a = fill.a * core + border.a * ring;
            if (a <= 0.0f) {
                continue;
            }
            const float r = (fill.r * fill.a * core + border.r * border.a * ring) / a;
            const float g = (fill.g * fill.a * core + border.g * border.a * ring) / a;
            const float b = (fill.b * fill.a * core + border.b * border.a * ring) / a;
            // The colour is straight again after the division, and a already contains the
            // coverage, so the fade scales alpha alone.
            canvas.blend(px, py, r, g, b, a * alphaScale, 1.0f);
        }
    }
}

void Painter::drawSpinner(const Layer& layer, const SDL_Rect& box, Canvas& canvas)
{
    // Twelve dots on a ring; the dot at `step` is brightest and the ones behind it fade.
    constexpr int kDots = 12;
    const float side = static_cast<float>(std::min(box.w, box.h));
    const float ring = side * 0.38f, dot = side * 0.18f;
    for (int i = 0; i < kDots; ++i) {
        const float angle = -std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * 2 * i / kDots;
        // The second modulo keeps the result in 0..11 when the dot's index exceeds the step: step
        // 2 and dot 5 give -3, then 9, so that dot is drawn at 0.78^9, about 0.11 of its alpha.
        const int behind = ((layer.step - i) % kDots + kDots) % kDots;
        Layer circle = layer;
        circle.shape = "circle";
        const int cx = box.x + box.w / 2 + static_cast<int>(std::lround(std::cos(angle) * ring));
        const int cy = box.y + box.h / 2 + static_cast<int>(std::lround(std::sin(angle) * ring));
        const int d = static_cast<int>(std::lround(dot));
        const SDL_Rect r { cx - d / 2, cy - d / 2, d, d };
        drawShape(circle, r, canvas, std::pow(0.78f, static_cast<float>(behind)));
    }
}

bool Painter::drawText(const Layer& layer, const SDL_Rect& box, Canvas& canvas, std::string& error)
{
    if (layer.text.empty()) {
        return true;
    }
    // Held until return, so opening the fonts, rendering and reading TTF_GetError are not
    // interleaved with another caption.
    const std::lock_guard<std::mutex> hold(textLock());
    const std::string fontPath
        = layer.font.empty() ? std::string("fonts/NotoSansDisplay-Bold.ttf") : layer.font;
    TTF_Font* font = fonts_.open(fontPath, layer.size, 0, error);
    TTF_Font* outlineFont
        = layer.outlineWidth > 0 ? fonts_.open(fontPath, layer.size, layer.outlineWidth, error) : nullptr;
    if (!font || (layer.outlineWidth > 0 && !outlineFont)) {
        return false;
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, layer.text.c_str(), sdlColor(layer.color));
    SDL_Surface* outline = outlineFont
        ? TTF_RenderUTF8_Blended(outlineFont, layer.text.c_str(), sdlColor(layer.outline))
        : nullptr;
    if (!text || (outlineFont && !outline)) {
        error = "cannot render \"" + layer.text + "\": " + TTF_GetError();
        // SDL_FreeSurface accepts null, so this also works when just one of the two was rendered.
        SDL_FreeSurface(text);
        SDL_FreeSurface(outline);
        return false;
    }
    // The outlined caption is the larger one and is centred in the box; the text is then centred
    // on it. A 104 x 34 outline puts a 100 x 30 text 2 pixels in on both axes.
    const int ow = outline ? outline->w : text->w, oh = outline ? outline->h : text->h;
    const int x = box.x + (box.w - ow) / 2, y = box.y + (box.h - oh) / 2;
    if (outline) {
        canvas.blendSurface(outline, x, y);
    }
    canvas.blendSurface(text, x + (ow - text->w) / 2, y + (oh - text->h) / 2);
    SDL_FreeSurface(text);
    SDL_FreeSurface(outline);
    return true;
}

} // namespace assetgen
