#pragma once

#include <sys/socket.h>

#include <cstddef>

/// The PROXY protocol header a TCP balancer sends first on each connection it opens to a server
/// (version 1, text, and version 2, binary): where the player's connection came from. Read before
/// the TLS handshake, so the server's per-address limits and logs see the player, not the balancer.
struct ProxyHeader {
    enum class State {
        NeedMore, // not all of it has come yet
        Done, // read: `length` bytes, and the player's address unless `local`
        Bad, // no PROXY header, or a broken one: the connection is closed
    };
    State state = State::NeedMore;
    std::size_t length = 0;
    /// A connection of the balancer's own (its health check: "LOCAL", "UNKNOWN"): no player address.
    bool local = false;
    sockaddr_storage source {};
    socklen_t sourceLength = 0;

    /// The largest header of either version.
    static constexpr std::size_t kLongest = 16 + 216;

    /// Reads the header at the start of the bytes received so far.
    static ProxyHeader parse(const unsigned char* data, std::size_t size);
};
