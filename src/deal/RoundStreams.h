#pragma once

#include "deal/RandomSource.h"

#include <cstdint>
#include <optional>

/// Where the chance of one round comes from. A round the server sold carries a seed: every kind of
/// draw then comes from its own stream, derived from the seed, the kind and a number (which card
/// slot and build, which opponent, which power-item offer), so what the player does (when they daub,
/// change a card or use an item) never changes what another stream yields, and the server, which
/// keeps the seed, can build the same calls, cards and chests. A round from an older server has no
/// seed and draws every kind from the device's shared sources, as it always did.
class RoundStreams {
public:
    /// The kinds of draws of a round. The numbers are part of the deal: the server derives the
    /// same streams, so they never change.
    enum class Kind : std::uint32_t {
        Calls = 1, // the call order
        Countdown = 2, // the card selection's countdown before the round
        CardBuild = 3, // one build of one card: index cardBuild(slot, build)
        Opponent = 4, // one opponent: its cards, then its play
        PowerOffer = 5, // the power-item kind offered: index is the offer, counted from 0
        PowerPlacement = 6, // where a power item lands: index powerPlacement(use, slot)
        BingoReward = 7, // the amounts of the player's bingos
        CellReward = 8, // the amounts of the items picked up on cells
        ChestKinds = 9, // what each treasure chest holds
        ChestAmounts = 10, // how much each chest gives
    };

    /// The draws of one stream: `random` and `entropy` read the same sequence when seeded (the
    /// order of the calls that read them is the stream's order).
    struct Draws {
        UniformRandom32 random;
        EntropySource entropy;
    };

    /// A dealt round's streams.
    static RoundStreams seeded(std::uint64_t seed);

    /// A round without a seed: every kind reads the shared sources.
    static RoundStreams unseeded(UniformRandom32 random, EntropySource entropy);

    /// The round's streams: seeded when there is a seed, the shared sources otherwise.
    static RoundStreams of(std::optional<std::uint64_t> seed, UniformRandom32 random, EntropySource entropy);

    /// A stream; seeded, the same kind and index always start the same sequence.
    Draws draws(Kind kind, std::uint64_t index = 0) const;

    bool isSeeded() const { return seed_.has_value(); }
    std::optional<std::uint64_t> seed() const { return seed_; }

    /// The stream index of a card's build: build 0 is the card as dealt, build k its k-th change.
    static std::uint64_t cardBuild(int slot, int build)
    {
        return (std::uint64_t(std::uint32_t(slot)) << 32) | std::uint32_t(build);
    }

    /// The stream index of where the power item of a use lands on one card slot.
    static std::uint64_t powerPlacement(int use, int slot)
    {
        return (std::uint64_t(std::uint32_t(use)) << 32) | std::uint32_t(slot);
    }

    /// Seeds the server hands out: 53 bits, so that any JSON reader keeps them exactly.
    static constexpr std::uint64_t kSeedMask = (std::uint64_t(1) << 53) - 1;

private:
    std::optional<std::uint64_t> seed_;
    UniformRandom32 random_;
    EntropySource entropy_;
};
