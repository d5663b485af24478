#pragma once

#include "bingo/CellFace.h"
#include "deal/CellStatusType.h"
#include "deal/ItemType.h"
#include "engine/core/Rect.h"

#include <functional>

/// One square of a bingo card: it shows a number, takes the player's daub, shows a bonus item lying
/// on it and hands the item over when the card confirms the daub. It knows nothing of the rules: the
/// card decides through the daub callback whether a daub counts.
class CellObject : public CellFace {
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

    /// Changes the daub state: the moves of play, or with `forced` the rebuild of a changed card.
    /// Any other request is ignored.
    void setStatus(CellStatusType status, bool forced = false);

    /// Puts an item on the cell (or takes it off with `None`); only an undaubed cell accepts it.
    void setItem(ItemType item);

    /// Hands the item over: books it, lets its icon fly off and shows the gain. An instant bingo
    /// runs `onInstantBingo` instead. Returns the experience of an `Xp` item, else 0.
    int takeItem(const std::function<void()>& onInstantBingo, const ItemBooking& book);

    /// Whether the cell takes taps in its state (undaubed and daubed cells do).
    bool takesTaps() const;

protected:
    CellObject() = default;

private:
    bool initCell(const engine::Rect& rect, DaubCallback onDaub, ItemType item);
    void onTap();
    void playMove(CellStatusType status);
    void force(CellStatusType status);
    void showMark(const char* frame, bool visible);
    void flyIconOff();

    DaubCallback onDaub_;
};
