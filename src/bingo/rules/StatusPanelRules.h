#pragma once

#include <string>

/// What the round's side panels show, decided without widgets: the place suffixes of the winners
/// list, how the bingos-left count reacts to a change, and which numbers the numbers panel marks.
class StatusPanelRules {
public:
    /// How the bingos-left label reacts when it is set.
    struct BingosLeftCue {
        /// The label's text, "%d" of the count.
        std::string text;
        /// The label pulses (any count but 0).
        bool pulse = false;
        /// A red blink starts: the count is positive and has just fallen to half.
        bool startBlink = false;
        /// Every action of the label stops and it turns white (the count is 0).
        bool stopAndWhiten = false;

        friend bool operator==(const BingosLeftCue&, const BingosLeftCue&) = default;
    };

    /// The row kind that marks the player's own bingo in the winners list.
    static constexpr int kPlayerRow = 10000;

    /// The suffix of a place by its last digit alone: "st" for 1, "nd" for 2, "rd" for 3, "th"
    /// otherwise (so 11, 12 and 13 read "11st", "12nd", "13rd").
    static std::string placeSuffix(int place);

    /// The label's reaction to a new count of bingos left.
    static BingosLeftCue bingosLeftCue(int left, bool half);

    /// Whether the numbers panel has a label for the number (1 to 75).
    static bool marksNumber(int number);

    StatusPanelRules() = delete;
};
