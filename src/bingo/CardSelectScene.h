#pragma once

#include "app/Common.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

/// Card selection, between the lobby and a round: the player buys one to four cards at (hotel + 1)
/// Bingo Chips each; once the server confirms the purchase ("/user_new/getGameInfo") a countdown of 7
/// to 16 s runs and the round starts with the hotel and the card count. It also offers the shop, the
/// hotel's collection, the winning patterns, the settings and the way back to the lobby, asks now and
/// then for a rating, and hands the first-time player over to the tutorial round. A round report kept
/// from an earlier failure is sent again before the purchase.
class CardSelectScene : public Common {
public:
    /// The screen's tag.
    static constexpr int kTag = 1003;

    /// The scene holding the screen for a hotel.
    static engine::RefPtr<engine::Scene> scene(int theme);
    /// The screen for a hotel; null when it cannot be built.
    static engine::RefPtr<CardSelectScene> create(int theme);

    /// The price of `cards` cards in a hotel.
    static int cardPrice(int theme, int cards) { return cards * (theme + 1); }

    /// Buys `n` cards (the tapped button is not used).
    void menuActionCardSelect(engine::Node* button, int n);
    /// The purchase's reply.
    void onHttpRequestCompleted_StartGame(engine::HttpClient* client, engine::HttpResponse* response);
    /// Starts and advances the countdown.
    void refreshClock();
    /// Shows the current power-item and key counts.
    void refreshNumbers();
    /// The winning-patterns popup.
    void showWinningPattern();

    void onEnter() override;
    void onExit() override;

    int theme = 0;
    int chosenCards = 0;
    int countdown = -1;
    engine::RefPtr<engine::Label> clockLabel;
    engine::RefPtr<engine::Label> keyCountLabel;
    engine::RefPtr<engine::Label> powerCountLabel;
    bool isChoosing = false;

private:
    CardSelectScene() = default;
    bool init(int theme);
    void addBackground();
    void addTopBar();
    void addRightColumn();
    void addFrame();
    engine::RefPtr<engine::Button> cardButton(int index, bool live);
    void addCardButtons(engine::Node& parent, bool tutorial);
    void showTutorialOverlay();
    void maybeAskForRating();
    void sendPurchase();
    void openShop(int tab);
    engine::RefPtr<engine::Button> iconButton(const std::string& picture, const std::string& name);
};
