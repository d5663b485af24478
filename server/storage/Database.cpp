/*
 * Chooses the backend from the location's prefix; rfind with position 0 matches only at the very
 * start, and the pool size and wait reach PostgreSQL alone.
 */
#include "server/storage/Database.h"
#include "server/storage/postgres/PostgresDatabase.h"
#include "server/storage/sqlite/SqliteDatabase.h"

std::unique_ptr<Database> Database::forLocation(
    const std::string& location, int connections, int startWaitSeconds)
{
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresDatabase>(location, connections, startWaitSeconds);
    }
    return std::make_unique<SqliteDatabase>(location);
}
