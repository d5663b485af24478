/*
 * Draws a power-item kind by weight and, in drawOwned, repeats the draw until the player owns the
 * result. Both read weights through weightAt, so short lists and negative entries count alike.
 */
#include "deal/ItemKindDraw.h"

#include <cstddef>
#include <cstdint>

namespace {

std::uint64_t weightAt(const std::vector<int>& weights, std::size_t k)
{
    if (k >= weights.size() || weights[k] < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(weights[k]);
}

} // namespace

ItemType ItemKindDraw::draw(const std::vector<int>& weights, const UniformRandom32& random)
{
    std::uint64_t sum = 0;
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        sum += weightAt(weights, k);
    }
    if (sum == 0) {
        return ItemType::None;
    }
    // With weights 10, 0, 30 the sum is 40; r = 10 passes the first two kinds and gives
    // SingleCell.
    const std::uint64_t r = random() % sum;
    std::uint64_t running = 0;
    for (std::size_t k = 0; k + 1 < kKinds.size(); ++k) {
        running += weightAt(weights, k);
        if (r < running) {
            return kKinds[k];
        }
    }
    // The last kind needs no test, since r is below the full sum.
    return kKinds.back();
}

ItemType ItemKindDraw::drawOwned(
    const std::vector<int>& weights, const std::array<int, 6>& owned, const UniformRandom32& random)
{
    // Checked first because the loop below ends only on an owned kind with a positive weight.
    bool reachable = false;
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        reachable = reachable || (owned[k] >= 1 && weightAt(weights, k) > 0);
    }
    if (!reachable) {
        return ItemType::None;
    }
    for (;;) {
        const ItemType kind = draw(weights, random);
        for (std::size_t k = 0; k < kKinds.size(); ++k) {
            if (kKinds[k] == kind && owned[k] >= 1) {
                return kind;
            }
        }
    }
}
