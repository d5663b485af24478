/*
 * Holds purchase reports in the key-value store until a reply settles them, and sends the
 * remaining ones again. keep seals a report's two texts into one value and kept opens them;
 * sendThen loads that list and sendFrom walks it, each reply starting the next request, so one is
 * under way at a time within a run. The store is the shared state, and keep and drop both end in
 * publish so that the profile's count follows it.
 */
#include "host/PendingPurchaseReports.h"

#include "app/ReplyCheck.h"
#include "app/RequestSender.h"
#include "app/ServerRequest.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/KeyValueStore.h"
#include "host/PurchaseReport.h"
#include "profile/UserData.h"
#include "protocol/EncryptUtil.h"
#include "protocol/ResponsePacket.h"

#include <optional>
#include <utility>

namespace {

// The data text and the receipt text, one line each, enciphered as a whole: the receipt holds the
// store's purchase data and the data text the user id, and neither is left in the clear on the device.
std::string sealed(const PurchaseReport& report)
{
    // The first line break is the separator, so the data text must not contain one. The receipt
    // may: "a\nb\nc" opens as data "a" and receipt "b\nc".
    return EncryptUtil::Encrypt(report.dataText() + "\n" + report.receiptText());
}

std::optional<PendingPurchaseReports::Kept> opened(std::string orderId, const std::string& value)
{
    const std::string plain = EncryptUtil::Decrypt(value);
    const std::size_t line = plain.find('\n');
    if (line == std::string::npos) {
        return std::nullopt;
    }
    return PendingPurchaseReports::Kept { std::move(orderId), plain.substr(0, line), plain.substr(line + 1) };
}

engine::Services& services()
{
    return engine::Director::getInstance().services();
}

} // namespace

bool PendingPurchaseReports::isAnswered(const engine::HttpResponse* response)
{
    return ReplyCheck::settles(response);
}

void PendingPurchaseReports::keep(
    engine::KeyValueStore& store, const std::string& orderId, const PurchaseReport& report)
{
    // Without an id the key would be the bare prefix, and such reports would overwrite one
    // another.
    if (orderId.empty()) {
        engine::Log::line("PendingPurchaseReports: a purchase without an order id is not kept");
        return;
    }
    store.setString(kKeyPrefix + orderId, sealed(report));
    // A failed flush is only logged, so the caller is not told; the count is published either way.
    if (!store.flush()) {
        engine::Log::line("PendingPurchaseReports: the purchase report could not be kept");
    }
    publish(store);
}

void PendingPurchaseReports::publish(const engine::KeyValueStore& store)
{
    // Counts the keys afresh instead of adding or subtracting, so replacing a report under the
    // same order id does not count it twice. Entries that kept cannot open are counted too.
    UserData::getInstance()->setPendingPurchases(static_cast<int>(store.keysStartingWith(kKeyPrefix).size()));
}

std::vector<PendingPurchaseReports::Kept> PendingPurchaseReports::kept(const engine::KeyValueStore& store)
{
    std::vector<Kept> reports;
    const std::string prefix = kKeyPrefix;
    for (const std::string& key : store.keysStartingWith(prefix)) {
        // The order id is not part of the value; it is cut from the key, so "pendingPaylog.A1"
        // gives "A1".
        if (auto report = opened(key.substr(prefix.size()), store.getString(key))) {
            reports.push_back(std::move(*report));
        }
    }
    return reports;
}

void PendingPurchaseReports::drop(engine::KeyValueStore& store, const std::string& orderId)
{
    const std::string key = kKeyPrefix + orderId;
    if (!store.contains(key)) {
        return;
    }
    store.remove(key);
    store.flush();
    publish(store);
}

bool PendingPurchaseReports::settle(
    engine::KeyValueStore& store, const std::string& orderId, const engine::HttpResponse* response)
{
    if (!isAnswered(response)) {
        engine::Log::line("PendingPurchaseReports: a purchase report got no answer; kept for later");
        return false;
    }
    drop(store, orderId);
    return true;
}

void PendingPurchaseReports::sendThen(RequestScreen& screen, std::function<void()> next)
{
    publish(services().keyValueStore());
    // This list is fixed for the whole run: a report kept while it is being sent waits for the
    // next run.
    std::vector<Kept> reports = kept(services().keyValueStore());
    if (!reports.empty()) {
        engine::Log::print("PendingPurchaseReports: sending %zu kept purchase reports again", reports.size());
    }
    sendFrom(screen, std::move(reports), 0, std::move(next));
}

void PendingPurchaseReports::sendFrom(
    RequestScreen& screen, std::vector<Kept> reports, std::size_t index, std::function<void()> next)
{
    // With three reports, indexes 0 to 2 send and index 3 lands here. An empty list lands here at
    // index 0, before sendThen returns.
    if (index >= reports.size()) {
        if (next) {
            next();
        }
        return;
    }
    // The request and the order id are taken from this reference before the list moves into the
    // callback.
    const Kept& report = reports[index];
    auto request = ServerRequest::createPaylog(report.dataText, report.receiptText);
    std::string orderId = report.orderId;
    // The screen outlives the callback: leaving the stage detaches it (its pending requests).
    RequestSender(services().httpClient(), screen)
        .send(
            request,
            [&screen, reports = std::move(reports), index, orderId = std::move(orderId),
                next = std::move(next)](engine::HttpClient*, engine::HttpResponse* response) mutable {
                // takeGrant dereferences the response unchecked, so it may run only after settle
                // has accepted it. An unsettled report stays in the store and the walk still goes
                // on.
                if (settle(services().keyValueStore(), orderId, response)) {
                    takeGrant(response);
                }
                sendFrom(screen, std::move(reports), index + 1, std::move(next));
            },
            Indicator::None);
}

void PendingPurchaseReports::takeGrant(const engine::HttpResponse* response)
{
    if (ReplyCheck::takeOwnRecord(*response)) {
        UserData::getInstance()->notePurchaseGranted();
    }
}
