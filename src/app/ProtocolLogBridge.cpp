/*
 * Points the protocol library's log sink at the engine log, or clears it again.
 */
#include "app/ProtocolLogBridge.h"

#include "engine/core/Log.h"
#include "protocol/ProtocolLog.h"

void ProtocolLogBridge::install()
{
    ProtocolLog::setSink([](const std::string& line) { engine::Log::line(line); });
}

void ProtocolLogBridge::uninstall()
{
    ProtocolLog::setSink(nullptr);
}
