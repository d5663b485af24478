#pragma once

#include "engine/core/Node.h"

#include <functional>

/// The offer a first-time player meets in the lobby: "Game Tutorial" with "Skip" and "Continue", over a
/// layer that swallows every touch. "Skip" remembers at once that the tutorial is done with; "Continue"
/// points at the first hotel, whose tap leads into card selection with the tutorial running. The
/// layer's origin sits at the screen centre.
class TutorialOffer : public engine::Node {
public:
    /// The stored flag set once the tutorial was skipped or finished.
    static constexpr const char* kDoneKey = "didTutorial";

    /// Where the street's first hotel stands on the screen (world coordinates), asked when the offer
    /// points at it: the hotel it draws over the street lies exactly on the street's own.
    using HotelPoint = std::function<engine::Vec2()>;

    /// The offer for a screen `safeWidth` wide; without a hotel point the hotel goes where the
    /// street puts it unscrolled.
    static engine::RefPtr<TutorialOffer> create(float safeWidth, HotelPoint firstHotel = {});

private:
    TutorialOffer() = default;
    bool build(float safeWidth);
    void skip();
    void pointAtFirstHotel();

    float safeWidth_ = 0;
    HotelPoint firstHotel_;
};
