#pragma once

#include "server/storage/Database.h"

#include <vector>

/// The puzzle pieces each player owns, 16 per hotel.
class CollectionStore {
public:
    /// Hotels with a collection, and pieces per collection.
    static constexpr int kHotels = 10;
    static constexpr int kPieces = 16;

    explicit CollectionStore(Database& db);
    /// Adds a piece (owning it already is fine).
    void add(std::int64_t userId, int hotel, int piece);
    /// One list of 16 flags per hotel, in hotel order.
    std::vector<std::vector<bool>> all(std::int64_t userId);
    /// The same lists with no piece owned.
    static std::vector<std::vector<bool>> none();
    /// Number of hotels whose 16 pieces are all owned.
    int completeCount(std::int64_t userId);

private:
    Database& db_;
};
