#pragma once

#include "bingo/CellFace.h"
#include "deal/CellStatusType.h"
#include "deal/ItemType.h"
#include "engine/core/Rect.h"

#include <functional>

/// One square of the tutorial's card, drawn like the round's cells: its number, the daub mark, the
/// free-centre star and a bonus item lying on it. A tap calls the card, which decides whether the daub
/// counts; cells start without touch and the script switches them on one by one.
class TutorialCell : public CellFace {
public:
    /// Called when the player taps the cell.
    using DaubCallback = std::function<void(TutorialCell&)>;

    /// A cell in `rect` (card coordinates), not taking touches.
    static engine::RefPtr<TutorialCell> create(const engine::Rect& rect, DaubCallback onDaub);

    /// Shows the state at once: the daub mark for `Confirmed`, the star for `Free`, nothing otherwise.
    void setStatus(CellStatusType status);
    /// Puts an item's icon on the cell (`None` takes it off).
    void setItem(ItemType item);
    /// Hands the item over: the pick-up sound, the icon flies off and the coins gained rise (`coins`).
    void takeItem(int coins);

protected:
    TutorialCell() = default;

private:
    bool build(const engine::Rect& rect, DaubCallback onDaub);

    DaubCallback onDaub_;
};
