#pragma once

/// Bingos to be won in a round: `percent` per cent of the opponents' cards, rounded down; 0 when
/// either is 0 or less. Worked in whole numbers: in single precision 5 % of 20 cards came out as 0.
int bingosAvailable(int opponentCards, int percent);
