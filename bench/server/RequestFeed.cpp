/*
 * Stores the paths up front and hands them out through one atomic counter. Loading must be
 * finished before threads share the feed, since only the counter and the ran-out flag are atomic.
 */
#include "RequestFeed.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <unordered_set>

bool RequestFeed::loadFile(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            lines_.push_back(line);
        }
    }
    fixed_ = false;
    countDuplicates();
    return true;
}

void RequestFeed::setFixedPath(std::string path)
{
    lines_.assign(1, std::move(path));
    fixed_ = true;
}

void RequestFeed::countDuplicates()
{
    // The views point into lines_, which does not change while the set exists.
    std::unordered_set<std::string_view> seen;
    seen.reserve(lines_.size());
    for (const std::string& line : lines_) {
        duplicates_ += seen.insert(line).second ? 0 : 1;
    }
}

const std::string* RequestFeed::next()
{
    // Relaxed order is enough: each caller needs only a different index, and the lines are no
    // longer written.
    const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed);
    if (fixed_) {
        return &lines_.front();
    }
    if (index >= lines_.size()) {
        ranOut_.store(true);
        return nullptr;
    }
    return &lines_[index];
}

std::size_t RequestFeed::handedOut() const
{
    const std::size_t taken = next_.load();
    // The counter keeps rising after the end: 5 calls on 3 lines leave it at 5, but 3 were handed
    // out.
    return fixed_ ? taken : std::min(taken, lines_.size());
}
