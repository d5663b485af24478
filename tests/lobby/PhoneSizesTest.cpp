// The loading scene with the login choice, then with the reward offer, built and drawn off-screen at
// the phone sizes: nothing missing, the artwork covering the window, the buttons apart and inside
// the safe area, the status line clear of the buttons.

#include "StartUpFixture.h"

#include "../app/ScreenSweep.h"

#include "compose/GameApp.h"
#include "engine/render/Screenshot.h"

namespace {

using lobbytest::StartUp;
using screentest::PhoneSize;

using screentest::worldBox;

// Runs the start-up fixture once per sweep size. The frame goes to the base class, so the harness
// already has that size when the constructor body reads its director.
class LoadingPhoneSizes : public StartUp, public ::testing::WithParamInterface<PhoneSize> {
protected:
    LoadingPhoneSizes()
        : StartUp(GetParam().frame)
    {
        const engine::Size design = GameApp::designSizeFor(GetParam().frame);
        // Set in the constructor, which runs before SetUp and the test body, so the director holds
        // this size's design resolution and safe area before start() builds a scene.
        harness.driver.director().setDesignResolution(
            design.width, design.height, engine::FitPolicy::NoBorder);
        harness.driver.director().setSafeArea(GetParam().safe);
    }
};

TEST_P(LoadingPhoneSizes, TheLoginChoiceAndTheRewardOfferFitTheScreen)
{
    LoadingScene* scene = start();
    harness.driver.advance(1.4);
    const engine::Size window = harness.driver.director().getWindowSize();
    // Half a unit of slack is allowed at each edge: in a window 1136 wide the artwork must begin
    // at 0.5 or less and end at 1135.5 or more. Artwork larger than the window passes.
    const engine::Rect background = worldBox(*scene->childNamed("background"));
    EXPECT_LE(background.origin.x, 0.5f);
    EXPECT_LE(background.origin.y, 0.5f);
    EXPECT_GE(background.origin.x + background.size.width, window.width - 0.5f);
    EXPECT_GE(background.origin.y + background.size.height, window.height - 0.5f);

    passServerCheck();
    ASSERT_TRUE(loginChoiceShown());
    const engine::Rect safe = harness.driver.director().getSafeArea();
    const engine::Rect facebook = worldBox(*harness.driver.find("facebook"));
    const engine::Rect guest = worldBox(*harness.driver.find("guest"));
    // Two outer edges are enough across the width, because the strict comparison below puts
    // facebook wholly to the left of guest.
    EXPECT_GE(facebook.origin.x, safe.origin.x);
    EXPECT_LE(guest.origin.x + guest.size.width, safe.origin.x + safe.size.width);
    EXPECT_LT(facebook.origin.x + facebook.size.width, guest.origin.x) << "the buttons stand apart";
    EXPECT_EQ(scene->statusLabel->getText(), "") << "no status text under the buttons";
    screentest::expectTappablesReachable(harness.driver, scene, "login choice");
    EXPECT_TRUE(engine::Screenshot::captureRunningScene(harness.directory + "/login.png"));

    guestLogin();
    // Needs the reward request to be waiting once the login is answered; otherwise answer() fails.
    answer("getRewardInfo", 200,
        lobbytest::reply(
            R"("reward_packet":{"has_reward":"1","description":"Welcome! 500 Coins for you."})"));
    harness.driver.advance(0.6);
    screentest::expectOnScreen(harness.driver.find("popup/panel"), "reward offer");
    screentest::expectTappablesReachable(harness.driver, harness.driver.find("popup"), "reward offer");
    EXPECT_TRUE(engine::Screenshot::captureRunningScene(harness.directory + "/reward.png"));
    EXPECT_FALSE(harness.logContains("Missing asset"));
}

INSTANTIATE_TEST_SUITE_P(Phones, LoadingPhoneSizes, ::testing::ValuesIn(screentest::kSweepSizes),
    [](const ::testing::TestParamInfo<PhoneSize>& info) {
        // Test names may not hold a decimal point, so the sizes are cut to whole numbers. A 1136
        // by 640 frame gives "1136x640", or "1136x640Inset" with a safe area.
        return std::to_string(static_cast<int>(info.param.frame.width)) + "x"
            + std::to_string(static_cast<int>(info.param.frame.height)) + (info.param.safe ? "Inset" : "");
    });

} // namespace
