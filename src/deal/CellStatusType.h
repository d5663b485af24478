#pragma once

/// The daub state of a card cell.
enum class CellStatusType : int {
    Undaubed = 0,
    Daubed = 1,
    Confirmed = 2,
    Free = 3,
};
