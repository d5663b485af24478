#pragma once

#include <string>

/// The game server's base address (scheme, host, port and the path segment "/Pellamor") that every
/// endpoint path is appended to. It starts as the build's setting; the desktop app and tests may point
/// it elsewhere at run time. Main thread only.
class ServerUrl {
public:
    /// The current base address, without a trailing "/".
    static const std::string& get();

    /// Replaces the base address; trailing "/" are dropped so paths never double them, and an empty
    /// text goes back to the build's setting.
    static void set(const std::string& url);

    /// Goes back to the build's setting.
    static void reset();
};
