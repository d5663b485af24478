#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

/// Copies the write-ahead log of an SQLite database back into the database file on a thread and a
/// connection of its own, beside the writer, so that no commit waits for a checkpoint's copying and
/// syncing. Every commit reports how long the log has grown; past a threshold the next checkpoint
/// starts. A checkpoint never waits for the writer, so under steady writing the log may be copied
/// but never quite caught up (and so never started over): past a hard bound the writer itself
/// copies the little that is left, after which its next transaction starts the log over.
class SqliteCheckpointer {
public:
    /// Log pages that start a checkpoint; past which the writer copies the rest right after one;
    /// and past which it copies the rest at once.
    static constexpr int kStartPages = 1000;
    static constexpr int kFinishPages = 16000;
    static constexpr int kMostPages = 64000;

    /// Opens a second connection to the database file (false from opened() when that failed).
    explicit SqliteCheckpointer(const std::string& path);
    /// Ends the thread and closes its connection.
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    bool opened() const { return db_ != nullptr; }
    /// After a commit: the log now holds `pages` pages. True when the writer should copy the rest.
    bool logGrew(int pages);

private:
    void run();

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    // A checkpoint has ended since the writer last finished one.
    bool copied_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
