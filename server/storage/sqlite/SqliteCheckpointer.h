#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

/// Copies the write-ahead log of an SQLite database back into the database file on a thread and a
/// connection of its own, beside the writer, so that no commit waits for a checkpoint's copying and
/// syncing. Every commit reports how long the log has grown; past a threshold the next checkpoint
/// starts. A checkpoint never waits for the writer, so under steady writing the log is copied but
/// never quite caught up, and only a log copied to its end starts over: once it is long, no new
/// checkpoint starts, and at its first commit after the one under way has ended the writer copies
/// the little left itself (its next transaction then starts the log over).
class SqliteCheckpointer {
public:
    /// Log pages that start a checkpoint, and past which the writer finishes one itself.
    static constexpr int kStartPages = 1000;
    static constexpr int kFinishPages = 8000;

    /// Opens a second connection to the database file (false from opened() when that failed).
    explicit SqliteCheckpointer(const std::string& path);
    /// Ends the thread and closes its connection.
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    bool opened() const { return db_ != nullptr; }
    /// After a commit: the log now holds `pages` pages. True when the writer is to copy the rest
    /// (no checkpoint runs meanwhile), and to call writerCopied() after.
    bool logGrew(int pages);
    void writerCopied();

private:
    void run();

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool copying_ = false;
    // The writer is copying the rest of the log: no checkpoint starts.
    bool held_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
