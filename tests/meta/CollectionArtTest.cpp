// The collection's pictures: each hotel's sixteen pieces are cut from one picture at the places the
// collection popup puts them, and together they cover that picture once.

#include "ManifestReader.h"
#include "PuzzleCutter.h"
#include "SvgRenderer.h"
#include "meta/CollectionDetailLayer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface loadRgba(const fs::path& path)
{
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) {
        return nullptr;
    }
    Surface rgba(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(loaded);
    return rgba;
}

const uint8_t* at(const SDL_Surface* s, int x, int y)
{
    return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

class CollectionArt : public ::testing::Test {
protected:
    void SetUp() override
    {
        assetgen::Report report;
        assetgen::ManifestReader::readFile(
            std::string(PELLAMOR_ASSET_MANIFEST_DIR) + "/roundflow.json", manifest_, report);
        ASSERT_TRUE(report.ok()) << ::testing::PrintToString(report.errors());
    }

    // The pieces of one hotel (1 to 10), in piece order.
    std::vector<const assetgen::PictureEntry*> pieces(int hotel) const
    {
        std::vector<const assetgen::PictureEntry*> found(CollectionDetailLayer::kPieces, nullptr);
        const std::string prefix = "images/CollectionDetailImages/puzzle_" + std::to_string(hotel) + "_";
        for (const assetgen::PictureEntry& p : manifest_.pictures) {
            if (p.path.rfind(prefix, 0) == 0 && p.puzzle && p.puzzlePiece >= 0
                && p.puzzlePiece < CollectionDetailLayer::kPieces) {
                found[static_cast<size_t>(p.puzzlePiece)] = &p;
            }
        }
        return found;
    }

    assetgen::Manifest manifest_;
};

TEST_F(CollectionArt, PiecesAreCutWhereThePopupPlacesThem)
{
    for (int hotel = 1; hotel <= 10; ++hotel) {
        for (const assetgen::PictureEntry* p : pieces(hotel)) {
            ASSERT_NE(p, nullptr) << "hotel " << hotel << " lacks a piece";
            const assetgen::PuzzleCut& cut = *p->puzzle;
            const engine::Vec2 place = CollectionDetailLayer::getPuzzlePosition(p->puzzlePiece);
            const auto& centre = cut.centres[static_cast<size_t>(p->puzzlePiece)];
            // The popup's origin is its picture's bottom-left corner; the cut's is the top-left.
            EXPECT_FLOAT_EQ(centre[0], place.x) << p->path;
            EXPECT_FLOAT_EQ(static_cast<float>(cut.areaHeight) - centre[1], place.y) << p->path;
            EXPECT_EQ(cut.areaWidth, 540) << "the popup's picture, collection_bg.png";
            EXPECT_EQ(cut.areaHeight, 560);
        }
    }
}

// The picture at a point, blended from its four nearest pixels (the pieces lie on half pixels).
int sample(const SDL_Surface* s, float x, float y, int channel)
{
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, s->w - 2);
    const int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, s->h - 2);
    const float tx = std::clamp(fx - x0, 0.0f, 1.0f), ty = std::clamp(fy - y0, 0.0f, 1.0f);
    const float top = at(s, x0, y0)[channel] * (1 - tx) + at(s, x0 + 1, y0)[channel] * tx;
    const float bottom = at(s, x0, y0 + 1)[channel] * (1 - tx) + at(s, x0 + 1, y0 + 1)[channel] * tx;
    return static_cast<int>(std::lround(top * (1 - ty) + bottom * ty));
}

// Well inside one piece: no other piece within the bevel of the cut.
bool deepInside(const assetgen::PuzzleCut& cut, int piece, float x, float y)
{
    constexpr float kReach = 5;
    return assetgen::PuzzleCutter::owner(cut, x, y) == piece
        && assetgen::PuzzleCutter::owner(cut, x + kReach, y) == piece
        && assetgen::PuzzleCutter::owner(cut, x - kReach, y) == piece
        && assetgen::PuzzleCutter::owner(cut, x, y + kReach) == piece
        && assetgen::PuzzleCutter::owner(cut, x, y - kReach) == piece;
}

// Laid at their places, a hotel's pieces cover each point of its picture once: no two pieces are
// solid at one point, and no point well inside a piece is left open. Well inside, a piece shows the
// hotel's picture itself.
TEST_F(CollectionArt, EachHotelsPiecesTileItsPictureOnceAndShowIt)
{
    IMG_Init(IMG_INIT_PNG);
    for (int hotel = 1; hotel <= 10; ++hotel) {
        const auto entries = pieces(hotel);
        ASSERT_NE(entries[0], nullptr);
        const assetgen::PuzzleCut& cut = *entries[0]->puzzle;
        std::vector<Surface> drawn;
        for (const assetgen::PictureEntry* p : entries) {
            drawn.push_back(loadRgba(fs::path(PELLAMOR_ASSET_DIR) / p->path));
            ASSERT_TRUE(drawn.back()) << p->path;
        }
        int gaps = 0, overlaps = 0;
        for (int y = 0; y < cut.areaHeight; ++y) {
            for (int x = 0; x < cut.areaWidth; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                int solid = 0, alpha = 0;
                for (size_t i = 0; i < drawn.size(); ++i) {
                    const SDL_FPoint o = assetgen::PuzzleCutter::pieceOrigin(cut, static_cast<int>(i));
                    const int u = static_cast<int>(std::floor(px - o.x)),
                              v = static_cast<int>(std::floor(py - o.y));
                    if (u >= 0 && v >= 0 && u < drawn[i]->w && v < drawn[i]->h) {
                        const int a = at(drawn[i].get(), u, v)[3];
                        // The pieces' pixels lie on different half-pixel grids, so two soft edge
                        // pixels may both reach over a point; two nearly solid ones may not.
                        solid += a >= 224 ? 1 : 0;
                        alpha += a;
                    }
                }
                overlaps += solid > 1 ? 1 : 0;
                const int owner = assetgen::PuzzleCutter::owner(cut, px, py);
                gaps += owner >= 0 && deepInside(cut, owner, px, py) && alpha < 250 ? 1 : 0;
            }
        }
        EXPECT_EQ(overlaps, 0) << "hotel " << hotel;
        EXPECT_EQ(gaps, 0) << "hotel " << hotel;

        std::string svg, error;
        ASSERT_TRUE(assetgen::SvgRenderer::load(entries[0]->svgFile, entries[0]->svgVars, svg, error))
            << error;
        const auto& rect = cut.picture;
        Surface whole(assetgen::SvgRenderer::render(
            svg, entries[0]->artFolder, rect[2], rect[3], 0, 0, rect[2], rect[3], error));
        ASSERT_TRUE(whole) << error;
        int inside = 0;
        double difference = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            const SDL_FPoint o = assetgen::PuzzleCutter::pieceOrigin(cut, static_cast<int>(i));
            for (int v = 0; v < drawn[i]->h; ++v) {
                for (int u = 0; u < drawn[i]->w; ++u) {
                    const float px = o.x + u + 0.5f, py = o.y + v + 0.5f;
                    if (!deepInside(cut, static_cast<int>(i), px, py)) {
                        continue;
                    }
                    ++inside;
                    for (int c = 0; c < 3; ++c) {
                        const int art = sample(whole.get(), px - rect[0], py - rect[1], c);
                        difference += std::abs(at(drawn[i].get(), u, v)[c] - art);
                    }
                }
            }
        }
        EXPECT_GT(inside, 200 * 200) << "hotel " << hotel << ": the pieces show most of the picture";
        // Resampling softens the hairlines a little; a piece cut from the wrong place differs everywhere.
        const double mean = difference / (inside * 3.0);
        EXPECT_LT(mean, 4.0) << "hotel " << hotel;
    }
    IMG_Quit();
}

} // namespace
