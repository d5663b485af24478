#pragma once

#include "server/storage/Database.h"
#include "server/storage/Round.h"
#include "server/storage/RoundOutcome.h"

#include <optional>
#include <string>
#include <vector>

/// Bought rounds and the reports that settled them.
class RoundStore {
public:
    explicit RoundStore(Database& db);
    /// Records a new open round, dealt from `seed`, and returns its id.
    std::int64_t open(
        std::int64_t userId, int hotel, int cards, std::int64_t price, std::int64_t now, std::uint64_t seed);
    /// The round with this id.
    std::optional<Round> byId(std::int64_t roundId);
    /// The player's open rounds, oldest first.
    std::vector<Round> openRounds(std::int64_t userId);
    /// Closes a round in state (Reported or Expired) and records what it paid.
    void close(const Round& round, Round::State state, const RoundOutcome& outcome, std::int64_t now);
    /// Marks that the open round's collection piece has been awarded; false when it already was.
    bool markPiece(std::int64_t roundId);

private:
    Database& db_;
    const std::string openSql_; // in the database's form for learning the new id
};
