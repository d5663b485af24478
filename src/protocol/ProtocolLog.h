#pragma once

#include <functional>
#include <string>

// Where the protocol library writes its few log lines ("Invalid data", ...). The protocol must not
// link the engine, so the game routes this sink into engine::Log and the server into its own log;
// until a sink is set, lines go to stderr.
class ProtocolLog {
public:
    using Sink = std::function<void(const std::string&)>;

    // Replaces the sink; an empty function restores the default (stderr).
    static void setSink(Sink sink);

    // The current sink (empty: the default), so a caller can put it back after replacing it.
    static Sink sink();

    // Hands one line to the current sink.
    static void write(const std::string& line);
};
