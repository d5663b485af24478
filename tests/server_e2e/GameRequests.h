#pragma once

#include <string>
#include <vector>

/// The round report's thirteen fields joined as the game joins them.
inline std::string reportFields(
    int userId, int xp, int coins, int chips, int keys, std::vector<int> items, int cost, int round)
{
    std::string text = std::to_string(userId) + "::" + std::to_string(xp) + "::" + std::to_string(coins)
        + "::" + std::to_string(chips) + "::" + std::to_string(keys);
    items.resize(6, 0);
    for (int item : items) {
        text += "::" + std::to_string(item);
    }
    return text + "::" + std::to_string(cost) + "::" + std::to_string(round);
}

/// The receipt fields of a sandbox store purchase of productId with order orderId.
inline std::string receiptFields(const std::string& orderId, const std::string& productId)
{
    std::string json = "{\"orderId\":\"" + orderId
        + "\",\"packageName\":\"com.corvane.Pellamor\",\"productId\":\"" + productId
        + "\",\"purchaseTime\":1700000000000,\"purchaseState\":0}";
    return orderId + "::" + productId + "::1700000000000::::com.corvane.Pellamor::1.3.3::1::::" + json
        + "::sandbox-signature::android-1";
}
