/*
 * Reduces a server check reply to one step by testing its fields in turn; the first match decides.
 */
#include "lobby/ServerCheckAnswer.h"

#include "app/ServerRequest.h"
#include "data/Helpers.h"
#include "protocol/ResponsePacket.h"

ServerCheckStep ServerCheckAnswer::of(const ResponsePacket& packet)
{
    if (!packet.maintainNotice.empty()) {
        return ServerCheckStep::Maintenance;
    }
    if (!packet.noticeNotice.empty()) {
        return ServerCheckStep::Notice;
    }
    // An equal or older version gives a result below 1 and needs no update.
    if (packet.updateVersion.empty()
        || compareVersion(packet.updateVersion, ServerRequest::kClientVersion) < 1) {
        return ServerCheckStep::Ready;
    }
    return packet.forceUpgrade ? ServerCheckStep::ForcedUpdate : ServerCheckStep::OptionalUpdate;
}
