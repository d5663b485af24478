#pragma once

#include "RoundRow.h"

#include "protocol/PlayerData.h"

#include <iosfwd>
#include <vector>

/// What the self-playing run prints: a line per round and the account as the server holds it, and
/// whether the figures after the last round agree with it.
class RoundTable {
public:
    /// Writes the table of rounds.
    static void print(const std::vector<RoundRow>& rows, std::ostream& out);
    /// Writes the server's account.
    static void printAccount(const PlayerData& account, std::ostream& out);
    /// Whether the last round's coins, chips, experience and level are the account's.
    static bool agrees(const std::vector<RoundRow>& rows, const PlayerData& account);

    RoundTable() = delete;
};
