#pragma once

#include <sys/socket.h>

#include <string>

/// A socket address's host as text ("203.0.113.7", "2001:db8::1"), or "" for any other family: how
/// the limits and the log name a peer, whether it came straight in or through the balancer.
std::string addressText(const sockaddr* address);

/// Fills `address` with a numeric host ("0.0.0.0", "::1") and a port to listen on; returns the
/// address's length, or 0 when the host is not a numeric address (no name is looked up).
socklen_t listenAddress(const std::string& host, int port, sockaddr_storage& address);
