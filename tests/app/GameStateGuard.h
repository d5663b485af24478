#pragma once

#include "app/ScreenRegistry.h"
#include "app/StatusPanel.h"
#include "data/StaticVars.h"
#include "host/NativeHelper.h"
#include "profile/UserData.h"
#include "protocol/ProtocolLog.h"

#include <memory>
#include <string>
#include <vector>

/// Every piece of the game's global state a test can change, in one place: the run-time values of
/// `StaticVars`, `NativeHelper`'s slots and seams, the player profile, the screen registry's entries,
/// the protocol log's sink and the shared status panel. A test starts from a fresh profile and the
/// game's own registry. When the guard goes (at the end of the test, however it ended, an early
/// ASSERT included), `StaticVars` and the protocol log's sink are put back as they were, and the
/// profile, the registry, `NativeHelper` and the status panel are fresh again. Every screen test has
/// one through its `ScreenHarness`; a fixture without a harness holds one itself.
class GameStateGuard {
public:
    GameStateGuard()
        : currentTheme_(StaticVars::currentTheme)
        , newTheme_(StaticVars::newTheme)
        , tutorialState_(StaticVars::tutorialState)
        , backgroundMusic_(StaticVars::backgroundMusic)
        , bgmVolume_(StaticVars::s_bgmVolume)
        , eventData_(StaticVars::eventData)
        , promotions_(StaticVars::promotionDataList)
        , protocolSink_(ProtocolLog::sink())
    {
        UserData::resetInstance();
        ScreenRegistry::reset();
    }

    ~GameStateGuard()
    {
        StatusPanel::resetShared();
        ScreenRegistry::reset();
        UserData::resetInstance();
        ProtocolLog::setSink(protocolSink_);
        NativeHelper::reset();
        StaticVars::currentTheme = currentTheme_;
        StaticVars::newTheme = newTheme_;
        StaticVars::tutorialState = tutorialState_;
        StaticVars::backgroundMusic = backgroundMusic_;
        StaticVars::s_bgmVolume = bgmVolume_;
        StaticVars::eventData = eventData_;
        StaticVars::promotionDataList = promotions_;
    }

    GameStateGuard(const GameStateGuard&) = delete;
    GameStateGuard& operator=(const GameStateGuard&) = delete;

private:
    int currentTheme_;
    int newTheme_;
    int tutorialState_;
    std::string backgroundMusic_;
    float bgmVolume_;
    std::shared_ptr<EventData> eventData_;
    std::shared_ptr<std::vector<EventData>> promotions_;
    ProtocolLog::Sink protocolSink_;
};
