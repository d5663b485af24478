#include "server/storage/PurchaseLedger.h"

PurchaseLedger::PurchaseLedger(Database& db)
    : db_(db)
{
}

bool PurchaseLedger::record(const std::string& orderId, std::int64_t userId, const std::string& productId,
    std::int64_t purchaseTime, std::int64_t now)
{
    // The order id's primary key decides: a second record of it (here or in another server process)
    // inserts nothing and returns no row.
    Statement s
        = db_.prepare("INSERT INTO purchases (order_id, user_id, product_id, purchase_time, granted_at) "
                      "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT DO NOTHING RETURNING 1");
    s.bind(1, orderId).bind(2, userId).bind(3, productId).bind(4, purchaseTime).bind(5, now);
    return s.step();
}
