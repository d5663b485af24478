#include "bingo/rules/StatusPanelRules.h"

#include "bingo/rules/CardGrid.h"

std::string StatusPanelRules::placeSuffix(int place)
{
    // Taking the last digit alone gave "11st", "12nd" and "13rd".
    const int lastTwo = place % 100;
    if (lastTwo >= 11 && lastTwo <= 13) {
        return "th";
    }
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
