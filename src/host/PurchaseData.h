#pragma once

#include <cstdint>
#include <string>

/// What the game reads of a store purchase the host reports: the purchase JSON's "orderId",
/// "productId" and "purchaseTime".
struct PurchaseData {
    std::string orderId;
    std::string productId;
    std::int64_t purchaseTime = 0;

    /// Reads the purchase JSON. Members that are missing or of another type stay empty (0); text
    /// that is not JSON logs "Invalid data" and gives an empty record. The text itself is never logged.
    static PurchaseData parse(const std::string& json);
};
