#pragma once

#include "protocol/ResponsePacket.h"

#include <string>

// Writes every field of a parsed reply as readable text, one "name: value" per line, nested
// records indented by two spaces and texts quoted with C-style escapes. Used by pellamor-tool and
// by tests that want to show a whole packet when a check fails.
class ResponsePacketPrinter {
public:
    // The readable form of the whole packet.
    static std::string print(const ResponsePacket& packet);

    // A text in double quotes with \", \\, \n, \r, \t and \xHH for other control bytes.
    static std::string quote(const std::string& text);
};
