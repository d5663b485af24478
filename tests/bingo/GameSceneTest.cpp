// The round scene on the virtual clock: layout, calls, the power gauge and items, the end.

#include "../host/FakeHostBridge.h"
#include "RoundScreen.h"
#include "host/NativeHelper.h"

#include <algorithm>
#include <set>

namespace {

using namespace roundtest;

// Confirms `count` daubs of called numbers on a card: taps the first undaubed cells whose numbers
// have been called; returns how many it tapped.
int confirmDaubs(RoundHarness& harness, GameScene& round, CardObject& card, int count)
{
    int tapped = 0;
    for (const auto& cell : card.getCells()) {
        if (tapped == count) {
            break;
        }
        if (cell->getStatus() == CellStatusType::Undaubed && round.isNumberCalled(cell->getNumber())) {
            harness.driver.tap(cell.get());
            ++tapped;
        }
    }
    return tapped;
}

// Runs the round until at least `n` numbers have been called.
void callAtLeast(RoundHarness& harness, GameScene& round, std::size_t n)
{
    while (round.rules()->calledNumbers().size() < n) {
        harness.driver.advance(1);
    }
}

TEST(GameScene, BuildsTheRoundAndCallsEveryNumberOnceThenNothingMore)
{
    RoundHarness harness;
    RecordedLinks links;
    RoundSetup setup;
    setup.cards = 3;
    setup.players = 8;
    setup.percent = 1; // 1 % of at most 32 cards: no bingo to win
    GameScene* round = startRound(harness, setup);
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->getTag(), GameScene::kTag);
    ASSERT_EQ(round->getCards().size(), 4u);
    EXPECT_TRUE(round->getCards().back()->isEmpty());
    EXPECT_EQ(round->getCardPages()->getPageCount(), 2u);
    EXPECT_TRUE(round->getPageButton()->isVisible());
    EXPECT_EQ(round->rules()->bingosTotal(), 0);
    EXPECT_EQ(harness.profile().getRewardData(RewardDataType::COST), -3 * 3);
    EXPECT_TRUE(harness.driver.director().isKeepScreenOn());

    // The first call comes 3.3 s after entering, then one every 5 s.
    harness.driver.advance(3.25);
    EXPECT_TRUE(round->rules()->calledNumbers().empty());
    harness.driver.advance(0.1);
    ASSERT_EQ(round->rules()->calledNumbers().size(), 1u);
    const int first = round->rules()->calledNumbers()[0];
    EXPECT_TRUE(harness.played("sounds/m_" + std::to_string(first) + ".mp3"));
    EXPECT_EQ(round->getNumberPanel()->getNumberLabels()[first - 1]->getTextColor().g, 204);
    EXPECT_EQ(round->getAutoPlayers()->lastNumber(), first);
    harness.driver.advance(5);
    EXPECT_EQ(round->rules()->calledNumbers().size(), 2u);

    harness.driver.advance(75 * 5.0);
    const std::vector<int>& called = round->rules()->calledNumbers();
    EXPECT_EQ(called.size(), 75u);
    EXPECT_EQ(std::set<int>(called.begin(), called.end()).size(), 75u);
    EXPECT_EQ(round->getBallSprites().size(), 5u);
    EXPECT_EQ(round->getBallSprites().back()->getTag(), called.back());
    const auto effects = harness.effects();
    EXPECT_EQ(std::count_if(effects.begin(), effects.end(),
                  [](const std::string& p) { return p.rfind("sounds/m_", 0) == 0 && std::isdigit(p[9]); }),
        75);
    // Nothing is left to win and nobody has a bingo: the round stays open, only calling stops.
    EXPECT_TRUE(round->isRoundRunning());
    EXPECT_EQ(links.seen.results, 0);

    // With no bingo available a player's bingo leaves the count at 0 and does not end the round.
    CardObject& card = *round->getCards()[0];
    for (int k : { 0, 5, 10, 15, 20 }) {
        harness.driver.tap(card.getCells()[k].get());
    }
    harness.driver.tap(card.getBingoButton());
    EXPECT_TRUE(card.hasBingo());
    EXPECT_EQ(card.getPlace(), 1);
    EXPECT_EQ(round->getPlayerPanel()->getBingosLeftLabel()->getText(), "0");
    harness.driver.advance(2);
    EXPECT_TRUE(round->isRoundRunning());
}

TEST(GameScene, GaugeFillsInThirdsAndOffersNoItemWhenNothingIsOwned)
{
    RoundHarness harness;
    RecordedLinks links;
    RoundSetup setup;
    setup.cards = 2;
    setup.players = 0;
    GameScene* round = startRound(harness, setup);
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(harness.profile().getPowerCount(), 0);
    // Before any daub, a tap with nothing owned opens the shop on the power items.
    harness.driver.tap(round->getPowerButton());
    EXPECT_EQ(links.seen.shopTabs, std::vector<int> { 1 });

    callAtLeast(harness, *round, 40);
    CardObject& card = *round->getCards()[0];
    for (int expected : { 34, 68, 100 }) {
        ASSERT_EQ(confirmDaubs(harness, *round, card, 1), 1);
        EXPECT_EQ(round->getGaugePercent(), expected);
        harness.driver.advance(0.4);
        EXPECT_FLOAT_EQ(round->getPowerButton()->getGauge()->getPercentage(), static_cast<float>(expected));
    }
    EXPECT_EQ(round->getDrawnItem(), ItemType::None);
    EXPECT_EQ(round->getPowerButton()->getTitle(), "NO ITEM");
    EXPECT_EQ(round->getPowerButton()->getItemIcon()->getFrame()->getName(), "item_shop.png");
    EXPECT_TRUE(round->getPowerButton()->isTouchable());
    // A full gauge does not move further.
    confirmDaubs(harness, *round, card, 1);
    EXPECT_EQ(round->getGaugePercent(), 100);

    harness.driver.tap(round->getPowerButton());
    EXPECT_EQ(links.seen.shopTabs, (std::vector<int> { 1, 1 }));
    // Items bought in the shop turn the offer into a drawn kind when the shop closes.
    harness.profile().playerData.itemChest = 1;
    ASSERT_TRUE(links.seen.closeShop);
    links.seen.closeShop();
    EXPECT_EQ(round->getDrawnItem(), ItemType::Chest);
    EXPECT_EQ(round->getPowerButton()->getTitle(), "Treasure Chest");
    EXPECT_EQ(round->getPowerButton()->getCountLabel()->getText(), "1");
}

TEST(GameScene, OwnedKindsWithoutWeightOfferNoItemInsteadOfDrawingForever)
{
    RoundHarness harness;
    RecordedLinks links;
    RoundSetup setup;
    setup.cards = 1;
    setup.players = 0;
    setup.itemP = { 1, 0, 0, 0, 0, 0 }; // only coins can be drawn, and the player has none
    harness.profile().playerData.itemSingle = 3;
    GameScene* round = startRound(harness, setup);
    ASSERT_NE(round, nullptr);
    callAtLeast(harness, *round, 40);
    ASSERT_EQ(confirmDaubs(harness, *round, *round->getCards()[0], 3), 3);
    EXPECT_EQ(round->getGaugePercent(), 100);
    EXPECT_EQ(round->getDrawnItem(), ItemType::None);
    EXPECT_EQ(round->getPowerButton()->getTitle(), "NO ITEM");
    // Owning items, a tap neither spends nor opens the shop.
    harness.driver.tap(round->getPowerButton());
    EXPECT_TRUE(links.seen.shopTabs.empty());
    EXPECT_EQ(harness.profile().playerData.itemSingle, 3);
}

TEST(GameScene, DoubleCellFreesTwoCellsOnEachCardInPlayAndTheCoolDownIgnoresDaubs)
{
    RoundHarness harness;
    RecordedLinks links;
    RoundSetup setup;
    setup.cards = 3; // two playing cards on page 0, one with the filler on page 1
    setup.players = 0;
    setup.itemCool = 8;
    setup.itemP = { 0, 0, 0, 1, 0, 0 };
    harness.profile().playerData.itemDouble = 2;
    GameScene* round = startRound(harness, setup);
    ASSERT_NE(round, nullptr);
    callAtLeast(harness, *round, 45);
    const auto& cards = round->getCards();
    // Card 1 wins a bingo first: it gets nothing from the item.
    CardObject& winner = *cards[1];
    while (!winner.hasBingo()) {
        ASSERT_GT(confirmDaubs(harness, *round, winner, 1), 0);
        if (BingoClaim::countPatterns(winner.cellStates()) > 0) {
            harness.driver.tap(winner.getBingoButton());
        }
    }
    // The gauge fills from card 0 (the winner's daubs may have filled it already).
    while (round->getGaugePercent() < 100) {
        ASSERT_EQ(confirmDaubs(harness, *round, *cards[0], 1), 1);
    }
    ASSERT_EQ(round->getDrawnItem(), ItemType::DoubleCell);
    EXPECT_EQ(round->getPowerButton()->getTitle(), "Double Cell");

    std::vector<CardCells> before;
    for (const auto& card : cards) {
        before.push_back(card->cellStates());
    }
    harness.driver.tap(round->getPowerButton());
    EXPECT_EQ(harness.profile().playerData.itemDouble, 1);
    EXPECT_EQ(harness.profile().getRewardData(RewardDataType::ITEM_DOUBLE), -1);
    EXPECT_TRUE(harness.played("sounds/poweritem_use.mp3"));
    for (std::size_t c = 0; c < cards.size(); ++c) {
        int freed = 0;
        const CardCells after = cards[c]->cellStates();
        for (int k = 0; k < kCardCells; ++k) {
            freed
                += before[c][k].status == CellStatusType::Undaubed && after[k].status == CellStatusType::Free;
        }
        const bool inPlay = !cards[c]->isEmpty() && c != 1;
        EXPECT_EQ(freed, inPlay ? 2 : 0) << "card " << c;
    }

    // Cooling: the red bar drains, daubs do not move the gauge, the button takes no tap.
    EXPECT_TRUE(round->isCooling());
    EXPECT_EQ(round->getGaugePercent(), 0);
    EXPECT_FALSE(round->getPowerButton()->isTouchable());
    EXPECT_EQ(
        round->getPowerButton()->getGauge()->getPicture()->getFrame()->getName(), "poweritem_bar_r.png");
    ASSERT_EQ(confirmDaubs(harness, *round, *cards[0], 2), 2);
    EXPECT_EQ(round->getGaugePercent(), 0);
    harness.driver.advance(8);
    EXPECT_FALSE(round->isCooling());
    EXPECT_EQ(
        round->getPowerButton()->getGauge()->getPicture()->getFrame()->getName(), "poweritem_bar_b.png");
    ASSERT_EQ(confirmDaubs(harness, *round, *cards[0], 1), 1);
    EXPECT_EQ(round->getGaugePercent(), 34);
}

TEST(GameScene, APlayerAndAnOpponentBingoTogetherEndTheRoundOnce)
{
    RoundHarness harness;
    RecordedLinks links;
    RoundSetup setup;
    setup.cards = 1;
    setup.players = 4;
    setup.percent = 100;
    GameScene* round = startRound(harness, setup);
    ASSERT_NE(round, nullptr);
    // Right after the first call no opponent can have a bingo: the reports are the test's own.
    harness.driver.advance(3.4);
    while (round->rules()->bingosLeft() > 1) {
        round->autoBotCallBack();
    }
    CardObject& card = *round->getCards()[0];
    card.callBingo();
    ASSERT_TRUE(card.hasBingo());
    EXPECT_EQ(round->rules()->bingosLeft(), 0);
    round->autoBotCallBack(); // a report arriving after the last bingo changes nothing
    EXPECT_EQ(round->rules()->bingosLeft(), 0);
    const std::size_t rows = round->getPlayerPanel()->getWinnersList()->getItemCount();
    harness.driver.advance(1.45);
    EXPECT_TRUE(round->isRoundRunning());
    harness.driver.advance(0.1); // the round ends 1.5 s after the player's last bingo
    EXPECT_FALSE(round->isRoundRunning());
    round->autoBotCallBack();
    round->finishGame();
    // The banner slides in (0.3 s and 0.1 s), stays 2 s, then hands over.
    harness.driver.advance(2.3);
    EXPECT_EQ(links.seen.results, 0);
    harness.driver.advance(0.1);
    EXPECT_EQ(links.seen.results, 1);
    EXPECT_NE(harness.driver.find("roundOver"), nullptr);
    harness.driver.advance(1.1);
    EXPECT_EQ(harness.driver.find("roundOver"), nullptr);
    harness.driver.advance(3);
    const auto effects = harness.effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sounds/m_round_over.mp3"), 1);
    EXPECT_EQ(links.seen.results, 1);
    EXPECT_EQ(round->getPlayerPanel()->getWinnersList()->getItemCount(), rows);
    ASSERT_TRUE(links.seen.result);
    EXPECT_EQ(links.seen.result->bingoCards, 1);
    EXPECT_EQ(links.seen.result->bestPlace, card.getPlace());
}

TEST(GameScene, LobbyButtonAsksFirstAndPanelButtonSwitchesPanels)
{
    RoundHarness harness;
    RecordedLinks links;
    RoundSetup setup;
    setup.players = 2;
    GameScene* round = startRound(harness, setup);
    ASSERT_NE(round, nullptr);
    harness.driver.advance(4);
    harness.driver.tap("panel");
    harness.driver.advance(0.7);
    EXPECT_TRUE(round->showsNumbers());
    EXPECT_FALSE(round->getPlayerPanel()->isVisible());
    EXPECT_TRUE(round->getNumberPanel()->isVisible());
    EXPECT_FLOAT_EQ(round->getNumberPanel()->getPositionX(), round->safeWidth - 93);

    auto exitReports = [&] {
        return std::count_if(
            harness.transport->sent().begin(), harness.transport->sent().end(), [](const auto& transfer) {
                return transfer.url.find("/user_new/finishGame") != std::string::npos;
            });
    };
    ASSERT_TRUE(harness.driver.tap("lobby"));
    EXPECT_EQ(exitReports(), 0);
    harness.driver.advance(0.5); // the popup pops in
    ASSERT_NE(harness.driver.find("popup/panel/yes"), nullptr);
    harness.driver.tap("popup/panel/yes");
    harness.driver.advance(0.5);
    EXPECT_EQ(exitReports(), 1) << "the exit report goes out";
    EXPECT_TRUE(round->isRoundOver());
    const std::size_t called = round->rules()->calledNumbers().size();
    harness.driver.advance(10);
    EXPECT_EQ(round->rules()->calledNumbers().size(), called) << "no call after leaving";
}

} // namespace

namespace {

TEST(GameScene, LostConnectionStopsTheRoundAndOffersTheRestart)
{
    RoundHarness harness;
    RecordedLinks links;
    std::vector<bool> restarts;
    ScreenRegistry::scenes().loading = [&](bool autoLogin) {
        restarts.push_back(autoLogin);
        return nullptr;
    };
    hosttest::FakeHostBridge host;
    host.offerBool("isConnected", false);
    NativeHelper::setHost(&host);
    RoundSetup setup;
    GameScene* round = startRound(harness, setup);
    ASSERT_NE(round, nullptr);
    harness.driver.advance(3.4);
    EXPECT_TRUE(round->rules()->calledNumbers().empty());
    EXPECT_TRUE(round->isRoundOver());
    harness.driver.advance(0.5); // the alert pops in
    engine::Node* title = harness.driver.find("popup/panel/title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(static_cast<engine::Label*>(title)->getText(), "Connection Error!");
    harness.driver.advance(10);
    EXPECT_TRUE(round->rules()->calledNumbers().empty()); // nothing more is called
    harness.driver.tap("popup/panel/yes");
    EXPECT_EQ(restarts, std::vector<bool> { true }) << "the start-up again, logging in anew";
    NativeHelper::setHost(nullptr);
}

} // namespace
