/*
 * Checks the base screen Common by running it in a simulated window: its layout, late HTTP
 * replies, popups, busy indicator and sound switches. The fixture puts one screen on stage before
 * each of its tests. A test then calls the screen, moves time on with the harness driver, taps,
 * and reads the node tree, the fake transport or the recorded audio calls. Popups animate in, so
 * tests that tap their buttons first advance the clock by 0.4 s.
 */
#include "ScreenTestSupport.h"

#include "app/Common.h"
#include "app/RequestSender.h"
#include "app/SceneFactory.h"
#include "data/StaticVars.h"
#include "engine/core/Scene.h"
#include "engine/render/ColorLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using screentest::ScreenHarness;

// A request that reports its own destruction.
class TrackedRequest : public engine::HttpRequest {
public:
    // Only a reference to the flag is kept, so the flag must outlive the request.
    explicit TrackedRequest(bool& destroyed)
        : destroyed_(destroyed)
    {
    }
    ~TrackedRequest() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

// A plain screen running alone in a scene, on a harness at one frame size.
class CommonTest : public ::testing::Test {
protected:
    void SetUp() override { run(); }

    void run()
    {
        auto scene = makeScene<Common>();
        ASSERT_NE(scene, nullptr);
        // The scene owns the screen and this is a plain pointer to its first child, so a test must
        // not use it after running another scene.
        screen = dynamic_cast<Common*>(scene->getChildren().front().get());
        harness->driver.runScene(scene);
    }

    std::unique_ptr<ScreenHarness> harness = std::make_unique<ScreenHarness>();
    Common* screen = nullptr;
};

// Builds a harness per case instead of using the fixture, because each case needs its own frame
// size.
TEST(CommonLayout, ContentNodeSpansTheSafeAreaWidthAndTheWindowHeightAtTheCentre)
{
    struct Case {
        engine::Size frame;
        std::optional<engine::Rect> safe;
        float safeWidth;
    };
    const Case cases[] = {
        { { 1136, 640 }, std::nullopt, 1136 },
        // A notch on the left: the safe area starts 80 points in.
        { { 2400, 1080 }, engine::Rect(80, 0, 2320, 1080), 2320 },
    };
    for (const Case& c : cases) {
        ScreenHarness harness(c.frame);
        // Set before the screen is created, so that the screen is laid out with this safe area.
        harness.driver.director().setSafeArea(c.safe);
        auto screen = Common::create();
        ASSERT_NE(screen, nullptr);
        SCOPED_TRACE(c.safeWidth);
        EXPECT_EQ(screen->getColor(), engine::Rgb(0, 0, 0));
        EXPECT_EQ(screen->getOpacity(), 0);
        EXPECT_EQ(screen->getContentSize(), c.frame);
        EXPECT_EQ(screen->winWidth, c.frame.width);
        EXPECT_EQ(screen->winHeight, c.frame.height);
        EXPECT_EQ(screen->safeWidth, c.safeWidth);
        EXPECT_EQ(screen->safeArea.size.width, c.safeWidth);
        EXPECT_EQ(screen->designSize, engine::Size(960, 640));
        ASSERT_NE(screen->contentNode, nullptr);
        EXPECT_EQ(screen->contentNode->getParent(), screen.get());
        EXPECT_EQ(screen->contentNode->getZOrder(), 1);
        EXPECT_EQ(screen->contentNode->getContentSize(), engine::Size(c.safeWidth, c.frame.height));
        EXPECT_EQ(screen->contentNode->getAnchor(), engine::Vec2(0.5f, 0.5f));
        // The node is centred on the window, not on the safe area: in the notch case it is 2320
        // wide but sits at x 1200, half of 2400, while the safe area's own middle is at 1240.
        EXPECT_EQ(screen->contentNode->getPosition(), engine::Vec2(c.frame.width / 2, c.frame.height / 2));
        EXPECT_EQ(screen->indicator, nullptr);
        EXPECT_TRUE(screen->pendingRequests().empty());
    }
}

TEST_F(CommonTest, AReplyAfterTheScreenLeftTheStageCallsNothingAndFreesTheRequest)
{
    bool destroyed = false;
    int replies = 0;
    auto request = engine::makeRef<TrackedRequest>(destroyed);
    request->setUrl("https://game.test/late");
    ASSERT_TRUE(
        screen->sendRequest(request, [&replies](engine::HttpClient*, engine::HttpResponse*) { ++replies; }));
    // Drops the test's own reference; from here on the flag shows whether anything else still
    // holds the request.
    request = nullptr;
    EXPECT_NE(screen->indicator, nullptr);
    EXPECT_EQ(screen->pendingRequests().size(), 1u);

    // Running an empty scene takes the screen off the stage while its request is still unanswered.
    harness->driver.runScene(engine::Scene::create());
    EXPECT_FALSE(destroyed) << "the HTTP client still holds the request on the way";
    ASSERT_TRUE(harness->transport->reply("/late", 200, "{}"));
    // Gives the reply a frame in which to arrive. The callback must stay silent, and the last
    // reference to the request must go.
    harness->driver.advanceFrames(1);
    EXPECT_EQ(replies, 0);
    EXPECT_TRUE(destroyed);
}

TEST_F(CommonTest, AlertPopsInWithItsGeometryAndSwallowsTouchesBelow)
{
    int below = 0;
    auto under = engine::Button::create("btn_blue.png", "", "", engine::PictureSource::Frame);
    // The middle of the 1136 x 640 window, so the button lies right under the popup's panel.
    under->setPosition(568, 320);
    under->setClickCallback([&below](engine::Button&) { ++below; });
    screen->contentNode->addChild(under);

    engine::ColorLayer* dim = screen->showAlert("Title", "Message", {}, true, true);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getParent(), screen);
    EXPECT_EQ(dim->getZOrder(), 1000);
    EXPECT_EQ(dim->getOpacity(), 127);
    EXPECT_EQ(dim->getContentSize(), engine::Size(1136, 640));
    engine::Node* panel = dim->childNamed("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), engine::Size(660, 436));
    EXPECT_EQ(panel->getPosition(), engine::Vec2(568, 320));
    // No time has passed yet, so the panel is still at the start of its animation, invisible and
    // at scale 0.
    EXPECT_EQ(panel->getScale(), 0);
    EXPECT_EQ(panel->getOpacity(), 0);

    // The panel grows past its size and settles: scale 1.1 at 0.15 s, 0.95 at 0.25 s and exactly 1
    // at 0.35 s.
    harness->driver.advance(0.15);
    EXPECT_NEAR(panel->getScale(), 1.1f, 1e-4);
    harness->driver.advance(0.1);
    EXPECT_NEAR(panel->getScale(), 0.95f, 1e-4);
    harness->driver.advance(0.1);
    EXPECT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(panel->getOpacity(), 255);

    // Positions are in the panel's own coordinates. The panel is 660 wide, so x 330 is its middle;
    // the message hangs from its top left corner at 42, and its box of 580 ends at 622.
    const struct {
        const char* name;
        engine::Vec2 at;
    } places[] = { { "icon", { 330, 208 } }, { "title", { 330, 378 } }, { "message", { 42, 306 } },
        { "yes", { 330, 66 } } };
    for (const auto& place : places) {
        engine::Node* node = panel->childNamed(place.name);
        ASSERT_NE(node, nullptr) << place.name;
        EXPECT_EQ(node->getPosition(), place.at) << place.name;
    }
    auto* message = dynamic_cast<engine::Label*>(panel->childNamed("message"));
    EXPECT_EQ(message->getAnchor(), engine::Vec2(0, 1));
    EXPECT_EQ(message->getBox(), engine::Size(580, 270));
    auto* yes = dynamic_cast<engine::Button*>(panel->childNamed("yes"));
    EXPECT_EQ(yes->getTitle(), "Okay");
    EXPECT_FLOAT_EQ(yes->getPressZoom(), -0.1f);

    // One tap away from the button and one right on it; neither may reach it through the dim
    // layer.
    harness->driver.tap(engine::Vec2(100, 100));
    harness->driver.tap(under.get());
    EXPECT_EQ(below, 0) << "the dim layer swallows every touch";
    // Closing on tap was asked for, yet taps outside the popup's own button leave it open.
    EXPECT_EQ(dim, screen->childNamed("popup"));
}

TEST_F(CommonTest, TheIconShowsOnlyWhenAsked)
{
    for (bool icon : { true, false }) {
        engine::ColorLayer* dim = screen->showAlert("T", "M", {}, icon, true);
        EXPECT_EQ(dim->childNamed("panel")->childNamed("icon") != nullptr, icon);
        dim->removeFromParent();
    }
}

TEST_F(CommonTest, TwoQuickTapsRunTheCallbackOnceAndCloseOnTapDecidesWhetherThePopupStays)
{
    for (bool closeOnTap : { true, false }) {
        SCOPED_TRACE(closeOnTap);
        // Counted afresh in each round, as are the audio calls cleared below, so one callback and
        // one click sound are expected per popup.
        int okays = 0;
        harness->audio->clearCalls();
        engine::ColorLayer* dim = screen->showAlert(
            "T", "M", [&okays] { ++okays; }, false, closeOnTap);
        // Keeps the popup alive after it has closed, because its parent and its button are still
        // read below.
        engine::RefPtr<engine::Node> keep(dim);
        harness->driver.advance(0.4);
        engine::Node* yes = dim->childNamed("panel")->childNamed("yes");
        // Worked out once, before the first tap, because the popup may be gone by the second. Both
        // taps then land on the same spot of the window.
        const engine::Vec2 at = yes->localToWorld(engine::Vec2(yes->getContentSize().width / 2, 30));
        harness->driver.tap(at);
        harness->driver.tap(at);
        EXPECT_EQ(okays, 1);
        EXPECT_EQ(
            screentest::effectsPlayed(*harness->audio), std::vector<std::string> { "sounds/click.mp3" });
        EXPECT_EQ(dim->getParent() == screen, !closeOnTap);
        // The button stops taking touches in both rounds; when the popup stays open, this is what
        // keeps the second tap from running the callback again.
        EXPECT_FALSE(dynamic_cast<engine::Button*>(yes)->isTouchable());
        if (!closeOnTap) {
            dim->removeFromParent();
        }
    }
}

TEST_F(CommonTest, ConfirmationsAnswerByButtonWithTheirTexts)
{
    struct Case {
        const char* button;
        bool answer;
    };
    for (Case c : { Case { "yes", true }, Case { "no", false } }) {
        // A list records both the value and the number of answers, so a second tap that got
        // through would show up as an extra entry.
        std::vector<bool> answers;
        engine::ColorLayer* dim = screen->showConfirm(
            "T", "M", "Buy", "Later", [&answers](bool yes) { answers.push_back(yes); }, true);
        engine::Node* panel = dim->childNamed("panel");
        // The two buttons stand 130 to either side of the panel's middle at 330.
        EXPECT_EQ(panel->childNamed("yes")->getPosition(), engine::Vec2(460, 66));
        EXPECT_EQ(panel->childNamed("no")->getPosition(), engine::Vec2(200, 66));
        EXPECT_EQ(dynamic_cast<engine::Button*>(panel->childNamed("yes"))->getTitle(), "Buy");
        EXPECT_EQ(dynamic_cast<engine::Button*>(panel->childNamed("no"))->getTitle(), "Later");
        harness->driver.advance(0.4);
        engine::Node* button = panel->childNamed(c.button);
        const engine::Vec2 at = button->localToWorld(engine::Vec2(button->getContentSize().width / 2, 30));
        harness->driver.tap(at);
        harness->driver.tap(at);
        EXPECT_EQ(answers, std::vector<bool> { c.answer }) << c.button;
        EXPECT_EQ(screen->childNamed("popup"), nullptr);
    }

    // The shorter form takes no button texts and falls back to Okay and Cancel. Here the callback
    // is empty and closing on tap is off.
    engine::ColorLayer* dim = screen->showConfirm("T", "M", {}, false);
    harness->driver.advance(0.4);
    engine::Node* panel = dim->childNamed("panel");
    EXPECT_EQ(dynamic_cast<engine::Button*>(panel->childNamed("yes"))->getTitle(), "Okay");
    EXPECT_EQ(dynamic_cast<engine::Button*>(panel->childNamed("no"))->getTitle(), "Cancel");
    harness->driver.tap(panel->childNamed("no"));
    EXPECT_EQ(dim->getParent(), screen) << "an empty callback is not called and the popup stays";
}

TEST_F(CommonTest, PopupsStackAndTheNewestTakesTheTouches)
{
    int first = 0;
    int second = 0;
    screen->showAlert(
        "1", "M", [&first] { ++first; }, false, true);
    // Opened while the first popup is still up, so both are on the screen at once and share the
    // name "popup".
    engine::ColorLayer* top = screen->showAlert(
        "2", "M", [&second] { ++second; }, false, true);
    harness->driver.advance(0.4);
    harness->driver.tap(top->childNamed("panel")->childNamed("yes"));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    // The second popup closed on its tap, so this path now leads to the first one.
    harness->driver.tap(harness->driver.find("popup/panel/yes"));
    EXPECT_EQ(first, 1);
}

TEST_F(CommonTest, IndicatorTwiceLeavesOneAndBlocksTheScreenUntilStopped)
{
    int taps = 0;
    auto button = engine::Button::create("btn_blue.png", "", "", engine::PictureSource::Frame);
    button->setPosition(100, 100);
    button->setClickCallback([&taps](engine::Button&) { ++taps; });
    screen->contentNode->addChild(button);

    screen->startIndicator();
    screen->startIndicator();
    // Counts by name among the children, since the `indicator` field alone could not reveal a
    // second node left behind.
    int indicators = 0;
    for (const auto& child : screen->contentNode->getChildren()) {
        indicators += child->getName() == "indicator" ? 1 : 0;
    }
    EXPECT_EQ(indicators, 1);
    ASSERT_NE(screen->indicator, nullptr);
    EXPECT_EQ(screen->indicator->getZOrder(), 100000);
    EXPECT_EQ(screen->indicator->getPosition(), engine::Vec2(568, 320));
    ASSERT_EQ(screen->indicator->getChildCount(), 1u);
    engine::Node* spinner = screen->indicator->getChildren().front().get();
    const auto frameAt0 = spinner->getAnimationFrame();
    // Long enough for one step of 0.1 s but short of the next, so the spinner must show another
    // frame than at the start.
    harness->driver.advance(0.15);
    EXPECT_NE(spinner->getAnimationFrame(), frameAt0) << "the spinner turns every 0.1 s";

    // The indicator covers the content, so this tap must not count; the same tap after stopping
    // does.
    harness->driver.tap(button.get());
    EXPECT_EQ(taps, 0);
    screen->stopIndicator();
    // Stopping again with the indicator already stopped must change nothing.
    screen->stopIndicator();
    EXPECT_EQ(screen->indicator, nullptr);
    harness->driver.tap(button.get());
    EXPECT_EQ(taps, 1);
}

TEST_F(CommonTest, EffectsHonourTheStoredSoundSwitch)
{
    struct Case {
        const char* stored; // "unset", "on", "off"
        bool plays;
    };
    for (Case c : { Case { "unset", true }, Case { "on", true }, Case { "off", false } }) {
        // Clears what the round before stored. With the key left out, "unset" checks that sound is
        // on by default.
        harness->store().remove("isSoundOn");
        if (std::string(c.stored) != "unset") {
            harness->store().setBool("isSoundOn", std::string(c.stored) == "on");
        }
        harness->audio->clearCalls();
        Common::playEffectSound("sounds/ranked.mp3");
        // An empty path must play nothing, so the count below stays at 1 even with sound switched
        // on.
        Common::playEffectSound("");
        EXPECT_EQ(screentest::effectsPlayed(*harness->audio).size(), c.plays ? 1u : 0u) << c.stored;
        if (c.plays) {
            const auto& call = harness->audio->calls().back();
            EXPECT_EQ(call.path, "sounds/ranked.mp3");
            EXPECT_EQ(call.value, 1.0f);
            EXPECT_EQ(call.pan, 0.0f);
            EXPECT_EQ(call.gain, 1.0f);
            EXPECT_FLOAT_EQ(harness->audio->effectsVolume(), 0.85f);
        }
    }
}

TEST_F(CommonTest, MusicHonoursTheStoredSwitchAndRemembersThePathWhileOff)
{
    // These are static values that outlast a test, so the test begins by setting both to known
    // ones.
    StaticVars::backgroundMusic.clear();
    StaticVars::s_bgmVolume = 0.3f;
    harness->store().setBool("isMusicOn", false);
    Common::playBackgroundMusic("sounds/bgm_lobby.mp3");
    EXPECT_EQ(StaticVars::backgroundMusic, "sounds/bgm_lobby.mp3");
    EXPECT_FALSE(harness->audio->isMusicPlaying());

    harness->store().setBool("isMusicOn", true);
    // An empty path asks for the remembered track, which was stored above although the switch was
    // off at the time.
    Common::playBackgroundMusic("");
    EXPECT_EQ(harness->audio->currentMusic(), "sounds/bgm_lobby.mp3");
    EXPECT_TRUE(harness->audio->isMusicPlaying());
    EXPECT_FLOAT_EQ(harness->audio->musicVolume(), 0.3f);
    EXPECT_TRUE(harness->audio->calls().back().loop);

    // The switch is still on here, so silence can only come from having no remembered track.
    StaticVars::backgroundMusic.clear();
    harness->audio->clearCalls();
    Common::playBackgroundMusic("");
    EXPECT_TRUE(harness->audio->calls().empty()) << "nothing remembered, nothing played";
    // The volume is static too; the 0.3 used above must not carry over into later tests.
    StaticVars::s_bgmVolume = 0.7f;
}

} // namespace
