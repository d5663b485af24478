#pragma once

#include "server/storage/Database.h"

/// One write transaction (Database::begin()); rolled back unless commit() is reached, so a request
/// that fails half-way leaves the database as it was.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    /// Makes the request's writes durable.
    void commit();

private:
    Database& db_;
    bool done_ = false;
};
