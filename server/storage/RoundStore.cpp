/*
 * Takes a round from open() through an optional markPiece() to close(), which settles it and
 * writes its report. State 0 is the open state, and the updates test for it in their WHERE clause,
 * so a round that has left it can be neither closed again nor given a piece.
 */
#include "server/storage/RoundStore.h"

#include "server/storage/DatabaseError.h"

namespace {

Round readRound(const Statement& s)
{
    Round r;
    r.id = s.integer(0);
    r.userId = s.integer(1);
    r.hotel = int(s.integer(2));
    r.cards = int(s.integer(3));
    r.price = s.integer(4);
    r.openedAt = s.integer(5);
    r.state = Round::State(s.integer(6));
    r.pieceAwarded = s.integer(7) != 0;
    // A NULL seed stays an empty optional, which keeps it distinct from a real seed of 0.
    if (!s.isNull(8)) {
        r.seed = std::uint64_t(s.integer(8));
    }
    return r;
}

// readRound() picks these columns by position, so the order here and the indices there must change
// together.
const char* const kColumns
    = "SELECT id, user_id, hotel, cards, price, opened_at, state, piece_awarded, seed FROM rounds ";

} // namespace

// The insert is built once here because its ending depends on the backend; runInsert() relies on
// that ending to learn the id.
RoundStore::RoundStore(Database& db)
    : db_(db)
    , openSql_(std::string(
                   "INSERT INTO rounds (user_id, hotel, cards, price, opened_at, state, seed) VALUES (?1, ?2, "
                   "?3, ?4, ?5, 0, ?6)")
          + db.insertIdClause())
{
}

std::int64_t RoundStore::open(
    std::int64_t userId, int hotel, int cards, std::int64_t price, std::int64_t now, std::uint64_t seed)
{
    Statement s = db_.prepare(openSql_);
    s.bind(1, userId).bind(2, std::int64_t(hotel)).bind(3, std::int64_t(cards)).bind(4, price).bind(5, now);
    // The column is signed, so seeds of 2^63 and above are stored as negative numbers: 2^64 - 1
    // becomes -1, and readRound() casts it back to the same value.
    s.bind(6, std::int64_t(seed));
    return s.runInsert();
}

std::optional<Round> RoundStore::byId(std::int64_t roundId)
{
    static const std::string sql = std::string(kColumns) + "WHERE id = ?1";
    Statement s = db_.prepare(sql);
    s.bind(1, roundId);
    if (!s.step()) {
        return std::nullopt;
    }
    return readRound(s);
}

std::vector<Round> RoundStore::openRounds(std::int64_t userId)
{
    static const std::string sql = std::string(kColumns) + "WHERE user_id = ?1 AND state = 0 ORDER BY id";
    Statement s = db_.prepare(sql);
    s.bind(1, userId);
    std::vector<Round> rounds;
    while (s.step()) {
        rounds.push_back(readRound(s));
    }
    return rounds;
}

// The state change and the report belong together, so the caller needs a transaction around both;
// otherwise a failed insert would leave a closed round without a report.
void RoundStore::close(const Round& round, Round::State state, const RoundOutcome& o, std::int64_t now)
{
    // Only an open round closes; the report's primary key is the second guard.
    Statement closing = db_.prepare("UPDATE rounds SET state = ?2 WHERE id = ?1 AND state = 0");
    closing.bind(1, round.id).bind(2, std::int64_t(state));
    // No changed row means the round is not open any more or does not exist. The error is marked
    // retryable, so the request can run again and read the current state.
    if (closing.runCountingChanges() == 0) {
        throw DatabaseError("round " + std::to_string(round.id) + " was closed by another request", true);
    }
    Statement s
        = db_.prepare("INSERT INTO reports (round_id, user_id, xp, coins, chips, keys, item_coins, "
                      "item_chips, item_single, item_double, item_instant, item_chest, price, "
                      "reported_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    s.bind(1, round.id).bind(2, round.userId).bind(3, o.xp).bind(4, o.coins).bind(5, o.chips).bind(6, o.keys);
    // The six items fill parameters 7 to 12, items[0] going to item_coins and items[5] to
    // item_chest, so their array order must match the column list.
    for (int i = 0; i < 6; ++i) {
        s.bind(7 + i, o.items[std::size_t(i)]);
    }
    s.bind(13, o.price).bind(14, now);
    s.run();
}

// Test and change are one statement, so of two competing calls only one gets a row back. A closed
// or unknown round also gives false, hence this has to come before close().
bool RoundStore::markPiece(std::int64_t roundId)
{
    Statement s = db_.prepare(
        "UPDATE rounds SET piece_awarded = 1 WHERE id = ?1 AND piece_awarded = 0 AND state = 0 RETURNING id");
    s.bind(1, roundId);
    return s.step();
}
