// The opponents' manager on the stage, and the two status panels.

#include "RoundHarness.h"
#include "bingo/AutoPlayerManager.h"
#include "bingo/NumberStatusLayer.h"
#include "bingo/PlayerStatusLayer.h"
#include "bingo/RoundServices.h"
#include "bingo/rules/RoundDriver.h"

namespace {

using roundtest::RoundHarness;

// The opponents as the round's driver runs them: one opponent with four cards daubs each number at
// its call and reports each card's bingo after the card's own wait.
TEST(AutoPlayerManager, FourCardsDaubAtTheCallAndReportFourBingosEachAfterItsWait)
{
    // The pushed draws must be in place before the manager is created, because creating it settles
    // the number of cards and the item budget.
    RoundHarness harness(17);
    harness.random->push({ 3, 0 }); // four cards, a power-item budget of 4 × 0
    auto manager = AutoPlayerManager::create(nullptr, 1, { 1, 1, 1, 1, 1, 1 });
    ASSERT_EQ(manager->opponentCount(), 1);
    ASSERT_EQ(manager->totalCards(), 4);
    EXPECT_EQ(manager->opponents()[0].itemBudget, 0);
    // 100 percent of four opponent cards makes four bingos available, so the fourth report takes
    // the last one and ends the round.
    RoundRules::Setup setup;
    setup.opponentCount = 1;
    setup.opponentCards = 4;
    setup.percent = 100;
    int next = 0;
    // The order counts up from 1 to 75 and then reports that none is left, so the call at step k
    // is number k + 1.
    RoundRules round(
        setup,
        [&next]() -> std::optional<int> { return next < 75 ? std::optional<int>(++next) : std::nullopt; }, {},
        RoundServices::random());
    RoundDriver driver(round, manager->rules(), [](RoundSchedule::Time) { return 0; });

    std::vector<RoundSchedule::Time> found; // when each card's bingo was found
    std::vector<RoundSchedule::Time> reports;
    // Each advance returns the events that fell due in it. Only the times of the opponents' bingo
    // reports are kept, so other kinds of event do not disturb the count.
    const auto collect = [&](const std::vector<RoundDriver::Event>& events) {
        for (const RoundDriver::Event& event : events) {
            if (event.kind == RoundDriver::EventKind::OpponentBingo) {
                reports.push_back(event.time);
            }
        }
    };
    // Each pass advances exactly to the time of call k, so the cards are read right after that
    // number was called. The loop stops early once the opponent is finished.
    for (int k = 0; k < 75 && !manager->opponents()[0].isFinished; ++k) {
        collect(driver.advanceTo(RoundSchedule::callTime(k)));
        const int n = k + 1;
        int bingos = 0;
        for (const AutoCardObject& card : manager->opponents()[0].autoCards) {
            for (const CellState& cell : card.cells()) {
                if (cell.number == n) {
                    // The daub must arrive in the same advance as the call; only the bingo report
                    // has a wait.
                    EXPECT_EQ(cell.status, CellStatusType::Daubed) << n;
                }
                EXPECT_EQ(cell.item, ItemType::None); // no budget: never an item
            }
            bingos += card.hasBingo;
        }
        // One call can complete several cards. The same time is then added once for each new
        // bingo, so found holds one entry per winning card in rising order.
        while (static_cast<int>(found.size()) < bingos) {
            found.push_back(RoundSchedule::callTime(k));
        }
    }
    ASSERT_EQ(found.size(), 4u);
    // Five seconds after the last bingo covers the longest wait of 4.99 s, so no report may still
    // be queued afterwards.
    collect(driver.advanceTo(found.back() + std::chrono::milliseconds(5000)));
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(driver.waitingReports(), 0u);
    // Each report waits 0 to 4.99 s after its card's bingo was found; the last one ends the round.
    for (std::size_t k = 0; k < 4; ++k) {
        // An event is compared by its time alone, not matched to its card. A card found later can
        // report earlier, so the bounds are the first and the last find rather than found[k].
        EXPECT_GE(reports[k], found.front());
        EXPECT_LT(reports[k], found.back() + std::chrono::milliseconds(5000));
    }
    EXPECT_TRUE(round.isOver());
}

TEST(AutoPlayerManager, NoOpponentsMeansNoCards)
{
    RoundHarness harness;
    auto manager = AutoPlayerManager::create(nullptr, 0, {});
    EXPECT_EQ(manager->opponentCount(), 0);
    EXPECT_EQ(manager->totalCards(), 0);
}

// The rows of a round are built when it starts (here 10 of them); a bingo beyond those builds its row
// then. Both kinds of row read the same.
TEST(PlayerStatusLayer, RowsCountEveryBingoWithLastDigitSuffixes)
{
    const struct {
        int kind;
        const char* place;
        const char* suffix;
    } rows[] = { { 0, "1", "st" }, { 2, "2", "nd" }, { 1, "3", "rd" }, { 10000, "4", "th" }, { 0, "5", "th" },
        { 0, "6", "th" }, { 0, "7", "th" }, { 0, "8", "th" }, { 0, "9", "th" }, { 0, "10", "th" },
        { 10000, "11", "st" }, { 0, "12", "nd" }, { 0, "13", "rd" } };
    const auto showsMe = [](engine::Node* row) {
        for (const auto& child : row->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child.get());
            if (label && label->isVisible() && label->getText() == "ME!") {
                return true;
            }
        }
        return false;
    };
    for (int prepared : { 0, 10 }) {
        SCOPED_TRACE(prepared);
        RoundHarness harness;
        auto scene = engine::Scene::create();
        auto panel = PlayerStatusLayer::create(engine::Size(176, 500));
        scene->addChild(panel);
        harness.driver.runScene(scene);
        panel->prepareRows(prepared);
        // Before the first bingo the list says what will come, so the panel is no empty box.
        engine::Node* waiting = panel->findDescendant("noWinners");
        ASSERT_NE(waiting, nullptr);
        EXPECT_TRUE(waiting->isVisible());
        int expected = 0;
        for (const auto& row : rows) {
            EXPECT_EQ(panel->addPlayer(row.kind), ++expected);
            EXPECT_FALSE(waiting->isVisible());
            engine::Node* item = panel->getWinnersList()->itemAt(static_cast<std::size_t>(expected - 1));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->getName(), row.kind == 10000 ? "me" : "opponent");
            EXPECT_EQ(showsMe(item), row.kind == 10000);
            EXPECT_EQ(static_cast<engine::Label*>(item->childNamed("place"))->getText(), row.place);
            EXPECT_EQ(static_cast<engine::Label*>(item->childNamed("suffix"))->getText(), row.suffix);
        }
        panel->setPlayerCount(9);
        EXPECT_EQ(panel->getPlayerCountLabel()->getText(), "9");
    }
}

TEST(PlayerStatusLayer, BingosLeftPulsesBlinksAtHalfAndTurnsWhiteAtZero)
{
    RoundHarness harness;
    auto scene = engine::Scene::create();
    auto panel = PlayerStatusLayer::create(engine::Size(176, 500));
    scene->addChild(panel);
    harness.driver.runScene(scene);
    engine::Label& left = *panel->getBingosLeftLabel();
    // The half flag is set, but a count below zero still must not blink.
    panel->setBingosLeftCount(-1, true);
    EXPECT_EQ(left.getText(), "-1");
    EXPECT_EQ(left.getRunningActionCount(), 1u); // the pulse, no blink
    harness.driver.advance(0.5);
    panel->setBingosLeftCount(3, true);
    // Exactly two actions means that the pulse of the earlier call is gone and does not pile up on
    // the new one.
    EXPECT_EQ(left.getRunningActionCount(), 2u); // pulse and blink
    harness.driver.advance(0.8); // pulse over; 0.2 s into the blink's second cycle: red
    EXPECT_EQ(left.getRunningActionCount(), 1u);
    EXPECT_EQ(left.getColor().g, 71);
    // Reaching zero has to stop the blink as well as reset the colour, since a blink left running
    // would go on tinting the label.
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
    // 0, 76 and -3 have no label and must be ignored rather than used as an index. The second 41
    // checks that a repeat leaves the number marked.
    for (int n : { 0, 76, -3, 41, 41 }) {
        panel->markCalledNumber(n);
    }
    for (int n = 1; n <= 75; ++n) {
        // Labels are stored from index 0, so number n sits at n - 1. Red is 255 on a marked label
        // and 103 on an unmarked one.
        const engine::Rgba color = panel->getNumberLabels()[n - 1]->getTextColor();
        EXPECT_EQ(color.r, n == 41 ? 255 : 103) << n;
    }
}

} // namespace
