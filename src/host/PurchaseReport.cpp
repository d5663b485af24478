/*
 * Builds the two texts of a purchase report once, in the constructor, so that request can be
 * called repeatedly and sends the same fields.
 */
#include "host/PurchaseReport.h"

#include "app/ServerRequest.h"
#include "host/ReportFields.h"

PurchaseReport::PurchaseReport(const Input& input)
{
    const PurchaseData purchase = PurchaseData::parse(input.purchaseJson);
    data_ = ReportFields()
                .add(ServerRequest::kStore)
                .add(std::int64_t { input.userId })
                .add(input.bundleId)
                .text();

    ReportFields receipt;
    // The fields are told apart by position, so the empty ones must stay. Unreadable purchase JSON
    // leaves the first two empty and the time 0, yet its raw text still goes along.
    receipt.add(purchase.orderId)
        .add(purchase.productId)
        .add(purchase.purchaseTime)
        .add("")
        .add(input.bundleId)
        .add(ServerRequest::kClientVersion)
        .add(std::int64_t { 1 })
        .add("")
        .add(input.purchaseJson)
        .add(input.signature)
        .add(input.androidId);
    receipt_ = receipt.text();
}

engine::RefPtr<engine::HttpRequest> PurchaseReport::request() const
{
    return ServerRequest::createPaylog(data_, receipt_);
}
