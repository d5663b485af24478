// Every scene and popup the screen registry opens, built and drawn off-screen at every size of the
// phone sweep: nothing may be missing, no text may be cut by its panel, leave the window or lie under
// a picture (the layout check), every button a player could tap on top lies in the safe area and is
// not covered, and a scene's background reaches every edge of the window. A screen added to
// the registry is swept with no change here.

#include "ScreenSweep.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "app/ScreenRegistry.h"
#include "compose/GameApp.h"
#include "engine/render/Screenshot.h"
#include "profile/UserData.h"
#include "protocol/ProtocolLog.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using SceneMaker = std::function<engine::RefPtr<engine::Scene>()>;
using PopupOpener = std::function<engine::Node*(engine::Node& screen)>;

struct SweptScreen {
    std::string name;
    SceneMaker scene; // the scene itself, or
    PopupOpener popup; // a popup over a plain screen
    double seconds = 3; // how long it runs before it is looked at
};

std::vector<SweptScreen> registeredScreens()
{
    auto& scenes = ScreenRegistry::scenes();
    auto& popups = ScreenRegistry::popups();
    std::vector<SweptScreen> all = {
        { "loading", [&] { return scenes.loading(true); }, {} },
        { "lobby", [&] { return scenes.lobby(); }, {} },
        { "card selection", [&] { return scenes.cardSelect(2); }, {} },
        { "round", [&] { return scenes.round(2, 4); }, {}, 40 },
        { "tutorial", [&] { return scenes.tutorial(); }, {} },
        { "settings", {},
            [&](engine::Node& s) {
                return popups.settings(s, {});
            } },
        { "social", {},
            [&](engine::Node& s) {
                return popups.social(s, {});
            } },
        { "collection", {},
            [&](engine::Node& s) {
                return popups.collection(s, 1000, 2, false, {});
            } },
        { "collection award", {},
            [&](engine::Node& s) {
                return popups.collection(s, 1000, 2, true, {});
            } },
        { "daily bonus", {},
            [&](engine::Node& s) {
                return popups.dailyBonus(s, {}, {});
            } },
        { "level-up", {},
            [&](engine::Node& s) {
                return popups.levelup(s, 1000, {});
            } },
        { "rewards", {},
            [&](engine::Node& s) {
                return popups.rewards(s, 2, {});
            } },
        { "summary", {},
            [&](engine::Node& s) {
                return popups.summary(s, 3, 2, {});
            } },
    };
    for (int tab = 1; tab <= 4; ++tab) {
        all.push_back({ "shop tab " + std::to_string(tab), {}, [&, tab](engine::Node& s) {
                           return popups.shop(s, 1000, tab, {});
                       } });
    }
    return all;
}

// A player well into the game: several hotels open, some of every item, a few messages.
void givePlayer()
{
    UserData::resetInstance();
    PlayerData& player = UserData::getInstance()->playerData;
    player.userId = 1234;
    player.level = 30;
    player.exp = 500;
    player.minExp = 0;
    player.maxExp = 1000;
    player.coins = 123456;
    player.chips = 789;
    player.keys = 12;
    player.itemSingle = 3;
    player.itemDouble = 2;
    player.msgCount = 4;
}

// Where a swept screen's picture goes: PELLAMOR_SWEEP_SHOTS names a folder to keep them all in (to
// look at every screen at every size), else the harness's temporary folder.
std::string shotPath(
    const screentest::ScreenHarness& harness, std::string name, const screentest::PhoneSize& size)
{
    const char* keep = std::getenv("PELLAMOR_SWEEP_SHOTS");
    std::replace(name.begin(), name.end(), ' ', '-');
    const std::string file = name + "-" + std::to_string(static_cast<int>(size.frame.width)) + "x"
        + std::to_string(static_cast<int>(size.frame.height)) + (size.safe ? "-inset" : "") + ".png";
    return (keep && *keep ? std::string(keep) : harness.directory) + "/" + file;
}

// The edges of the picture a scene drew that are black from end to end: bars where the background
// does not reach ("left", "right", "top", "bottom"), or "unreadable" for a picture that cannot be read.
std::string blackEdges(const std::string& path)
{
    SDL_Surface* read = IMG_Load(path.c_str());
    SDL_Surface* picture = read ? SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(read);
    if (!picture) {
        return "unreadable";
    }
    const auto black = [&](int x, int y) {
        const auto* p = static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    };
    const auto blackLine = [&](int x0, int y0, int dx, int dy, int steps) {
        for (int i = 0; i < steps; ++i) {
            if (!black(x0 + i * dx, y0 + i * dy)) {
                return false;
            }
        }
        return true;
    };
    const int w = picture->w, h = picture->h;
    std::string bars;
    for (const auto& [name, bar] :
        { std::pair { "left", blackLine(0, 0, 0, 1, h) }, std::pair { "right", blackLine(w - 1, 0, 0, 1, h) },
            std::pair { "top", blackLine(0, h - 1, 1, 0, w) },
            std::pair { "bottom", blackLine(0, 0, 1, 0, w) } }) {
        if (bar) {
            bars += bars.empty() ? name : std::string(" ") + name;
        }
    }
    SDL_FreeSurface(picture);
    return bars;
}

} // namespace

TEST(ScreenSweep, EveryRegisteredScreenReadsWellAtEveryPhoneSize)
{
    GameStateGuard guard; // puts the protocol log and the profile back, however the test ends
    ProtocolLog::setSink([](const std::string&) {});
    for (const SweptScreen& screen : registeredScreens()) {
        for (const screentest::PhoneSize& size : screentest::kSweepSizes) {
            SCOPED_TRACE(screen.name + " at " + std::to_string(static_cast<int>(size.frame.width)) + "x"
                + std::to_string(static_cast<int>(size.frame.height)));
            screentest::ScreenHarness harness(size.frame);
            const engine::Size design = GameApp::designSizeFor(size.frame);
            harness.driver.director().setDesignResolution(
                design.width, design.height, engine::FitPolicy::NoBorder);
            harness.driver.director().setSafeArea(size.safe);
            givePlayer();
            engine::RefPtr<engine::Scene> scene = screen.scene ? screen.scene() : makeScene<Common>();
            ASSERT_TRUE(scene);
            harness.driver.runScene(scene);
            engine::Node* popup = nullptr;
            if (screen.popup) {
                popup = screen.popup(*scene->getChildren().front());
                ASSERT_NE(popup, nullptr);
            }
            harness.driver.advance(screen.seconds);
            const std::string shot = shotPath(harness, screen.name, size);
            EXPECT_TRUE(engine::Screenshot::captureRunningScene(shot));
            if (screen.scene) {
                EXPECT_EQ(blackEdges(shot), "") << "black bars beside the background";
            }
            EXPECT_FALSE(harness.logContains("Missing asset"));
            const engine::Size window = harness.driver.director().getWindowSize();
            const auto faults = screentest::findLayoutFaults(*harness.driver.director().getRunningScene(),
                engine::Rect(0, 0, window.width, window.height));
            EXPECT_TRUE(faults.empty()) << screentest::describe(faults);
            // Every button a player could tap on what is on top (the popup, or its busy indicator
            // while it loads) lies in the safe area, uncovered.
            engine::Node* top = screentest::topLayer(*scene);
            if (popup) {
                bool onTop = false;
                for (const engine::Node* n = top; n && !onTop; n = n->getParent()) {
                    onTop = n == popup;
                }
                EXPECT_TRUE(onTop) << "the popup is not on top: \"" << top->getName() << "\" is";
            }
            screentest::expectTappablesReachable(harness.driver, top, screen.name, true);
            UserData::resetInstance();
        }
    }
}
