#pragma once

#include <cstdint>
#include <string>

/// A store purchase as the game reports it with "/user_new/setPaylog".
struct PurchaseReceipt {
    std::string orderId, productId;
    std::int64_t purchaseTime = 0;
    std::string packageName;
    std::string purchaseJson, signature;
};
