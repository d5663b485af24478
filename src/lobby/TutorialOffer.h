#pragma once

#include "engine/core/Node.h"

/// The offer a first-time player meets in the lobby: "Game Tutorial" with "Skip" and "Continue", over a
/// layer that swallows every touch. "Skip" remembers at once that the tutorial is done with; "Continue"
/// points at the first hotel, whose tap leads into card selection with the tutorial running. The
/// layer's origin sits at the screen centre.
class TutorialOffer : public engine::Node {
public:
    /// The stored flag set once the tutorial was skipped or finished.
    static constexpr const char* kDoneKey = "didTutorial";

    /// The offer for a screen `safeWidth` wide.
    static engine::RefPtr<TutorialOffer> create(float safeWidth);

private:
    TutorialOffer() = default;
    bool build(float safeWidth);
    void skip();
    void pointAtFirstHotel();

    float safeWidth_ = 0;
};
