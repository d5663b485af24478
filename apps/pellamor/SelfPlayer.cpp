#include "SelfPlayer.h"

#include "ScreenTaps.h"

#include "app/ReplyCheck.h"
#include "bingo/CardObject.h"
#include "bingo/CardSelectScene.h"
#include "bingo/CellObject.h"
#include "bingo/GameScene.h"
#include "bingo/SummaryLayer.h"
#include "data/NumberLabel.h"
#include "deal/BingoClaim.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PageView.h"
#include "lobby/LoadingScene.h"
#include "lobby/MainScene.h"
#include "profile/UserData.h"

#include <cstdlib>

namespace {

// Hotels of the street, the first one 0.
constexpr int kHotels = 11;
// Most cards a round is bought with.
constexpr int kMostCards = 4;
// Seconds into a round when the picture of it is taken: numbers called, cells daubed.
constexpr double kRoundShotSeconds = 20;
// The title of the card selection's request to rate the game.
constexpr const char* kRatingTitle = "Rate this game";
// Seconds a screen is given to come up before its picture is taken.
constexpr double kSettleSeconds = 0.8;
constexpr int kMostCountWaits = 8; // looks of kSettleSeconds while numbers count up

// The screen the running scene shows (its first child), when it is of this class.
template <typename Screen> Screen* runningScreen()
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // An empty scene, or a first child of another class, gives null.
    return scene && !scene->getChildren().empty() ? dynamic_cast<Screen*>(scene->getChildren().front().get())
                                                  : nullptr;
}

GameScene* runningRound()
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene ? dynamic_cast<GameScene*>(scene->childWithTag(GameScene::kTag)) : nullptr;
}

// A node that is there and shown.
engine::Node* visible(engine::Node* node)
{
    return ScreenTaps::shown(node) ? node : nullptr;
}

std::string labelText(engine::Node* node)
{
    auto* label = dynamic_cast<engine::Label*>(node);
    return label ? label->getText() : std::string();
}

} // namespace

SelfPlayer::SelfPlayer(int rounds, Shot shot)
    : wanted_(rounds)
    , shot_(std::move(shot))
{
}

double SelfPlayer::act()
{
    if (done_) {
        return 0;
    }
    // The wait for a look that finds nothing to do; the handlers replace it when they act.
    double wait = 0.25;
    // Panels come first because they lie over the lobby, card selection or round, whose handlers
    // would otherwise act beneath them.
    if (popups(wait) || lobby(wait) || cardSelection(wait)) {
        return wait;
    }
    if (GameScene* scene = runningRound()) {
        round(*scene, wait);
        return wait;
    }
    if (visible(ScreenTaps::find("guest")) && runningScreen<LoadingScene>()) {
        if (shoot("login")) {
            return kSettleSeconds;
        }
        ScreenTaps::tap(ScreenTaps::find("guest"));
        return 1.0;
    }
    return wait;
}

bool SelfPlayer::popups(double& wait)
{
    if (engine::Node* alert = visible(ScreenTaps::find("popup"))) {
        const std::string title = labelText(ScreenTaps::within(alert, "title"));
        // The title alone tells this alert apart; the message goes into the failure text only.
        if (title == ReplyCheck::kConnectionErrorTitle) {
            // A player would be stuck here too: the run ends and says why.
            failure_ = "the game shows \"" + title + "\": \""
                + labelText(ScreenTaps::within(alert, "message")) + "\"";
            done_ = true;
            return true;
        }
        // A notice or a reward is read and taken ("yes": OK, Okay); the request to rate the game,
        // which would leave for the store, is put off ("no": Later).
        const bool rating = title.rfind(kRatingTitle, 0) == 0;
        // The title is matched by its beginning, so any ending still counts as the rating request.
        // The result is ignored: while an alert is shown, nothing beneath it is played, even if
        // its button cannot be found yet.
        tapWithin("popup", rating ? "no" : "yes", wait, 1.0);
        return true;
    }
    // The chain stops at the first panel whose button is shown, so one look taps one panel at
    // most.
    if (tapWithin("needKeys", "Skip", wait) || tapWithin("collection", "close", wait)
        || tapWithin("unlock", "Continue", wait) || tapWithin("levelup", "Continue", wait)) {
        return true;
    }
    if (engine::Node* summary = visible(ScreenTaps::find("summary"))) {
        if (auto* layer = dynamic_cast<SummaryLayer*>(summary)) {
            // The place is read before Continue is tapped, on each look at the summary. The
            // fallback reads the label, where text that does not start with a number gives 0, the
            // value for no place.
            current_.place = layer->getPlace();
        } else {
            current_.place = std::atoi(labelText(ScreenTaps::within(summary, "place")).c_str());
        }
        return tapWithin("summary", "Continue", wait, 1.5);
    }
    // Counts only while the round is ending: the Continue below moves the phase on, so a panel
    // that lingers is not tapped again.
    if (engine::Node* rewards = visible(ScreenTaps::find("rewards")); rewards && phase_ == Phase::Ending) {
        if (visible(ScreenTaps::within(rewards, "Open All"))) {
            return tapWithin("rewards", "Open All", wait, 2.0);
        }
        if (visible(ScreenTaps::within(rewards, "Continue"))) {
            if (shoot("rewards-opened")) {
                wait = kSettleSeconds;
                return true;
            }
            ScreenTaps::tap(ScreenTaps::within(rewards, "Continue"));
            phase_ = Phase::Reporting;
            wait = 1.0;
            return true;
        }
        return true; // the chests are still opening
    }
    return tapWithin("dailyBonus", "Claim", wait, 1.5) || tapWithin("tutorialOffer", "Skip", wait);
}

bool SelfPlayer::lobby(double& wait)
{
    MainScene* lobby = runningScreen<MainScene>();
    if (!lobby) {
        return false;
    }
    // Booked before the rounds are counted below, so the one just finished is included.
    if (phase_ == Phase::Reporting) {
        bookRound();
    }
    // The flag is never reset, so the bonus is tapped once in the whole run, whether or not the
    // tap is taken.
    if (!bonusTapped_ && lobby->bonusButton && visible(lobby->bonusButton.get())
        && lobby->bonusButton->isEnabled()) {
        if (shoot("lobby")) {
            wait = kSettleSeconds;
            return true;
        }
        bonusTapped_ = true;
        ScreenTaps::tap(lobby->bonusButton.get());
        wait = 1.0;
        return true;
    }
    // The run ends only here, in the lobby, after the closing picture was taken.
    if (static_cast<int>(rows_.size()) >= wanted_) {
        if (shoot("lobby")) {
            wait = kSettleSeconds;
            return true;
        }
        done_ = true;
        return true;
    }
    // From the last hotel down, so the first enabled button found is the highest open one.
    for (int hotel = kHotels - 1; hotel >= 0; --hotel) {
        auto* button = dynamic_cast<engine::Button*>(ScreenTaps::find("hotel" + std::to_string(hotel)));
        if (!button || !button->isEnabled()) {
            continue;
        }
        if (shoot("lobby")) {
            wait = kSettleSeconds;
            return true;
        }
        // If no listener takes the tap, the phase stays as it is and the next look tries again. A
        // taken tap starts a fresh row, which drops the previous round's figures; index 10 becomes
        // hotel 11.
        if (ScreenTaps::tap(button)) {
            current_ = RoundRow();
            current_.hotel = hotel + 1;
            phase_ = Phase::Buying;
        }
        wait = 2.0;
        return true;
    }
    return true; // the street is still coming up
}

bool SelfPlayer::cardSelection(double& wait)
{
    if (!runningScreen<CardSelectScene>()) {
        return false;
    }
    // A round may lead straight back here instead of to the lobby. Booking sets the phase to
    // Lobby, so the same look goes on to the tap below.
    if (phase_ == Phase::Reporting) {
        bookRound();
    }
    if (phase_ == Phase::Lobby) {
        // The next round's card selection: the player goes back to the lobby first.
        ScreenTaps::tap(ScreenTaps::find("lobby"));
        wait = 2.0;
        return true;
    }
    if (phase_ != Phase::Buying) {
        return true; // bought: the round is about to start
    }
    if (shoot("cards")) {
        wait = kSettleSeconds;
        return true;
    }
    const int chips = UserData::getInstance()->playerData.chips;
    // Takes the largest count that the chips pay for: with 50 chips and prices of 60, 45, 30 and
    // 15 for four cards down to one, three are bought.
    for (int count = kMostCards; count >= 1; --count) {
        engine::Node* button = visible(ScreenTaps::find("card" + std::to_string(count)));
        const std::string price = labelText(ScreenTaps::within(button, "price"));
        // A missing button also gives an empty price, because the lookups pass null through. A
        // button scaled below full size is passed over too.
        if (!button || price.empty() || std::atoi(price.c_str()) > chips || button->getScale() < 1.0f) {
            continue;
        }
        if (ScreenTaps::tap(button)) {
            current_.cards = count;
            phase_ = Phase::Playing;
        }
        wait = 1.0;
        return true;
    }
    if (!visible(ScreenTaps::find("card1"))) {
        return true; // the card buttons are still coming up
    }
    // Card buttons are on the screen but none could be bought, so the run stops with a reason
    // instead of looking forever.
    failure_ = "not enough chips for one card (" + std::to_string(chips) + " held)";
    done_ = true;
    return true;
}

bool SelfPlayer::round(GameScene& scene, double& wait)
{
    if (phase_ != Phase::Playing) {
        return true;
    }
    // The round may not have started yet after the purchase; until it runs, this look changes
    // nothing.
    if (scene.isRoundRunning()) {
        inRound_ = true;
        roundTime_ += wait;
        if (roundTime_ >= kRoundShotSeconds && shoot("round")) {
            wait = kSettleSeconds;
            return true;
        }
        playShownCards(scene);
        // Cards lie two to a page, so with more than two the page button is tapped after each pass
        // to let the next look reach the others.
        if (scene.getCards().size() > 2) {
            ScreenTaps::tap(scene.getPageButton());
        }
        wait = 0.3;
        return true;
    }
    // The end counts only after the round was seen running, and clearing the flag lets it count
    // once.
    if (inRound_ && scene.isRoundOver()) {
        inRound_ = false;
        roundTime_ = 0;
        current_.bingos = scene.getBingoCount();
        int cards = 0;
        for (const auto& card : scene.getCards()) {
            cards += card->isEmpty() ? 0 : 1;
        }
        // Replaces the number noted at the purchase with the cards really in the round, empty ones
        // left out.
        current_.cards = cards;
        phase_ = Phase::Ending;
    }
    return true;
}

void SelfPlayer::playShownCards(GameScene& scene)
{
    const std::size_t page = scene.getCardPages()->getCurrentPage();
    const auto& cards = scene.getCards();
    // Page 0 holds cards 0 and 1, page 1 holds cards 2 and 3; with three cards the second page
    // stops after card 2.
    for (std::size_t k = 2 * page; k < 2 * page + 2 && k < cards.size(); ++k) {
        CardObject& card = *cards[k];
        if (card.isEmpty() || card.hasBingo() || card.isFrozen()) {
            continue;
        }
        for (const auto& cell : card.getCells()) {
            // Only called numbers that are not yet daubed are tapped, so a further pass leaves
            // finished cells alone.
            if (cell->getStatus() == CellStatusType::Undaubed && scene.isNumberCalled(cell->getNumber())) {
                ScreenTaps::tap(cell.get());
            }
        }
        // The cells are read again after the taps, so a pattern completed in this pass is claimed
        // at once.
        if (!card.hasBingo() && BingoClaim::countPatterns(card.cellStates()) > 0) {
            ScreenTaps::tap(card.getBingoButton());
        }
    }
}

// Expects the hotel, cards, BINGOs and place to be in the current row already and adds the
// account's figures as they stand now. The change of phase keeps a round from being booked twice.
void SelfPlayer::bookRound()
{
    const auto& player = UserData::getInstance()->playerData;
    current_.coins = player.coins;
    current_.chips = player.chips;
    current_.experience = player.exp;
    current_.level = player.level;
    rows_.push_back(current_);
    phase_ = Phase::Lobby;
}

namespace {

// Whether a number on the screen is still counting up to its value (the rewards' tallies).
bool countingUp(const engine::Node& node)
{
    if (const auto* number = dynamic_cast<const NumberLabel*>(&node);
        number && number->isVisible() && number->getShownValue() != number->getTargetValue()) {
        return true;
    }
    for (const engine::RefPtr<engine::Node>& child : node.getChildren()) {
        if (countingUp(*child)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool SelfPlayer::shoot(const std::string& name)
{
    const std::string label = static_cast<int>(rows_.size()) >= wanted_
        ? "end-" + name
        : "round" + std::to_string(rows_.size() + 1) + "-" + name;
    // The first look lets the screen finish coming up (fades, pop-ins); the second takes its
    // picture; from then on the player acts.
    int& looks = shotsTaken_[label];
    if (++looks > 2) {
        return false;
    }
    // A picture shows the counts as they end, not halfway up (for a few seconds at most).
    engine::Scene* screen = engine::Director::getInstance().getRunningScene();
    if (looks == 2 && screen && countingUp(*screen) && countWaits_[label]++ < kMostCountWaits) {
        --looks;
        return true;
    }
    if (looks == 2 && shot_) {
        shot_(label);
    }
    return true;
}

bool SelfPlayer::tapWithin(const char* popup, const char* button, double& wait, double after)
{
    engine::Node* panel = visible(ScreenTaps::find(popup));
    // A panel that is not shown becomes null, which the lookup inside it passes on; the false lets
    // callers try one panel after another.
    engine::Node* target = visible(ScreenTaps::within(panel, button));
    if (!target) {
        return false;
    }
    if (shoot(popup)) {
        wait = kSettleSeconds;
        return true;
    }
    // Whether the tap was taken is not checked: a panel that is still there is simply tapped again
    // at a later look.
    ScreenTaps::tap(target);
    wait = after;
    return true;
}
