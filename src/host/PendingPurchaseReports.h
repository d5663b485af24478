#pragma once

#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class HttpResponse;
class KeyValueStore;
} // namespace engine
class PurchaseReport;
class RequestScreen;

/// Keeps every store purchase report the server has not answered yet, so a purchase the store has
/// charged is never lost on a bad network. Each report is kept enciphered in the key-value store
/// under its order id, flushed before it is sent, and sent again before the next purchase and after
/// the next login until the server answers it. The server grants an order id once, so sending it again
/// can never pay twice. Main thread only.
class PendingPurchaseReports {
public:
    /// The key-value store entries: this prefix followed by the order id.
    static constexpr const char* kKeyPrefix = "pendingPaylog.";

    /// One kept report.
    struct Kept {
        std::string orderId;
        std::string dataText;
        std::string receiptText;
    };

    /// Whether a reply shows that the server has dealt with the report for good: HTTP 200 and a reply
    /// document with an outcome (granted, granted before, or refused); "nothing was changed" and
    /// "outcome unknown" are not.
    static bool isAnswered(const engine::HttpResponse* response);

    /// Keeps a report under its order id (replacing one kept before) and flushes the store at once;
    /// a report without an order id cannot be granted and is not kept.
    static void keep(engine::KeyValueStore& store, const std::string& orderId, const PurchaseReport& report);

    /// Every report kept, in order-id order; entries that no longer decipher are left out.
    static std::vector<Kept> kept(const engine::KeyValueStore& store);

    /// Forgets the report of an order id and flushes the store.
    static void drop(engine::KeyValueStore& store, const std::string& orderId);

    /// The reply step of one report: drops it when the reply is an answer; true then.
    static bool settle(
        engine::KeyValueStore& store, const std::string& orderId, const engine::HttpResponse* response);

    /// Sends every kept report once, one after the other, on behalf of `screen` (no indicator of its
    /// own, held by the screen's pending requests), then runs `next` whatever the replies were. A grant
    /// for the player who is logged in refreshes the profile. With nothing kept `next` runs at once; a
    /// reply arriving after the screen left the stage calls nothing and its report stays kept.
    static void sendThen(RequestScreen& screen, std::function<void()> next);

    PendingPurchaseReports() = delete;

private:
    static void sendFrom(
        RequestScreen& screen, std::vector<Kept> reports, std::size_t index, std::function<void()> next);
    static void takeGrant(const engine::HttpResponse* response);
    // Tells the profile how many purchases are kept, for the status panel.
    static void publish(const engine::KeyValueStore& store);
};
