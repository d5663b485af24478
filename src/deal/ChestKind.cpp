/*
 * Maps one or two percent draws to what a chest holds.
 */
#include "deal/ChestKind.h"

ChestKind drawChestKind(int collected, bool pieceWon, const UniformRandom32& random)
{
    const unsigned r1 = random() % 100;
    if (r1 < 10 && collected < kCollectionPieces && !pieceWon) {
        return ChestKind::Piece;
    }
    const unsigned r2 = random() % 100;
    // The bounds are cumulative: r2 = 60 is past 54 but below 84, so Coins.
    return r2 < 30 ? ChestKind::Xp : r2 < 54 ? ChestKind::Chips : r2 < 84 ? ChestKind::Coins : ChestKind::Keys;
}
