#pragma once

#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/render/ColorLayer.h"
#include "engine/ui/Button.h"

#include <string>

/// What a bingo card shows, the same on the round's cards and the tutorial's: a clear layer the size
/// of the card with its board, the BINGO button, the CHANGE button with its price plate, and the
/// places of the 5 x 5 cells. The round's card and the tutorial's card add how they play.
class CardFace : public engine::ColorLayer {
public:
    /// Sizes and places of the board, cells and buttons in the card.
    static constexpr float kBoardY = 265;
    static constexpr float kCellSize = 70;
    static constexpr float kGridLeft = 10;
    static constexpr float kGridBottom = 86;

    /// The square of the cell in `column` and `row` (from the bottom), in card coordinates.
    static engine::Rect cellRect(int column, int row)
    {
        return engine::Rect(
            kCellSize * column + kGridLeft, kCellSize * row + kGridBottom, kCellSize, kCellSize);
    }

protected:
    CardFace() = default;

    /// The clear layer in `rect` of the parent; false on failure.
    bool initFace(const engine::Rect& rect);
    /// The board picture ("board.png", or "board_empty.png" for a card slot without a card) at z-order `z`.
    void addBoard(bool empty, int z);
    /// The BINGO button at z-order `z` (its tap is the card's own).
    engine::RefPtr<engine::Button> addBingoButton(int z);
    /// The CHANGE button with the price of a change on its plate, at z-order `z`.
    engine::RefPtr<engine::Button> addChangeButton(int price, int z);
};
