// The opponents' manager on the stage, and the two status panels.

#include "RoundHarness.h"
#include "bingo/AutoPlayerManager.h"
#include "bingo/NumberStatusLayer.h"
#include "bingo/PlayerStatusLayer.h"

namespace {

using roundtest::RoundHarness;

// The opponent is driven by hand: the numbers are called in rising order with half a second of
// driver time after each, so the cards can be compared with the number just called.
TEST(AutoPlayerManager, FourCardsDaubWithinATickAndReportFourBingosEachAfterItsWait)
{
    RoundHarness harness(17);
    harness.random->push({ 3, 0 }); // four cards, a power-item budget of 4 × 0
    auto scene = engine::Scene::create();
    std::vector<double> reports;
    // The callback stores driver time, the same time base as `found`, which makes the two lists
    // comparable at the end.
    auto manager = AutoPlayerManager::create(
        scene.get(), [&] { reports.push_back(harness.driver.time()); }, 1, { 1, 1, 1, 1, 1, 1 });
    harness.driver.runScene(scene);
    ASSERT_EQ(manager->opponentCount(), 1);
    ASSERT_EQ(manager->totalCards(), 4);
    EXPECT_EQ(manager->opponents()[0].itemBudget, 0);
    manager->startTick();

    std::vector<double> found; // when each card's bingo was found
    for (int n = 1; n <= 75; ++n) {
        manager->setLastNumber(n);
        harness.driver.advance(0.5);
        const AutoPlayerElement& opponent = manager->opponents()[0];
        int bingos = 0;
        for (const AutoCardObject& card : opponent.autoCards) {
            for (const CellState& cell : card.cells()) {
                if (cell.number == n) {
                    EXPECT_EQ(cell.status, CellStatusType::Daubed) << n;
                }
                EXPECT_EQ(cell.item, ItemType::None); // no budget: never an item
            }
            bingos += card.hasBingo;
        }
        // Adds one entry per bingo that is new since the last number, so cards completed by the
        // same number share a time. If the total goes from 1 to 3, the loop runs twice and `found`
        // then holds three entries.
        while (static_cast<int>(found.size()) < bingos) {
            found.push_back(harness.driver.time());
        }
        if (manager->opponents()[0].isFinished) {
            break;
        }
    }
    // Asserted rather than expected, because front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(found.size(), 4u);
    // The longest wait is 4.99 s, so 5.1 s after the last bingo no report may still be
    // outstanding.
    harness.driver.advance(5.1);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(manager->pendingReports(), 0);
    // Each report waits 0 to 4.99 s after its card's bingo was found.
    for (std::size_t k = 0; k < 4; ++k) {
        // A report does not say which card it belongs to, so it is held against the earliest and
        // the latest bingo instead of its own. The 1e-6 allows for rounding in the floating-point
        // time.
        EXPECT_GE(reports[k] + 1e-6, found.front());
        EXPECT_LE(reports[k], found.back() + 5.0);
    }
    manager->stopTick();
    EXPECT_FALSE(manager->isScheduled(AutoPlayerManager::kTickKey));
}

TEST(AutoPlayerManager, NoOpponentsMeansNoCards)
{
    RoundHarness harness;
    // With zero opponents a null scene and an empty callback have to be enough; the tick made by
    // hand below must then leave nothing to report.
    auto manager = AutoPlayerManager::create(nullptr, {}, 0, {});
    EXPECT_EQ(manager->opponentCount(), 0);
    EXPECT_EQ(manager->totalCards(), 0);
    manager->updateAuto(0.5f);
    EXPECT_EQ(manager->pendingReports(), 0);
}

TEST(PlayerStatusLayer, RowsCountEveryBingoWithLastDigitSuffixes)
{
    RoundHarness harness;
    auto scene = engine::Scene::create();
    auto panel = PlayerStatusLayer::create(engine::Size(176, 500));
    scene->addChild(panel);
    harness.driver.runScene(scene);
    const struct {
        int kind;
        const char* place;
        const char* suffix;
    } rows[] = { { 0, "1", "st" }, { 2, "2", "nd" }, { 1, "3", "rd" }, { 10000, "4", "th" }, { 0, "5", "th" },
        { 0, "6", "th" }, { 0, "7", "th" }, { 0, "8", "th" }, { 0, "9", "th" }, { 0, "10", "th" },
        { 10000, "11", "st" }, { 0, "12", "nd" }, { 0, "13", "rd" } };
    int expected = 0;
    for (const auto& row : rows) {
        // The macro evaluates its arguments once, so `++expected` moves on by one per row. The new
        // row sits in the list at that count minus one.
        EXPECT_EQ(panel->addPlayer(row.kind), ++expected);
        engine::Node* item = panel->getWinnersList()->itemAt(static_cast<std::size_t>(expected - 1));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getName(), row.kind == 10000 ? "me" : "opponent");
        // The cast is not checked at run time: the children named "place" and "suffix" have to be
        // labels.
        EXPECT_EQ(static_cast<engine::Label*>(item->childNamed("place"))->getText(), row.place);
        EXPECT_EQ(static_cast<engine::Label*>(item->childNamed("suffix"))->getText(), row.suffix);
    }
    panel->setPlayerCount(9);
    EXPECT_EQ(panel->getPlayerCountLabel()->getText(), "9");
}

TEST(PlayerStatusLayer, BingosLeftPulsesBlinksAtHalfAndTurnsWhiteAtZero)
{
    RoundHarness harness;
    auto scene = engine::Scene::create();
    auto panel = PlayerStatusLayer::create(engine::Size(176, 500));
    scene->addChild(panel);
    harness.driver.runScene(scene);
    engine::Label& left = *panel->getBingosLeftLabel();
    panel->setBingosLeftCount(-1, true);
    EXPECT_EQ(left.getText(), "-1");
    EXPECT_EQ(left.getRunningActionCount(), 1u); // the pulse, no blink
    harness.driver.advance(0.5);
    // The flag is true here as it was for -1, yet now the blink joins the pulse, so the blink
    // depends on the count as well as on the flag.
    panel->setBingosLeftCount(3, true);
    EXPECT_EQ(left.getRunningActionCount(), 2u); // pulse and blink
    harness.driver.advance(0.8); // pulse over; 0.2 s into the blink's second cycle: red
    EXPECT_EQ(left.getRunningActionCount(), 1u);
    // The green channel is enough to tell the two colours apart: 71 in the red phase, 255 when the
    // label is white.
    EXPECT_EQ(left.getColor().g, 71);
    panel->setBingosLeftCount(0, false);
    EXPECT_EQ(left.getText(), "0");
    EXPECT_EQ(left.getRunningActionCount(), 0u);
    EXPECT_EQ(left.getColor().g, 255);
}

TEST(NumberStatusLayer, MarksOnlyTheNumbersOfTheGame)
{
    RoundHarness harness;
    auto panel = NumberStatusLayer::create(engine::Size(176, 500));
    ASSERT_EQ(panel->getNumberLabels().size(), 75u);
    EXPECT_EQ(panel->getNumberLabels()[40]->getText(), "41");
    // 0, 76 and -3 lie outside 1 to 75 and must not touch a label; the second 41 must leave the
    // first mark as it is.
    for (int n : { 0, 76, -3, 41, 41 }) {
        panel->markCalledNumber(n);
    }
    for (int n = 1; n <= 75; ++n) {
        const engine::Rgba color = panel->getNumberLabels()[n - 1]->getTextColor();
        // Label n - 1 shows number n. A red component of 255 means marked and 103 unmarked, so a
        // stray mark on a neighbour would fail here.
        EXPECT_EQ(color.r, n == 41 ? 255 : 103) << n;
    }
}

} // namespace
