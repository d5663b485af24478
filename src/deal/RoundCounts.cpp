/*
 * Works out a percentage of a card count.
 */
#include "deal/RoundCounts.h"

#include <climits>
#include <cstdint>

int bingosAvailable(int opponentCards, int percent)
{
    if (opponentCards <= 0 || percent <= 0) {
        return 0;
    }
    // Widened before multiplying so the product cannot overflow; 20 × 5 / 100 = 1.
    const std::int64_t bingos = static_cast<std::int64_t>(opponentCards) * percent / 100;
    return bingos > INT_MAX ? INT_MAX : static_cast<int>(bingos);
}
