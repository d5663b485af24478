#pragma once

#include "server/common/Clock.h"
#include "server/storage/Database.h"
#include "server/storage/Statement.h"

/// The database server's own clock, in seconds: the start of the current transaction. Several
/// server processes on one PostgreSQL database then grant by one clock (the daily bonus, the daily
/// limits, round expiry, sessions), whatever each machine's own clock says.
class DatabaseClock final : public Clock {
public:
    explicit DatabaseClock(Database& db)
        : db_(db)
    {
    }

    std::int64_t now() const override
    {
        Statement s = db_.prepare("SELECT CAST(EXTRACT(EPOCH FROM transaction_timestamp()) AS BIGINT)");
        s.step();
        return s.integer(0);
    }

private:
    Database& db_;
};
