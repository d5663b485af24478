#pragma once

#include "server/storage/RoundOutcome.h"

#include "server/common/ServerConfig.h"
#include "server/game/LevelTable.h"
#include "server/game/RoundCeiling.h"
#include "server/game/RoundReport.h"
#include "server/storage/Account.h"
#include "server/storage/Round.h"

#include <string>
#include <vector>

/// What a round report is worth: the report's tallies held within what the round could have paid,
/// and the price taken from the server's own round record. Pure arithmetic, no storage.
class ReportSettlement {
public:
    /// The settled changes and, for every value that had to be clamped, one line for the audit.
    using Outcome = RoundOutcome;

    /// Settles report for round (bought at hotel with settings) against the account as it stands.
    static Outcome settle(const RoundReport& report, const Round& round, const HotelSettings& hotel,
        const Account& account, const LevelTable& levels);
    /// The same within `ceiling`, the round's limits as its replay found them.
    static Outcome settle(const RoundReport& report, const Round& round, const RoundCeiling& ceiling,
        const Account& account, const LevelTable& levels);
    /// The chips a player had for card changes in the round: what was left after its price.
    static std::int64_t chipsForChanges(const Round& round, const Account& account);
    /// The price only, for a round that was never reported.
    static Outcome priceOnly(const Round& round);
    /// Applies outcome to account (balances never drop below zero) and levels the account up.
    static void apply(const Outcome& outcome, Account& account, const LevelTable& levels);
};
