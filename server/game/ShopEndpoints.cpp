#include "server/game/ShopEndpoints.h"

#include "server/game/EndpointSupport.h"
#include "server/game/Identifiers.h"

namespace {

void grant(Account& a, const PackSettings& p)
{
    a.coins += p.coins;
    a.chips += p.chips;
    a.keys += p.keys;
    const int items[] = { p.itemCoins, p.itemChips, p.itemSingle, p.itemDouble, p.itemInstant, p.itemChest };
    for (std::size_t i = 0; i < 6; ++i) {
        a.items[i] += items[i];
    }
}

// The shop counts a purchase as done only when the message is not empty.
std::string purchaseReply(GameService& s, const Account& account, const char* message)
{
    ReplyWriter reply;
    reply.result(0, message);
    s.writePlayer(reply, account);
    return reply.finish();
}

std::string buy(GameService& s, const std::vector<std::string>& f, bool keys)
{
    Account account = s.requireAccount(requireInt(f[0], "user id"));
    const PackSettings* pack = s.config().coinPack(requireId(f[1], "product id"));
    if (!pack || (pack->keys > 0) != keys) {
        throw Refusal(ReplyStatus::BadRequest, "unknown product");
    }
    if (account.coins < pack->price) {
        throw Refusal(ReplyStatus::Refused, "not enough coins");
    }
    account.coins -= pack->price;
    grant(account, *pack);
    s.accounts().save(account);
    return purchaseReply(s, account, "buy_ok");
}

} // namespace

std::string ShopEndpoints::buyItems(GameService& s, const std::vector<std::string>& f)
{
    return buy(s, f, false);
}

std::string ShopEndpoints::buyKeys(GameService& s, const std::vector<std::string>& f)
{
    return buy(s, f, true);
}

std::string ShopEndpoints::storePurchase(GameService& s, const std::vector<std::string>& f)
{
    // data: store, user id, package; receipt: order, product, time, "", package, version, 1, "",
    // purchase JSON, second purchase text, Android id.
    if (f[0] != "google" || f[2] != s.config().packageName || !f[6].empty() || f[9] != "1"
        || !f[10].empty()) {
        throw Refusal(ReplyStatus::BadRequest, "bad purchase report");
    }
    // A store purchase is proved by the store's signature, not by a session: a report kept on the
    // device from before a log-out must still reach the player who paid.
    Account account = s.requireAccount(requireInt(f[1], "user id"), GameService::Session::NotNeeded);
    PurchaseReceipt receipt;
    receipt.orderId = requireId(f[3], "order id");
    receipt.productId = requireId(f[4], "product id");
    optionalId(f[13], "Android id");
    std::optional<std::int64_t> time = FieldSplitter::parseInt64(f[5]);
    if (!time) {
        throw Refusal(ReplyStatus::BadRequest, "bad purchase time");
    }
    receipt.purchaseTime = *time;
    receipt.packageName = f[7];
    receipt.purchaseJson = f[11];
    receipt.signature = f[12];
    const PackSettings* pack = s.config().storePack(receipt.productId);
    if (!pack) {
        throw Refusal(ReplyStatus::BadRequest, "unknown product");
    }
    if (!s.receipts().verify(receipt)) {
        // The receipt itself is never stored or logged; the order id is enough to follow it up.
        s.audit().write(account.id, 0, "receipt_refused", receipt.orderId, s.now());
        return ReplyWriter::outcome(int(ReplyStatus::Refused), "receipt not accepted");
    }
    if (s.purchases().record(receipt.orderId, account.id, receipt.productId, receipt.purchaseTime, s.now())) {
        grant(account, *pack);
        s.accounts().save(account);
    }
    // The player's record (Support ID, balances) goes back only to that player's own session: a
    // receipt, even a real one sent again, must not read another player's account.
    if (s.config().requireSessions && s.sessionUser() != std::optional<std::int64_t>(account.id)) {
        return ReplyWriter::outcome(0, "purchase_ok");
    }
    return purchaseReply(s, account, "purchase_ok");
}
