#pragma once

#include "engine/core/RefPtr.h"
#include "engine/render/ColorLayer.h"
#include "protocol/EventData.h"

#include <functional>
#include <string>

/// The current event over the lobby: a dimmed window with the event picture, centred, its buy buttons
/// where the event places them, and a close button. A buy button hands its store product to the
/// lobby, which runs the purchase; the popup stays until it is closed or a purchase succeeds. A button
/// whose picture name is not a plain file name is left out.
class EventPopup : public engine::ColorLayer {
public:
    /// Runs the purchase of one store product.
    using BuyCallback = std::function<void(const std::string& productId)>;

    /// The number of buy buttons an event shows: every button needs a name, a position and a product,
    /// so lists of different lengths show only as many as the shortest holds.
    static std::size_t buttonCount(const EventData& event);

    /// The popup of an event whose picture is on the device; null otherwise.
    static engine::RefPtr<EventPopup> create(
        const EventData& event, const engine::Size& windowSize, BuyCallback onBuy);

protected:
    EventPopup() = default;

private:
    bool build(const EventData& event, const engine::Size& windowSize, BuyCallback onBuy);
};
