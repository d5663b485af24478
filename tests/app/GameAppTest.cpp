/*
 * Runs the real application object against a screen harness that stands in for the window, clock,
 * audio, store and log, and checks what its launch, its trips to the background and its scene
 * changes leave behind. The tests read results from the harness and from process-wide state: the
 * screen registry, the sheet cache, the native helper and its queue. Work handed to the main
 * thread or to the scene switch shows only after the harness has advanced a frame. Because that
 * state is shared, an application lives in an inner scope wherever its destruction is itself under
 * test.
 */
#include "ScreenTestSupport.h"

#include "PellamorSettings.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "app/SceneSwitch.h"
#include "app/ScreenRegistry.h"
#include "bingo/GameScene.h"
#include "compose/GameApp.h"
#include "engine/actions/FadeTransition.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/SheetCache.h"
#include "host/NativeHelper.h"
#include "protocol/ProtocolLog.h"
#include "tests/host/FakeHostBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using screentest::ScreenHarness;

// The base size is 1136 by 640, a ratio of 1.775. A wider frame keeps the height: 2400x1200 has
// ratio 2, so the width becomes 640 * 2 = 1280. A narrower one keeps the width: 2048x1536 gives
// 1136 * 1536 / 2048 = 852.
TEST(GameAppDesign, KeepsTheFramesAspectWithOneSideOfTheBaseSize)
{
    struct Case {
        engine::Size frame;
        engine::Size design;
    };
    const Case cases[] = {
        { { 1136, 640 }, { 1136, 640 } }, // exactly the base ratio
        { { 2400, 1200 }, { 1280, 640 } }, // 2:1
        { { 2048, 1536 }, { 1136, 852 } }, // 4:3
        { { 2400, 1080 }, { 2400.0f / 1080 * 640, 640 } }, // a tall phone held sideways
        { { 1080, 2400 }, { 1136, 2400.0f / 1080 * 1136 } }, // and upright
    };
    for (const Case& c : cases) {
        const engine::Size design = GameApp::designSizeFor(c.frame);
        EXPECT_NEAR(design.width, c.design.width, 1e-3) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(design.height, c.design.height, 1e-3) << c.frame.width << "x" << c.frame.height;
    }
}

TEST(GameAppLaunch, SetsTheViewLoadsTheLaunchAssetsAndRunsTheStartUpLoggingIn)
{
    ScreenHarness harness({ 2048, 1536 });
    // The cache is shared by the whole process, so sheets left by an earlier test would let the
    // loaded checks below pass without the launch loading anything.
    engine::SheetCache::shared().clear();
    std::vector<bool> autoLogins;
    auto first = makeScene<Common>();
    ScreenRegistry::scenes().loading = [&](bool autoLogin) {
        autoLogins.push_back(autoLogin);
        return first;
    };
    {
        GameApp app;
        ASSERT_TRUE(app.launch());
        engine::Director& director = harness.driver.director();
        EXPECT_EQ(director.getWindowSize(), engine::Size(1136, 852));
        EXPECT_EQ(director.getVisibleSize(), engine::Size(1136, 852)) << "nothing is cropped";
        EXPECT_DOUBLE_EQ(director.getFrameInterval(), 1.0 / 60.0);
        EXPECT_TRUE(engine::SheetCache::shared().isSheetLoaded("images/Pack/loading.plist"));
        EXPECT_TRUE(engine::SheetCache::shared().isSheetLoaded("images/Pack/Popup.plist"));
        std::vector<std::string> preloaded;
        for (const auto& call : harness.audio->calls()) {
            if (call.name == "preloadEffect") {
                preloaded.push_back(call.path);
            }
        }
        EXPECT_EQ(preloaded,
            (std::vector<std::string> { "sounds/buy_success.mp3", "sounds/click.mp3", "sounds/open_chest.mp3",
                "sounds/ranked.mp3", "sounds/card_select.mp3" }));
        EXPECT_EQ(autoLogins, std::vector<bool> { true });
        EXPECT_EQ(harness.driver.scene(), first.get());
    }
    ScreenRegistry::reset();
    EXPECT_FALSE(harness.logContains("could not be built"));
    // The engine is asked for again through the services because the application's destructor has
    // run by now; its call list must no longer hold the five preloads seen above.
    auto* audio = dynamic_cast<engine::SilentAudioEngine*>(&harness.services().audio());
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->calls().empty()) << "the launch's audio engine was shut down with the app";
}

TEST(GameAppLaunch, FillsOnlyTheServiceDefaultsTheHostLeftUnset)
{
    engine::Services unset;
    GameApp::applyServiceDefaults(unset);
    EXPECT_EQ(
        unset.fileSystem().writablePath(), engine::FileSystem::defaultWritablePath(GameApp::kDataFolder));
    EXPECT_EQ(unset.httpClient().caFile(), pellamor::settings::kCaFile);

    engine::Services chosen;
    chosen.fileSystem().setWritablePath("/tmp/host-data");
    chosen.httpClient().setCaFile("/tmp/host-ca.pem");
    GameApp::applyServiceDefaults(chosen);
    // The folder was set without a trailing slash and is read back with one, so the host's choice
    // is kept but normalised.
    EXPECT_EQ(chosen.fileSystem().writablePath(), "/tmp/host-data/");
    EXPECT_EQ(chosen.httpClient().caFile(), "/tmp/host-ca.pem");
}

TEST(GameAppLaunch, WithoutAStartUpSceneTheLaunchFails)
{
    ScreenHarness harness;
    // A factory that returns a null scene must make the launch return false and log the reason,
    // not run an empty screen.
    ScreenRegistry::scenes().loading = [](bool) {
        return engine::RefPtr<engine::Scene>();
    };
    GameApp app;
    EXPECT_FALSE(app.launch());
    ScreenRegistry::reset();
    EXPECT_TRUE(harness.logContains("GameApp: the first scene could not be built"));
}

// What every host gets from the launch alone: host answers posted from another thread run on the
// main thread at the next frame, the device turning restarts the game only while no round is on,
// and protocol lines reach the game's log.
TEST(GameAppLaunch, WiresTheHostsAnswersTheRoundCheckAndTheProtocolLog)
{
    ScreenHarness harness;
    hosttest::FakeHostBridge host;
    NativeHelper::reset();
    NativeHelper::setHost(&host);
    // Joining the thread guarantees that the callback is already queued when this returns, so the
    // checks that follow don't depend on timing.
    auto turnDevice = [] {
        std::thread java(
            [] { NativeHelper::mainThreadQueue().post([] { NativeHelper::onOrientationChanged(); }); });
        java.join();
    };
    {
        GameApp app;
        ASSERT_TRUE(app.launch());
        EXPECT_EQ(NativeHelper::keyValueStore(), &harness.store());

        turnDevice();
        EXPECT_TRUE(host.callsOf("restartApplication").empty()) << "nothing runs off the main thread";
        harness.driver.advanceFrames(1);
        EXPECT_EQ(host.callsOf("restartApplication").size(), 1u) << "no round: the game restarts";

        // A real round scene has to be running, since the registry's answer decides whether the
        // turn restarts the game.
        auto round = GameScene::scene(0, 2);
        ASSERT_NE(round, nullptr);
        harness.driver.runScene(round);
        ASSERT_TRUE(ScreenRegistry::roundInProgress()) << "the shop asks the same question";
        turnDevice();
        harness.driver.advanceFrames(1);
        // An empty queue proves that the second turn was handled. Without this, the unchanged
        // count of one could just mean that the callback never ran.
        EXPECT_TRUE(NativeHelper::mainThreadQueue().size() == 0);
        EXPECT_EQ(host.callsOf("restartApplication").size(), 1u) << "a round on: no restart";

        ProtocolLog::write("Invalid data");
        EXPECT_TRUE(harness.logContains("Invalid data"));
    }
    // The application gone, its pump goes too.
    int ran = 0;
    NativeHelper::mainThreadQueue().post([&ran] { ++ran; });
    harness.driver.advanceFrames(1);
    EXPECT_EQ(ran, 0);
    // The helper was given the address of a local host, so it is reset while that object still
    // exists.
    NativeHelper::reset();
}

TEST(GameAppLifecycle, BackgroundPausesLoopAndSoundsAndForegroundResumesTheSameMusic)
{
    ScreenHarness harness;
    GameApp app;
    ASSERT_TRUE(app.launch());
    Common::playBackgroundMusic("sounds/bgm_lobby.mp3");
    // Dropping the calls made by the launch and by starting the music leaves just the pause and
    // resume calls for the exact comparison at the end.
    harness.audio->clearCalls();

    app.enterBackground();
    EXPECT_FALSE(harness.driver.director().isLoopRunning());
    EXPECT_FALSE(harness.audio->isMusicPlaying());
    const std::uint64_t frames = harness.driver.director().getFrameCount();
    // At 60 frames a second this half second would be 30 frames if the loop were still running.
    harness.driver.advance(0.5);
    EXPECT_EQ(harness.driver.director().getFrameCount(), frames) << "no frame runs in the background";

    app.enterForeground();
    EXPECT_TRUE(harness.driver.director().isLoopRunning());
    EXPECT_TRUE(harness.audio->isMusicPlaying());
    EXPECT_EQ(harness.audio->currentMusic(), "sounds/bgm_lobby.mp3");
    EXPECT_EQ(harness.audio->callNames(),
        (std::vector<std::string> { "pauseMusic", "pauseAllEffects", "resumeMusic", "resumeAllEffects" }))
        << "the music resumes where it paused rather than starting again";
}

TEST(SceneSwitching, FadesThroughBlackForExactlyTheFourCardSelectionChanges)
{
    const SceneChange changes[]
        = { SceneChange::LobbyToCardSelect, SceneChange::CardSelectToRound, SceneChange::CardSelectToLobby,
              SceneChange::CardSelectToTutorial, SceneChange::LoadingToLobby, SceneChange::RoundToLobby,
              SceneChange::RoundToCardSelect, SceneChange::TutorialToLobby, SceneChange::BackToLoading };
    ScreenHarness harness;
    harness.driver.runScene(makeScene<Common>());
    int fading = 0;
    // The changes run one after another on the same director, so each starts from the scene the
    // previous one left and must finish before the next begins.
    for (SceneChange change : changes) {
        auto next = makeScene<Common>();
        SceneSwitch::go(change, next);
        harness.driver.advanceFrames(1);
        auto* fade = dynamic_cast<engine::FadeTransition*>(harness.driver.scene());
        EXPECT_EQ(fade != nullptr, SceneSwitch::fades(change)) << static_cast<int>(change);
        if (fade) {
            ++fading;
            EXPECT_EQ(fade->getIncomingScene(), next.get());
            // With the frame already run, the two steps bracket the fade: it is still on after
            // about 0.47 seconds and over by about 0.57.
            harness.driver.advance(0.45);
            EXPECT_NE(harness.driver.scene(), next.get()) << "still fading";
            harness.driver.advance(0.1);
        }
        EXPECT_EQ(harness.driver.scene(), next.get());
    }
    // Inside the loop each change is compared with the switch's own answer, so this count is what
    // fixes the number of fades independently.
    EXPECT_EQ(fading, 4);

    SceneSwitch::go(SceneChange::RoundToLobby, nullptr);
    harness.driver.advanceFrames(1);
    EXPECT_TRUE(harness.logContains("no scene to switch to"));
}

} // namespace
