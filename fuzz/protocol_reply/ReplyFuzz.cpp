// Feeds arbitrary bytes to the reply parser and prints every packet it accepts, so the sanitizers
// see every field read. A few properties hold for every reply, whatever its content.

#include "protocol/ProtocolLog.h"
#include "protocol/ResponsePacket.h"
#include "protocol/ResponsePacketPrinter.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        ProtocolLog::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto packet = ResponsePacket::create(body);
    if (!packet)
        return 0;
    if (!packet->friendList.empty())
        std::abort();
    // A body that cannot name the outcome section (neither the name nor an escape in it) has none,
    // and then nothing else is read.
    const bool canNameOutcome
        = body.find("result_packet") != std::string::npos || body.find('\\') != std::string::npos;
    if (!canNameOutcome
        && (packet->status != -1 || packet->playerData.userId != 0 || !packet->inboxList.empty()
            || !packet->collectionList.empty() || !packet->config.itemP.empty()))
        std::abort();
    if (ResponsePacketPrinter::print(*packet).empty())
        std::abort();
    return 0;
}
