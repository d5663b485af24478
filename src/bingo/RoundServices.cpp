/*
 * Gives the round its randomness, sound and time from app-wide state, and combines the stored
 * round seed with both random sources into streams.
 */
#include "bingo/RoundServices.h"

#include "app/Common.h"
#include "data/StaticVars.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "profile/UserData.h"

UniformRandom32 RoundServices::random()
{
    return StaticVars::systemRandom();
}

EntropySource RoundServices::entropy()
{
    // The Director is asked at each read, so services replaced after this call still take effect.
    return [] {
        return engine::Director::getInstance().services().entropy().read32();
    };
}

RoundStreams RoundServices::streams()
{
    return RoundStreams::of(UserData::getInstance()->roundSeed, random(), entropy());
}

void RoundServices::playEffect(const std::string& path)
{
    Common::playEffectSound(path);
}

std::int64_t RoundServices::wallSeconds()
{
    return static_cast<std::int64_t>(engine::Director::getInstance().services().clock().nowSeconds());
}
