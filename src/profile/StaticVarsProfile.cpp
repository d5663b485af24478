// The reward amounts as the game asks for them: from the round configuration the player profile keeps,
// with the Director's random service.

#include "data/StaticVars.h"

#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "profile/UserData.h"

// Built anew for each amount asked for, so a configuration that
// UserData::refreshWithResponsePacket has just replaced counts from the next call on. getInstance
// creates the profile if there is none, so the pointer needs no null check.
RewardConfigView StaticVars::profileConfig()
{
    const GameConfig& config = UserData::getInstance()->config;
    RewardConfigView view;
    view.xpMin = config.xpMin;
    view.xpMax = config.xpMax;
    view.chipMin = config.chipMin;
    view.chipMax = config.chipMax;
    view.coinMin = config.coinMin;
    view.coinMax = config.coinMax;
    view.keyMin = config.keyMin;
    view.keyMax = config.keyMax;
    return view;
}

// The returned function captures nothing and looks the service up at each draw, so it holds no
// reference to a service that could go stale.
UniformRandom32 StaticVars::systemRandom()
{
    return [] {
        return engine::Director::getInstance().services().random().next();
    };
}

// Passes the configuration alone, with no random source, unlike the amounts below.
int StaticVars::xpDaub(int i)
{
    return xpDaub(i, profileConfig());
}

int StaticVars::xpReward(int i)
{
    return xpReward(i, profileConfig(), systemRandom());
}

int StaticVars::chipReward(int i)
{
    return chipReward(i, profileConfig(), systemRandom());
}

int StaticVars::coinReward(int i)
{
    return coinReward(i, profileConfig(), systemRandom());
}

int StaticVars::xpItem(int i)
{
    return xpItem(i, profileConfig(), systemRandom());
}

int StaticVars::chipItem(int i)
{
    return chipItem(i, profileConfig(), systemRandom());
}

int StaticVars::coinItem(int i)
{
    return coinItem(i, profileConfig(), systemRandom());
}

// Draws from the Director's service, not from UserData's roundSeed, so repeating the call with the
// same i may give another amount.
int StaticVars::xpChest(int i)
{
    return xpChest(i, profileConfig(), systemRandom());
}

int StaticVars::chipChest(int i)
{
    return chipChest(i, profileConfig(), systemRandom());
}

int StaticVars::coinChest(int i)
{
    return coinChest(i, profileConfig(), systemRandom());
}

// Each call draws afresh: a caller that both shows and grants the keys must keep the one result.
int StaticVars::keyChest(int i)
{
    return keyChest(i, profileConfig(), systemRandom());
}
