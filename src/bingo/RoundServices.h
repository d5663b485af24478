#pragma once

#include "deal/RandomSource.h"
#include "deal/RoundStreams.h"

#include <cstdint>
#include <string>

/// The round's widgets reach chance, sound and the wall clock through the Director's services, so a
/// test that replaces the services controls every roll, shuffle and effect of the round.
class RoundServices {
public:
    /// The Director's uniform 32-bit random source, as the rules take it.
    static UniformRandom32 random();

    /// The Director's entropy source (the shuffle generator's seeds), as the rules take it.
    static EntropySource entropy();

    /// The streams of the round bought last: seeded when its server dealt it, the two sources
    /// above otherwise.
    static RoundStreams streams();

    /// Plays a sound effect once (unless the player switched sounds off).
    static void playEffect(const std::string& path);

    /// The wall-clock time in whole seconds (the opponents space their power items by it).
    static std::int64_t wallSeconds();

    RoundServices() = delete;
};
