#pragma once

#include "deal/CellStatusType.h"
#include "deal/ItemType.h"

/// What the rules need to know of one card cell: its number, daub state and the item lying on it.
struct CellState {
    int number = 0;
    CellStatusType status = CellStatusType::Undaubed;
    ItemType item = ItemType::None;

    friend bool operator==(const CellState&, const CellState&) = default;
};
