#pragma once

#include <cstdint>
#include <string>

/// A local notification the desktop host keeps.
struct DesktopNotification {
    int id = 0;
    std::int64_t delaySeconds = 0;
    /// When it fires (seconds since 1970, from the clock service at scheduling time).
    std::int64_t fireAt = 0;
    std::string title;
    std::string body;
};
