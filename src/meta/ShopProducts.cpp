/*
 * Holds the shop's packs and power-item texts in constant tables and answers lookups on them. A
 * buy button's tag leads through byTag to a pack, whose payment kind decides which purchase path
 * accepts it and whose tab and position give its button picture. Nothing here changes at run time.
 */
#include "meta/ShopProducts.h"

#include <cstdio>
#include <string>

namespace {

using P = ShopPayment;
using T = ShopTab;

// Tags run on across the tabs while positions restart at 1 on each: tag 11 is the first Bingo
// Chips pack. ShopPurchase picks the endpoint for coin-paid packs by tag, so renumbering a pack
// can send it to the wrong one.
constexpr ShopProduct kProducts[] = {
    { 1, T::PowerItems, "com.corvane.pellamor.iap.power3", P::Coins, 700, 1 },
    { 2, T::PowerItems, "com.corvane.pellamor.iap.power9", P::Coins, 1800, 2 },
    { 3, T::PowerItems, "com.corvane.pellamor.iap.power20", P::Coins, 3500, 3 },
    { 4, T::PowerItems, "com.corvane.pellamor.iap.power40", P::Coins, 6500, 4 },
    { 5, T::Coins, "com.corvane.pellamor.iap.coins1000", P::Store, 0, 1 },
    { 6, T::Coins, "com.corvane.pellamor.iap.coins5000", P::Store, 0, 2 },
    { 7, T::Coins, "com.corvane.pellamor.iap.coins10000", P::Store, 0, 3 },
    { 8, T::Coins, "com.corvane.pellamor.iap.coins20000", P::Store, 0, 4 },
    { 9, T::Coins, "com.corvane.pellamor.iap.coins50000", P::Store, 0, 5 },
    { 10, T::Coins, "com.corvane.pellamor.iap.coins100000", P::Store, 0, 6 },
    { 11, T::BingoChips, "com.corvane.pellamor.iap.chips10", P::Store, 0, 1 },
    { 12, T::BingoChips, "com.corvane.pellamor.iap.chips50", P::Store, 0, 2 },
    { 13, T::BingoChips, "com.corvane.pellamor.iap.chips100", P::Store, 0, 3 },
    { 14, T::BingoChips, "com.corvane.pellamor.iap.chips200", P::Store, 0, 4 },
    { 15, T::BingoChips, "com.corvane.pellamor.iap.chips500", P::Store, 0, 5 },
    { 16, T::BingoChips, "com.corvane.pellamor.iap.chips1000", P::Store, 0, 6 },
    { 17, T::Keys, "com.corvane.pellamor.iap.keys5", P::Coins, 1000, 1 },
    { 18, T::Keys, "com.corvane.pellamor.iap.keys25", P::Coins, 4000, 2 },
    { 19, T::Keys, "com.corvane.pellamor.iap.keys50", P::Coins, 7000, 3 },
};

// A caller finds an item by its index alone, so the order must not change. The line breaks in the
// texts are placed by hand.
constexpr std::array<ShopPowerItem, 6> kPowerItems = { {
    { "Coins", "Gives free coins" },
    { "Bingo Chips", "Gives free bingo\nchips" },
    { "Single Cell", "Daub 1 random cell" },
    { "Double Cell", "Daub 2 random cell" },
    { "Instant Bingo", "Instant bingo if you\ndaub on selected cell" },
    { "Treasure Chest", "Add Treasure Chests\nto your cards" },
} };

} // namespace

std::span<const ShopProduct> ShopProducts::all()
{
    return kProducts;
}

std::optional<ShopProduct> ShopProducts::byTag(int tag)
{
    for (const ShopProduct& product : kProducts) {
        if (product.tag == tag) {
            return product;
        }
    }
    return std::nullopt;
}

const std::array<ShopPowerItem, 6>& ShopProducts::powerItems()
{
    return kPowerItems;
}

// The power-items family is the default and the other tabs replace it. Tag 6 is on the Coins tab
// at position 2, so it gets buy_bg2_c2.png.
std::string ShopProducts::buttonPicture(const ShopProduct& product)
{
    const char* format = "images/ShopImages/buy_bg1_%d.png";
    switch (product.tab) {
    case T::Coins:
        format = "images/ShopImages/buy_bg2_c%d.png";
        break;
    case T::BingoChips:
        format = "images/ShopImages/buy_bg2_b%d.png";
        break;
    case T::Keys:
        format = "images/ShopImages/buy_bg3_%d.png";
        break;
    default:
        break;
    }
    // The longest path with a one-digit position takes 32 characters and the terminator.
    char path[64];
    std::snprintf(path, sizeof path, format, product.position);
    return path;
}
