#pragma once

#include "bingo/CardFace.h"
#include "bingo/TutorialCell.h"
#include "deal/CardGrid.h"
#include "deal/ItemType.h"
#include "engine/core/Rect.h"
#include "engine/render/ColorLayer.h"
#include "engine/ui/Button.h"

#include <array>

class TutorialScene;

/// The tutorial's card: the round's card with fixed numbers and no timing. Its cells, BINGO and
/// change-card buttons start without touch; the script switches on what each step teaches. A daub
/// counts only on the number just called; BINGO checks the thirteen patterns with no freeze; the
/// card change deals the second fixed card with one diagonal already marked. An empty card only
/// shows the empty board beside it.
class TutorialCard : public CardFace {
public:
    /// Tag of the "BINGO!" stamp.
    static constexpr int kBingoStampTag = 5000;
    /// The cell carrying the coins, and the cell the power item daubs.
    static constexpr int kCoinsCell = cellIndex(1, 3);
    static constexpr int kPowerItemCell = cellIndex(4, 4);
    /// The coins the item on the first card hands over.
    static constexpr int kCoinsOnCell = 50;

    /// The numbers of the first card and of the card after the change (0: the free centre).
    static const CardNumbers& firstNumbers();
    static const CardNumbers& secondNumbers();
    /// The cells the card change marks: one diagonal, 3, 16, 56 and 64 on the second card.
    static constexpr std::array<int, 4> kChangedMarks { 0, 6, 18, 24 };

    /// The playable card in `rect` of its parent, run by `scene`.
    static engine::RefPtr<TutorialCard> create(const engine::Rect& rect, TutorialScene* scene);

    /// A cell's tap: counts only when its number is the one just called.
    void onCellDaubed(TutorialCell& cell);
    /// The BINGO button: counts the complete patterns and calls the bingo when there is one.
    void checkBingo(engine::Node* node);
    /// Stamps the bingo and moves the script on.
    void callBingo();
    /// Switches every cell and both buttons on or off (nothing on the empty card).
    void setEnable(bool enable);
    /// Fires a power item: the single cell daubs the last cell (74) as free and moves the script on.
    void setItem(ItemType item);
    /// The change-card button: deals the second card and moves the script on.
    void changeCard();

    /// Lets one cell take touches.
    void enableCell(int index);

    TutorialCell* cell(int index) const { return cells_[static_cast<std::size_t>(index)].get(); }
    engine::Button* bingoButton() const { return bingoButton_.get(); }
    engine::Button* changeButton() const { return changeButton_.get(); }
    bool hasBingo() const { return hasBingo_; }
    /// The cells as the claim rules see them.
    CardCells cellStates() const;

protected:
    TutorialCard() = default;

private:
    bool build(TutorialScene* scene);
    bool hasBingo_ = false;
    TutorialScene* scene_ = nullptr;
    std::array<engine::RefPtr<TutorialCell>, kCardCells> cells_;
    engine::RefPtr<engine::Button> bingoButton_;
    engine::RefPtr<engine::Button> changeButton_;
};
