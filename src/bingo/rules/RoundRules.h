#pragma once

#include "bingo/rules/RewardBooking.h"
#include "data/RewardConfigView.h"
#include "deal/ItemType.h"
#include "deal/RandomSource.h"

#include <functional>
#include <optional>
#include <vector>

/// The bookkeeping of one bingo round, without widgets: the called numbers, bingos left, the places
/// of the bingos, the rewards booked at each event and the end of the round. `GameScene` calls these
/// from its timed steps and buttons and shows what they return; `RoundDriver` runs them on a clock.
class RoundRules {
public:
    /// Hands out the next number to call; empty once every number has been called.
    using CallOrder = std::function<std::optional<int>()>;

    /// Bingos of the player that end the round and pay the bonus.
    static constexpr int kBonusBingos = 4;

    /// What a round is built from.
    struct Setup {
        /// Hotel index, 0 to 9.
        int theme = 0;
        /// Cards the player bought, 1 to 4 (the filler card does not count).
        int cardCount = 1;
        /// Simulated opponents and their cards together.
        int opponentCount = 0;
        int opponentCards = 0;
        /// Per cent of the opponents' cards that are bingos to win.
        int percent = 0;
        /// The server's reward bounds.
        RewardConfigView rewards;
    };

    /// One row of the winners list, oldest first; a row's place is its position counted from 1.
    struct WinnerRow {
        bool mine = false;

        friend bool operator==(const WinnerRow&, const WinnerRow&) = default;
    };

    /// What a run of the calling step did.
    struct Call {
        /// The number called, if any.
        std::optional<int> number;
        /// Every number has been called: the calling stops.
        bool stopped = false;
        /// The round ends now: nothing is left to call and every card of the player has its bingo.
        bool finishes = false;
    };

    /// What a bingo did to the count of bingos left and the winners list.
    struct Bingo {
        /// Whether the bingo was booked (an opponent's bingo may come too late).
        bool counted = false;
        /// Its place: the number of rows in the winners list afterwards.
        int place = 0;
        /// Bingos left afterwards, and whether they have just fallen to half of those available.
        int bingosLeft = 0;
        bool half = false;
        /// The player's fourth bingo: the bonus was booked.
        bool bonus = false;
        /// The round ends: at once for an opponent's bingo, after `RoundSchedule::kFinishDelay` for
        /// the player's.
        bool finishes = false;
    };

    /// The summary of the player's bingos.
    struct Summary {
        int bestPlace = 0;
        int bingoCards = 0;

        friend bool operator==(const Summary&, const Summary&) = default;
    };

    /// A call order drawing each number at random from those left.
    static CallOrder randomCallOrder(UniformRandom32 random, EntropySource entropy);

    /// Builds the round: books the price of the cards, −(cards × (hotel + 1)) under `COST`, and
    /// sets the bingos available from the opponents' cards.
    /// The bingos' amounts draw from `random`, the items picked up on cells from `cellRandom` (from
    /// `random` too when none is given), so that neither changes the other's draws.
    RoundRules(const Setup& setup, CallOrder order, RewardBooking booking, UniformRandom32 random,
        UniformRandom32 cellRandom = {});

    /// The start signal: the round runs (unless it is already over).
    void start() { running_ = !over_; }

    /// One run of the calling step while the round runs.
    Call callNumber();

    /// Books the player's accepted bingo: bingos left, a row in the winners list, the chip, coin
    /// and experience rewards, and on the fourth bingo a coin reward per card bought. Once the
    /// round is over nothing is booked (not counted).
    Bingo addBingo();

    /// Books an opponent's bingo, while the round runs and bingos are left.
    Bingo autoBotCallBack();

    /// Ends the round with its result; true the first time, false when it is not running.
    bool finishGame();

    /// Ends the round without a result (the player leaves, or the connection is lost): true the
    /// first time, false when it is already over.
    bool abandon();

    /// Books the experience of a confirmed daub and returns it (0 once the round is over).
    int bookDaub();

    /// Books a bonus item the player picked up on a cell and returns its amount (experience, coins
    /// or chips; 1 for a key or a chest; 0 for an instant bingo, which the card turns into a bingo).
    /// Once the round is over nothing is booked and the amount is 0.
    int bookCellItem(ItemType item);

    /// Books one power item of a kind used by the player (−1 under its tally), while the round is
    /// not over.
    void bookPowerItemUsed(ItemType kind);

    /// Books a card change, −(2 × hotel + 2) under `CHIP_CHANGED`, while the round is not over.
    void bookCardChange();

    /// Whether a number has been called.
    bool isNumberCalled(int number) const;

    /// The numbers called so far, in call order.
    const std::vector<int>& calledNumbers() const { return called_; }

    /// The winners list, oldest first.
    const std::vector<WinnerRow>& winners() const { return winners_; }

    /// The best place among the places of the player's bingo cards; empty without any.
    static std::optional<Summary> summarize(const std::vector<int>& places);

    bool isRunning() const { return running_; }

    /// Whether the round has ended, with or without a result: the report is its last step.
    bool isOver() const { return over_; }
    int theme() const { return setup_.theme; }
    int cardCount() const { return setup_.cardCount; }
    int getBingoCount() const { return bingoCount_; }
    int playerCount() const { return setup_.opponentCount + 1; }
    int bingosLeft() const { return bingosLeft_; }
    int bingosTotal() const { return bingosTotal_; }

private:
    void book(int kind, int delta) const;
    bool takeOneBingoLeft();
    bool playerIsDone() const;

    Setup setup_;
    CallOrder order_;
    RewardBooking book_;
    UniformRandom32 random_;
    UniformRandom32 cellRandom_;
    std::vector<int> called_;
    std::vector<WinnerRow> winners_;
    bool running_ = false;
    bool over_ = false;
    bool allCalled_ = false;
    int bingoCount_ = 0;
    int bingosTotal_ = 0;
    int bingosLeft_ = 0;
};
