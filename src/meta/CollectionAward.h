#pragma once

#include "deal/RandomSource.h"

#include <vector>

/// Which puzzle piece a treasure chest awards for a hotel's collection, from the pieces the player
/// owns as the server listed them (a list may be shorter or longer than a collection's 16 pieces).
class CollectionAward {
public:
    /// Pieces in a complete collection.
    static constexpr int kPieces = 16;

    /// The piece to award. With some but not all of the 16 owned, a missing listed piece, each as
    /// likely; when every listed piece is owned but the list is short, a piece beyond the list. With
    /// none or all owned, any piece of the list (any of the 16 for an empty list), untested.
    static int choosePiece(const std::vector<bool>& owned, const UniformRandom32& random);

    CollectionAward() = delete;
};
