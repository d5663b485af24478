#include "server/storage/sqlite/SqliteDatabase.h"

#include "server/common/ServerLog.h"
#include "server/storage/DatabaseError.h"
#include "server/storage/Schema.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

void SqliteDatabase::configureProcess()
{
    // Each request's savepoint keeps the pages it changes in a sub-journal. Past the spill size
    // (64 KiB by default) that journal goes to a file: a system call for every page, and, once
    // spilled, never emptied for the rest of the batch. In memory up to this size it is one
    // allocation, dropped at each release.
    sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 4 * 1024 * 1024);
    // SQLite's memory statistics take a process-wide lock around every allocation it makes; the
    // server never reads them, and the writer allocates on every statement.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

SqliteDatabase::SqliteDatabase(std::string path)
    : path_(std::move(path))
{
}

SqliteDatabase::~SqliteDatabase()
{
    close();
}

bool SqliteDatabase::close()
{
    if (!db_) {
        return true;
    }
    cache_.clear();
    checkpointer_.reset();
    // A checkpoint that truncates the log leaves the whole database in its main file, so a copy of
    // that file alone (a backup, a move) holds every acknowledged write.
    bool clean
        = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
    if (!clean) {
        serverLog(std::string("database checkpoint failed: ") + sqlite3_errmsg(db_));
    }
    if (sqlite3_close(db_) != SQLITE_OK) {
        serverLog(std::string("database close failed: ") + sqlite3_errmsg(db_));
        clean = false;
    }
    db_ = nullptr;
    if (logFile_ >= 0) {
        ::close(logFile_);
        logFile_ = -1;
    }
    return clean;
}

bool SqliteDatabase::open(Sync sync)
{
    const std::string& path = path_;
    // The database holds device ids (a device id alone logs in as its guest), Support IDs and
    // notification tokens: readable by the server's user only. SQLite gives its -wal and -shm files
    // the database file's own mode, so making the file first with 0600 covers all three.
    if (path != ":memory:") {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
        }
    }
    if (sqlite3_open_v2(
            path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        serverLog("cannot open database " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        return false;
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        exec(sync == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        exec("PRAGMA foreign_keys=ON");
        // The writer reads the same hot pages (indexes, recent accounts) batch after batch: keep
        // them in the connection's own cache instead of reading them from the system again. Not
        // much more: at the end of every commit SQLite may walk the cache's whole hash table, and at
        // 64 MiB that walk alone took a tenth of the writer's time.
        exec("PRAGMA cache_size=-8192");
        if (!migrate()) {
            return false;
        }
        syncFull_ = sync == Sync::Full;
        checkpointAside();
        return true;
    } catch (const DatabaseError& error) {
        serverLog(std::string("database set-up failed: ") + error.what());
        return false;
    }
}

// With synchronous=FULL every COMMIT syncs the log itself, so the one writer thread waits for
// the disk once per transaction and runs nothing meanwhile. Instead commits only write the log
// (synchronous=NORMAL, which in WAL mode keeps the database consistent through a power cut and
// still syncs around every checkpoint), and syncLog() syncs the log from another thread; a commit
// is durable once a sync begun after it returns, and nobody is told of it before then. The
// log keeps its file (it is reset in place, never replaced) while the connection is open.
bool SqliteDatabase::deferLogSync()
{
    if (!db_ || !syncFull_ || logFile_ >= 0) {
        return logFile_ >= 0; // with synchronous=NORMAL nothing waits for the disk anyway
    }
    const char* log = sqlite3_filename_wal(sqlite3_db_filename(db_, "main"));
    const int file = log && *log ? ::open(log, O_RDWR | O_CLOEXEC) : -1;
    if (file < 0) {
        return false; // each commit goes on syncing the log itself
    }
    try {
        exec("PRAGMA synchronous=NORMAL");
    } catch (const DatabaseError&) {
        ::close(file);
        return false;
    }
    logFile_ = file;
    return true;
}

void SqliteDatabase::checkpointAside()
{
    auto checkpointer = std::make_unique<SqliteCheckpointer>(path_);
    if (!checkpointer->opened()) {
        return; // commits go on checkpointing themselves
    }
    checkpointer_ = std::move(checkpointer);
    // Replaces the automatic checkpoint of the commit itself.
    sqlite3_wal_hook(db_, &SqliteDatabase::onCommit, this);
}

int SqliteDatabase::onCommit(void* self, sqlite3* db, const char* name, int pages)
{
    SqliteCheckpointer& checkpointer = *static_cast<SqliteDatabase*>(self)->checkpointer_;
    if (checkpointer.logGrew(pages)) {
        // The checkpointer has copied nearly all of it: the rest, so the log starts over.
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        checkpointer.writerCopied();
    }
    return SQLITE_OK;
}

bool SqliteDatabase::syncLog()
{
    if (logFile_ < 0 || ::fdatasync(logFile_) == 0) {
        return true;
    }
    serverLog(std::string("syncing the database log failed: ") + std::strerror(errno));
    return false;
}

bool SqliteDatabase::migrate()
{
    Statement version = prepare("PRAGMA user_version");
    version.step();
    std::int64_t current = version.integer(0);
    if (current == kSchemaVersion) {
        // Counting recent entries of one kind (failed restores) must not scan the whole audit.
        exec("CREATE INDEX IF NOT EXISTS audit_kind_at ON audit(kind, at)");
        return true;
    }
    if (current < 0 || current > kSchemaVersion) {
        serverLog("database schema version " + std::to_string(current) + " is not supported by this build");
        return false;
    }
    exec("BEGIN IMMEDIATE");
    try {
        if (current == 0) {
            exec(Schema::sqlite());
            current = 1;
        }
        // An older file is brought up to date in the same transaction: all steps or none.
        for (std::size_t step = std::size_t(current) - 1; step < Schema::upgrades().size(); ++step) {
            for (const std::string& statement : Schema::upgrades()[step]) {
                exec(statement.c_str());
            }
        }
        exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        exec("CREATE INDEX IF NOT EXISTS audit_kind_at ON audit(kind, at)");
        exec("COMMIT");
    } catch (const DatabaseError&) {
        exec("ROLLBACK");
        throw;
    }
    return true;
}

Statement SqliteDatabase::prepare(std::string_view sql)
{
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        it = cache_.emplace(std::string(sql), std::make_unique<SqliteStatement>(db_, sql, true)).first;
    }
    if (!it->second->take()) {
        // The same statement is still being stepped further up the call: use a fresh one.
        return Statement(std::make_unique<SqliteStatement>(db_, sql, false));
    }
    return Statement(it->second.get());
}

void SqliteDatabase::exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown";
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

void SqliteDatabase::begin()
{
    exec("BEGIN IMMEDIATE");
}
