#pragma once

#include "bingo/rules/CellState.h"
#include "bingo/rules/CellStatusType.h"
#include "bingo/rules/ItemType.h"
#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <functional>

/// One square of a bingo card: it shows a number, takes the player's daub, shows a bonus item lying
/// on it and hands the item over when the card confirms the daub. It knows nothing of the rules: the
/// card decides through the daub callback whether a daub counts.
class CellObject : public engine::Button {
public:
    /// Called after the player daubed the cell.
    using DaubCallback = std::function<void(CellObject&)>;

    /// Books a bonus item picked up and returns its amount (experience, coins or chips; 1 for a key
    /// or a chest); the card hands in the round's booking.
    using ItemBooking = std::function<int(ItemType)>;

    /// A cell in `rect` (card coordinates). It starts `Undaubed` whatever `status` says; `item` is
    /// stored without an icon.
    static engine::RefPtr<CellObject> create(const engine::Rect& rect, DaubCallback onDaub,
        CellStatusType status = CellStatusType::Undaubed, ItemType item = ItemType::None);

    /// The number shown (0 or less: none).
    int getNumber() const { return number_; }

    /// Stores the number; the text changes through showNumber or changeNumber.
    void setNumber(int number) { number_ = number; }

    /// The daub state.
    CellStatusType getStatus() const { return status_; }

    /// The item lying on the cell.
    ItemType getItem() const { return item_; }

    /// The cell as the rules see it.
    CellState state() const { return { number_, status_, item_ }; }

    /// Changes the daub state: the moves of play, or with `forced` the rebuild of a changed card.
    /// Any other request is ignored.
    void setStatus(CellStatusType status, bool forced = false);

    /// Puts an item on the cell (or takes it off with `None`); only an undaubed cell accepts it.
    void setItem(ItemType item);

    /// Hands the item over: books it, lets its icon fly off and shows the gain. An instant bingo
    /// runs `onInstantBingo` instead. Returns the experience of an `Xp` item, else 0.
    int takeItem(const std::function<void()>& onInstantBingo, const ItemBooking& book);

    /// Shows the number at once (nothing for 0 or less).
    void showNumber();

    /// Fades the number out over 0.3 s, shows the new one and fades it in over 0.3 s.
    void changeNumber();

    /// Whether the cell takes taps in its state (undaubed and daubed cells do).
    bool takesTaps() const;

    /// The number's text.
    engine::Label* getNumberText() const { return numberText_.get(); }

    /// The daub mark.
    engine::Sprite* getMarkSprite() const { return markSprite_.get(); }

    /// The item's icon.
    engine::Sprite* getItemSprite() const { return itemSprite_.get(); }

protected:
    CellObject() = default;

private:
    bool initCell(const engine::Rect& rect, DaubCallback onDaub, ItemType item);
    void onTap();
    void playMove(CellStatusType status);
    void force(CellStatusType status);
    void showMark(const char* frame, bool visible);
    void flyIconOff();

    int number_ = 0;
    CellStatusType status_ = CellStatusType::Undaubed;
    ItemType item_ = ItemType::None;
    engine::RefPtr<engine::Sprite> itemSprite_;
    engine::RefPtr<engine::Sprite> markSprite_;
    engine::RefPtr<engine::Label> numberText_;
    DaubCallback onDaub_;
};
