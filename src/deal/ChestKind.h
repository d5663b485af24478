#pragma once

#include "deal/RandomSource.h"

/// What one treasure chest of the round's rewards holds: with a 10 % chance the hotel's next
/// collection piece (while the collection is short of 16 and no chest of this row gave one yet),
/// otherwise 30 % experience, 24 % Bingo Chips, 30 % coins and 16 % keys. The amount is drawn apart.
enum class ChestKind { Piece, Xp, Chips, Coins, Keys };

/// Pieces of a hotel's collection.
constexpr int kCollectionPieces = 16;

/// The next chest of a row: one draw for the piece, and one for the kind when it is no piece.
ChestKind drawChestKind(int collected, bool pieceWon, const UniformRandom32& random);
