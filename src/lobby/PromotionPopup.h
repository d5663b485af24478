#pragma once

#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "protocol/EventData.h"

/// One promotion shown as a popup over the lobby: its picture, centred on the window, with a button
/// that opens the promotion's address and a close button; either removes the popup. It swallows every
/// touch while it shows, so stacked promotions close from the top one down.
class PromotionPopup : public engine::Node {
public:
    /// Whether a promotion of this status shows as a popup when the event is checked.
    static bool showsAsPopup(int status) { return status == 2 || status == 3; }

    /// The popup of a promotion whose picture is on the device; null otherwise. `windowSize` is the
    /// size of the lobby it is centred on.
    static engine::RefPtr<PromotionPopup> create(const EventData& promotion, const engine::Size& windowSize);

protected:
    PromotionPopup() = default;

private:
    bool build(const EventData& promotion, const engine::Size& windowSize);
};
