#pragma once

#include "bingo/CardFace.h"
#include "bingo/CardHost.h"
#include "bingo/CellObject.h"
#include "deal/CardGrid.h"
#include "bingo/rules/FreezeClock.h"
#include "deal/ItemType.h"
#include "engine/core/Rect.h"
#include "engine/render/ColorLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <climits>
#include <vector>

/// One bingo card of the player in a round: 25 cells (24 numbers and the free centre), a BINGO
/// button and a change-card button; or the empty filler card that pads an odd number of cards. The
/// card applies the rules of play (which daubs count, claims, the bad-bingo freeze, card changes and
/// power items) by calling the rule classes and showing what they decide.
class CardObject : public CardFace {
public:
    /// The place of a card without a bingo.
    static constexpr int kNoPlace = INT_MAX;

    /// Tag of the bad-bingo picture on the card, and of its "BAD BINGO!" text.
    static constexpr int kBadBingoTag = 4000;
    static constexpr int kBadBingoTextTag = 4001;

    /// A playing card in `rect` (parent coordinates) for the round `host` (not owned), in the round's
    /// card slot `slot` (0 to 3), whose builds come from that slot's streams.
    static engine::RefPtr<CardObject> create(const engine::Rect& rect, CardHost* host, int slot = 0);

    /// The filler card: a picture, no cells, no buttons; it takes part in no rule.
    static engine::RefPtr<CardObject> createEmptyCard(const engine::Rect& rect);

    /// Fresh card numbers, five columns of five, drawn with the Director's random services.
    static CardNumbers makeNumbers();

    /// The finishing place of the card's bingo (kNoPlace until it has one).
    int getPlace() const { return place_; }

    /// The card's slot in the round.
    int slot() const { return slot_; }
    void setPlace(int place) { place_ = place; }

    /// The cells' daub callback: a daub of a called number is confirmed, fills the gauge, hands over
    /// the cell's item and earns experience.
    void onCellDaubed(CellObject& cell);

    /// The BINGO button: a claim with a wrong daub or nothing complete freezes the card.
    void checkBingo();

    /// The bad-bingo penalty: 5 s without input.
    void freeze();

    /// One tick of the freeze clock.
    void clockUpdate(engine::Label& clock);

    /// Accepts a bingo and returns its place (a card has at most one).
    int callBingo();

    /// The change-card button: fresh numbers and bonus items for 2 × hotel + 2 Bingo Chips.
    void changeCard();

    /// A power item reaching the card.
    void setItem(ItemType item, EntropySource where = {});

    /// The round is over: the card takes no input any more, not even when a freeze runs out.
    void endPlay();

    /// The cells as the rules see them, in index order (all empty for the filler card).
    CardCells cellStates() const;

    bool isEmpty() const { return isEmpty_; }
    bool hasBingo() const { return hasBingo_; }
    bool isFrozen() const { return freezeClock_.isFrozen(); }
    int freezeSeconds() const { return freezeClock_.secondsLeft(); }
    const std::vector<engine::RefPtr<CellObject>>& getCells() const { return cells_; }
    engine::Button* getBingoButton() const { return bingoButton_.get(); }
    engine::Button* getChangeButton() const { return changeButton_.get(); }

protected:
    CardObject() = default;

private:
    bool initCard(CardHost* host, int slot);
    /// The draws of the card's next build.
    RoundStreams::Draws buildDraws();
    void addButtons();
    void addCells(const CardCells& dealt);
    void setInputEnabled(bool enabled);
    NumberCalled calledNumbers() const;
    int bookItem(ItemType item) const;
    void showXp(const CellObject& cell, int xp);

    bool isEmpty_ = false;
    int slot_ = 0;
    int builds_ = 0; // the builds dealt so far: the first and one per change
    bool hasBingo_ = false;
    bool playEnded_ = false;
    int place_ = kNoPlace;
    FreezeClock freezeClock_;
    engine::RefPtr<engine::Button> bingoButton_;
    engine::RefPtr<engine::Button> changeButton_;
    std::vector<engine::RefPtr<CellObject>> cells_;
    CardHost* gameScene_ = nullptr;
};
