#include "protocol/ProtocolLog.h"

#include <cstdio>
#include <mutex>

namespace {

// The server parses replies on several threads in its tests, so the sink is guarded.
std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

ProtocolLog::Sink& currentSink()
{
    static ProtocolLog::Sink sink;
    return sink;
}

} // namespace

void ProtocolLog::setSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

ProtocolLog::Sink ProtocolLog::sink()
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    return currentSink();
}

void ProtocolLog::write(const std::string& line)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}
