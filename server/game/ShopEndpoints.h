#pragma once

#include "server/game/GameService.h"

#include <string>
#include <vector>

/// Packs bought with coins and store purchases.
class ShopEndpoints {
public:
    /// "/user_new/setBuyItems": user id, product id of a power-item pack.
    static std::string buyItems(GameService& s, const std::vector<std::string>& f);
    /// "/user_new/setBuyKeys": user id, product id of a key pack.
    static std::string buyKeys(GameService& s, const std::vector<std::string>& f);
    /// "/user_new/setPaylog": the three data fields followed by the eleven receipt fields.
    static std::string storePurchase(GameService& s, const std::vector<std::string>& f);
};
