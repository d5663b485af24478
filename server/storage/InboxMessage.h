#pragma once

#include <cstdint>
#include <string>

/// One inbox message between two Facebook players.
struct InboxMessage {
    std::int64_t id = 0;
    std::string to, from;
    std::string type; // "gift", "request" or "response"
    int item = -1; // the power item a "response" carries
};
