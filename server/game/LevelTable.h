#pragma once

#include <cstdint>
#include <vector>

/// Levels by experience: level n runs from the previous level's maxExp (0 for level 1) up to its own.
class LevelTable {
public:
    /// A level with its experience range.
    struct Level {
        int level = 1;
        std::int64_t minExp = 0;
        std::int64_t maxExp = 0;
    };

    /// maxExp of each level, level 1 first, strictly rising and not empty.
    explicit LevelTable(std::vector<std::int64_t> maxExp);
    /// The level reached with exp; experience beyond the table stays in the last level.
    Level levelFor(std::int64_t exp) const;
    /// The experience at which a level starts (levels past the table start where the last one does).
    std::int64_t startOf(int level) const;

private:
    std::vector<std::int64_t> maxExp_;
};
