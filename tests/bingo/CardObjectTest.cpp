// The card and its cells driven through real taps on a headless stage, with a stand-in round.

#include "RoundHarness.h"
#include "deal/BingoClaim.h"

#include <algorithm>
#include <initializer_list>

namespace {

using roundtest::RoundHarness;
using roundtest::StubRound;

// Taps the cells with these indices.
void tapCells(RoundHarness& harness, CardObject& card, std::initializer_list<int> indices)
{
    // Cell indices run down the columns: index k lies in column k / 5 and row k % 5, so 0 to 4 are
    // the first column and 0, 5, 10, 15, 20 the top row. A tap toggles a cell that is not
    // confirmed, so passing an index a second time takes its daub back.
    for (int k : indices) {
        harness.driver.tap(card.getCells()[k].get());
    }
}

// Calls the numbers of these cells on the stand-in round.
void callCells(StubRound& round, const CardObject& card, std::initializer_list<int> indices)
{
    // This touches only the round's set of called numbers, not the cells. It has to run before the
    // taps, because a daub is judged when it is made and a later call does not confirm it.
    for (int k : indices) {
        round.called.insert(card.getCells()[k]->getNumber());
    }
}

std::string markFrame(const CellObject& cell)
{
    // A sprite without a frame gives an empty string, so a missing mark shows up as a failed
    // comparison and not as a null dereference.
    const auto& frame = cell.getMarkSprite()->getFrame();
    return frame ? frame->getName() : std::string();
}

// Builds a card for each of twelve seeds and checks what must hold whatever was drawn: number
// ranges, no repeats, labels that match the numbers, and the limits on items.
TEST(CardObject, NewCardsShowTheirNumbersFreeCentreAndAtMostOneOfEachBonusItem)
{
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        RoundHarness harness(seed);
        StubRound round;
        auto card = roundtest::runCard(harness, round);
        ASSERT_EQ(card->getCells().size(), 25u);
        std::set<int> seen;
        // Counts cells by the numeric value of their item type; slot 0 stands for cells without an
        // item.
        int items[9] = {};
        for (int k = 0; k < kCardCells; ++k) {
            const CellObject& cell = *card->getCells()[k];
            if (k == kCentreCell) {
                EXPECT_EQ(cell.getStatus(), CellStatusType::Free);
                EXPECT_EQ(roundtest::numberShown(cell), "");
                EXPECT_TRUE(cell.getMarkSprite()->isVisible());
                EXPECT_EQ(markFrame(cell), "icon_item_b04.png");
                continue;
            }
            // Each column has its own block of fifteen numbers. Cell 7 is in column 7 / 5 = 1, so
            // its number must lie between 16 and 30.
            const int column = k / 5;
            EXPECT_GE(cell.getNumber(), 15 * column + 1) << k;
            EXPECT_LE(cell.getNumber(), 15 * column + 15) << k;
            // The set refuses a number it already holds, and the false it then returns is what
            // reports a duplicate.
            EXPECT_TRUE(seen.insert(cell.getNumber()).second) << "repeated " << cell.getNumber();
            EXPECT_EQ(roundtest::numberShown(cell), std::to_string(cell.getNumber()));
            EXPECT_EQ(cell.getItemSprite()->isVisible(), cell.getItem() != ItemType::None);
            ++items[static_cast<int>(cell.getItem())];
        }
        EXPECT_LE(items[static_cast<int>(ItemType::Key)], 1);
        EXPECT_LE(items[static_cast<int>(ItemType::Xp)], 1);
        EXPECT_LE(items[static_cast<int>(ItemType::Chest)], 1);
        // The 25 cells less the centre make 24. If these four counts add up to 24, a new card
        // holds no kind of item other than key, experience and chest.
        EXPECT_EQ(items[static_cast<int>(ItemType::Key)] + items[static_cast<int>(ItemType::Xp)]
                + items[static_cast<int>(ItemType::Chest)] + items[0],
            24);
        EXPECT_TRUE(harness.played("sounds/item_drop.mp3"));
    }
}

// A filler card has an empty cell list and no button, so item placement and claims must return
// without indexing a cell and leave bingo, freeze and place at their initial values.
TEST(CardObject, FillerCardHasNoCellsOrButtonsAndIgnoresEveryRule)
{
    RoundHarness harness;
    auto scene = engine::Scene::create();
    auto filler = CardObject::createEmptyCard(engine::Rect(0, 0, 372, 505));
    scene->addChild(filler);
    harness.driver.runScene(scene);
    EXPECT_TRUE(filler->isEmpty());
    EXPECT_TRUE(filler->getCells().empty());
    EXPECT_EQ(filler->getBingoButton(), nullptr);
    filler->setItem(ItemType::DoubleCell);
    filler->checkBingo();
    EXPECT_FALSE(filler->hasBingo());
    EXPECT_FALSE(filler->isFrozen());
    EXPECT_EQ(filler->getPlace(), CardObject::kNoPlace);
}

// Follows two cells: one daubed before its number is called, which can be toggled but earns
// nothing, and one daubed after the call, which is locked and pays out.
TEST(CardObject, OnlyADaubOfACalledNumberIsConfirmedAndEarns)
{
    RoundHarness harness;
    StubRound round;
    auto card = roundtest::runCard(harness, round);
    CellObject& early = *card->getCells()[0];
    harness.audio->clearCalls();
    harness.driver.tap(&early);
    EXPECT_EQ(early.getStatus(), CellStatusType::Daubed);
    EXPECT_TRUE(early.getMarkSprite()->isVisible());
    harness.driver.tap(&early);
    EXPECT_EQ(early.getStatus(), CellStatusType::Undaubed);
    EXPECT_EQ(harness.effects(), (std::vector<std::string> { "sounds/daub.mp3", "sounds/undaub.mp3" }));

    // Daubed before its call, the cell stays daubed for good: the call does not confirm it.
    harness.driver.tap(&early);
    // The number is called while the cell is already daubed, and time then passes so that any
    // update that could confirm it has a chance to run.
    round.called.insert(early.getNumber());
    harness.driver.advance(0.1);
    EXPECT_EQ(early.getStatus(), CellStatusType::Daubed);
    EXPECT_EQ(round.gaugeSteps, 0);
    EXPECT_EQ(round.daubs, 0);

    CellObject& called = *card->getCells()[1];
    // The item has to be read before the tap, because a confirmed daub collects it and leaves the
    // cell with none.
    const ItemType lying = called.getItem();
    callCells(round, *card, { 1 });
    harness.shown.clear();
    harness.driver.tap(&called);
    EXPECT_EQ(called.getStatus(), CellStatusType::Confirmed);
    EXPECT_FALSE(called.isTouchable());
    EXPECT_EQ(round.gaugeSteps, 1);
    EXPECT_EQ(round.daubs, 1);
    EXPECT_EQ(called.getItem(), ItemType::None);
    // A confirmed daub is worth 2 experience and an experience item adds 7, shown as one sum:
    // "XP+2" on a plain cell, "XP+9" on one with the item.
    const int itemXp = lying == ItemType::Xp ? 7 : 0;
    ASSERT_FALSE(harness.shown.empty());
    EXPECT_EQ(harness.shown.back().text, "XP+" + std::to_string(2 + itemXp));
    // A confirmed cell no longer toggles, so another tap must neither undo it nor advance the
    // gauge a second time.
    harness.driver.tap(&called);
    EXPECT_EQ(called.getStatus(), CellStatusType::Confirmed);
    EXPECT_EQ(round.gaugeSteps, 1);
}

TEST(CardObject, EveryWayToWinIsAcceptedThroughTheBingoButton)
{
    // With indices running down the columns, the first five patterns are the rows, the next five
    // the columns, then come the two diagonals and the corners. A win needs one of these thirteen
    // complete.
    const std::vector<std::vector<int>> patterns = {
        { 0, 5, 10, 15, 20 }, { 1, 6, 11, 16, 21 }, { 2, 7, 12, 17, 22 }, { 3, 8, 13, 18, 23 },
        { 4, 9, 14, 19, 24 }, { 0, 1, 2, 3, 4 }, { 5, 6, 7, 8, 9 }, { 10, 11, 12, 13, 14 },
        { 15, 16, 17, 18, 19 }, { 20, 21, 22, 23, 24 }, { 0, 6, 12, 18, 24 }, { 4, 8, 12, 16, 20 },
        { 0, 4, 20, 24 }, // four corners: the free centre completes them
    };
    // Each pattern gets its own harness, round and card, since a card can win only once and marks
    // left from one pattern could complete another.
    for (const std::vector<int>& pattern : patterns) {
        RoundHarness harness;
        StubRound round;
        auto card = roundtest::runCard(harness, round);
        for (int k : pattern) {
            // The centre is free from the start and counts as marked, so it needs neither call nor
            // tap. The middle row 2, 7, 12, 17, 22 therefore wins with four daubs.
            if (k != kCentreCell) {
                round.called.insert(card->getCells()[k]->getNumber());
                harness.driver.tap(card->getCells()[k].get());
            }
        }
        harness.driver.tap(card->getBingoButton());
        EXPECT_TRUE(card->hasBingo()) << "pattern starting at " << pattern.front();
        EXPECT_FALSE(card->isFrozen());
        EXPECT_EQ(card->getPlace(), 1);
        EXPECT_FALSE(card->getBingoButton()->isEnabled());
        EXPECT_FALSE(card->getChangeButton()->isEnabled());
        const auto effects = harness.effects();
        // Either of two sounds may announce the win, so the counts are added: exactly one of them
        // must have played, exactly once.
        EXPECT_TRUE(std::count(effects.begin(), effects.end(), "sounds/m_bingo_1.mp3")
                + std::count(effects.begin(), effects.end(), "sounds/m_bingo_2.mp3")
            == 1);
        // A second claim is impossible: the card has its one bingo.
        harness.driver.tap(card->getBingoButton());
        EXPECT_EQ(round.bingos, 1);
    }
}

TEST(CardObject, DaubingAnInstantBingoWinsWithoutTheButton)
{
    RoundHarness harness;
    StubRound round;
    auto card = roundtest::runCard(harness, round);
    card->setItem(ItemType::InstantBingo);
    const auto& cells = card->getCells();
    // The card chooses the cell for the item itself, so the test searches for it instead of
    // assuming an index.
    const auto found = std::find_if(cells.begin(), cells.end(),
        [](const auto& cell) { return cell->getItem() == ItemType::InstantBingo; });
    ASSERT_NE(found, cells.end());
    EXPECT_TRUE((*found)->getItemSprite()->isVisible());
    // The number must be called before the tap; an uncalled daub would collect no item and so
    // bring no bingo.
    round.called.insert((*found)->getNumber());
    harness.driver.tap(found->get());
    EXPECT_TRUE(card->hasBingo());
    EXPECT_EQ(round.bingos, 1);
}

TEST(CardObject, WrongDaubFreezesEvenWithACompletePatternAndTheClockRunsDownFiveSeconds)
{
    RoundHarness harness;
    StubRound round;
    auto card = roundtest::runCard(harness, round);
    callCells(round, *card, { 0, 5, 10, 15, 20 });
    tapCells(harness, *card, { 0, 5, 10, 15, 20, 24 }); // 24 is not called: a wrong daub
    // Proves that the top row really is complete before the claim, so the freeze below can only
    // come from the wrong daub on cell 24.
    ASSERT_EQ(BingoClaim::countPatterns(card->cellStates()), 1);
    harness.driver.tap(card->getBingoButton());
    EXPECT_TRUE(card->isFrozen());
    EXPECT_FALSE(card->hasBingo());
    EXPECT_TRUE(harness.played("sounds/m_bad_bingo.mp3"));
    engine::Node* red = card->childWithTag(CardObject::kBadBingoTag);
    ASSERT_NE(red, nullptr);
    auto* clock = dynamic_cast<engine::Label*>(red->childNamed("clock"));
    ASSERT_NE(clock, nullptr);
    EXPECT_NE(red->childWithTag(CardObject::kBadBingoTextTag), nullptr);

    // Readings are taken in the middle of each second, away from the ticks: 0.5 s after the claim
    // shows 00:04, 1.5 s shows 00:03, and 4.5 s shows 00:00 with the card still frozen.
    for (const char* reading : { "00:04", "00:03", "00:02", "00:01", "00:00" }) {
        harness.driver.advance(0.5);
        EXPECT_EQ(clock->getText(), reading);
        EXPECT_TRUE(card->isFrozen()) << reading;
        // Frozen: neither the button nor an undaubed cell takes a tap.
        EXPECT_FALSE(harness.driver.tap(card->getBingoButton()));
        EXPECT_FALSE(harness.driver.tap(card->getCells()[1].get()));
        harness.driver.advance(0.5);
    }
    // The loop has used five times 0.5 + 0.5, exactly 5 seconds; this small step goes past the end
    // of the freeze. The overlay is then off the card, so its pointers are not read again.
    harness.driver.advance(0.05);
    EXPECT_FALSE(card->isFrozen());
    EXPECT_EQ(card->childWithTag(CardObject::kBadBingoTag), nullptr);
    EXPECT_TRUE(card->getBingoButton()->isEnabled());
    EXPECT_TRUE(card->getCells()[1]->isTouchable());
    EXPECT_FALSE(card->getCells()[0]->isTouchable()); // confirmed stays untouchable

    // The wrong daub still spoils a claim; once undone, the row wins.
    harness.driver.tap(card->getBingoButton());
    EXPECT_TRUE(card->isFrozen());
    harness.driver.advance(5.1);
    // Cell 24 is daubed but not confirmed, so a tap takes the daub back. The confirmed top row
    // kept its marks through both freezes and can now be claimed.
    tapCells(harness, *card, { 24 });
    harness.driver.tap(card->getBingoButton());
    EXPECT_TRUE(card->hasBingo());
}

// Four of the five cells in the top row are called and daubed, with 20 left out. There is no wrong
// daub, so the missing pattern alone causes the freeze.
TEST(CardObject, ClaimWithNothingCompleteFreezes)
{
    RoundHarness harness;
    StubRound round;
    auto card = roundtest::runCard(harness, round);
    callCells(round, *card, { 0, 5, 10, 15 });
    tapCells(harness, *card, { 0, 5, 10, 15 });
    harness.driver.tap(card->getBingoButton());
    EXPECT_TRUE(card->isFrozen());
    EXPECT_EQ(round.bingos, 0);
}

TEST(CardObject, CardChangeWithExactlyThePriceConfirmsCalledNumbersAtOnce)
{
    RoundHarness harness;
    StubRound round;
    round.hotel = 3; // price 2 × 3 + 2
    auto card = roundtest::runCard(harness, round);
    // Exactly the price, so a comparison that demanded more than the price would fail here, and
    // the balance must end at zero.
    harness.profile().playerData.chips = 8;
    // Calls the 38 odd numbers, which gives every column both called and uncalled numbers for the
    // new card to draw from.
    for (int n = 1; n <= 75; n += 2) {
        round.called.insert(n);
    }
    harness.driver.tap(card->getChangeButton());
    EXPECT_EQ(harness.profile().playerData.chips, 0);
    EXPECT_EQ(round.changes, 1);
    EXPECT_TRUE(harness.played("sounds/card_change.mp3"));
    int confirmed = 0;
    for (int k = 0; k < kCardCells; ++k) {
        const CellObject& cell = *card->getCells()[k];
        if (k == kCentreCell) {
            EXPECT_EQ(cell.getStatus(), CellStatusType::Free);
            continue;
        }
        EXPECT_GE(cell.getNumber(), 15 * (k / 5) + 1);
        EXPECT_LE(cell.getNumber(), 15 * (k / 5) + 15);
        // The state of each new cell must follow from its number alone: confirmed with a visible
        // mark and no item if called, otherwise undaubed with no mark.
        const bool called = round.isNumberCalled(cell.getNumber());
        EXPECT_EQ(cell.getStatus(), called ? CellStatusType::Confirmed : CellStatusType::Undaubed) << k;
        EXPECT_EQ(cell.getMarkSprite()->isVisible(), called) << k;
        if (called) {
            EXPECT_EQ(cell.getItem(), ItemType::None);
            ++confirmed;
        }
    }
    EXPECT_GT(confirmed, 0);
    EXPECT_EQ(round.gaugeSteps, 0); // no gauge, items or experience for the cells confirmed for the player
    EXPECT_EQ(round.daubs, 0);
    // States and numbers are checked right after the tap, but the label only after 0.7 seconds
    // have passed.
    harness.driver.advance(0.7);
    EXPECT_EQ(roundtest::numberShown(*card->getCells()[0]), std::to_string(card->getCells()[0]->getNumber()));

    // Without the price the shop opens on the Bingo Chips tab and nothing changes.
    const CardCells before = card->cellStates();
    harness.driver.tap(card->getChangeButton());
    EXPECT_EQ(round.shopTabs, std::vector<int> { 3 });
    EXPECT_EQ(card->cellStates(), before);
    EXPECT_EQ(round.changes, 1);
}

TEST(CardObject, FreeingPowerItemsTakeUndaubedCellsAndNothingOnAFullCard)
{
    RoundHarness harness;
    StubRound round;
    auto card = roundtest::runCard(harness, round);
    // The snapshot keeps the numbers and items from before the cells are freed, because freeing a
    // cell removes its item.
    const CardCells before = card->cellStates();
    card->setItem(ItemType::DoubleCell);
    const CardCells after = card->cellStates();
    int freed = 0;
    for (int k = 0; k < kCardCells; ++k) {
        if (k != kCentreCell && after[k].status == CellStatusType::Free) {
            ++freed;
            EXPECT_EQ(after[k].item, ItemType::None);
            EXPECT_EQ(after[k].number, before[k].number); // kept, hidden
            EXPECT_FALSE(card->getCells()[k]->getNumberText()->isVisible());
            // An item on a freed cell is not lost: the round must have received it, just as if the
            // player had daubed the cell.
            if (before[k].item != ItemType::None) {
                EXPECT_NE(
                    std::find(round.items.begin(), round.items.end(), before[k].item), round.items.end());
            }
        }
    }
    EXPECT_EQ(freed, 2);

    // Every cell marked: a single cell finds nothing to free.
    for (int k = 0; k < kCardCells; ++k) {
        round.called.insert(card->getCells()[k]->getNumber());
        // Skips the centre and the two cells freed above; the rest are tapped after their call and
        // become confirmed.
        if (card->getCells()[k]->getStatus() == CellStatusType::Undaubed) {
            harness.driver.tap(card->getCells()[k].get());
        }
    }
    const CardCells full = card->cellStates();
    // Clears the sounds of the taps, so that an empty list afterwards shows the item itself played
    // nothing.
    harness.audio->clearCalls();
    card->setItem(ItemType::SingleCell);
    EXPECT_EQ(card->cellStates(), full);
    EXPECT_TRUE(harness.effects().empty());
}

TEST(CardObject, ATwiceFreedInstantBingoIsStillOneBingo)
{
    RoundHarness harness;
    StubRound round;
    auto card = roundtest::runCard(harness, round);
    // Leave exactly two undaubed cells, both carrying an instant bingo, then free both at once.
    for (int k = 2; k < kCardCells; ++k) {
        if (k != kCentreCell) {
            round.called.insert(card->getCells()[k]->getNumber());
            harness.driver.tap(card->getCells()[k].get());
        }
    }
    // These two are the only undaubed cells left, so a double cell has to take both. Any dealt
    // item is removed first, leaving each with just the instant bingo.
    for (int k = 0; k < 2; ++k) {
        card->getCells()[k]->setItem(ItemType::None);
        card->getCells()[k]->setItem(ItemType::InstantBingo);
    }
    // Claimed with the bingo still to come from the items, so the card is frozen when they land.
    round.called.erase(card->getCells()[2]->getNumber());
    harness.driver.tap(card->getBingoButton());
    ASSERT_TRUE(card->isFrozen());
    // Both instant bingos land in this one call. The first wins in spite of the freeze, and the
    // second must not report another bingo to the round.
    card->setItem(ItemType::DoubleCell);
    EXPECT_TRUE(card->hasBingo());
    EXPECT_EQ(round.bingos, 1);
    // The freeze ends with the card still closed: it has its bingo.
    harness.driver.advance(5.5);
    EXPECT_FALSE(card->isFrozen());
    EXPECT_FALSE(card->getBingoButton()->isEnabled());
    EXPECT_FALSE(card->getCells()[5]->isTouchable());
}

} // namespace
