/*
 * Steps the gauge through 0, 34, 68 and then 102, capped to 100.
 */
#include "bingo/rules/PowerGauge.h"

std::optional<int> PowerGauge::fill(int percent, bool cooling)
{
    if (cooling || percent >= kFull) {
        return std::nullopt;
    }
    const int next = percent + kStep;
    return next > kFull ? kFull : next;
}
