/*
 * Sends each log line to stderr, an optional file and an optional sink, all kept in one shared
 * state. Formatted messages are turned into text first and then take the same path as plain ones.
 */
#include "engine/core/Log.h"

#include "engine/core/Format.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {

struct LogState {
    std::FILE* file = nullptr;
    bool quiet = false;
    Log::Sink sink = nullptr;
    void* sinkContext = nullptr;
};

LogState& state()
{
    // Created on first use, so logging works even during static initialisation.
    static LogState s;
    return s;
}

} // namespace

void Log::print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    line(text);
}

void Log::line(const std::string& text)
{
    LogState& s = state();
    if (!s.quiet) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    if (s.file) {
        std::fprintf(s.file, "%s\n", text.c_str());
        // Flushed per line, so a later crash does not lose it.
        std::fflush(s.file);
    }
    if (s.sink) {
        s.sink(text, s.sinkContext);
    }
}

void Log::setFile(const std::string& path)
{
    LogState& s = state();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (!path.empty()) {
        // A failed open leaves the pointer null, and line() then skips the file.
        s.file = std::fopen(path.c_str(), "a");
    }
}

void Log::setQuiet(bool quiet)
{
    state().quiet = quiet;
}

void Log::setSink(Sink sink, void* context)
{
    state().sink = sink;
    state().sinkContext = context;
}

} // namespace engine
