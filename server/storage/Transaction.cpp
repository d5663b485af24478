#include "server/storage/Transaction.h"

#include "server/storage/DatabaseError.h"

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
    if (db_.syncsLater() && !db_.syncLog()) {
        throw DatabaseError("the commit could not be synced to disk");
    }
}
