#pragma once

#include "server/storage/Database.h"

#include <string>

/// Store orders already granted; an order id is granted once however often it is reported.
class PurchaseLedger {
public:
    explicit PurchaseLedger(Database& db);
    /// Records the order; false when that order id was recorded before (nothing is written then).
    bool record(const std::string& orderId, std::int64_t userId, const std::string& productId,
        std::int64_t purchaseTime, std::int64_t now);

private:
    Database& db_;
};
