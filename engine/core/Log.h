#pragma once

#include <string>

namespace engine {

/// The engine's one-level debug log: every line goes to stderr and, once a file is set, to a log file.
/// Never pass secrets (keys, tokens, receipts) to it.
class Log {
public:
    /// Writes one printf-style formatted line.
    static void print(const char* format, ...) __attribute__((format(printf, 1, 2)));

    /// Writes one line of text as it is.
    static void line(const std::string& text);

    /// Also appends every line to this file (empty path: stderr only).
    static void setFile(const std::string& path);

    /// Silences stderr (tests that provoke many errors); the log file, if any, still gets them.
    static void setQuiet(bool quiet);

    /// Lets a test see every line; pass an empty function to stop.
    using Sink = void (*)(const std::string& line, void* context);
    static void setSink(Sink sink, void* context);
};

} // namespace engine
