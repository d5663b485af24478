/*
 * Draws the pictures named by the manifests onto one PNG and reports the bad ones. collect reads
 * the manifests and loads each picture from the pack, cutting sheet frames out of their atlas, and
 * check gives each Item its problem text. render then lays the items out in a grid of cells,
 * drawing checkerboard, picture, cross and label in that order so that each covers the one before.
 * Surfaces are in RGBA32 throughout, which hasInk and the scaling in place depend on.
 */
#include "AssetsShot.h"

#include "DesktopLaunch.h"
#include "ManifestReader.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteSheetFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kCellWidth = 180;
constexpr int kCellHeight = 200;
constexpr int kPictureBox = 160;
constexpr int kLabelTop = 166;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// One picture of the pack as the game finds it, or null when it is missing.
struct Item {
    std::string label;
    Surface picture;
    std::string problem; // "missing" or "empty"; empty when the picture is fine
};

// Takes ownership of the surface and frees it after converting, so the caller must not use it
// again. Null passes straight through, which lets a failed IMG_Load go in unchecked and come out
// as a missing picture.
Surface rgba(SDL_Surface* s)
{
    if (!s) {
        return nullptr;
    }
    Surface converted(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(s);
    return converted;
}

// True as soon as one pixel is not fully transparent. The surface must be RGBA32: its bytes lie in
// the order red, green, blue, alpha, so alpha is at offset 3 of each four.
bool hasInk(SDL_Surface* s)
{
    if (s->w < 1 || s->h < 1) {
        return false;
    }
    SDL_LockSurface(s);
    bool ink = false;
    for (int y = 0; y < s->h && !ink; ++y) {
        // Rows are stepped by pitch and not by width times four, because SDL may pad the end of a
        // row.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w && !ink; ++x) {
            ink = row[x * 4 + 3] != 0;
        }
    }
    SDL_UnlockSurface(s);
    return ink;
}

Item check(std::string label, Surface picture)
{
    Item item { std::move(label), std::move(picture), {} };
    // Null has to be tested first, as hasInk reads through the pointer.
    item.problem = !item.picture ? "missing" : !hasInk(item.picture.get()) ? "empty" : "";
    return item;
}

// Every frame of a sheet cut out of its atlas, in the manifest's order.
void addSheet(const assetgen::SheetEntry& sheet, const std::string& pack, std::vector<Item>& items)
{
    engine::SpriteSheetFile file;
    const fs::path plist = fs::path(pack) / sheet.plist;
    Surface atlas;
    if (file.load(plist.string())) {
        atlas = rgba(IMG_Load((plist.parent_path() / file.textureFile()).string().c_str()));
    }
    const std::string sheetName = fs::path(sheet.plist).stem().string();
    for (const assetgen::PictureEntry& frame : sheet.frames) {
        // When the plist or the atlas could not be loaded, each frame still gets an Item, without
        // a picture. A lost sheet therefore shows as one missing entry per frame and does not
        // silently vanish.
        const engine::SpriteSheetFile::Frame* f = atlas ? file.find(frame.path) : nullptr;
        Surface cut;
        if (f) {
            cut.reset(SDL_CreateRGBSurfaceWithFormat(0, f->width, f->height, 32, SDL_PIXELFORMAT_RGBA32));
            SDL_Rect from { f->x, f->y, f->width, f->height };
            // The pixels must be copied with their alpha as it is. Blending onto the new, fully
            // transparent surface would darken the soft edges: white at half alpha would arrive as
            // grey at half alpha.
            SDL_SetSurfaceBlendMode(atlas.get(), SDL_BLENDMODE_NONE);
            SDL_BlitSurface(atlas.get(), &from, cut.get(), nullptr);
        }
        items.push_back(check(sheetName + "/" + frame.path, std::move(cut)));
    }
}

std::vector<Item> collect(const std::string& pack)
{
    assetgen::Manifest manifest;
    assetgen::Report report;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(PELLAMOR_ASSET_MANIFEST_DIR)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path().string());
        }
    }
    // A directory is listed in no fixed order, so sorting keeps the cells in the same place from
    // run to run.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        assetgen::ManifestReader::readFile(f, manifest, report);
    }
    // Manifest errors are only logged. They do not make render return false by themselves.
    for (const std::string& e : report.errors()) {
        engine::Log::print("pellamor-shot: manifest: %s", e.c_str());
    }
    std::vector<Item> items;
    for (const assetgen::PictureEntry& p : manifest.pictures) {
        const std::string file = (fs::path(pack) / p.path).string();
        // rfind from position 0 tests for the prefix alone, and 7 is the length of "images/".
        std::string label = p.path.rfind("images/", 0) == 0 ? p.path.substr(7) : p.path;
        items.push_back(check(std::move(label), rgba(IMG_Load(file.c_str()))));
    }
    for (const assetgen::SheetEntry& sheet : manifest.sheets) {
        addSheet(sheet, pack, items);
    }
    return items;
}

void fill(SDL_Surface* s, SDL_Rect r, uint8_t red, uint8_t green, uint8_t blue)
{
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, red, green, blue, 255));
}

void checkerboard(SDL_Surface* sheet, SDL_Rect box)
{
    constexpr int kSquare = 10;
    for (int y = 0; y < box.h; y += kSquare) {
        for (int x = 0; x < box.w; x += kSquare) {
            // The square at x 0, y 0 gives 0 and is dark, the one at x 10, y 0 gives 1 and is
            // light, and the next row starts with light.
            const bool dark = ((x + y) / kSquare) % 2 == 0;
            const uint8_t v = dark ? 168 : 204;
            fill(sheet, { box.x + x, box.y + y, std::min(kSquare, box.w - x), std::min(kSquare, box.h - y) },
                v, v, v);
        }
    }
}

// The picture scaled down (never up) into the box, smoothly, and centred.
void place(SDL_Surface* sheet, SDL_Surface* picture, SDL_Rect box)
{
    // A picture of 320 x 80 in the 160 box gives min(1, 0.5, 2) = 0.5, so it becomes 160 x 40 and
    // sits 60 pixels below the top of the box.
    const float scale
        = std::min({ 1.0f, static_cast<float>(box.w) / picture->w, static_cast<float>(box.h) / picture->h });
    // A very thin picture would round down to nothing: 1 x 1000 scales by 0.16 to a width of 0,
    // which is raised to 1.
    const int w = std::max(1, static_cast<int>(picture->w * scale));
    const int h = std::max(1, static_cast<int>(picture->h * scale));
    Surface scaled(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_SoftStretchLinear(picture, nullptr, scaled.get(), nullptr);
    // Here blending is wanted, so that the checkerboard shows through the transparent parts.
    SDL_SetSurfaceBlendMode(scaled.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect to { box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h };
    SDL_BlitSurface(scaled.get(), nullptr, sheet, &to);
}

void cross(SDL_Surface* sheet, SDL_Rect box)
{
    for (int i = 0; i < box.w; ++i) {
        // Multiplying before dividing keeps the slope; i / box.w alone would be 0 in integers.
        const int y = box.y + i * box.h / box.w;
        fill(sheet, { box.x + i, y, 4, 4 }, 220, 20, 40);
        fill(sheet, { box.x + box.w - 1 - i, y, 4, 4 }, 220, 20, 40);
    }
}

// The name under the cell, in two lines when it is long.
void label(SDL_Surface* sheet, TTF_Font* font, const std::string& text, int x, int y)
{
    // Breaks after the last slash within the first 27 characters: "BackgroundImages/game_bg01.jpg"
    // becomes "BackgroundImages/" and "game_bg01.jpg". Text of up to 26 characters, or without
    // such a slash, stays on one line.
    const size_t cut = text.size() > 26 ? text.find_last_of('/', 26) : std::string::npos;
    const std::string lines[2] = { cut == std::string::npos ? text : text.substr(0, cut + 1),
        cut == std::string::npos ? std::string() : text.substr(cut + 1) };
    for (int i = 0; i < 2; ++i) {
        if (lines[i].empty()) {
            continue;
        }
        Surface words(TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color { 30, 20, 50, 255 }));
        if (words) {
            // A line wider than the cell starts at the cell's left edge and runs over to the
            // right.
            SDL_Rect to { x + std::max(0, (kCellWidth - words->w) / 2), y + i * 15, words->w, words->h };
            SDL_BlitSurface(words.get(), nullptr, sheet, &to);
        }
    }
}

} // namespace

bool AssetsShot::render(const std::string& out, int width)
{
    const std::string pack = DesktopLaunch::assetFolder();
    const std::vector<Item> items = collect(pack);
    const int columns = std::max(1, width / kCellWidth);
    // Rounds up: 12 items in 5 columns give (12 + 4) / 5 = 3 rows. With no items the sheet still
    // gets one row of height, since a surface needs one.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(
        0, width, std::max(1, rows) * kCellHeight, 32, SDL_PIXELFORMAT_RGBA32));
    fill(sheet.get(), { 0, 0, sheet->w, sheet->h }, 246, 242, 232);
    // SDL_ttf is shut down at the end only if it was started here, so a caller already using it
    // keeps it.
    const bool ttfWasUp = TTF_WasInit() > 0;
    if (!ttfWasUp) {
        TTF_Init();
    }
    TTF_Font* font = TTF_OpenFont((fs::path(pack) / "fonts/NotoSansDisplay-Bold.ttf").string().c_str(), 11);
    // An empty pack listing counts as a failure, although the blank sheet is still written.
    bool ok = !items.empty();
    for (size_t i = 0; i < items.size(); ++i) {
        const int x = static_cast<int>(i % columns) * kCellWidth,
                  y = static_cast<int>(i / columns) * kCellHeight;
        const SDL_Rect box { x + (kCellWidth - kPictureBox) / 2, y + 4, kPictureBox, kPictureBox };
        checkerboard(sheet.get(), box);
        const Item& item = items[i];
        if (item.picture) {
            place(sheet.get(), item.picture.get(), box);
        }
        // A bad picture does not stop the loop, so one run names them all and the sheet is
        // complete.
        if (!item.problem.empty()) {
            cross(sheet.get(), box);
            engine::Log::print("pellamor-shot: %s is %s", item.label.c_str(), item.problem.c_str());
            ok = false;
        }
        if (font) {
            label(sheet.get(), font, item.label, x, y + kLabelTop);
        }
    }
    // The font must be closed before TTF_Quit; if it never opened, the sheet simply has no labels.
    if (font) {
        TTF_CloseFont(font);
    }
    if (!ttfWasUp) {
        TTF_Quit();
    }
    if (IMG_SavePNG(sheet.get(), out.c_str()) != 0) {
        engine::Log::print("pellamor-shot: cannot write %s: %s", out.c_str(), IMG_GetError());
        return false;
    }
    engine::Log::print("pellamor-shot: %zu pictures on the contact sheet %s", items.size(), out.c_str());
    return ok;
}
