/*
 * Keeps one row per owned piece and derives the rest from those rows: all() turns them into a grid
 * of flags, and completeCount() has the database count full hotels. Hotel and piece are zero-based
 * indices in that grid.
 */
#include "server/storage/CollectionStore.h"

CollectionStore::CollectionStore(Database& db)
    : db_(db)
{
}

void CollectionStore::add(std::int64_t userId, int hotel, int piece)
{
    // A piece owned already conflicts with its existing row and changes nothing, so repeating an
    // award is harmless.
    db_.prepare("INSERT INTO collections (user_id, hotel, piece) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING")
        .bind(1, userId)
        .bind(2, std::int64_t(hotel))
        .bind(3, std::int64_t(piece))
        .run();
}

std::vector<std::vector<bool>> CollectionStore::none()
{
    return std::vector<std::vector<bool>>(kHotels, std::vector<bool>(kPieces, false));
}

std::vector<std::vector<bool>> CollectionStore::all(std::int64_t userId)
{
    std::vector<std::vector<bool>> pieces = none();
    Statement s = db_.prepare("SELECT hotel, piece FROM collections WHERE user_id = ?1");
    s.bind(1, userId);
    while (s.step()) {
        std::int64_t hotel = s.integer(0);
        std::int64_t piece = s.integer(1);
        // Rows outside the 10 by 16 grid are skipped, since indexing with them would write past
        // the vectors.
        if (hotel >= 0 && hotel < kHotels && piece >= 0 && piece < kPieces) {
            pieces[std::size_t(hotel)][std::size_t(piece)] = true;
        }
    }
    return pieces;
}

int CollectionStore::completeCount(std::int64_t userId)
{
    // The inner query yields one row per hotel with at least 16 pieces: hotels holding 16, 15 and
    // 16 give 2.
    Statement s = db_.prepare("SELECT COUNT(*) FROM (SELECT hotel FROM collections WHERE user_id = ?1 "
                              "GROUP BY hotel HAVING COUNT(*) >= 16) complete");
    s.bind(1, userId);
    s.step();
    return int(s.integer(0));
}
