/*
 * Prefixes each line and writes it to stderr under one process-wide mutex.
 */
#include "server/common/ServerLog.h"

#include <cstdio>
#include <mutex>

void serverLog(const std::string& line)
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    std::fprintf(stderr, "pellamor-server: %s\n", line.c_str());
}
