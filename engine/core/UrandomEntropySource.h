#pragma once

#include "engine/core/EntropySource.h"

#include <string>

namespace engine {

/// Reads the system's entropy device. Should the device be unreadable (a sandbox without /dev), it
/// logs once and falls back to std::random_device so seeding never stops the game.
class UrandomEntropySource : public EntropySource {
public:
    /// Reads this device ("/dev/urandom" unless a test points elsewhere).
    explicit UrandomEntropySource(std::string devicePath = "/dev/urandom");

    std::uint32_t read32() override;

private:
    std::string devicePath_;
    bool reportedFailure_ = false;
};

} // namespace engine
