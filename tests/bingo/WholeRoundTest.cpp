// Whole rounds on the virtual clock: four cards against simulated opponents, every called number
// tapped on every card through real touches, BINGO claimed whenever a pattern is complete, power
// items used whenever one is offered.

#include "RoundScreen.h"

namespace {

using namespace roundtest;

struct Gains {
    int xp = 0;
    int coins = 0;
    int chips = 0;
    int keys = 0;
    int chests = 0;
};

// Adds up the gain texts the player was shown: experience, coins (yellow), chips (orange), keys
// and chests.
Gains gainsShown(const std::vector<RoundHarness::Shown>& shown)
{
    Gains gains;
    for (const auto& s : shown) {
        if (s.text.rfind("XP+", 0) == 0) {
            gains.xp += std::stoi(s.text.substr(3));
        } else if (s.text == "Key+1") {
            ++gains.keys;
        } else if (s.text == "Chest+1") {
            ++gains.chests;
        } else if (s.text.rfind('+', 0) == 0) {
            (s.color.g == 255 ? gains.coins : gains.chips) += std::stoi(s.text.substr(1));
        }
    }
    return gains;
}

int tally(RoundHarness& harness, RewardDataType type)
{
    return harness.profile().getRewardData(type);
}

// A seed and the per cent of the opponents' cards that are bingos to win: with few bingos the round
// ends when none is left; with many the player reaches four bingos first.
struct RoundCase {
    std::uint32_t seed;
    int percent;
};

class WholeRound : public ::testing::TestWithParam<RoundCase> { };

TEST_P(WholeRound, PlaysToItsEndAndBooksWhatWasShown)
{
    RoundHarness harness(GetParam().seed);
    RecordedLinks links;
    RoundSetup setup;
    setup.percent = GetParam().percent;
    PlayerData& player = harness.profile().playerData;
    player.itemCoins = player.itemChips = player.itemSingle = player.itemDouble = player.itemInstant
        = player.itemChest = 2;
    GameScene* round = startRound(harness, setup);
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(round->getCards().size(), 4u);
    const int total = round->rules()->bingosTotal();
    EXPECT_EQ(total, round->getAutoPlayers()->totalCards() * setup.percent / 100);
    EXPECT_EQ(round->getPlayerPanel()->getBingosLeftLabel()->getText(), std::to_string(total));
    EXPECT_EQ(round->getPlayerPanel()->getPlayerCountLabel()->getText(), std::to_string(setup.players + 1));

    harness.driver.advance(0.4);
    ASSERT_TRUE(round->isRoundRunning());
    int itemsUsed = 0;
    for (int step = 0; step < 2000 && round->isRoundRunning(); ++step) {
        playShownCards(harness, *round);
        harness.driver.tap(round->getPageButton());
        harness.driver.advance(0.35);
        playShownCards(harness, *round);
        if (round->getDrawnItem() != ItemType::None && round->getPowerButton()->isTouchable()) {
            harness.driver.tap(round->getPowerButton());
            ++itemsUsed;
        }
        harness.driver.tap(round->getPageButton());
        harness.driver.advance(0.35);
    }
    ASSERT_FALSE(round->isRoundRunning());
    const int bingos = round->getBingoCount();
    EXPECT_TRUE(round->rules()->bingosLeft() == 0 || bingos == 4) << "left " << round->rules()->bingosLeft();

    // The banner hands over once, 2.4 s after the end, with the best place of the player's bingos.
    EXPECT_EQ(links.seen.results, 0);
    harness.driver.advance(2.5);
    EXPECT_EQ(links.seen.results, 1);
    int best = CardObject::kNoPlace;
    for (const auto& card : round->getCards()) {
        if (card->hasBingo()) {
            best = std::min(best, card->getPlace());
        }
    }
    EXPECT_EQ(links.seen.result.has_value(), bingos > 0);
    if (links.seen.result) {
        EXPECT_EQ(links.seen.result->bestPlace, best);
        EXPECT_EQ(links.seen.result->bingoCards, bingos);
    }
    harness.driver.advance(2);
    EXPECT_EQ(links.seen.results, 1);

    const Gains shown = gainsShown(harness.shown);
    const int bonusCoins = bingos == 4 ? setup.cards * setup.coins : 0;
    EXPECT_EQ(tally(harness, RewardDataType::XP), shown.xp + bingos * setup.xp);
    EXPECT_EQ(tally(harness, RewardDataType::COIN), shown.coins + bingos * setup.coins + bonusCoins);
    EXPECT_EQ(tally(harness, RewardDataType::CHIP), shown.chips + bingos * setup.chips);
    EXPECT_EQ(tally(harness, RewardDataType::KEYS), shown.keys);
    EXPECT_EQ(tally(harness, RewardDataType::CHEST), shown.chests);
    EXPECT_EQ(tally(harness, RewardDataType::COST), -setup.cards * (setup.theme + 1));
    int itemTallies = 0;
    for (int kind = static_cast<int>(RewardDataType::ITEM_COIN);
         kind <= static_cast<int>(RewardDataType::ITEM_CHEST); ++kind) {
        itemTallies += tally(harness, static_cast<RewardDataType>(kind));
    }
    EXPECT_EQ(itemTallies, -itemsUsed);
    EXPECT_EQ(harness.profile().getPowerCount(), 12 - itemsUsed);
    EXPECT_GT(itemsUsed, 0);

    // Every opponent bingo and every player bingo has its row; the player's rows are their places.
    const auto& winners = round->rules()->winners();
    EXPECT_EQ(static_cast<int>(round->getPlayerPanel()->getWinnersList()->getItemCount()),
        static_cast<int>(winners.size()));
    EXPECT_EQ(std::count_if(winners.begin(), winners.end(), [](const auto& w) { return w.mine; }), bingos);
    for (const auto& card : round->getCards()) {
        if (card->hasBingo()) {
            ASSERT_LE(card->getPlace(), static_cast<int>(winners.size()));
            EXPECT_TRUE(winners[card->getPlace() - 1].mine);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeRound,
    ::testing::Values(RoundCase { 3, 40 }, RoundCase { 11, 40 }, RoundCase { 29, 100 },
        RoundCase { 101, 100 }, RoundCase { 7, 100 }));

} // namespace
