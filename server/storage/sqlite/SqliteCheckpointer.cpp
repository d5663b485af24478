#include "server/storage/sqlite/SqliteCheckpointer.h"

#include "server/common/ServerLog.h"

#include <sqlite3.h>

SqliteCheckpointer::SqliteCheckpointer(const std::string& path)
{
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        serverLog("cannot open the database for checkpoints: "
            + std::string(db_ ? sqlite3_errmsg(db_) : "out of memory"));
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // A connection finds the log on its first read; until then it would checkpoint nothing.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        serverLog("cannot open the database log for checkpoints: " + std::string(sqlite3_errmsg(db_)));
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_wal_autocheckpoint(db_, 0);
    thread_ = std::thread([this] { run(); });
}

SqliteCheckpointer::~SqliteCheckpointer()
{
    if (!db_) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    sqlite3_close(db_);
}

bool SqliteCheckpointer::logGrew(int pages)
{
    if (pages < kStartPages) {
        return false;
    }
    std::unique_lock lock(mutex_);
    wanted_ = true;
    if (pages < kFinishPages) {
        lock.unlock();
        wake_.notify_all();
        return false;
    }
    // Long: no other checkpoint starts once the one under way ends, and then the writer copies
    // the little left. It never waits for that checkpoint (its copying and its sync of the
    // database file take milliseconds, and every request in flight would wait with it): while
    // one runs, the writer goes on and looks again at its next commit.
    held_ = true;
    return !copying_;
}

void SqliteCheckpointer::writerCopied()
{
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    wake_.notify_all();
}

void SqliteCheckpointer::run()
{
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || (wanted_ && !held_); });
        if (stopping_) {
            return;
        }
        wanted_ = false;
        copying_ = true;
        lock.unlock();
        // Passive: copies what is committed (the log is synced first), never waits for the writer;
        // a busy database (the writer's own checkpoint) is simply tried again later.
        const int result
            = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (result != SQLITE_OK && result != SQLITE_BUSY) {
            serverLog(std::string("database checkpoint failed: ") + sqlite3_errmsg(db_));
        }
        lock.lock();
        copying_ = false;
        wake_.notify_all();
    }
}
