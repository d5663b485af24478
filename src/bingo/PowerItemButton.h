#pragma once

#include "deal/ItemType.h"
#include "data/NumberLabel.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

#include <string>

/// The round's power button with its gauge: the gauge fills with confirmed daubs, a full gauge offers
/// a power item (or the shop with "NO ITEM"), and after a use the red bar drains over the cool-down.
/// It only displays; the round decides what the gauge shows and when.
class PowerItemButton : public engine::Button {
public:
    /// The button with its gauge at 0 %, the offer display off, showing `count` items owned.
    static engine::RefPtr<PowerItemButton> create(int count);

    /// The title of an offered kind ("NO ITEM" for `None`).
    static std::string itemTitle(ItemType kind);

    /// Moves the gauge to a percentage over 0.3 s.
    void showGauge(int percent);

    /// Shows the icon of the kind offered, or the shop picture when nothing is.
    void showOfferIcon(ItemType kind);

    /// Hides the item icon.
    void hideOfferIcon();

    /// Switches the offer display (highlight, rays, pulsing icon, arrow, title) on or off.
    void setOfferDisplay(bool on, ItemType kind);

    /// The red bar drains from full to empty over `seconds`.
    void startCooling(float seconds);

    /// The blue bar again.
    void endCooling();

    /// Shows the number of power items owned.
    void setCount(int count);

    engine::ProgressBar* getGauge() const { return gauge_.get(); }
    engine::Sprite* getItemIcon() const { return icon_.get(); }
    engine::Sprite* getHighlight() const { return highlight_.get(); }
    NumberLabel* getCountLabel() const { return count_.get(); }

protected:
    PowerItemButton() = default;

private:
    bool initPowerButton(int count);
    void setBarPicture(const char* frame);

    engine::RefPtr<engine::Sprite> background_;
    engine::RefPtr<engine::ProgressBar> gauge_;
    engine::RefPtr<NumberLabel> count_;
    engine::RefPtr<engine::Sprite> highlight_;
    engine::RefPtr<engine::Sprite> rays_;
    engine::RefPtr<engine::Sprite> icon_;
    engine::RefPtr<engine::Sprite> arrow_;
};
