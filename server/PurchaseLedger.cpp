/*
 * Stores granted purchases and tells the caller whether this call was the one that added the row.
 */
#include "server/PurchaseLedger.h"

PurchaseLedger::PurchaseLedger(Database& db)
    : db_(db)
{
}

bool PurchaseLedger::record(const std::string& orderId, std::int64_t userId, const std::string& productId,
    std::int64_t purchaseTime, std::int64_t now)
{
    db_.prepare("INSERT OR IGNORE INTO purchases (order_id, user_id, product_id, purchase_time, granted_at) "
                "VALUES (?1, ?2, ?3, ?4, ?5)")
        .bind(1, orderId)
        .bind(2, userId)
        .bind(3, productId)
        .bind(4, purchaseTime)
        .bind(5, now)
        .run();
    // An ignored conflict changes no row, so a repeat gives 0 and false, not an exception.
    return db_.changes() == 1;
}
