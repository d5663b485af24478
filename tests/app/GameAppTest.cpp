#include "ScreenTestSupport.h"

#include "app/Common.h"
#include "app/GameApp.h"
#include "app/SceneFactory.h"
#include "app/SceneSwitch.h"
#include "engine/FadeTransition.h"
#include "engine/SheetCache.h"
#include "lobby/LoadingScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using screentest::ScreenHarness;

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

TEST(GameAppLaunch, SetsTheViewLoadsTheLaunchAssetsAndRunsTheLoadingScene)
{
    ScreenHarness harness({ 2048, 1536 });
    engine::SheetCache::shared().clear();
    GameApp::setFirstSceneFactory(nullptr);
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
        ASSERT_NE(harness.driver.scene(), nullptr);
        ASSERT_EQ(harness.driver.scene()->getChildCount(), 1u);
        EXPECT_NE(dynamic_cast<LoadingScene*>(harness.driver.scene()->getChildren().front().get()), nullptr);
    }
    EXPECT_FALSE(harness.logContains("could not be built"));
    auto* audio = dynamic_cast<engine::SilentAudioEngine*>(&harness.services().audio());
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->calls().empty()) << "the launch's audio engine was shut down with the app";
}

TEST(GameAppLaunch, TheFirstSceneComesFromTheInstalledFactoryAsTheLoadingSceneWithItsFlag)
{
    ScreenHarness harness;
    std::vector<bool> flags;
    auto first = makeScene<Common>();
    GameApp::setFirstSceneFactory([&](bool flag) {
        flags.push_back(flag);
        return first;
    });
    GameApp app;
    ASSERT_TRUE(app.launch());
    GameApp::setFirstSceneFactory(nullptr);
    EXPECT_EQ(flags, std::vector<bool> { true });
    EXPECT_EQ(harness.driver.scene(), first.get());
}

TEST(GameAppLifecycle, BackgroundPausesLoopAndSoundsAndForegroundResumesTheSameMusic)
{
    ScreenHarness harness;
    GameApp app;
    ASSERT_TRUE(app.launch());
    Common::playBackgroundMusic("sounds/bgm_lobby.mp3");
    harness.audio->clearCalls();

    app.enterBackground();
    EXPECT_FALSE(harness.driver.director().isLoopRunning());
    EXPECT_FALSE(harness.audio->isMusicPlaying());
    const std::uint64_t frames = harness.driver.director().getFrameCount();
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
    for (SceneChange change : changes) {
        auto next = makeScene<Common>();
        SceneSwitch::go(change, next);
        harness.driver.advanceFrames(1);
        auto* fade = dynamic_cast<engine::FadeTransition*>(harness.driver.scene());
        EXPECT_EQ(fade != nullptr, SceneSwitch::fades(change)) << static_cast<int>(change);
        if (fade) {
            ++fading;
            EXPECT_EQ(fade->getIncomingScene(), next.get());
            harness.driver.advance(0.45);
            EXPECT_NE(harness.driver.scene(), next.get()) << "still fading";
            harness.driver.advance(0.1);
        }
        EXPECT_EQ(harness.driver.scene(), next.get());
    }
    EXPECT_EQ(fading, 4);

    SceneSwitch::go(SceneChange::RoundToLobby, nullptr);
    harness.driver.advanceFrames(1);
    EXPECT_TRUE(harness.logContains("no scene to switch to"));
}

} // namespace
