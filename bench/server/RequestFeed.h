#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

// Hands out the paths a load run sends, shared by every connection and thread. From a requests file
// each line goes out at most once: when the lines run out the feed says so and never starts over.
// In fixed-path mode the same path goes out every time, which is the point of that mode.
class RequestFeed {
public:
    bool loadFile(const std::string& path, std::string& error);
    void setFixedPath(std::string path);

    // The next path to send, or nullptr once every line has been handed out.
    const std::string* next();

    bool fixed() const { return fixed_; }
    bool ranOut() const { return ranOut_.load(); }
    std::size_t prepared() const { return lines_.size(); }
    // Lines of the file that equal an earlier line (they would be sent twice).
    std::size_t duplicateLines() const { return duplicates_; }
    // Paths handed out so far (in file mode each a different line).
    std::size_t handedOut() const;

private:
    void countDuplicates();

    std::vector<std::string> lines_;
    bool fixed_ = false;
    std::size_t duplicates_ = 0;
    std::atomic<std::size_t> next_ { 0 };
    std::atomic<bool> ranOut_ { false };
};
