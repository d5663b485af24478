/*
 * Turns the text fields of a round report into numbers, all or nothing: a wrong field count or one
 * unparsable field yields no report.
 */
#include "server/game/RoundReport.h"

#include "server/game/FieldSplitter.h"

std::optional<RoundReport> RoundReport::fromFields(const std::vector<std::string>& fields)
{
    if (fields.size() != 13) {
        return std::nullopt;
    }
    std::array<std::int32_t, 13> v {};
    for (std::size_t i = 0; i < 13; ++i) {
        std::optional<std::int32_t> n = FieldSplitter::parseInt(fields[i]);
        if (!n) {
            return std::nullopt;
        }
        v[i] = *n;
    }
    RoundReport r;
    r.userId = v[0];
    r.xp = v[1];
    r.coins = v[2];
    r.chips = v[3];
    r.keys = v[4];
    // Items take v[5] to v[10], so items[5] comes from v[10].
    for (std::size_t i = 0; i < 6; ++i) {
        r.items[i] = v[5 + i];
    }
    r.cost = v[11];
    r.roundId = v[12];
    return r;
}
