/*
 * Finds levels and their experience bounds by position in the rising maxExp_ list.
 */
#include "server/game/LevelTable.h"

#include <algorithm>

LevelTable::LevelTable(std::vector<std::int64_t> maxExp)
    : maxExp_(std::move(maxExp))
{
}

LevelTable::Level LevelTable::levelFor(std::int64_t exp) const
{
    // upper_bound skips entries equal to exp: with {10, 30}, an exp of 10 is already level 2,
    // range 10 to 30.
    auto it = std::upper_bound(maxExp_.begin(), maxExp_.end(), exp);
    if (it == maxExp_.end()) {
        --it;
    }
    std::size_t index = std::size_t(it - maxExp_.begin());
    return { int(index + 1), index == 0 ? 0 : maxExp_[index - 1], *it };
}

std::int64_t LevelTable::startOf(int level) const
{
    if (level <= 1) {
        return 0;
    }
    return maxExp_[std::min(std::size_t(level - 1), maxExp_.size()) - 1];
}
