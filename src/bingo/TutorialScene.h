#pragma once

#include "app/Common.h"
#include "bingo/TutorialCard.h"
#include "engine/core/Scene.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

#include <string>
#include <vector>

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

/// The tutorial round: a scripted round on a fixed card that teaches, one popup at a time, the
/// winning patterns, daubing called numbers, items on cells, the power-item meter and its use,
/// changing a card and claiming BINGO. Each step waits for the one action it teaches (or, before the
/// completion board, for 2 s). Its Continue reports the fixed result to the server, which pays the
/// tutorial's 100 coins once; an accepted report marks the tutorial done on the device. The lobby
/// follows whatever the reply. Main thread only.
class TutorialScene : public Common {
public:
    /// Tags of the two boards and the order the numbers are called in.
    static constexpr int kPatternsBoardTag = 3000;
    static constexpr int kCompletedBoardTag = 3002;
    static constexpr int kCompletedBoardZOrder = 102374;
    /// What one confirmed daub adds to the power-item meter, in percent.
    static constexpr float kMeterStep = 33.4f;
    /// The coins the tutorial's report asks for.
    static constexpr int kRewardCoins = 100;
    /// How many balls the bar keeps.
    static constexpr std::size_t kBallsKept = 5;

    /// A scene holding a new tutorial; null if it cannot be built.
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<TutorialScene> create();

    /// Runs the next step of the script, then counts it.
    void nextStep();
    /// Calls the next number: the balls slide along, the new ball fades in and its number is spoken.
    void callNumber();
    /// Shows (true) or hides the power button's offer: the pulsing item, the blinking glow, the rays.
    void setPowerButtonAnimation(bool on);
    /// The power button: fires the ready item on the card.
    void menuActionItem(engine::Node* node);
    /// The report's reply: the reward and the tutorial's mark on success; the lobby in every case.
    void onHttpRequestCompleted_FinishGame(engine::HttpClient* client, engine::HttpResponse* response);

    /// The card's word that a daub of the called number counted: the meter fills a third and the
    /// script moves on. Daubs outside the daub steps count for nothing.
    void onDaubConfirmed();

    /// The field text of the tutorial's report for a player.
    static std::string finishFields(int userId);

    /// State, as the script and tests read it.
    int step() const { return step_; }
    int currentNumber() const { return currentNumber_; }
    float meterValue() const { return meterValue_; }
    int itemReady() const { return itemReady_; }
    TutorialCard* card() const { return card_.get(); }
    engine::Button* powerButton() const { return powerButton_.get(); }
    engine::NineSliceSprite* popup() const { return popup_.get(); }
    engine::Label* popupText() const { return popupText_.get(); }
    engine::Sprite* arrow() const { return arrow_.get(); }
    engine::Sprite* shadow() const { return shadow_.get(); }
    const std::vector<engine::RefPtr<engine::Sprite>>& balls() const { return balls_; }

    void onEnter() override;
    void onExit() override;

protected:
    TutorialScene() = default;

private:
    bool build();
    void buildBackground();
    void buildTopBar();
    void buildPowerButton();
    void buildCards();
    void buildGuides();
    engine::Vec2 design(float x, float y) const;
    void showPopup(float x, float y, const std::string& text);
    void pointAtBingo();
    void pointAt(engine::Vec2 at, bool mirrored);
    void showShadow(float x, float y);
    engine::RefPtr<engine::NineSliceSprite> board(float height, int tag);
    engine::RefPtr<engine::Button> continueButton(float x, float y);
    void showPatternsBoard();
    void showCompletedBoard();
    void sendFinish();
    void callAndEnable(int cell);

    int step_ = 0;
    int currentNumber_ = -1;
    std::vector<int> numbersToCall_ { 64, 56, 16, 3 };
    std::vector<engine::RefPtr<engine::Sprite>> balls_;
    int itemReady_ = 0;
    float meterValue_ = 0;
    bool waitingForDaub_ = false;
    bool finishSent_ = false;
    engine::RefPtr<engine::Sprite> ballTray_;
    engine::RefPtr<engine::Button> powerButton_;
    engine::RefPtr<engine::ProgressBar> meter_;
    engine::RefPtr<engine::Sprite> meterBackground_;
    engine::RefPtr<engine::Label> itemCount_;
    engine::RefPtr<engine::Sprite> highlight_;
    engine::RefPtr<engine::Sprite> rays_;
    engine::RefPtr<engine::Sprite> itemIcon_;
    engine::RefPtr<TutorialCard> card_;
    engine::RefPtr<engine::NineSliceSprite> popup_;
    engine::RefPtr<engine::Label> popupText_;
    engine::RefPtr<engine::Sprite> shadow_;
    engine::RefPtr<engine::Sprite> arrow_;
};
