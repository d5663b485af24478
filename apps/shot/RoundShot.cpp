/*
 * Plays a real round by sending touches through the Director while fake services and a stepped
 * clock keep it repeatable. render() sets sizes, services and profile before creating the
 * GameScene, then steps and daubs until the wanted moment. Card 0 is played to its bingo and card
 * 1 to a bad claim. After the capture both singletons are reset, so references taken from them
 * earlier must not be used again.
 */
#include "RoundShot.h"

#include "bingo/GameScene.h"
#include "compose/GameApp.h"
#include "deal/BingoClaim.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/SilentAudioEngine.h"
#include "engine/render/Screenshot.h"
#include "engine/testing/FakeClock.h"
#include "engine/testing/FakeEntropySource.h"
#include "engine/testing/FakeRandomSource.h"
#include "profile/UserData.h"

#include <filesystem>
#include <memory>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Touches the middle of the node in world coordinates, so the touch takes the Director's normal
// route instead of calling a handler directly. A null node is ignored.
void tap(engine::Node* node)
{
    if (!node) {
        return;
    }
    const engine::Size size = node->getContentSize();
    const engine::Vec2 at = node->localToWorld(engine::Vec2(size.width / 2, size.height / 2));
    engine::Director& director = engine::Director::getInstance();
    director.touchBegan(at);
    director.touchEnded(at);
}

void advance(double seconds)
{
    for (double t = 0; t < seconds; t += kFrame) {
        engine::Director::getInstance().step(kFrame);
    }
}

// Daubs every called number on the card.
void daubCalled(GameScene& round, CardObject& card)
{
    for (const auto& cell : card.getCells()) {
        // Cells already daubed are skipped, so this can be repeated after each stretch of time.
        if (cell->getStatus() == CellStatusType::Undaubed && round.isNumberCalled(cell->getNumber())) {
            tap(cell.get());
        }
    }
}

// Fake chance, silent audio and a throw-away key-value store, so every shot is the same.
void useShotServices(engine::Director& director)
{
    auto& services = director.services();
    services.setRandom(std::make_unique<engine::FakeRandomSource>(7));
    services.setEntropy(std::make_unique<engine::FakeEntropySource>(4242));
    services.setAudio(
        std::make_unique<engine::SilentAudioEngine>(engine::SilentAudioEngine::Recording::Nothing));
    services.setClock(std::make_unique<engine::FakeClock>(1'800'000'000));
    const auto store = std::filesystem::temp_directory_path() / "pellamor-shot-keyvalues.json";
    services.setKeyValueStore(std::make_unique<engine::KeyValueStore>(store.string()));
}

// Fills by hand the settings and player data for the round; it must run before the scene is
// created.
void setUpProfile()
{
    UserData& profile = *UserData::getInstance();
    profile.config.playerCount = 30;
    profile.config.percent = 100;
    profile.config.itemCool = 10;
    profile.config.itemP = { 1, 1, 1, 1, 1, 1 };
    profile.config.itemA = { 1, 1, 1, 1, 1, 1 };
    profile.playerData.itemDouble = 2;
    profile.playerData.chips = 20;
}

} // namespace

bool RoundShot::render(
    const std::string& path, int width, int height, const std::optional<engine::Rect>& safeArea, bool atStart)
{
    engine::Director& director = engine::Director::getInstance();
    const engine::Size frame(static_cast<float>(width), static_cast<float>(height));
    // Set before the design size, which is derived from it; the safe area follows last because it
    // is given in design points.
    director.setFrameSize(frame);
    // The game's own rule: a design size of the frame's shape, so the round fills the window.
    const engine::Size design = GameApp::designSizeFor(frame);
    director.setDesignResolution(design.width, design.height, engine::FitPolicy::NoBorder);
    if (safeArea) {
        director.setSafeArea(*safeArea);
    }
    useShotServices(director);
    setUpProfile();

    auto scene = GameScene::scene(3, 4);
    if (!scene) {
        return false;
    }
    auto* round = dynamic_cast<GameScene*>(scene->childWithTag(GameScene::kTag));
    director.runFirstScene(scene);
    CardObject& winner = *round->getCards()[0];
    CardObject& frozen = *round->getCards()[1];
    if (atStart) {
        // The second call: the players list before its first bingo, a gain rising off a daub.
        advance(8.4);
        daubCalled(*round, winner);
        daubCalled(*round, frozen);
        // A short wait, so the gains of the fresh daubs are caught while still rising.
        advance(0.3);
        const bool saved = engine::Screenshot::captureRunningScene(path);
        UserData::resetInstance();
        engine::Director::resetInstance();
        return saved;
    }
    // The time test keeps the loop going through the first second, even if the round does not
    // count as running yet. After that the loop ends when the winner's card holds a pattern or the
    // round stops.
    while (round->isRoundRunning() || director.getTime() < 1) {
        advance(0.5);
        daubCalled(*round, winner);
        daubCalled(*round, frozen);
        // Checked right after daubing, so the claim below is made on the first pattern found.
        if (BingoClaim::countPatterns(winner.cellStates()) > 0) {
            break;
        }
    }
    tap(winner.getBingoButton());
    for (const auto& cell : frozen.getCells()) {
        if (cell->getStatus() == CellStatusType::Undaubed && !round->isNumberCalled(cell->getNumber())) {
            tap(cell.get()); // a daub before its call: the claim below is a bad bingo
            break;
        }
    }
    // Must follow the daub above: that uncalled cell is what makes this claim a bad one.
    tap(frozen.getBingoButton());
    // Lets the outcome of both claims appear before the capture.
    advance(1.2);
    // The capture needs the running scene, so it comes before the resets.
    const bool saved = engine::Screenshot::captureRunningScene(path);
    UserData::resetInstance();
    engine::Director::resetInstance();
    return saved;
}
