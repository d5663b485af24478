#include "bingo/rules/RoundRules.h"

#include "data/StaticVars.h"
#include "deal/CardChange.h"
#include "deal/CardGrid.h"
#include "deal/ItemKindDraw.h"
#include "deal/NumberCaller.h"
#include "deal/RoundCounts.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

RoundRules::CallOrder RoundRules::randomCallOrder(UniformRandom32 random, EntropySource entropy)
{
    // Shared because std::function copies its callable: copies of the order go on drawing from the
    // same caller.
    auto caller = std::make_shared<NumberCaller>();
    return [caller, random = std::move(random), entropy = std::move(entropy)] {
        return caller->callNext(random, entropy);
    };
}

RoundRules::RoundRules(const Setup& setup, CallOrder order, RewardBooking booking, UniformRandom32 random,
    UniformRandom32 cellRandom)
    : setup_(setup)
    , order_(std::move(order))
    , book_(std::move(booking))
    , random_(std::move(random))
    , cellRandom_(cellRandom ? std::move(cellRandom) : random_)
    , bingosTotal_(bingosAvailable(setup.opponentCards, setup.percent))
    , bingosLeft_(bingosTotal_)
{
    book(TallyKind::COST, -(setup_.cardCount * (setup_.theme + 1)));
    // Room for the whole round, so that a call or a bingo in its middle allocates nothing.
    called_.reserve(kHighestNumber);
    winners_.reserve(static_cast<std::size_t>(std::max(bingosTotal_, 0)) + 1);
}

RoundRules::Call RoundRules::callNumber()
{
    Call call;
    if (!running_ || allCalled_) {
        return call;
    }
    // A missing order function counts as an exhausted one, so the first run already stops the
    // calling.
    const std::optional<int> next = order_ ? order_() : std::nullopt;
    if (!next) {
        // Must be set before playerIsDone(), which tests it. If cards still lack a bingo here, a
        // later addBingo() reports the end.
        allCalled_ = true;
        call.stopped = true;
        call.finishes = playerIsDone();
        return call;
    }
    // A number outside the game or called before is not called again.
    if (*next < 1 || *next > kHighestNumber || isNumberCalled(*next)) {
        // The run is used up without a number, but stopped stays false, so the calling goes on.
        return call;
    }
    called_.push_back(*next);
    call.number = next;
    return call;
}

RoundRules::Bingo RoundRules::addBingo()
{
    Bingo bingo;
    if (over_) {
        bingo.bingosLeft = bingosLeft_;
        return bingo;
    }
    bingo.counted = true;
    ++bingoCount_;
    const bool tookLast = takeOneBingoLeft();
    bingo.bingosLeft = bingosLeft_;
    // Integer division rounds down: of 9 bingos, half is reached at 4 left.
    bingo.half = bingosLeft_ == bingosTotal_ / 2;
    winners_.push_back({ true });
    bingo.place = static_cast<int>(winners_.size());

    const RewardConfigView& rewards = setup_.rewards;
    book(TallyKind::CHIP, StaticVars::chipReward(setup_.theme, rewards, random_));
    book(TallyKind::COIN, StaticVars::coinReward(setup_.theme, rewards, random_));
    book(TallyKind::XP, StaticVars::xpReward(setup_.theme, rewards, random_));
    // Equality rather than "at least", so a fifth bingo does not pay the bonus again. With 3 cards
    // the loop adds three coin entries, each with its own amount.
    if (bingoCount_ == kBonusBingos) {
        bingo.bonus = true;
        for (int c = 0; c < setup_.cardCount; ++c) {
            book(TallyKind::COIN, StaticVars::coinReward(setup_.theme, rewards, random_));
        }
    }
    // A bingo booked with none left has tookLast false, so it ends the round only as the fourth or
    // through playerIsDone().
    bingo.finishes = running_ && (bingoCount_ == kBonusBingos || tookLast || playerIsDone());
    return bingo;
}

RoundRules::Bingo RoundRules::autoBotCallBack()
{
    Bingo bingo;
    // A report whose delay ran out after the end, or after the last bingo was won, changes nothing.
    if (!running_ || bingosLeft_ <= 0) {
        bingo.bingosLeft = bingosLeft_;
        return bingo;
    }
    bingo.counted = true;
    // The guard above ensures one is left, so the result is not needed. An opponent's bingo books
    // no rewards.
    takeOneBingoLeft();
    bingo.bingosLeft = bingosLeft_;
    bingo.half = bingosLeft_ == bingosTotal_ / 2;
    winners_.push_back({ false });
    bingo.place = static_cast<int>(winners_.size());
    bingo.finishes = bingosLeft_ == 0;
    return bingo;
}

bool RoundRules::finishGame()
{
    // Also false before start(), unlike abandon(), which tests over_. Whichever of the two ends
    // the round first makes the other return false.
    if (!running_) {
        return false;
    }
    running_ = false;
    over_ = true;
    return true;
}

bool RoundRules::abandon()
{
    if (over_) {
        return false;
    }
    running_ = false;
    over_ = true;
    return true;
}

int RoundRules::bookDaub()
{
    if (over_) {
        return 0;
    }
    const int xp = StaticVars::xpDaub(setup_.theme, setup_.rewards);
    book(TallyKind::XP, xp);
    return xp;
}

int RoundRules::bookCellItem(ItemType item)
{
    if (over_) {
        return 0;
    }
    const RewardConfigView& rewards = setup_.rewards;
    switch (item) {
    case ItemType::Key:
        book(TallyKind::KEYS, 1);
        return 1;
    case ItemType::Chest:
        book(TallyKind::CHEST, 1);
        return 1;
    case ItemType::Xp: {
        const int xp = StaticVars::xpItem(setup_.theme, rewards, cellRandom_);
        book(TallyKind::XP, xp);
        return xp;
    }
    case ItemType::Coins: {
        const int coins = StaticVars::coinItem(setup_.theme, rewards, cellRandom_);
        book(TallyKind::COIN, coins);
        return coins;
    }
    case ItemType::Chips: {
        const int chips = StaticVars::chipItem(setup_.theme, rewards, cellRandom_);
        book(TallyKind::CHIP, chips);
        return chips;
    }
    default:
        return 0;
    }
}

void RoundRules::bookPowerItemUsed(ItemType kind)
{
    if (over_) {
        return;
    }
    const auto& kinds = ItemKindDraw::kKinds;
    const auto found = std::find(kinds.begin(), kinds.end(), kind);
    if (found != kinds.end()) {
        // The position in kKinds is the offset from ITEM_COIN, so both orders must match: the kind
        // at index 2 is booked under ITEM_COIN + 2. A kind not in the list books nothing.
        book(TallyKind::ITEM_COIN + static_cast<int>(found - kinds.begin()), -1);
    }
}

void RoundRules::bookCardChange()
{
    if (over_) {
        return;
    }
    book(TallyKind::CHIP_CHANGED, -CardChange::price(setup_.theme));
}

bool RoundRules::isNumberCalled(int number) const
{
    return std::find(called_.begin(), called_.end(), number) != called_.end();
}

std::optional<RoundRules::Summary> RoundRules::summarize(const std::vector<int>& places)
{
    // Without places there is no minimum to dereference. Places 5, 2 and 9 give best place 2 and 3
    // cards.
    if (places.empty()) {
        return std::nullopt;
    }
    return Summary { *std::min_element(places.begin(), places.end()), static_cast<int>(places.size()) };
}

void RoundRules::book(int kind, int delta) const
{
    // Calling an empty std::function would throw; without a booking function the round still runs
    // and its entries are dropped.
    if (book_) {
        book_(kind, delta);
    }
}

// Takes one bingo off the count; true when it took the last one. The count stops at 0: a player's
// bingo with none left (none were available, or the last fell moments before) shows 0, not −1.
bool RoundRules::takeOneBingoLeft()
{
    if (bingosLeft_ <= 0) {
        return false;
    }
    --bingosLeft_;
    return bingosLeft_ == 0;
}

// With every number called, nothing can change once each card the player bought has its bingo.
// Without this a round with no bingos available, or more than the cards can make, never ended.
bool RoundRules::playerIsDone() const
{
    return allCalled_ && bingoCount_ >= setup_.cardCount;
}
