#include "server/Transaction.h"

Transaction::Transaction(Database& db)
    : db_(db)
{
    db_.begin();
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            db_.exec("ROLLBACK");
        } catch (...) {
            // A failed rollback leaves the database's own recovery to undo the transaction.
        }
    }
}

void Transaction::commit()
{
    db_.exec("COMMIT");
    done_ = true;
}
