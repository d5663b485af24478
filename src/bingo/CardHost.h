#pragma once

#include "bingo/RoundServices.h"
#include "deal/ItemType.h"
#include "deal/RoundStreams.h"

class CardObject;

/// What a card needs of the round that owns it: the called numbers, the power gauge, the bingo
/// bookkeeping and the shop. `GameScene` is the host in play; tests may stand in a small one.
class CardHost {
public:
    virtual ~CardHost() = default;

    /// The round's streams, which a card builds itself and places power items from.
    virtual RoundStreams streams() const { return RoundServices::streams(); }

    /// The round's hotel index (prices and rewards follow it).
    virtual int theme() const = 0;

    /// Whether a number has been called.
    virtual bool isNumberCalled(int number) const = 0;

    /// One step of the power gauge for a confirmed daub.
    virtual void fillPowerGauge() = 0;

    /// Books an accepted bingo of the card and returns its place.
    virtual int addBingo(CardObject* card) = 0;

    /// Books the experience of a confirmed daub and returns it.
    virtual int bookDaub() = 0;

    /// Books a bonus item picked up on a cell and returns its amount.
    virtual int bookCellItem(ItemType item) = 0;

    /// Books a card change.
    virtual void bookCardChange() = 0;

    /// Opens the shop on a tab (3: Bingo Chips).
    virtual void showShop(int tab) = 0;
};
