#pragma once

#include "protocol/PlayerData.h"
#include "protocol/RewardData.h"

/// A purchase answered while a round is being played: the server's record does not hold what the
/// round has booked but not yet reported, so the record is raised by those tallies before the profile
/// takes it over: Bingo Chips by the card changes and the cards' cost, each power item by its tally.
void mergeRoundTallies(PlayerData& record, const RewardData& tallies);
