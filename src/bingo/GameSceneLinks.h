#pragma once

#include <functional>
#include <optional>

class GameScene;

/// Where the round hands over to screens that are built elsewhere: the round's result (summary and
/// rewards), the shop popup, the way back to the lobby and the restart after a lost connection.
/// Until those screens exist, an empty link logs that the step is not there and the round carries on.
struct GameSceneLinks {
    /// The best place and the number of bingo cards of the player, when the player made a bingo.
    struct Result {
        int bestPlace = 0;
        int bingoCards = 0;
    };

    /// The banner's hand-over: the summary with the result, else the rewards popup at once.
    std::function<void(GameScene& round, std::optional<Result> result)> showResult;

    /// Opens the shop on a tab over the round; `onClose` must run when the shop closes.
    std::function<void(GameScene& round, int tab, std::function<void()> onClose)> openShop;

    /// Leaves the round for the lobby (after the player confirmed).
    std::function<void(GameScene& round)> goLobby;

    /// Starts the game over after the connection was lost (the loading scene).
    std::function<void()> restart;
};
