#pragma once

#include "RoundRow.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class GameScene;

/// A player who plays the game through its screens: logs in as a guest, skips the tutorial offer,
/// claims the daily bonus when it is ready, picks the highest open hotel, buys as many cards (up to
/// four) as the chips pay for, daubs every called number, claims BINGO when a card completes a
/// pattern, opens all chests, goes on through the summary, rewards, level-up and hotel panels, and goes
/// back to the lobby after each round, until it has played its rounds. It only looks at what is on the
/// screen (nodes by name, the round's cards) and taps.
class SelfPlayer {
public:
    /// Called with a screen's name the first time each round shows it (the run writes a picture).
    using Shot = std::function<void(const std::string& name)>;

    SelfPlayer(int rounds, Shot shot);

    /// Looks at the screen and does at most one thing (a tap, or one pass over the shown cards); the
    /// seconds of play to let pass before looking again.
    double act();
    /// Whether every round is played and the player is back in the lobby.
    bool done() const { return done_; }
    /// Why the player stopped before its rounds were done ("" while all is well).
    const std::string& failure() const { return failure_; }
    /// Whether the player is in the middle of a round (its numbers are still being called).
    bool inRound() const { return inRound_; }
    /// The rounds played so far.
    const std::vector<RoundRow>& rounds() const { return rows_; }

private:
    // Where the player is in its current round.
    enum class Phase { Lobby, Buying, Playing, Ending, Reporting };

    bool popups(double& wait);
    bool lobby(double& wait);
    bool cardSelection(double& wait);
    bool round(GameScene& scene, double& wait);
    void playShownCards(GameScene& scene);
    void bookRound();
    // Looks at the screen before acting the first times this round shows it: true (wait, then look
    // again) until its picture is taken.
    bool shoot(const std::string& name);
    bool tapWithin(const char* popup, const char* button, double& wait, double after = 0.8);

    int wanted_;
    Shot shot_;
    std::map<std::string, int> shotsTaken_; // looks at each screen of each round
    std::map<std::string, int> countWaits_; // looks spent waiting for its numbers to stop counting
    std::vector<RoundRow> rows_;
    RoundRow current_;
    Phase phase_ = Phase::Lobby;
    bool bonusTapped_ = false;
    bool inRound_ = false;
    double roundTime_ = 0;
    bool done_ = false;
    std::string failure_;
};
