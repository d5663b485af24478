/*
 * Plays the tutorial's scripted card with fixed numbers in place of dealt ones. `build` sets up
 * the board, the cells and two locked buttons; after that the player's taps and the scene's calls
 * change the cells, and each completed action tells the scene to move on. A daub does so through
 * `onDaubConfirmed`, while a bingo, a placed item and a card change use `nextStep`. That call
 * comes last in each method, so the scene finds the card already in its new state.
 */
#include "bingo/TutorialCard.h"

#include "app/Common.h"
#include "bingo/TutorialScene.h"
#include "deal/BingoClaim.h"
#include "deal/CardChange.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "profile/UserData.h"
#include "protocol/RewardDataType.h"

namespace {

using engine::RefPtr;
using engine::Vec2;

constexpr int kCellZ = 5;
constexpr int kButtonZ = 2;

} // namespace

const CardNumbers& TutorialCard::firstNumbers()
{
    // The outer index is the column, so 12, 6, 3, 2, 10 run down the first one. The 0 in the
    // middle only fills the free centre's place and is never put on a cell.
    static const CardNumbers numbers { { { 12, 6, 3, 2, 10 }, { 18, 30, 22, 16, 17 }, { 35, 36, 0, 43, 33 },
        { 56, 48, 53, 60, 57 }, { 62, 69, 63, 64, 74 } } };
    return numbers;
}

const CardNumbers& TutorialCard::secondNumbers()
{
    // A card holds each number once; the change marks 3, 16, 56 and 64 (one diagonal).
    static const CardNumbers numbers { { { 3, 11, 2, 15, 9 }, { 24, 16, 25, 26, 27 }, { 37, 35, 0, 36, 33 },
        { 51, 47, 54, 56, 49 }, { 74, 68, 63, 73, 64 } } };
    return numbers;
}

RefPtr<TutorialCard> TutorialCard::create(const engine::Rect& rect, TutorialScene* scene)
{
    RefPtr<TutorialCard> card(new TutorialCard());
    // `build` runs only after the face is set up; if either fails, the card is released and the
    // caller gets null.
    return card->initFace(rect) && card->build(scene) ? card : nullptr;
}

bool TutorialCard::build(TutorialScene* scene)
{
    scene_ = scene;
    addBoard(false, 0);
    // The plate shows what a change costs in the first hotel, as on a round's card; the tutorial's
    // own change is not charged. The script turns the buttons on when their step comes.
    bingoButton_ = addBingoButton(kButtonZ);
    changeButton_ = addChangeButton(CardChange::price(0), kButtonZ);
    // Both buttons are required, since the methods below use them without a null check.
    if (!bingoButton_ || !changeButton_) {
        return false;
    }
    bingoButton_->setTouchable(false);
    changeButton_->setTouchable(false);
    bingoButton_->setClickCallback([this](engine::Button& tapped) { checkBingo(&tapped); });
    changeButton_->setClickCallback([this](engine::Button&) { changeCard(); });

    const CardNumbers& numbers = firstNumbers();
    for (int column = 0; column < kCardSide; ++column) {
        for (int row = 0; row < kCardSide; ++row) {
            const int index = cellIndex(column, row);
            auto cell = TutorialCell::create(
                cellRect(column, row), [this](TutorialCell& tapped) { onCellDaubed(tapped); });
            // One failed cell gives up the whole card, which is why `setItem` and `changeCard` can
            // use the cells unchecked.
            if (!cell) {
                return false;
            }
            if (index == kCentreCell) {
                cell->setStatus(CellStatusType::Free);
            } else {
                cell->setNumber(numbers[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]);
                cell->showNumber();
            }
            addChild(cell, kCellZ, "cell" + std::to_string(index));
            cells_[static_cast<std::size_t>(index)] = cell;
        }
    }
    cells_[kCoinsCell]->setItem(ItemType::Coins);
    Common::playEffectSound("sounds/item_drop.mp3");
    return true;
}

void TutorialCard::onCellDaubed(TutorialCell& cell)
{
    // Only the number being called counts: with 22 called, a tap on 30 changes nothing here.
    // Without a scene there is no called number, so every daub is ignored.
    if (!scene_ || cell.getNumber() != scene_->currentNumber()) {
        return;
    }
    cell.setStatus(CellStatusType::Confirmed);
    // Locked before the item is handled, so another tap cannot book the coins again.
    cell.setTouchable(false);
    if (cell.getItem() == ItemType::Coins) {
        // Booked like a round's pick-up; the accepted tutorial report clears the tallies again.
        UserData::getInstance()->setRewardChange(RewardDataType::COIN, kCoinsOnCell);
        cell.takeItem(kCoinsOnCell);
    } else {
        cell.takeItem(0);
    }
    scene_->onDaubConfirmed();
}

CardCells TutorialCard::cellStates() const
{
    // Value-initialised, so a cell that does not exist yet keeps the default state.
    CardCells states {};
    for (int i = 0; i < kCardCells; ++i) {
        if (cells_[static_cast<std::size_t>(i)]) {
            states[static_cast<std::size_t>(i)] = cells_[static_cast<std::size_t>(i)]->state();
        }
    }
    return states;
}

void TutorialCard::checkBingo(engine::Node*)
{
    // Goes off whether or not a pattern is found; in this class only `setEnable(true)` switches it
    // back on.
    bingoButton_->setEnabled(false);
    if (BingoClaim::countPatterns(cellStates()) > 0) {
        callBingo();
    }
}

void TutorialCard::callBingo()
{
    // Cells and buttons are locked first, so no tap changes the card once the bingo is called.
    setEnable(false);
    engine::Services& services = engine::Director::getInstance().services();
    Common::playEffectSound(
        services.random().next() % 2 == 0 ? "sounds/m_bingo_1.mp3" : "sounds/m_bingo_2.mp3");
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    if (auto veil = engine::Sprite::createFromFile("images/CardObjectImages/didbingo_white.png")) {
        veil->setPosition(centre);
        // Far above the cells at 5, and one below the stamp at 10000, so the veil covers the card
        // but not the stamp.
        addChild(veil, 9999, "didBingo");
    }
    if (auto stamp = engine::Sprite::createFromFile("images/CardObjectImages/bingo.png")) {
        stamp->setPosition(centre);
        stamp->setOpacity(0);
        stamp->setScale(0);
        // The three scale steps take 0.4 + 0.05 + 0.05 seconds, ending together with the
        // half-second fade. The stamp overshoots to 1.1, dips to 0.95 and rests at 1.
        stamp->runAction(engine::Spawn::create(engine::FadeIn::create(0.5f),
            engine::Sequence::create(engine::ScaleTo::create(0.4f, 1.1f),
                engine::ScaleTo::create(0.05f, 0.95f), engine::ScaleTo::create(0.05f, 1.0f))));
        addChild(stamp, 10000, kBingoStampTag);
    }
    // Set before the scene is told, so that a step asking for the bingo already sees it.
    hasBingo_ = true;
    if (scene_) {
        scene_->nextStep();
    }
}

void TutorialCard::setEnable(bool enable)
{
    for (auto& cell : cells_) {
        if (cell) {
            cell->setTouchable(enable);
        }
    }
    bingoButton_->setEnabled(enable);
    bingoButton_->setTouchable(enable);
    changeButton_->setEnabled(enable);
    changeButton_->setTouchable(enable);
}

void TutorialCard::enableCell(int index)
{
    // An index outside the card is ignored, as is a cell that was not created.
    if (index >= 0 && index < kCardCells && cells_[static_cast<std::size_t>(index)]) {
        cells_[static_cast<std::size_t>(index)]->setTouchable(true);
    }
}

void TutorialCard::setItem(ItemType item)
{
    // Only the single-cell item is scripted; for another kind the card stays as it is and the
    // tutorial does not advance.
    if (item != ItemType::SingleCell) {
        return;
    }
    TutorialCell& target = *cells_[kPowerItemCell];
    // The cell is opened without its number being called, then locked like a daubed one.
    target.setStatus(CellStatusType::Free);
    target.setTouchable(false);
    target.takeItem(0);
    Common::playEffectSound("sounds/item_drop.mp3");
    if (scene_) {
        scene_->nextStep();
    }
}

void TutorialCard::changeCard()
{
    // Disabled at once, so a second tap cannot advance the script by another step.
    changeButton_->setEnabled(false);
    Common::playEffectSound("sounds/card_change.mp3");
    const CardNumbers& numbers = secondNumbers();
    for (int column = 0; column < kCardSide; ++column) {
        for (int row = 0; row < kCardSide; ++row) {
            const int index = cellIndex(column, row);
            TutorialCell& cell = *cells_[static_cast<std::size_t>(index)];
            // Comes before the centre is skipped, so the centre is locked too.
            cell.setTouchable(false);
            if (index == kCentreCell) {
                continue;
            }
            cell.setNumber(numbers[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]);
            cell.setStatus(CellStatusType::Undaubed);
            cell.changeNumber();
        }
    }
    // Has to follow the loop, which sets every numbered cell back to undaubed and would wipe marks
    // made earlier.
    for (int index : kChangedMarks) {
        cells_[static_cast<std::size_t>(index)]->setStatus(CellStatusType::Confirmed);
    }
    if (scene_) {
        scene_->nextStep();
    }
}
