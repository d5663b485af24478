#include "host/PurchaseReport.h"

#include "host/ReportFields.h"

namespace {

constexpr const char* kStore = "google";
constexpr const char* kClientVersion = "1.3.3";

} // namespace

PurchaseReport::PurchaseReport(const Input& input)
{
    const PurchaseData purchase = PurchaseData::parse(input.purchaseJson);
    data_ = ReportFields().add(kStore).add(std::int64_t { input.userId }).add(input.bundleId).text();

    ReportFields receipt;
    receipt.add(purchase.orderId)
        .add(purchase.productId)
        .add(purchase.purchaseTime)
        .add("")
        .add(input.bundleId)
        .add(kClientVersion)
        .add(std::int64_t { 1 })
        .add("")
        .add(input.purchaseJson)
        .add(input.signature)
        .add(input.androidId);
    receipt_ = receipt.text();
    receiptPayload_ = receipt.payload();
}

std::string PurchaseReport::url(const std::string& serverUrl) const
{
    return serverUrl + kPath + "?data=" + data_ + "&receipt=" + receiptPayload_;
}
