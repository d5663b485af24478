#pragma once

#include "app/Common.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

#include <memory>
#include <string>
#include <vector>

class LobbyEvents;

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

/// The lobby, the hub between rounds: a street of ten hotels that scrolls sideways, each opened by the
/// player's level and leading to card selection, with the player's status panel, the share, settings,
/// event, social and shop buttons, the "More Games" column, the unread-message badge and the daily bonus
/// corner (a countdown plate, or the button that opens the Daily Bonus popup). A player who has never
/// seen the tutorial is offered it on arrival.
class MainScene : public Common {
public:
    /// The timer that keeps the bonus corner up to date.
    static constexpr const char* kBonusTimer = "BonusTime";
    static constexpr float kBonusTimerInterval = 0.1f;
    /// Z-order of the tutorial offer in `contentNode`.
    static constexpr int kTutorialOfferZOrder = 102374;
    /// Z-order of the status panel on the lobby.
    static constexpr int kStatusPanelZOrder = 100;

    /// The scene holding a new lobby.
    static engine::RefPtr<engine::Scene> scene();
    /// A new lobby; null when it cannot be built.
    static engine::RefPtr<MainScene> create();

    /// Redraws the message badge on the social button from the profile's `msgCount`.
    void refreshMessageCount();
    /// Brings the bonus corner up to date with the countdown (the "BonusTime" timer).
    void updateBonusTime(float dt);
    /// Opens the Daily Bonus popup.
    void menuActionBonus();
    /// Claims the daily bonus from the server.
    void claimBonus();
    /// The claim's reply.
    void onHttpRequestCompleted_ResetBonusTime(engine::HttpClient* client, engine::HttpResponse* response);

    /// Lays out the "More Games" column with these buttons (one per promotion shown there, in order);
    /// an empty list shows nothing. A column shown before is replaced.
    void showMoreGames(std::vector<engine::RefPtr<engine::Button>> buttons);

    /// Asks the server for the current event; the reply shows the promotion popups and the event.
    void getEventData();
    /// Shows the promotion popups whose pictures are on the device.
    void showPromotion();
    /// Shows the event popup when there is an event and its picture is on the device.
    void showEvent();
    /// The social button's action: the social popup for a connected Facebook player (its close
    /// redraws the badge), the Facebook sign-in otherwise.
    void menuActionSocial(engine::Button& button);

    ~MainScene() override;

    void onEnter() override;
    void onExit() override;

    // Fields, in the order the lobby knows them.
    engine::RefPtr<engine::ScrollView> hotelScroll;
    engine::RefPtr<engine::Sprite> messageBadge;
    engine::RefPtr<engine::Label> messageCountLabel;
    engine::RefPtr<engine::Label> bonusTimerLabel;
    engine::RefPtr<engine::Button> socialButton;
    engine::RefPtr<engine::Button> bonusButton;
    engine::RefPtr<engine::Sprite> bonusTimerBackground;
    std::vector<engine::RefPtr<engine::Button>> promotionButtons;

private:
    void tellFacebookConnected();
    MainScene() = default;
    bool init() override;
    void readSwitches();
    void takeStatusPanel();
    void planNotifications();
    void addBackdrop();
    void addStreet();
    void addBands();
    void addHotel(int hotel);
    void addCollectionButton(int hotel, const engine::Button& hotelButton);
    void scrollToHotel();
    void addButtons();
    engine::RefPtr<engine::Button> lobbyButton(
        const std::string& picture, const std::string& name, float x, float y);
    void showMessageBadge(int count, float labelScale);
    void showBonusPlate(const std::string& text);
    void showBonusButton();
    void firstRun();
    void enterHotel(engine::Button& hotel, int theme);

    engine::RefPtr<engine::Node> moreGames_;
    // The event check, the offers' popups, the event purchase and the social entry.
    std::unique_ptr<LobbyEvents> events_;
};
