#pragma once

#include "protocol/PlayerData.h"

#include <string>

/// What the status panel shows for a player record: the texts of its labels, the experience bar's
/// fill and the size changes of long numbers. Worked out apart from the widgets so the rules can be
/// checked without drawing. The panel's labels take the texts and the bar's fill as they are; the three
/// size flags only ever switch a label to its smaller size, never back.
struct UserDataPanelText {
    /// Scale of the coins label once coins need seven digits or more.
    static constexpr float kShrunkCoinsScale = 0.73333335f;
    /// Scale of the Bingo Chips label once the chips pass 10,000.
    static constexpr float kShrunkChipsScale = 0.76666665f;
    /// Font size of the level label for levels of three digits (the normal size is 24).
    static constexpr int kSmallLevelFontSize = 20;

    std::string name;
    std::string level;
    std::string exp;
    std::string coins;
    std::string chips;
    float expPercent = 0; // 0 to 100
    bool smallLevelFont = false; // the level is above 99
    bool shrinkCoins = false; // coins above 999,999; the label is never scaled back
    bool shrinkChips = false; // chips above 10,000; the label is never scaled back

    /// The panel's values for a record.
    static UserDataPanelText of(const PlayerData& player);

    /// The name shown: the Facebook name, else the Apple name (or "Apple Signed in" when the Apple
    /// account gave none), else "Guest".
    static std::string displayName(const PlayerData& player);

    /// How far the experience bar is filled between the level's bounds, in per cent, kept within 0 to
    /// 100; a level without a range (the bounds equal) shows a full bar.
    static float expPercentOf(const PlayerData& player);
};
