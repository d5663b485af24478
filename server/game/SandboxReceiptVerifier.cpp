/*
 * Accepts a receipt only when its outer fields agree with the purchase JSON it carries and with
 * the configured package name.
 */
#include "server/game/SandboxReceiptVerifier.h"

#include <rapidjson/document.h>

SandboxReceiptVerifier::SandboxReceiptVerifier(std::string packageName)
    : packageName_(std::move(packageName))
{
}

bool SandboxReceiptVerifier::verify(const PurchaseReceipt& receipt) const
{
    if (receipt.orderId.empty() || receipt.packageName != packageName_) {
        return false;
    }
    rapidjson::Document doc;
    doc.Parse(receipt.purchaseJson.c_str(), receipt.purchaseJson.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        return false;
    }
    // A missing or non-string member counts as a mismatch, so GetString runs only on a string.
    auto same = [&doc](const char* key, const std::string& expected) {
        auto it = doc.FindMember(key);
        return it != doc.MemberEnd() && it->value.IsString() && expected == it->value.GetString();
    };
    auto time = doc.FindMember("purchaseTime");
    bool timeMatches
        = time != doc.MemberEnd() && time->value.IsInt64() && time->value.GetInt64() == receipt.purchaseTime;
    // The JSON may omit packageName, but a wrong one fails; order, product and time must be
    // present.
    bool packageMatches = !doc.HasMember("packageName") || same("packageName", packageName_);
    return same("orderId", receipt.orderId) && same("productId", receipt.productId) && timeMatches
        && packageMatches;
}
