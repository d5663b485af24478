#pragma once

// Every reply in these tests is read by the game's own parser.
#include "protocol/ResponsePacket.h"

#include <memory>
#include <string>

/// The reply as the game reads it, or null when the body is not a JSON document.
inline std::unique_ptr<ResponsePacket> parseReply(const std::string& body)
{
    return ResponsePacket::create(body);
}
