#include "server/game/RoundReplay.h"

#include "deal/AutoPlayer.h"
#include "deal/BingoClaim.h"
#include "deal/CardGrid.h"
#include "deal/ChestKind.h"
#include "deal/RoundCounts.h"
#include "deal/RoundDeal.h"
#include "deal/RoundSchedule.h"
#include "deal/RoundStreams.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

using Kind = RoundStreams::Kind;

constexpr int kCalls = kHighestNumber;
// Changes of one card replayed build by build; past this many, each further build counts at its
// most (a whole card of daubs and every bonus item), which the calls cap anyway.
constexpr std::int64_t kReplayedChanges = 64;
constexpr int kPowerKinds = 6;
constexpr int kEarliestEnd = 5;
enum PowerKind { kCoins, kChips, kSingle, kDouble, kInstant, kChest };

// When each number is called: its index in the call order.
using CallIndex = std::array<int, kHighestNumber + 1>;

CallIndex callOrder(const RoundStreams& streams)
{
    CallIndex index {};
    index.fill(kCalls);
    const std::vector<int> order = RoundDeal::callOrder(streams);
    for (std::size_t k = 0; k < order.size(); ++k) {
        index[std::size_t(order[k])] = int(k);
    }
    return index;
}

// The clock counts whole seconds, so the true time since the purchase is below elapsed + 1 s; the
// countdown runs first, and the round's own schedule from its entry on the stage.
int callsByTime(std::int64_t elapsedSeconds, int countdown)
{
    const std::int64_t inRound = (std::max<std::int64_t>(elapsedSeconds, 0) + 1 - countdown) * 1000;
    if (inRound < 0) {
        return 0;
    }
    return std::min(kCalls, RoundSchedule::callsDueBy(RoundSchedule::Time(inRound)));
}

// The call after which a card's first pattern is complete on calls alone.
int bingoCall(const CardCells& cells, const CallIndex& called)
{
    int best = kCalls;
    for (const BingoClaim::CellSet& pattern : BingoClaim::patterns()) {
        int last = -1;
        for (int k = 0; k < kCardCells; ++k) {
            if (pattern[std::size_t(k)] && k != kCentreCell) {
                last = std::max(last, called[std::size_t(cells[std::size_t(k)].number)]);
            }
        }
        best = std::min(best, last);
    }
    return best;
}

// The opponents make their bingos on the calls alone or sooner (power items only mark more cells);
// when their bingos use up those the round offers, it ends: the last is reported within 5 s of its
// call, so one more number may fall first.
int callsByEnd(const RoundStreams& streams, const CallIndex& called, const HotelSettings& hotel)
{
    const int opponents = std::clamp(hotel.playerCount, 0, AutoPlayer::kMaxOpponents);
    std::vector<int> bingoAt;
    for (int i = 0; i < opponents; ++i) {
        for (const AutoCard& card : RoundDeal::opponent(streams, i).autoCards) {
            bingoAt.push_back(bingoCall(card.cells(), called));
        }
    }
    const int bingos = bingosAvailable(int(bingoAt.size()), hotel.percent);
    if (bingos <= 0 || bingos > int(bingoAt.size())) {
        return kCalls;
    }
    std::nth_element(bingoAt.begin(), bingoAt.begin() + (bingos - 1), bingoAt.end());
    return std::min(kCalls, bingoAt[std::size_t(bingos - 1)] + 2);
}

// One build of one of the player's cards, against the calls the round can make.
struct Build {
    int daubs = 0; // cells with a called number
    int gap = kCardCells; // the fewest uncalled cells of any pattern
    // Bonus items dealt, and whether each lies on a called cell.
    bool xp = false, key = false, chest = false;
    bool xpCalled = false, keyCalled = false, chestCalled = false;
};

Build buildOf(const RoundStreams& streams, int slot, int build, const CallIndex& called, int calls)
{
    const CardCells cells = RoundDeal::card(streams, slot, build);
    Build b;
    BingoClaim::CellSet uncalled;
    for (int k = 0; k < kCardCells; ++k) {
        if (k == kCentreCell) {
            continue;
        }
        const bool isCalled = called[std::size_t(cells[std::size_t(k)].number)] < calls;
        b.daubs += isCalled ? 1 : 0;
        uncalled[std::size_t(k)] = !isCalled;
        switch (cells[std::size_t(k)].item) {
        case ItemType::Xp:
            b.xp = true;
            b.xpCalled = isCalled;
            break;
        case ItemType::Key:
            b.key = true;
            b.keyCalled = isCalled;
            break;
        case ItemType::Chest:
            b.chest = true;
            b.chestCalled = isCalled;
            break;
        default:
            break;
        }
    }
    for (const BingoClaim::CellSet& pattern : BingoClaim::patterns()) {
        b.gap = std::min(b.gap, int((pattern & uncalled).count()));
    }
    return b;
}

// What one card slot can give at best.
struct Slot {
    std::int64_t daubs = 0;
    std::int64_t xp = 0, keys = 0, chests = 0; // bonus items it can hold at most
    std::int64_t xpCalled = 0, keysCalled = 0, chestsCalled = 0; // on called cells, as dealt
    int gap = kCardCells;
};

Slot slotOf(const RoundStreams& streams, int slot, std::int64_t changes, const CallIndex& called, int calls)
{
    Slot s;
    const std::int64_t replayed = std::min(changes, kReplayedChanges);
    for (int b = 0; b <= replayed; ++b) {
        const Build build = buildOf(streams, slot, b, called, calls);
        s.daubs += build.daubs;
        s.xp += build.xp;
        s.keys += build.key;
        s.chests += build.chest;
        s.xpCalled += build.xpCalled;
        s.keysCalled += build.keyCalled;
        s.chestsCalled += build.chestCalled;
        s.gap = std::min(s.gap, build.gap);
    }
    if (changes > replayed) {
        const std::int64_t more = changes - replayed;
        s.daubs += more * (kCardCells - 1);
        s.xp += more;
        s.keys += more;
        s.chests += more;
        s.gap = 0;
    }
    // One daub per call on a card.
    s.daubs = std::min<std::int64_t>(s.daubs, calls);
    return s;
}

// The chests in their order: how many of the first n hold each kind.
struct ChestRow {
    std::vector<ChestKind> kinds;
    std::int64_t count(ChestKind kind, std::int64_t n) const
    {
        return std::count(kinds.begin(), kinds.begin() + std::min<std::int64_t>(n, std::int64_t(kinds.size())), kind);
    }
};

// Whether a piece can still come from the row decides how many draws each chest takes, so both
// rows are replayed and each field takes the better.
std::array<ChestRow, 2> chestRows(const RoundStreams& streams, std::int64_t chests)
{
    std::array<ChestRow, 2> rows;
    for (int withPiece = 0; withPiece < 2; ++withPiece) {
        const UniformRandom32 random = streams.draws(Kind::ChestKinds).random;
        bool pieceWon = false;
        for (std::int64_t i = 0; i < chests; ++i) {
            const ChestKind kind = drawChestKind(withPiece ? 0 : kCollectionPieces, pieceWon, random);
            pieceWon = pieceWon || kind == ChestKind::Piece;
            rows[std::size_t(withPiece)].kinds.push_back(kind);
        }
    }
    return rows;
}

} // namespace

RoundReplay::Limits RoundReplay::of(const Round& round, std::uint64_t seed, const HotelSettings& hotel,
    const Player& player, std::optional<std::int64_t> elapsedSeconds)
{
    const RoundStreams streams = RoundStreams::seeded(seed);
    const CallIndex called = callOrder(streams);
    const int countdown = RoundDeal::countdown(streams);
    Limits limits;
    limits.callsByTime = elapsedSeconds ? callsByTime(*elapsedSeconds, countdown) : kCalls;
    // A pattern takes four called cells at least, and its report a call more: the opponents cannot
    // end a round before its fifth number, so a report that early need not deal their cards.
    limits.callsByEnd = limits.callsByTime <= kEarliestEnd ? kCalls : callsByEnd(streams, called, hotel);
    limits.calls = std::min(limits.callsByTime, limits.callsByEnd);
    const int calls = limits.calls;

    const int cards = std::clamp(round.cards, 1, 4);
    const std::int64_t changePrice = 2 * (std::max(round.hotel, 1) - 1) + 2;
    const std::int64_t changes = std::max<std::int64_t>(player.chipsForChanges, 0) / changePrice;
    std::vector<Slot> slots;
    std::int64_t daubs = 0;
    for (int s = 0; s < cards; ++s) {
        slots.push_back(slotOf(streams, s, changes, called, calls));
        daubs += slots.back().daubs;
    }

    // Every third confirmed daub can fill the gauge once; each use is one owned item.
    std::array<std::int64_t, kPowerKinds> uses {};
    const std::int64_t owned = std::accumulate(player.items.begin(), player.items.end(), std::int64_t(0),
        [](std::int64_t sum, std::int64_t n) { return sum + std::max<std::int64_t>(n, 0); });
    const std::int64_t powerUses = std::min(owned, daubs / 3);
    for (int k = 0; k < kPowerKinds; ++k) {
        uses[std::size_t(k)] = std::min(std::max<std::int64_t>(player.items[std::size_t(k)], 0), powerUses);
    }
    // Cells each card can have freed: one per single, two per double.
    const std::int64_t frees = uses[kSingle] + 2 * uses[kDouble];
    // An item a power item places lies on an undaubed cell: only a daub after the first use (the
    // gauge fills on the third daub) or a freed cell picks it up.
    const std::int64_t afterFill = std::max<std::int64_t>(daubs - 3, 0);

    const RoundCeiling::Tops tops = RoundCeiling::Tops::of(hotel);
    std::int64_t xpItems = 0, keysFound = 0, chests = 0, bingos = 0, coinItems = 0, chipItems = 0;
    for (const Slot& s : slots) {
        // Every item is picked up by a daub or a freed cell. With no change, an item stays where it
        // was dealt and needs its number called or a free; with changes, an item left on a cell
        // daubed too soon moves to the next build, so only the count dealt holds.
        const std::int64_t reach = s.daubs + frees;
        const bool exact = changes == 0;
        const auto held = [&](std::int64_t dealt, std::int64_t onCalled) {
            return std::min(reach, exact && frees == 0 ? onCalled : dealt);
        };
        const std::int64_t placedReach = std::min(s.daubs, afterFill) + frees;
        xpItems += held(s.xp, s.xpCalled);
        keysFound += held(s.keys, s.keysCalled);
        chests += std::min(reach, held(s.chests, s.chestsCalled) + std::min(uses[kChest], placedReach));
        coinItems += std::min(uses[kCoins], placedReach);
        chipItems += std::min(uses[kChips], placedReach);
        const bool pattern = s.gap <= frees;
        // An instant bingo is won when its cell is daubed later or freed by a later item.
        const bool instant
            = uses[kInstant] >= 1 && (std::min(s.daubs, afterFill) >= 1 || (frees >= 1 && powerUses >= 2));
        bingos += pattern || instant ? 1 : 0;
    }
    // The rewards offer one chest even when the round found none.
    chests = std::max<std::int64_t>(chests, 1);
    const std::int64_t fourBingoBonus = bingos == 4 ? 4 : 0;

    const std::array<ChestRow, 2> rows = chestRows(streams, chests);
    const auto best = [&](ChestKind kind) {
        return std::max(rows[0].count(kind, chests), rows[1].count(kind, chests));
    };
    RoundCeiling& c = limits.ceiling;
    c.powerUses = powerUses;
    c.xp = daubs * tops.xpDaub + xpItems * tops.xpItem + (bingos + best(ChestKind::Xp)) * tops.xp;
    c.coins = (bingos + fourBingoBonus + best(ChestKind::Coins)) * tops.coins + coinItems * tops.coinItem;
    c.chips = (bingos + best(ChestKind::Chips)) * tops.chips + chipItems * tops.chipItem;
    // Chests open all at once, a key each: the keys field is best with none opened or some.
    c.keys = keysFound;
    for (const ChestRow& row : rows) {
        std::int64_t keyChests = 0;
        for (std::int64_t n = 1; n <= std::int64_t(row.kinds.size()); ++n) {
            keyChests += row.kinds[std::size_t(n - 1)] == ChestKind::Keys ? 1 : 0;
            c.keys = std::max(c.keys, keysFound + keyChests * tops.keyChest - n);
        }
    }
    // The round's own ceiling holds too: each bound is sound, so the lesser is.
    const RoundCeiling generic = RoundCeiling::of(round, hotel, player.chipsForChanges);
    c.xp = std::min(c.xp, generic.xp);
    c.coins = std::min(c.coins, generic.coins);
    c.chips = std::min(c.chips, generic.chips);
    c.keys = std::min(c.keys, generic.keys);
    c.powerUses = std::min(c.powerUses, generic.powerUses);
    return limits;
}
