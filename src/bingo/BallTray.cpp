#include "bingo/BallTray.h"

#include "deal/CardGrid.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"

#include <string>

namespace {

constexpr float kRollInSeconds = 0.3f;
constexpr float kMoveSeconds = 0.2f;
constexpr float kMovedScale = 0.8f;
const engine::Vec2 kEntry(55, 5);

// A number's ball has the picture of its column of the card (B to O).
constexpr int kNumbersPerColumn = 15;

std::string ballPicture(int number)
{
    return "ball_" + std::to_string((number - 1) / kNumbersPerColumn + 1) + ".png";
}

// Where a ball stands `place` steps from the newest (place 0 is the entry).
engine::Vec2 placeAt(std::size_t place)
{
    return engine::Vec2(static_cast<float>(place) * 81 + 62, 5);
}

} // namespace

BallTray::BallTray(engine::Sprite& tray)
{
    for (Ball& ball : balls_) {
        ball = makeBall(tray);
    }
    shown_.reserve(kBallsShown);
    prepareBalls();
}

BallTray::Ball BallTray::makeBall(engine::Sprite& tray)
{
    using namespace engine;
    Ball ball;
    ball.sprite = Sprite::createFromFrameName("ball_1.png");
    ball.sprite->setAnchor(Vec2(0.5f, 0));
    ball.sprite->setOpacityCascades(true);
    ball.sprite->setVisible(false);
    ball.sprite->reserveActions(2); // its roll-in and a move may overlap
    tray.addChild(ball.sprite, 1);
    // Laid out once with a number's shape, so that later numbers reuse its line.
    ball.number = Label::create("00", "fonts/NotoSansDisplay-Bold.ttf", 35);
    ball.number->reserveActions(1);
    ball.number->setTextColor(Rgba { 0, 0, 0, 255 });
    ball.number->setPosition(Vec2(41, 0.37f * ball.sprite->getContentSize().height));
    ball.sprite->addChild(ball.number);
    ball.rollIn = Spawn::create(FadeIn::create(kRollInSeconds), ScaleTo::create(kRollInSeconds, 1));
    ball.numberIn = FadeIn::create(kRollInSeconds);
    for (std::size_t place = 1; place < kBallsShown; ++place) {
        ball.moveTo[place] = Spawn::create(
            MoveTo::create(kMoveSeconds, placeAt(place)), ScaleTo::create(kMoveSeconds, kMovedScale));
    }
    return ball;
}

// Every ball, with each number it can carry, is laid out (its width measured) and made ready for the
// screen at the entry and moved aside (where the places further right are whole pixels apart) when
// the round starts, rather than when its first call rolls it in.
void BallTray::prepareBalls()
{
    engine::Director& director = engine::Director::getInstance();
    Ball& ball = balls_[0];
    ball.sprite->setVisible(true);
    for (int number = 1; number <= kHighestNumber; ++number) {
        ball.sprite->setFrameName(ballPicture(number));
        ball.number->setText(std::to_string(number));
        for (std::size_t place : { std::size_t { 0 }, std::size_t { 1 } }) {
            ball.sprite->setPosition(place == 0 ? kEntry : placeAt(place));
            ball.sprite->setScale(place == 0 ? 1.0f : kMovedScale);
            director.prepareDrawing(*ball.sprite);
        }
    }
    ball.sprite->setVisible(false);
}

void BallTray::show(int number)
{
    // The balls already shown move one place right; the oldest of five leaves and comes back as the new
    // one.
    const std::size_t staying = std::min(shownCount_, kBallsShown - 1);
    for (std::size_t k = 0; k < staying; ++k) {
        Ball& ball = balls_[(newest_ + kBallsShown - k) % kBallsShown];
        ball.sprite->rerunAction(ball.moveTo[k + 1]);
    }
    newest_ = (newest_ + 1) % kBallsShown;
    shownCount_ = std::min(shownCount_ + 1, kBallsShown);
    Ball& ball = balls_[newest_];
    ball.sprite->stopAllActions();
    ball.number->stopAllActions();
    ball.sprite->setFrameName(ballPicture(number));
    ball.sprite->setTag(number);
    ball.sprite->setPosition(kEntry);
    ball.sprite->setScale(0.5f);
    ball.sprite->setOpacity(0);
    ball.sprite->setVisible(true);
    ball.sprite->setZOrder(1); // over the balls it rolls past
    ball.number->setText(std::to_string(number));
    ball.number->setOpacity(0);
    ball.sprite->rerunAction(ball.rollIn);
    ball.number->rerunAction(ball.numberIn);
    putInShownOrder();
}

void BallTray::putInShownOrder()
{
    shown_.clear();
    for (std::size_t k = shownCount_; k-- > 0;) {
        shown_.push_back(balls_[(newest_ + kBallsShown - k) % kBallsShown].sprite);
    }
}
