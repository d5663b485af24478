#pragma once

#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"

#include <array>
#include <cstddef>
#include <vector>

/// The called balls on the round's top bar: the newest rolls in at the left while the earlier ones
/// move right, five shown at most. The tray keeps its five balls, their numbers' labels and their
/// moves for the whole round and gives the oldest ball the newest number, so a call builds nothing.
class BallTray {
public:
    /// Balls shown at once.
    static constexpr std::size_t kBallsShown = 5;

    /// Balls on `tray` (the bar's tray picture), which must outlive this.
    explicit BallTray(engine::Sprite& tray);

    /// Rolls in the ball of a called number.
    void show(int number);

    /// The balls shown, oldest first; each is tagged with its number.
    const std::vector<engine::RefPtr<engine::Sprite>>& shownBalls() const { return shown_; }

private:
    struct Ball {
        engine::RefPtr<engine::Sprite> sprite;
        engine::RefPtr<engine::Label> number;
        engine::RefPtr<engine::Action> rollIn;
        engine::RefPtr<engine::Action> numberIn;
        std::array<engine::RefPtr<engine::Action>, kBallsShown> moveTo; // to each place from the left
    };

    static Ball makeBall(engine::Sprite& tray);
    void prepareBalls();
    void putInShownOrder();

    std::array<Ball, kBallsShown> balls_;
    std::size_t shownCount_ = 0;
    std::size_t newest_ = kBallsShown - 1; // index into balls_; the ring's next is the oldest
    std::vector<engine::RefPtr<engine::Sprite>> shown_;
};
