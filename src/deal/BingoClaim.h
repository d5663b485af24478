#pragma once

#include "deal/CardGrid.h"
#include "deal/ClaimResult.h"

#include <array>
#include <bitset>

/// The claim rules of a card: the thirteen ways to win (five rows, five columns, two diagonals, the
/// four corners with the centre) plus one per marked cell still carrying an instant bingo.
class BingoClaim {
public:
    /// Cells of a card as a set of indices.
    using CellSet = std::bitset<kCardCells>;

    /// Complete patterns among the marked cells, counted in the order: row r then column r for each
    /// r, the diagonal, the other diagonal, the four corners; then one per cell in `instantBingos`.
    static int countPatterns(const CellSet& marked, const CellSet& instantBingos);

    /// The thirteen ways to win, in counting order (the centre belongs to three of them).
    static const std::array<CellSet, 13>& patterns();

    /// Complete patterns of a card, its marked cells carrying `InstantBingo` included.
    static int countPatterns(const CardCells& cells);

    /// Judges a BINGO claim: any daubed or confirmed cell whose number has not been called spoils it,
    /// even when a pattern is complete.
    static ClaimResult check(const CardCells& cells, const NumberCalled& isCalled);

    /// Whether the player's daub of a cell is confirmed: the cell is `Daubed` and its number called.
    /// A number daubed before its call stays `Daubed` for good and earns nothing.
    static bool confirmsDaub(const CellState& cell, const NumberCalled& isCalled);

    BingoClaim() = delete;
};
