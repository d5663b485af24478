#pragma once

#include "meta/ShopTab.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// How a pack is paid for.
enum class ShopPayment {
    Coins, // through the game server, from the player's coins
    Store, // real money through the platform store
};

/// One pack the shop sells: the tag its buy button carries selects it.
struct ShopProduct {
    int tag;
    ShopTab tab;
    std::string_view productId; // the store's id; the server names the coin-paid packs by it too
    ShopPayment payment;
    int price; // in coins; 0 for store packs (their price is shown by the picture and the store)
    int position; // on its tab, from 1, left to right
};

/// One power item of the inventory strip, with the texts of its info bubble.
struct ShopPowerItem {
    std::string_view name;
    std::string_view description;
};

/// The shop's product table and power-item texts, as plain data.
class ShopProducts {
public:
    /// Every pack, in tag order (tags 1 to 19).
    static std::span<const ShopProduct> all();

    /// The pack of a buy button's tag; nothing for an unknown tag.
    static std::optional<ShopProduct> byTag(int tag);

    /// The six power items in inventory order (index 0 to 5).
    static const std::array<ShopPowerItem, 6>& powerItems();

    /// The button picture of a pack: its tab's picture family with its position on the tab.
    static std::string buttonPicture(const ShopProduct& product);

    ShopProducts() = delete;
};
