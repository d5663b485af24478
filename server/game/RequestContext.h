#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// What the HTTP layer knows of a request beyond its fields, and what a handler hands back to it:
/// the client's address, the session the client holds and a session the reply opens.
struct RequestContext {
    /// The client's IP address as text; empty when the request did not come over the network.
    std::string sourceAddress;
    /// The session cookie the client sent, or empty.
    std::string session;
    /// Set by a handler whose reply opens a session (a login): the cookie value to send.
    std::string newSession;
    /// The time the request is handled at, read once per try (the database's clock is a query).
    std::optional<std::int64_t> now;
};
