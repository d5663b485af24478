#pragma once

#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/platform/SilentAudioEngine.h"
#include "profile/UserData.h"

#include <memory>

namespace hosttest {

/// Fresh services installed in the Director for one test, so the profile (UserData, which takes its
/// services from the Director) and the host bridge share them; silent audio. The profile is dropped
/// before and after, so no test sees another's player record.
class DirectorServices {
public:
    DirectorServices()
    {
        UserData::resetInstance();
        auto fresh = std::make_unique<engine::Services>();
        fresh->setAudio(std::make_unique<engine::SilentAudioEngine>());
        engine::Director::getInstance().setServices(std::move(fresh));
    }
    ~DirectorServices() { UserData::resetInstance(); }
    DirectorServices(const DirectorServices&) = delete;
    DirectorServices& operator=(const DirectorServices&) = delete;

    /// The services the Director hands out now.
    engine::Services& get() const { return engine::Director::getInstance().services(); }
};

} // namespace hosttest
