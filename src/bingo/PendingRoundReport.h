#pragma once

#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"

#include <functional>
#include <string>

namespace engine {
class HttpResponse;
class KeyValueStore;
} // namespace engine
class RequestScreen;

/// Keeps a round report that got no usable answer, so the round's gains are not lost: its enciphered
/// payload is stored in the key-value store before the connection alert shows, sent again once before
/// anything else the next time the game talks to the server with a logged-in player, and dropped as
/// soon as the server has settled it. The server settles each round's report once, so sending
/// it again can never pay twice. Main thread only.
class PendingRoundReport {
public:
    /// The key-value store entry holding the enciphered payload.
    static constexpr const char* kStoreKey = "pendingFinishInfo";

    /// Whether a reply shows that the server has dealt with the report for good: HTTP 200 and a reply
    /// document with an outcome (accepted, or refused, for instance as already settled); "nothing was
    /// changed" and "outcome unknown" are not.
    static bool isAnswered(const engine::HttpResponse* response);

    /// Keeps a payload (replacing one kept before) and flushes the store at once.
    static void keep(engine::KeyValueStore& store, const std::string& payload);

    /// The payload kept, or empty.
    static std::string kept(const engine::KeyValueStore& store);

    /// Forgets the kept payload and flushes the store.
    static void drop(engine::KeyValueStore& store);

    /// The report request ("/user_new/finishGame?finishInfo=" + payload) for an enciphered payload.
    static engine::RefPtr<engine::HttpRequest> request(const std::string& payload);

    /// Sends the kept payload once on behalf of `screen` (no indicator of its own, held by the screen's
    /// pending requests) and runs `next` after its reply, whatever it is; the payload is dropped when
    /// the reply is an answer. With nothing kept `next` runs at once. A reply arriving after the
    /// screen left the stage calls nothing and the payload stays kept for the next occasion.
    static void sendThen(RequestScreen& screen, std::function<void()> next);

    /// The reply step of sendThen, on its own for callers with their own request flow: an accepted
    /// report for the player who is logged in refreshes the profile with what the server paid.
    static void settle(
        engine::KeyValueStore& store, const std::string& payload, const engine::HttpResponse* response);

    PendingRoundReport() = delete;
};
