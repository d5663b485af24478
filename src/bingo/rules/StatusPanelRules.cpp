#include "bingo/rules/StatusPanelRules.h"

#include "deal/CardGrid.h"

std::string StatusPanelRules::placeSuffix(int place)
{
    // The winners list reads the last digit alone, so 11, 12 and 13 show "11st", "12nd", "13rd".
    switch (place % 10) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

StatusPanelRules::BingosLeftCue StatusPanelRules::bingosLeftCue(int left, bool half)
{
    BingosLeftCue cue;
    cue.text = std::to_string(left);
    cue.pulse = left != 0;
    cue.startBlink = left >= 1 && half;
    cue.stopAndWhiten = left == 0;
    return cue;
}

bool StatusPanelRules::marksNumber(int number)
{
    return number >= 1 && number <= kHighestNumber;
}
