#pragma once

/// Connects the shop to the screens that open it but are built without knowing it: the status
/// panel's coins and Bingo Chips buttons, and the round (its shop button, "NO ITEM" with nothing
/// owned). Called once at start-up; other round links already installed are kept.
class ShopOpeners {
public:
    /// Installs the status panel's opener and the round's shop link.
    static void install();

    ShopOpeners() = delete;
};
