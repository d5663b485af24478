#pragma once

/// One round the self-playing run played: where, with how many cards, how it went, and the account's
/// figures once the server had booked its report.
struct RoundRow {
    int hotel = 0; // 1 for the first hotel
    int cards = 0;
    int bingos = 0;
    int place = 0; // best place of a BINGO; 0 without one
    int coins = 0;
    int chips = 0;
    int experience = 0;
    int level = 0;
};
