#pragma once

#include "bingo/rules/CellState.h"
#include "bingo/rules/CellStatusType.h"
#include "bingo/rules/ItemType.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <functional>

/// One square of the tutorial's card, drawn like the round's cells: its number, the daub mark, the
/// free-centre star and a bonus item lying on it. A tap calls the card, which decides whether the daub
/// counts; cells start without touch and the script switches them on one by one.
class TutorialCell : public engine::Button {
public:
    /// Called when the player taps the cell.
    using DaubCallback = std::function<void(TutorialCell&)>;

    /// A cell in `rect` (card coordinates), not taking touches.
    static engine::RefPtr<TutorialCell> create(const engine::Rect& rect, DaubCallback onDaub);

    int getNumber() const { return number_; }
    /// Stores the number; showNumber or changeNumber shows it.
    void setNumber(int number) { number_ = number; }
    CellStatusType getStatus() const { return status_; }
    ItemType getItem() const { return item_; }
    /// The cell as the claim rules see it.
    CellState state() const { return { number_, status_, item_ }; }

    /// Shows the state at once: the daub mark for `Confirmed`, the star for `Free`, nothing otherwise.
    void setStatus(CellStatusType status);
    /// Puts an item's icon on the cell (`None` takes it off).
    void setItem(ItemType item);
    /// Hands the item over: the pick-up sound, the icon flies off and the coins gained rise (`coins`).
    void takeItem(int coins);
    /// Shows the number at once.
    void showNumber();
    /// Fades the number out and the new one in (0.3 s each).
    void changeNumber();

protected:
    TutorialCell() = default;

private:
    bool build(const engine::Rect& rect, DaubCallback onDaub);

    int number_ = 0;
    CellStatusType status_ = CellStatusType::Undaubed;
    ItemType item_ = ItemType::None;
    engine::RefPtr<engine::Sprite> itemSprite_;
    engine::RefPtr<engine::Sprite> markSprite_;
    engine::RefPtr<engine::Label> numberText_;
    DaubCallback onDaub_;
};
