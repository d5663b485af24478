#include "PuzzleCutter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {

// Supersampling per axis for the soft cut edge.
constexpr int kSamples = 3;
// How far (pixels) a neighbour's ownership is looked for when shading the edge.
constexpr float kEdge = 2.0f;

bool inBox(const PuzzleCut& cut, int i, float x, float y)
{
    const auto& c = cut.centres[static_cast<size_t>(i)];
    return std::fabs(x - c[0]) <= cut.pieceWidth * 0.5f && std::fabs(y - c[1]) <= cut.pieceHeight * 0.5f;
}

// Distance to a centre, bent by a wave that depends on the pair of pieces, so neighbouring borders
// swing in and out like jigsaw tabs instead of running straight: r + 3.2 sin(4 angle + 1.7 i), with the
// sine of the fourfold angle taken from the offset itself (no trigonometry in the cutter's inner loop).
float bentDistance(const PuzzleCut& cut, int i, float x, float y)
{
    const auto& c = cut.centres[static_cast<size_t>(i)];
    const float dx = x - c[0], dy = y - c[1];
    const float r2 = dx * dx + dy * dy;
    if (r2 <= 0.0f) {
        return 0.0f;
    }
    const float cos2 = (dx * dx - dy * dy) / r2, sin2 = 2.0f * dx * dy / r2;
    const float cos4 = cos2 * cos2 - sin2 * sin2, sin4 = 2.0f * sin2 * cos2;
    static thread_local std::vector<std::array<float, 2>> turns; // cos and sin of each piece's phase
    while (turns.size() <= static_cast<size_t>(i)) {
        const float p = static_cast<float>(turns.size()) * 1.7f;
        turns.push_back({ std::cos(p), std::sin(p) });
    }
    const auto& [cosPhase, sinPhase] = turns[static_cast<size_t>(i)];
    return std::sqrt(r2) + 3.2f * (sin4 * cosPhase + cos4 * sinPhase);
}

// How much of pixel (px, py) of the picture whose top-left lies at `origin` belongs to `index`, 0..1.
float coverage(const PuzzleCut& cut, int index, SDL_FPoint origin, int px, int py)
{
    int inside = 0;
    for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
            const float x = origin.x + px + (sx + 0.5f) / kSamples;
            const float y = origin.y + py + (sy + 0.5f) / kSamples;
            inside += PuzzleCutter::owner(cut, x, y) == index ? 1 : 0;
        }
    }
    return static_cast<float>(inside) / (kSamples * kSamples);
}

// True when a point a little way off in some direction belongs to another piece (or to none).
bool nearEdge(const PuzzleCut& cut, int index, float x, float y, float reach)
{
    static constexpr float kDirs[8][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 }, { 0.7f, 0.7f },
        { -0.7f, 0.7f }, { 0.7f, -0.7f }, { -0.7f, -0.7f } };
    return std::any_of(std::begin(kDirs), std::end(kDirs), [&](const float* d) {
        return PuzzleCutter::owner(cut, x + d[0] * reach, y + d[1] * reach) != index;
    });
}

// True for a point outside every piece with pieces close on both sides of it (across or down).
bool betweenPieces(const PuzzleCut& cut, float x, float y)
{
    constexpr float kSliver = 6.0f;
    const auto piece = [&](float px, float py) {
        return PuzzleCutter::owner(cut, px, py) >= 0;
    };
    return (piece(x - kSliver, y) && piece(x + kSliver, y))
        || (piece(x, y - kSliver) && piece(x, y + kSliver));
}

uint8_t* pixelAt(SDL_Surface* s, int x, int y)
{
    return static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch + x * 4;
}

uint8_t toward(uint8_t c, float target, float t)
{
    return static_cast<uint8_t>(std::lround(std::clamp(c + (target - c) * t, 0.0f, 255.0f)));
}

} // namespace

int PuzzleCutter::owner(const PuzzleCut& cut, float x, float y)
{
    // The pieces' rectangles reach past the picture's edge (room for the cut lines' waves inside it);
    // past the edge there is no picture, so no piece.
    const auto& [left, top, width, height] = cut.picture;
    if (x < static_cast<float>(left) || y < static_cast<float>(top) || x >= static_cast<float>(left + width)
        || y >= static_cast<float>(top + height)) {
        return -1;
    }
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < static_cast<int>(cut.centres.size()); ++i) {
        if (!inBox(cut, i, x, y)) {
            continue;
        }
        const float d = bentDistance(cut, i, x, y);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

SDL_FPoint PuzzleCutter::pieceOrigin(const PuzzleCut& cut, int index)
{
    const auto& c = cut.centres[static_cast<size_t>(index)];
    return SDL_FPoint { c[0] - cut.pieceWidth * 0.5f, c[1] - cut.pieceHeight * 0.5f };
}

void PuzzleCutter::cutPiece(const PuzzleCut& cut, int index, SDL_Surface* piece)
{
    const SDL_FPoint origin = pieceOrigin(cut, index);
    SDL_LockSurface(piece);
    for (int y = 0; y < piece->h; ++y) {
        for (int x = 0; x < piece->w; ++x) {
            uint8_t* p = pixelAt(piece, x, y);
            const float cover = coverage(cut, index, origin, x, y);
            if (cover <= 0.0f) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            const float ax = origin.x + x + 0.5f, ay = origin.y + y + 0.5f;
            if (nearEdge(cut, index, ax, ay, 1.2f)) {
                // A dark rim on the cut, then a light bevel just inside it.
                for (int c = 0; c < 3; ++c) {
                    p[c] = toward(p[c], 40.0f, 0.65f);
                }
            } else if (nearEdge(cut, index, ax, ay, 1.2f + kEdge)) {
                for (int c = 0; c < 3; ++c) {
                    p[c] = toward(p[c], 255.0f, 0.28f);
                }
            }
            p[3] = static_cast<uint8_t>(std::lround(p[3] * cover));
        }
    }
    SDL_UnlockSurface(piece);
}

void PuzzleCutter::drawBoard(const PuzzleCut& cut, SDL_Surface* board)
{
    const float sx = static_cast<float>(cut.areaWidth) / board->w;
    const float sy = static_cast<float>(cut.areaHeight) / board->h;
    SDL_LockSurface(board);
    for (int y = 0; y < board->h; ++y) {
        for (int x = 0; x < board->w; ++x) {
            const float ax = (x + 0.5f) * sx, ay = (y + 0.5f) * sy;
            const int index = owner(cut, ax, ay);
            uint8_t* p = pixelAt(board, x, y);
            if (index < 0) {
                // A sliver no piece reaches, between two that do: part of the groove.
                if (betweenPieces(cut, ax, ay)) {
                    for (int c = 0; c < 3; ++c) {
                        p[c] = toward(p[c], 40.0f, 0.7f);
                    }
                    p[3] = std::max<uint8_t>(p[3], 235);
                }
                continue;
            }
            const bool groove = nearEdge(cut, index, ax, ay, 1.0f);
            for (int c = 0; c < 3; ++c) {
                p[c] = toward(p[c], 0.0f, groove ? 0.55f : 0.22f);
            }
            p[3] = std::max<uint8_t>(p[3], groove ? 235 : 200);
        }
    }
    SDL_UnlockSurface(board);
}

} // namespace assetgen
