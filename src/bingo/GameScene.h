#pragma once

#include "app/Common.h"
#include "bingo/AutoPlayerManager.h"
#include "bingo/BallTray.h"
#include "bingo/CardHost.h"
#include "bingo/CardObject.h"
#include "bingo/NumberStatusLayer.h"
#include "bingo/PlayerStatusLayer.h"
#include "bingo/PowerItemButton.h"
#include "bingo/rules/RoundDriver.h"
#include "bingo/rules/RoundReportLatch.h"
#include "bingo/rules/RoundRules.h"
#include "deal/ItemType.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

/// The scene of one bingo round: the player's cards two to a page, the called balls, the power
/// button, the two side panels and the simulated opponents. A number is called every 5 s; the round
/// ends when no bingo is left to win or the player has four bingos, shows the round-over banner and
/// hands over to the result. The bookkeeping is `RoundRules` and the timing `RoundDriver`: every
/// frame advances the driver and this class plays the events it returns. Once the round is over
/// (ended, left or cut off) nothing on it takes input any more.
class GameScene : public Common, public CardHost {
public:
    /// The round's tag in its scene; cards find the round by it.
    static constexpr int kTag = 1001;

    /// The shop tabs the round opens.
    static constexpr int kPowerItemsTab = 1;
    static constexpr int kChipsTab = 3;

    /// Row kind of the player's own bingo in the winners list.
    static constexpr int kPlayerRow = 10000;

    /// The scene holding a new round for a hotel (0 to 9) and 1 to 4 cards; null on failure.
    static engine::RefPtr<engine::Scene> scene(int theme, int cards);

    /// A new round for a hotel and a number of cards; null on failure.
    static engine::RefPtr<GameScene> create(int theme, int cards);

    // ---- CardHost -------------------------------------------------------------------------------
    int theme() const override { return theme_; }
    RoundStreams streams() const override { return streams_; }
    bool isNumberCalled(int number) const override;
    void fillPowerGauge() override;
    int addBingo(CardObject* card) override;
    int bookDaub() override;
    int bookCellItem(ItemType item) override;
    void bookCardChange() override;
    void showShop(int tab) override;

    /// The player's bingos so far.
    int getBingoCount() const;

    /// An opponent's bingo reported now.
    void autoBotCallBack();

    /// The power button's tap: spends the offered item on every card in play.
    void menuActionItem();

    /// After the shop closed: the count, and an offer for a full gauge that had nothing to offer.
    void refreshPowerItem();

    /// Switches the offer display on the power button.
    void setPowerButtonAnimation(bool on);

    /// End of the cool-down after a power item was used.
    void itemCoolFinish();

    /// Ends the round once: the round-over banner, then the result.
    void finishGame();

    /// The banner's hand-over: the summary with a bingo, then the rewards, whose close sends the
    /// round report.
    void showResult();

    /// Leaves for the lobby: the round is over for good (no call, opponent report or end follows)
    /// and the exit report goes out. Nothing once the round is over.
    void goLobby();

    /// Switches between the players panel and the called-numbers panel.
    void menuActionAll();

    void onEnter() override;
    void onExit() override;

    /// The round's bookkeeping (null before the round entered the stage).
    const RoundRules* rules() const { return rules_.get(); }

    /// The player's cards, the filler card last for an odd count.
    const std::vector<engine::RefPtr<CardObject>>& getCards() const { return cards_; }

    AutoPlayerManager* getAutoPlayers() const { return autoPlayers_.get(); }
    PowerItemButton* getPowerButton() const { return powerButton_.get(); }
    PlayerStatusLayer* getPlayerPanel() const { return playerPanel_.get(); }
    NumberStatusLayer* getNumberPanel() const { return numberPanel_.get(); }
    engine::PageView* getCardPages() const { return cardPages_.get(); }
    engine::Button* getPageButton() const { return pageButton_.get(); }
    /// The called balls shown on the top bar, oldest first.
    const std::vector<engine::RefPtr<engine::Sprite>>& getBallSprites() const { return balls_->shownBalls(); }
    ItemType getDrawnItem() const { return drawnItem_; }
    int getGaugePercent() const;
    bool isCooling() const { return isCooling_; }
    bool isRoundRunning() const { return rules_ && rules_->isRunning(); }
    bool isRoundOver() const { return rules_ && rules_->isOver(); }

    /// Opponents' bingo reports still waiting out their delay.
    std::size_t waitingOpponentReports() const { return driver_ ? driver_->waitingReports() : 0; }
    bool showsNumbers() const { return showNumbers_; }

protected:
    GameScene() = default;

private:
    bool initRound(int theme, int cards);
    void addBackground();
    void addTopBar();
    void addPanels();
    void addCards();
    void advanceRound(float dt);
    void play(const std::vector<RoundDriver::Event>& events);
    void showCall(int number);
    void showOpponentBingo(int left);
    void showConnectionLost();
    void showRoundOver();
    void closeInput();
    void showReadyGo();
    void turnPage();
    void onPageTurned();
    void showBingosLeft(int left, bool half);
    void showRewards();
    ItemType drawPowerItem();
    std::array<int, 6> ownedPowerItems() const;

    int theme_ = 0;
    int cardCount_ = 0;
    bool showNumbers_ = false;
    bool isCooling_ = false;
    ItemType drawnItem_ = ItemType::None;
    std::string gaugeValue_;
    RoundStreams streams_ = RoundStreams::unseeded({}, {}); // the round's draws, from its seed
    int powerOffers_ = 0; // power-item kinds drawn so far: the offer stream's number
    int powerUses_ = 0; // power items used so far: the placement stream's number
    std::unique_ptr<RoundRules> rules_;
    std::unique_ptr<RoundDriver> driver_;
    double roundSeconds_ = 0;
    RoundReportLatch report_; // the round's one report, at its end or on leaving
    std::vector<engine::RefPtr<CardObject>> cards_;
    engine::RefPtr<AutoPlayerManager> autoPlayers_;
    engine::RefPtr<engine::Sprite> ballTray_;
    std::unique_ptr<BallTray> balls_; // on ballTray_
    engine::RefPtr<engine::PageView> cardPages_;
    engine::RefPtr<engine::Button> pageButton_;
    engine::RefPtr<engine::Button> panelButton_;
    engine::RefPtr<engine::Button> lobbyButton_;
    engine::RefPtr<engine::Button> shopButton_;
    engine::RefPtr<PowerItemButton> powerButton_;
    engine::RefPtr<NumberStatusLayer> numberPanel_;
    engine::RefPtr<PlayerStatusLayer> playerPanel_;
};
