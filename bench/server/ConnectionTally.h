#pragma once

#include <cstdint>
#include <string>

// What happened on one connection of a load run; every connection has one, served or not.
struct ConnectionTally {
    bool handshakeDone = false; // its first handshake, before the measured window
    bool handshakeFailed = false; // failed or timed out: it sent nothing
    long sent = 0;
    long replies = 0; // any complete reply; a connection with none was not served
    long windowReplies = 0; // replies that arrived within the window (the achieved rate)
    long refused = 0; // not HTTP 200, or (for game requests) no "status":0 in the body
    long errors = 0; // malformed replies, requests lost when the connection broke, failed reconnects
    long unanswered = 0; // still waiting for its reply when the grace period ended
    long neverSent = 0; // due within the window but not sent (the connection was behind, or dead)
    long closedByServer = 0;
    long reconnects = 0;
    std::uint32_t worstMicros = 0; // the slowest reply, counted from its due time
    std::string firstError;
};
