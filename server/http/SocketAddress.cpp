/*
 * Converts between socket addresses and numeric host text for IPv4 and IPv6, without any name
 * lookup.
 */
#include "server/http/SocketAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>

std::string addressText(const sockaddr* address)
{
    // Zeroed first, so a family that neither branch handles returns an empty string.
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    }
    return text;
}

socklen_t listenAddress(const std::string& host, int port, sockaddr_storage& address)
{
    // Clearing the whole storage also zeroes the fields not set below, such as the IPv6 scope.
    // IPv4 is tried first, and a host that parses as neither returns 0.
    address = {};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<std::uint16_t>(port));
        return sizeof *v4;
    }
    if (::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<std::uint16_t>(port));
        return sizeof *v6;
    }
    return 0;
}
