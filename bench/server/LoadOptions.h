#pragma once

#include <string>
#include <vector>

// What one paced load run does: where it connects, what it sends, how fast and for how long.
struct LoadOptions {
    std::string host = "127.0.0.1";
    // Connections are spread over these ports in turn (one server process behind each).
    std::vector<int> ports;
    // One path and query per line, each sent at most once.
    std::string requestsFile;
    // When set, this one path is sent again and again instead of the requests file.
    std::string fixedPath;
    // The certificate authority the server's chain must lead to.
    std::string caFile;
    std::string label = "load";
    int connections = 256;
    double rate = 20000; // requests per second over all connections
    double seconds = 30;
    int threads = 4;
    double handshakeSeconds = 10; // every connection's handshake must finish within this
    double graceSeconds = 2; // how long a reply may still arrive after the window

    // Reads "--name value" pairs; false with a message on anything missing or malformed.
    static bool parse(int argc, char** argv, LoadOptions& out, std::string& error);
    static const char* usage();
};
