/*
 * Carries one round report from a failed sending to a later retry, with a single key-value entry
 * as its whole state. A payload is written by keep, read and sent by sendThen, and compared with
 * the reply's outcome in settle, which removes the entry once it is answered. Without an answer
 * the entry stays, so a later sendThen tries again.
 */
#include "bingo/PendingRoundReport.h"

#include "app/ReplyCheck.h"
#include "app/RequestSender.h"
#include "app/ServerEndpoint.h"
#include "app/ServerUrl.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/KeyValueStore.h"
#include "profile/UserData.h"
#include "protocol/ResponsePacket.h"

#include <utility>

bool PendingRoundReport::isAnswered(const engine::HttpResponse* response)
{
    return ReplyCheck::settles(response);
}

void PendingRoundReport::keep(engine::KeyValueStore& store, const std::string& payload)
{
    // An empty text is how kept reports that nothing is stored, so an empty payload is ignored and
    // an earlier one stays.
    if (payload.empty()) {
        return;
    }
    store.setString(kStoreKey, payload);
    if (!store.flush()) {
        engine::Log::line("PendingRoundReport: the round report could not be kept");
    }
}

std::string PendingRoundReport::kept(const engine::KeyValueStore& store)
{
    return store.getString(kStoreKey);
}

void PendingRoundReport::drop(engine::KeyValueStore& store)
{
    if (!store.contains(kStoreKey)) {
        return;
    }
    store.remove(kStoreKey);
    store.flush();
}

engine::RefPtr<engine::HttpRequest> PendingRoundReport::request(const std::string& payload)
{
    const EndpointInfo& info = EndpointInfo::of(ServerEndpoint::FinishGame);
    auto built = engine::makeRef<engine::HttpRequest>();
    built->setMethod(info.method);
    // The payload goes into the query as it stands, so it must already be fit for a URL.
    built->setUrl(
        ServerUrl::get() + std::string(info.path) + "?" + std::string(info.parameter) + "=" + payload);
    return built;
}

// Dropping and refreshing are decided apart: the entry goes if it still holds the sent text, while
// the record is taken from an answered reply even when a newer payload stays kept.
void PendingRoundReport::settle(
    engine::KeyValueStore& store, const std::string& payload, const engine::HttpResponse* response)
{
    // Only the payload that was sent is dropped: a newer one kept meanwhile stays.
    if (!isAnswered(response)) {
        engine::Log::line("PendingRoundReport: the kept round report got no answer; kept for later");
        return;
    }
    if (kept(store) == payload) {
        drop(store);
        engine::Log::line("PendingRoundReport: the kept round report was answered");
    }
    // The round's gains reach the screen with the record the server now holds.
    ReplyCheck::takeOwnRecord(*response);
}

void PendingRoundReport::sendThen(RequestScreen& screen, std::function<void()> next)
{
    engine::Services& services = engine::Director::getInstance().services();
    const std::string payload = kept(services.keyValueStore());
    if (payload.empty()) {
        if (next) {
            next();
        }
        return;
    }
    engine::Log::line("PendingRoundReport: sending the kept round report again");
    RequestSender(services.httpClient(), screen)
        .send(
            request(payload),
            [payload, next = std::move(next)](engine::HttpClient*, engine::HttpResponse* response) {
                // The captured copy of the payload tells settle what was sent, since the store may
                // hold another one by now. Settling runs before next, so the following step
                // already sees its effects.
                settle(engine::Director::getInstance().services().keyValueStore(), payload, response);
                if (next) {
                    next();
                }
            },
            Indicator::None);
}
