#include "deal/RoundStreams.h"

#include <memory>
#include <utility>

namespace {

// SplitMix64's output mix: a bijection of 64 bits whose outputs pass the usual statistical batteries.
std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t kGolden = 0x9e3779b97f4a7c15ULL;

// One stream: SplitMix64 started from the seed, the kind and the index, each mixed in turn so that
// neighbouring indices start far apart.
class SeededStream {
public:
    SeededStream(std::uint64_t seed, std::uint32_t kind, std::uint64_t index)
        : state_(mix(mix(mix(seed) ^ (std::uint64_t(kind) * kGolden)) ^ index))
    {
    }
    std::uint32_t next()
    {
        state_ += kGolden;
        return static_cast<std::uint32_t>(mix(state_) >> 32);
    }

private:
    std::uint64_t state_;
};

} // namespace

RoundStreams RoundStreams::seeded(std::uint64_t seed)
{
    RoundStreams streams;
    streams.seed_ = seed;
    return streams;
}

RoundStreams RoundStreams::unseeded(UniformRandom32 random, EntropySource entropy)
{
    RoundStreams streams;
    streams.random_ = std::move(random);
    streams.entropy_ = std::move(entropy);
    return streams;
}

RoundStreams RoundStreams::of(std::optional<std::uint64_t> seed, UniformRandom32 random, EntropySource entropy)
{
    return seed ? seeded(*seed) : unseeded(std::move(random), std::move(entropy));
}

RoundStreams::Draws RoundStreams::draws(Kind kind, std::uint64_t index) const
{
    if (!seed_) {
        return { random_, entropy_ };
    }
    auto stream = std::make_shared<SeededStream>(*seed_, static_cast<std::uint32_t>(kind), index);
    auto read = [stream] { return stream->next(); };
    return { read, read };
}
