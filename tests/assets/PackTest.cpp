// Checks the generated asset pack against the manifest: every entry is there, at its size, and loads.

#include "ManifestReader.h"
#include "engine/render/SpriteSheetFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Opens the files of the built asset pack with the libraries that read them and compares them with
// what the manifest states. The manifest is read once for the whole suite and then shared by the
// tests, which only read it. Pictures, sheets and particles are checked for content as well as
// presence: sizes, visible pixels, stretchable edges, frame spacing and texture names. Surfaces
// are converted to one pixel layout first, so the pixel checks can use fixed byte positions.
const fs::path kPack = PELLAMOR_ASSET_DIR;

// Owns the shared manifest and the helpers for pixels. The static members are filled before the
// first test of the suite and released after the last.
class AssetPack : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Fonts cannot be opened before this call, and TearDownTestSuite makes the matching quit
        // calls.
        TTF_Init();
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        manifest_ = new assetgen::Manifest;
        assetgen::Report report;
        for (const auto& entry : fs::directory_iterator(PELLAMOR_ASSET_MANIFEST_DIR)) {
            if (entry.path().extension() == ".json") {
                assetgen::ManifestReader::readFile(entry.path().string(), *manifest_, report);
            }
        }
        // The errors are only stored here and are judged by ManifestIsValid, so a faulty entry
        // fails that test by name while the others still run.
        manifestErrors_ = report.errors();
    }

    static void TearDownTestSuite()
    {
        delete manifest_;
        manifest_ = nullptr;
        IMG_Quit();
        TTF_Quit();
    }

    // Valid only between suite setup and teardown, as the pointer is null outside them.
    static const assetgen::Manifest& manifest() { return *manifest_; }

    // True when some pixel of the rectangle is not fully transparent.
    static bool hasVisiblePixels(SDL_Surface* rgba, const SDL_Rect& r)
    {
        // The rectangle must lie inside the surface, since nothing is clipped. An empty one has no
        // visible pixels and gives false.
        for (int y = r.y; y < r.y + r.h; ++y) {
            const auto* row
                = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
            for (int x = r.x; x < r.x + r.w; ++x) {
                // Alpha is the fourth byte of each pixel, which holds only for surfaces that come
                // from loadRgba.
                if (row[x * 4 + 3] != 0) {
                    return true;
                }
            }
        }
        return false;
    }

    // The caller owns the returned surface and must free it. A file that cannot be read gives
    // null.
    static SDL_Surface* loadRgba(const fs::path& path)
    {
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        if (!loaded) {
            return nullptr;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }

    static inline assetgen::Manifest* manifest_ = nullptr;
    static inline std::vector<std::string> manifestErrors_;
};

TEST_F(AssetPack, ManifestIsValid)
{
    EXPECT_TRUE(manifestErrors_.empty()) << ::testing::PrintToString(manifestErrors_);
    // The other tests loop over these lists and would pass without checking anything if they were
    // empty.
    EXPECT_FALSE(manifest().pictures.empty());
    EXPECT_FALSE(manifest().sheets.empty());
}

TEST_F(AssetPack, EveryPictureHasItsStatedSizeAndSomethingDrawn)
{
    for (const assetgen::PictureEntry& p : manifest().pictures) {
        SDL_Surface* s = loadRgba(kPack / p.path);
        ASSERT_NE(s, nullptr) << p.path << ": " << IMG_GetError();
        EXPECT_EQ(s->w, p.width) << p.path;
        EXPECT_EQ(s->h, p.height) << p.path;
        // A picture of the right size can still be blank, so at least one pixel must have some
        // alpha.
        EXPECT_TRUE(hasVisiblePixels(s, SDL_Rect { 0, 0, s->w, s->h })) << p.path;
        SDL_FreeSurface(s);
    }
}

// The game stretches a 9-slice picture's edges along their length: the top and bottom bands must not
// change across the centre columns, and the outline of the left and right bands must not change down
// the centre rows, or the stretch would smear a corner. (A centre as tall as the picture is a plate
// stretched sideways only: its ends are never stretched.)
TEST_F(AssetPack, NineSliceEdgesDoNotChangeWhereTheyAreStretched)
{
    constexpr int kTolerance = 3;
    // Compares the channels from "from" up to but not including "to". Bytes widen to int before
    // the subtraction, so the difference may be negative and abs works as intended.
    const auto near = [](const uint8_t* a, const uint8_t* b, int from, int to) {
        for (int c = from; c < to; ++c) {
            if (std::abs(a[c] - b[c]) > kTolerance) {
                return false;
            }
        }
        return true;
    };
    for (const assetgen::PictureEntry& p : manifest().pictures) {
        if (!p.hasSlice9) {
            continue;
        }
        SDL_Surface* s = loadRgba(kPack / p.path);
        ASSERT_NE(s, nullptr) << p.path;
        const auto at = [s](int x, int y) {
            return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        };
        // The centre rectangle is x, y, width and height in picture pixels, and the bands are what
        // lies outside it.
        const auto [cx, cy, cw, ch] = p.slice9;
        int bad = 0;
        // A centre as wide as the picture has no side columns to keep, so the check across the
        // columns is skipped.
        const bool wideCentre = cx == 0 && cw == s->w;
        for (int y = 0; y < s->h && !wideCentre; ++y) {
            // With a height of 40 and a centre of 20 rows from row 10, the bands are rows 0 to 9
            // and 30 to 39.
            const bool band = y < cy || y >= cy + ch;
            for (int x = cx + 1; band && x < cx + cw; ++x) {
                // Each column is compared with the first centre column and not with its neighbour,
                // so a slow drift adds up and is caught. All four channels count here.
                bad += near(at(x, y), at(cx, y), 0, 4) ? 0 : 1;
            }
        }
        const bool tallCentre = cy == 0 && ch == s->h;
        for (int x = 0; x < s->w && !tallCentre; ++x) {
            const bool band = x < cx || x >= cx + cw;
            for (int y = cy + 1; band && y < cy + ch; ++y) {
                // Only alpha is compared, so the colour of the side bands may change from top to
                // bottom, as in a gradient, while their outline must stay straight.
                bad += near(at(x, y), at(x, cy), 3, 4) ? 0 : 1;
            }
        }
        EXPECT_EQ(bad, 0) << p.path << ": the drawing changes inside its stretched edges";
        SDL_FreeSurface(s);
    }
}

TEST_F(AssetPack, EverySheetHoldsItsFramesInsideOneAtlasWithoutOverlap)
{
    for (const assetgen::SheetEntry& entry : manifest().sheets) {
        engine::SpriteSheetFile sheet;
        ASSERT_TRUE(sheet.load((kPack / entry.plist).string())) << entry.plist;
        // The sheet names its texture without a folder, so the manifest path is cut to its file
        // name here and the atlas is looked for beside the plist below.
        EXPECT_EQ(sheet.textureFile(), fs::path(entry.texture).filename().string()) << entry.plist;
        SDL_Surface* atlas = loadRgba(kPack / fs::path(entry.plist).parent_path() / sheet.textureFile());
        ASSERT_NE(atlas, nullptr) << entry.texture << ": " << IMG_GetError();
        EXPECT_EQ(atlas->w, sheet.textureWidth());
        EXPECT_EQ(atlas->h, sheet.textureHeight());
        // Together with the lookup of each frame by name, equal counts leave no room for extra
        // frames in the sheet.
        EXPECT_EQ(sheet.frames().size(), entry.frames.size()) << entry.plist;
        for (const assetgen::PictureEntry& f : entry.frames) {
            const engine::SpriteSheetFile::Frame* frame = sheet.find(f.path);
            ASSERT_NE(frame, nullptr) << entry.plist << " lacks " << f.path;
            EXPECT_EQ(frame->width, f.width) << f.path;
            EXPECT_EQ(frame->height, f.height) << f.path;
            // Stored and source width must both be the stated width, so a frame with its empty
            // sides trimmed off would fail.
            EXPECT_EQ(frame->sourceWidth, f.width) << f.path;
            EXPECT_TRUE(hasVisiblePixels(atlas, SDL_Rect { frame->x, frame->y, frame->width, frame->height }))
                << f.path;
        }
        const auto& frames = sheet.frames();
        for (size_t i = 0; i < frames.size(); ++i) {
            // Starting after i tests each pair once and never a frame against itself.
            for (size_t j = i + 1; j < frames.size(); ++j) {
                // Grown by one pixel: neighbours must keep at least one pixel of padding between them.
                const SDL_Rect a { frames[i].x - 1, frames[i].y - 1, frames[i].width + 2,
                    frames[i].height + 2 };
                // Only the first rectangle is grown. A frame at x 10 with width 20 becomes 9 to
                // 30, so a neighbour starting at 30 touches it and one at 31 does not.
                const SDL_Rect b { frames[j].x, frames[j].y, frames[j].width, frames[j].height };
                EXPECT_FALSE(SDL_HasIntersection(&a, &b)) << frames[i].name << " touches " << frames[j].name;
            }
        }
        SDL_FreeSurface(atlas);
    }
}

TEST_F(AssetPack, EveryFontOpens)
{
    ASSERT_FALSE(manifest().fonts.empty());
    for (const assetgen::FontEntry& f : manifest().fonts) {
        TTF_Font* font = TTF_OpenFont((kPack / f.path).string().c_str(), 24);
        EXPECT_NE(font, nullptr) << f.path << ": " << TTF_GetError();
        // The failure is already recorded above, so the loop goes on to the remaining fonts and
        // closes only those that opened.
        if (font) {
            TTF_CloseFont(font);
        }
    }
}

TEST_F(AssetPack, EverySoundIsAWavWithSamples)
{
    for (const assetgen::SoundEntry& s : manifest().sounds) {
        SDL_AudioSpec entry;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV((kPack / s.path).string().c_str(), &entry, &buffer, &length), nullptr)
            << s.path << ": " << SDL_GetError();
        // The length is in bytes of sample data, so a file with a header and next to no sound
        // fails.
        EXPECT_GT(length, 1000u) << s.path;
        SDL_FreeWAV(buffer);
    }
}

TEST_F(AssetPack, ParticleFilesNameATextureBesideThem)
{
    for (const assetgen::ParticleEntry& p : manifest().particles) {
        std::ifstream in(kPack / p.path);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse(text.str().c_str());
        // The order matters: indexing a member that does not exist is an error in rapidjson. A
        // file that is missing or is not JSON leaves no object and stops here too.
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("textureFileName") && doc["textureFileName"].IsString())
            << p.path;
        // The texture name is taken relative to the particle file's own folder, not to the root of
        // the pack.
        EXPECT_TRUE(fs::exists(kPack / fs::path(p.path).parent_path() / doc["textureFileName"].GetString()))
            << p.path;
        EXPECT_TRUE(doc.HasMember("settings") && doc["settings"].IsObject()) << p.path;
    }
}

} // namespace
