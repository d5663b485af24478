#pragma once

#include "deal/CellState.h"
#include "deal/CellStatusType.h"
#include "deal/ItemType.h"
#include "engine/core/Rect.h"
#include "engine/core/Rgba.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

/// What a square of a bingo card shows, the same on the round's cards and the tutorial's: a button
/// the size of the square with the bonus item's icon, the daub mark (or the free-centre star) and the
/// number over them, and the number's changes. The round's cell and the tutorial's cell add how they
/// take a daub and hand an item over.
class CellFace : public engine::Button {
public:
    /// The number's font and colours, and the frames of the daub mark and the free centre.
    static constexpr const char* kNumberFont = "fonts/NotoSansDisplay-Bold.ttf";
    static constexpr const char* kMarkFrame = "game_mark.png";
    static constexpr const char* kFreeFrame = "icon_item_b04.png";
    static constexpr engine::Rgba kUndaubedColor { 43, 43, 43, 255 };
    static constexpr engine::Rgba kDaubedColor { 255, 255, 255, 255 };
    /// The settled item mark: its scale and its centre's distance from the lower right corner.
    static constexpr float kItemMarkScale = 0.4f;
    static constexpr float kItemMarkInset = 11;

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

    /// Shows the number at once (nothing for 0 or less).
    void showNumber();
    /// Fades the number out over 0.3 s, shows the new one and fades it in over 0.3 s.
    void changeNumber();

    /// The number's text.
    engine::Label* getNumberText() const { return numberText_.get(); }
    /// The daub mark.
    engine::Sprite* getMarkSprite() const { return markSprite_.get(); }
    /// The item's icon.
    engine::Sprite* getItemSprite() const { return itemSprite_.get(); }

protected:
    CellFace() = default;

    /// The button in `rect` (card coordinates) with its icon, mark and number; false on failure.
    bool buildFace(const engine::Rect& rect);
    /// Drops the item icon (its picture set) into the cell: it comes in large over the centre and
    /// settles as a small mark in the cell's lower right corner, so the number stays readable.
    void dropItemIcon();

    int number_ = 0;
    CellStatusType status_ = CellStatusType::Undaubed;
    ItemType item_ = ItemType::None;
    engine::RefPtr<engine::Sprite> itemSprite_;
    engine::RefPtr<engine::Sprite> markSprite_;
    engine::RefPtr<engine::Label> numberText_;
};
