#pragma once

#include "protocol/PlayerData.h"

#include <optional>
#include <string>

namespace engine {
class HttpClient;
}

/// The account as the server holds it, asked the way the game asks: a guest login of this very
/// device, whose reply carries the player's record (coins, chips, experience, level).
class ServerAccount {
public:
    /// Sends the login and waits (real time, at most `seconds`) for its reply; nothing, with `error`
    /// set, when none usable came.
    static std::optional<PlayerData> ask(engine::HttpClient& client, double seconds, std::string& error);

    ServerAccount() = delete;
};
