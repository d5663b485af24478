#include "meta/CollectionAward.h"

#include <algorithm>

namespace {

int drawOne(const std::vector<int>& pieces, const UniformRandom32& random)
{
    return pieces[random() % static_cast<unsigned>(pieces.size())];
}

} // namespace

int CollectionAward::choosePiece(const std::vector<bool>& owned, const UniformRandom32& random)
{
    const int listed = owned.empty() ? kPieces : static_cast<int>(owned.size());
    const auto count = static_cast<int>(std::count(owned.begin(), owned.end(), true));
    if (count < 1 || count >= kPieces) {
        return static_cast<int>(random() % static_cast<unsigned>(listed));
    }
    // One draw among the candidates: as likely as drawing until a missing piece comes up, but with
    // an end even when the list holds no missing piece.
    std::vector<int> missing;
    for (int piece = 0; piece < listed; ++piece) {
        if (!owned[static_cast<std::size_t>(piece)]) {
            missing.push_back(piece);
        }
    }
    if (missing.empty()) {
        for (int piece = listed; piece < kPieces; ++piece) {
            missing.push_back(piece);
        }
    }
    return drawOne(missing, random);
}
