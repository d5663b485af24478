#pragma once

namespace engine {
class Label;
class Node;
} // namespace engine

/// The show of Bingo Chips arriving: a chip flies from the bonus corner up to the status panel's chip
/// counter, fades out growing and drops with a sound, while the counter starts again from the old
/// balance and, after a second, counts up by one every 0.05 s to the new one.
class ChipPayout {
public:
    /// Plays the payout in `statusContent` (the status panel's content node) on a screen `safeWidth`
    /// wide and `winHeight` tall, counting `counter` from `oldChips` up to `newChips`.
    static void play(engine::Node& statusContent, engine::Label* counter, long oldChips, long newChips,
        float safeWidth, float winHeight);

    ChipPayout() = delete;
};
