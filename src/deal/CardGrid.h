#pragma once

#include "deal/CellState.h"

#include <array>
#include <functional>

// The card is a 5 × 5 grid stored column by column: cell index k = 5 × column + row, row 0 at the
// bottom. Every rule that names cells by index uses this order.

/// Columns (and rows) of a card.
inline constexpr int kCardSide = 5;

/// Cells of a card.
inline constexpr int kCardCells = kCardSide * kCardSide;

/// Index of the free centre cell (column 2, row 2).
inline constexpr int kCentreCell = 12;

/// Highest number a round calls; column c holds 15c + 1 to 15c + 15.
inline constexpr int kHighestNumber = 75;

/// The index of the cell in a column and row.
constexpr int cellIndex(int column, int row)
{
    return kCardSide * column + row;
}

/// The cells of one card in index order.
using CardCells = std::array<CellState, kCardCells>;

/// Card numbers as five columns of five, column c from 15c + 1 to 15c + 15, rows in drawn order.
using CardNumbers = std::array<std::array<int, kCardSide>, kCardSide>;

/// Answers whether the round has called a number.
using NumberCalled = std::function<bool(int number)>;

/// A cell counts as marked in every state but Undaubed (the free centre always does).
constexpr bool isMarked(CellStatusType status)
{
    return status != CellStatusType::Undaubed;
}
