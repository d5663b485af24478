/*
 * Plays one bingo card of a round: deals its cells, answers daubs and claims, and reports the
 * results to the host. A tapped cell comes back through onCellDaubed, which books the daub and
 * takes the cell's item; a claim goes to checkBingo, which ends in callBingo or freeze. An item
 * can also win the bingo without a claim. Decisions are made by the deal rules from a snapshot of
 * the cells and a test for called numbers, and the card applies them. hasBingo_, playEnded_ and
 * the freeze clock together decide whether input may come back on.
 */
#include "bingo/CardObject.h"

#include "bingo/RisingText.h"
#include "bingo/RoundServices.h"
#include "deal/BingoClaim.h"
#include "deal/CardChange.h"
#include "deal/CardDealer.h"
#include "deal/ChanceRolls.h"
#include "bingo/rules/PowerItemPlacement.h"
#include "engine/actions/CallAction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/render/Sprite.h"
#include "profile/UserData.h"

#include <string>

namespace {

using engine::RefPtr;
using engine::Rgba;
using engine::Vec2;

constexpr const char* kBoldFont = "fonts/NotoSansDisplay-Bold.ttf";
constexpr const char* kItalicFont = "fonts/NotoSansDisplay-BoldItalic.ttf";
// Cells lie over the board and buttons, which a dealt card adds at 0; the bingo and freeze
// pictures lie over them all.
constexpr int kCellZ = 5;
constexpr int kOverlayZ = 10000;
constexpr int kChipsShopTab = 3;

} // namespace

RefPtr<CardObject> CardObject::create(const engine::Rect& rect, CardHost* host, int slot)
{
    RefPtr<CardObject> card(new CardObject());
    if (!card->initFace(rect) || !card->initCard(host, slot)) {
        return nullptr;
    }
    return card;
}

// Has no host, cells or buttons. isEmpty_ makes claims, changes and item placement return at once,
// so they never reach the missing cells.
RefPtr<CardObject> CardObject::createEmptyCard(const engine::Rect& rect)
{
    RefPtr<CardObject> card(new CardObject());
    if (!card->initFace(rect)) {
        return nullptr;
    }
    card->isEmpty_ = true;
    card->addBoard(true, 1);
    return card;
}

CardNumbers CardObject::makeNumbers()
{
    return CardDealer::makeNumbers(RoundServices::random(), RoundServices::entropy());
}

bool CardObject::initCard(CardHost* host, int slot)
{
    // Both fields are set before anything is dealt, because buildDraws picks the streams by them.
    gameScene_ = host;
    slot_ = slot;
    // The numbers and the bonus items come in the order the card is built: numbers first, then the
    // item list, then one roll per visited cell while an item is left.
    const RoundStreams::Draws build = buildDraws();
    const CardCells dealt = CardDealer::dealCard(build.random, build.entropy);
    addBoard(false, 0);
    addButtons();
    addCells(dealt);
    RoundServices::playEffect("sounds/item_drop.mp3");
    // addCells stops at the first cell it cannot create, so a short count here is how that failure
    // reaches create, which then returns null.
    return cells_.size() == static_cast<std::size_t>(kCardCells);
}

void CardObject::addButtons()
{
    bingoButton_ = addBingoButton(0);
    if (bingoButton_) {
        // Captures a plain `this`: a RefPtr would close a ring of card, button and callback that
        // keeps the card alive.
        bingoButton_->setClickCallback([this](engine::Button&) { checkBingo(); });
    }
    changeButton_ = addChangeButton(CardChange::price(gameScene_ ? gameScene_->theme() : 0), 0);
    if (changeButton_) {
        changeButton_->setClickCallback([this](engine::Button&) { changeCard(); });
    }
}

void CardObject::addCells(const CardCells& dealt)
{
    // Column by column, bottom to top. Other methods read cells_[k] as the cell of index k, so the
    // push order has to agree with cellIndex.
    for (int c = 0; c < kCardSide; ++c) {
        for (int r = 0; r < kCardSide; ++r) {
            RefPtr<CellObject> cell
                = CellObject::create(cellRect(c, r), [this](CellObject& daubed) { onCellDaubed(daubed); });
            if (!cell) {
                return;
            }
            const CellState& state = dealt[cellIndex(c, r)];
            if (cellIndex(c, r) == kCentreCell) {
                cell->setStatus(CellStatusType::Free);
            } else {
                cell->setNumber(state.number);
                cell->showNumber();
                cell->setItem(state.item);
            }
            cell->setName(std::to_string(cellIndex(c, r)));
            addChild(cell, kCellZ);
            cells_.push_back(cell);
        }
    }
}

// Returns a copy, so rules working on it do not see later changes to the cells. Entries without a
// cell keep their default state.
CardCells CardObject::cellStates() const
{
    CardCells states {};
    for (std::size_t k = 0; k < cells_.size() && k < states.size(); ++k) {
        states[k] = cells_[k]->state();
    }
    return states;
}

// The test holds the host, not the card, and asks it at each call, so it follows numbers called
// later. Without a host no number counts as called.
NumberCalled CardObject::calledNumbers() const
{
    CardHost* host = gameScene_;
    return [host](int number) {
        return host && host->isNumberCalled(number);
    };
}

int CardObject::bookItem(ItemType item) const
{
    return gameScene_ ? gameScene_->bookCellItem(item) : 0;
}

void CardObject::onCellDaubed(CellObject& cell)
{
    if (!BingoClaim::confirmsDaub(cell.state(), calledNumbers())) {
        return;
    }
    // The item below may win the bingo and call into the host; this reference keeps the card alive
    // until the XP text has been shown.
    RefPtr<CardObject> keep(this);
    gameScene_->fillPowerGauge();
    // Confirmed before the item is taken, so whatever the item sets off already finds the cell
    // confirmed.
    cell.setStatus(CellStatusType::Confirmed);
    const int itemXp
        = cell.takeItem([this] { callBingo(); }, [this](ItemType item) { return bookItem(item); });
    const int daubXp = gameScene_->bookDaub();
    showXp(cell, itemXp + daubXp);
}

void CardObject::showXp(const CellObject& cell, int xp)
{
    // The position is the cell's lower-left corner, so half the size is added: a 70-point cell at
    // (80, 156) shows its text at (115, 191).
    const Vec2 centre
        = cell.getPosition() + Vec2(cell.getContentSize().width / 2, cell.getContentSize().height / 2);
    RisingText::show(*this, "XP+" + std::to_string(xp), Rgba { 52, 214, 251, 255 }, centre);
}

void CardObject::checkBingo()
{
    if (isEmpty_ || hasBingo_) {
        return;
    }
    if (BingoClaim::check(cellStates(), calledNumbers()) == ClaimResult::Bingo) {
        callBingo();
    } else {
        freeze();
    }
}

// Touch follows each cell's state, so a confirmed or free cell stays untouchable after a freeze.
void CardObject::setInputEnabled(bool enabled)
{
    for (const RefPtr<CellObject>& cell : cells_) {
        cell->setTouchable(enabled && cell->takesTaps());
    }
    // Either button may be null, as a card is accepted even when a button could not be created.
    for (engine::Button* button : { bingoButton_.get(), changeButton_.get() }) {
        if (button) {
            button->setTouchable(enabled);
            button->setEnabled(enabled);
        }
    }
}

void CardObject::freeze()
{
    using namespace engine;
    if (!freezeClock_.start()) {
        return;
    }
    if (!isEmpty_) {
        setInputEnabled(false);
    }
    RoundServices::playEffect("sounds/m_bad_bingo.mp3");
    auto red = Sprite::createFromFile("images/CardObjectImages/badbingo_red.png");
    red->setAnchor(Vec2(0.5f, 0.5f));
    red->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(red, kOverlayZ, kBadBingoTag);
    // Children are placed from the red picture's own corner, not the card's: at 300 x 400 the
    // middle is (150, 200), the text stands at y 230 and the clock at y 180.
    const Vec2 middle(red->getContentSize().width / 2, red->getContentSize().height / 2);

    auto text = Label::create("BAD BINGO!", kItalicFont, 40);
    text->setOutline(Rgba { 0, 0, 0, 255 }, 2);
    text->setShadow(Rgba { 20, 48, 98, 255 }, Vec2(2, -2));
    text->setAnchor(Vec2(0.5f, 0.5f));
    text->setPosition(middle + Vec2(0, 30));
    red->addChild(text, 0, kBadBingoTextTag);

    auto clock = Label::create(FreezeClock::clockText(FreezeClock::kSeconds), kBoldFont, 45);
    clock->setOutline(Rgba { 0, 0, 0, 255 }, 2);
    clock->setAnchor(Vec2(0.5f, 0.5f));
    clock->setPosition(middle + Vec2(0, -20));
    clock->setName("clock");
    red->addChild(clock);
    // A plain pointer, since the label runs the action that captures it and a RefPtr would make
    // the label hold itself.
    Label* clockLabel = clock.get();
    // The call stands before the delay, so the first tick comes without a wait and the third about
    // two seconds after it.
    clock->runAction(
        Repeat::create(Sequence::create(CallAction::create([this, clockLabel] { clockUpdate(*clockLabel); }),
                           Delay::create(1)),
            FreezeClock::kTicks));
}

void CardObject::clockUpdate(engine::Label& clock)
{
    const FreezeClock::Tick tick = freezeClock_.tick();
    if (!tick.released) {
        clock.setText(FreezeClock::clockText(tick.secondsLeft));
        return;
    }
    RefPtr<CardObject> keep(this);
    // The clock label goes with its parent here, so `clock` must not be used after this line.
    removeChildWithTag(kBadBingoTag);
    // A power item may have won the card its bingo during the freeze, or the round may have ended:
    // it stays disabled then.
    if (!isEmpty_ && !hasBingo_ && !playEnded_) {
        setInputEnabled(true);
    }
}

int CardObject::callBingo()
{
    using namespace engine;
    // A repeated call returns the place already given, without a second booking or badge.
    if (hasBingo_) {
        return place_;
    }
    if (!isEmpty_) {
        setInputEnabled(false);
    }
    // Set before addBingo, so a call that comes back here from the host stops at the check above.
    hasBingo_ = true;
    const int call = drawUniform(2, RoundServices::random()) + 1;
    RoundServices::playEffect("sounds/m_bingo_" + std::to_string(call) + ".mp3");
    const Vec2 middle(getContentSize().width / 2, getContentSize().height / 2);
    auto white = Sprite::createFromFile("images/CardObjectImages/didbingo_white.png");
    white->setAnchor(Vec2(0.5f, 0.5f));
    white->setPosition(middle);
    addChild(white, kOverlayZ);
    auto bingo = Sprite::createFromFile("images/CardObjectImages/bingo.png");
    bingo->setAnchor(Vec2(0.5f, 0.5f));
    bingo->setPosition(middle);
    bingo->setOpacity(0);
    bingo->setScale(0);
    bingo->setName("bingoBadge");
    addChild(bingo, kOverlayZ);
    // The three scalings take 0.4 + 0.05 + 0.05 = 0.5 seconds, the same as the fade.
    bingo->runAction(Spawn::create(Sequence::create(ScaleTo::create(0.4f, 1.1f),
                                       ScaleTo::create(0.05f, 0.95f), ScaleTo::create(0.05f, 1)),
        FadeTo::create(0.5f, 255)));
    if (gameScene_) {
        setPlace(gameScene_->addBingo(this));
    }
    return place_;
}

void CardObject::changeCard()
{
    // A bingo or a freeze is not tested here: setInputEnabled turns the CHANGE button off for
    // them, and any other caller has to see to that itself.
    if (isEmpty_ || !gameScene_) {
        return;
    }
    const int price = CardChange::price(gameScene_->theme());
    PlayerData& player = UserData::getInstance()->playerData;
    if (!CardChange::canAfford(player.chips, gameScene_->theme())) {
        RoundServices::playEffect("sounds/click.mp3");
        gameScene_->showShop(kChipsShopTab);
        return;
    }
    RoundServices::playEffect("sounds/card_change.mp3");
    gameScene_->bookCardChange();
    player.chips -= price;

    const RoundStreams::Draws build = buildDraws();
    // The whole new card is worked out from the old cells before the loop changes the first of
    // them.
    const CardCells next = CardChange::change(cellStates(), calledNumbers(), build.random, build.entropy);
    for (int k = 0; k < kCardCells; ++k) {
        if (k == kCentreCell) {
            continue;
        }
        CellObject& cell = *cells_[k];
        const CellState& target = next[k];
        cell.setNumber(target.number);
        // Back to undaubed first, so the cell takes its new item (or loses its old one), then
        // confirmed at once when the new number has been called.
        if (cell.getStatus() != CellStatusType::Undaubed) {
            cell.setStatus(CellStatusType::Undaubed, true);
        }
        if (cell.getItem() != target.item) {
            cell.setItem(target.item);
        }
        if (target.status == CellStatusType::Confirmed) {
            cell.setStatus(CellStatusType::Confirmed, true);
        }
        cell.changeNumber();
    }
    RoundServices::playEffect("sounds/item_drop.mp3");
}

RoundStreams::Draws CardObject::buildDraws()
{
    const RoundStreams streams = gameScene_ ? gameScene_->streams() : RoundServices::streams();
    // The count goes up after use: the deal draws with build 0, the first change with 1, the
    // second with 2. An extra call would shift the draws of every later change.
    return streams.draws(RoundStreams::Kind::CardBuild, RoundStreams::cardBuild(slot_, builds_++));
}

void CardObject::endPlay()
{
    // Kept as a flag because a freeze still counting down would otherwise turn input back on when
    // it ends.
    playEnded_ = true;
    if (!isEmpty_) {
        setInputEnabled(false);
    }
}

void CardObject::setItem(ItemType item, EntropySource where)
{
    if (isEmpty_) {
        return;
    }
    RefPtr<CardObject> keep(this);
    // An empty `where` falls back to the round's entropy. The steps are planned once, so a bingo
    // won by one of them does not stop the rest.
    const std::vector<PowerItemPlacement::Step> steps
        = PowerItemPlacement::plan(cellStates(), item, where ? where : RoundServices::entropy());
    for (const PowerItemPlacement::Step& step : steps) {
        CellObject& cell = *cells_[static_cast<std::size_t>(step.index)];
        if (step.action == PowerItemPlacement::Action::FreeCell) {
            cell.setStatus(CellStatusType::Free);
            const int itemXp = cell.takeItem(
                [this] { callBingo(); }, [this](ItemType picked) { return bookItem(picked); });
            // An experience item has no text of its own; freed without a daub, it would be booked
            // unseen, so the card shows it as a daub would.
            if (itemXp > 0) {
                showXp(cell, itemXp);
            }
        } else {
            cell.setItem(item);
        }
        RoundServices::playEffect("sounds/item_drop.mp3");
    }
}
