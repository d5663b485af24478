/*
 * Keeps one replaceable function per screen and calls it when a screen is handed over to. Each
 * getter or opener tests its slot first: the lobby, the round and the shop fall back to a built-in
 * default, the others log and give up. The slots share one static object, so an installed function
 * stays until it is replaced or reset, and setting an empty function brings the fallback back.
 */
#include "meta/ScreenHandOver.h"

#include "app/ScreenRegistry.h"
#include "bingo/GameScene.h"
#include "engine/Log.h"
#include "meta/ShopLayer.h"

#include <utility>

namespace {

// An empty function marks a slot as not installed.
struct Factories {
    ScreenHandOver::SceneFactory lobby;
    ScreenHandOver::LoadingFactory loading;
    ScreenHandOver::SceneFactory tutorial;
    ScreenHandOver::RoundFactory round;
    ScreenHandOver::ShopOpener shop;
    ScreenHandOver::SettingsOpener settings;
};

Factories& factories()
{
    // Built on the first call, so a setter works even during another file's static initialisation.
    static Factories installed;
    return installed;
}

void notBuilt(const char* what)
{
    engine::Log::print("%s not built yet", what);
}

} // namespace

void ScreenHandOver::setLobby(SceneFactory factory)
{
    factories().lobby = std::move(factory);
}

engine::RefPtr<engine::Scene> ScreenHandOver::lobby()
{
    if (!factories().lobby) {
        return ScreenRegistry::scenes().lobby();
    }
    return factories().lobby();
}

void ScreenHandOver::setLoading(LoadingFactory factory)
{
    factories().loading = std::move(factory);
}

engine::RefPtr<engine::Scene> ScreenHandOver::loading(bool relogin)
{
    if (!factories().loading) {
        notBuilt("LoadingScene");
        return nullptr;
    }
    return factories().loading(relogin);
}

void ScreenHandOver::setTutorial(SceneFactory factory)
{
    factories().tutorial = std::move(factory);
}

engine::RefPtr<engine::Scene> ScreenHandOver::tutorial()
{
    if (!factories().tutorial) {
        notBuilt("TutorialScene");
        return nullptr;
    }
    return factories().tutorial();
}

void ScreenHandOver::setRound(RoundFactory factory)
{
    factories().round = std::move(factory);
}

engine::RefPtr<engine::Scene> ScreenHandOver::round(int theme, int cards)
{
    if (!factories().round) {
        return GameScene::scene(theme, cards);
    }
    return factories().round(theme, cards);
}

void ScreenHandOver::setShop(ShopOpener opener)
{
    factories().shop = std::move(opener);
}

void ScreenHandOver::openShop(engine::Node& parent, int zOrder, int tab, std::function<void()> onClose)
{
    if (!factories().shop) {
        // The shop's callback passes the pressed button, which callers here do not take, so this
        // lambda drops it. The caller's function may be empty, hence the test before the call.
        ShopLayer::open(
            parent, static_cast<ShopTab>(tab),
            [onClose = std::move(onClose)](engine::Node*) {
                if (onClose) {
                    onClose();
                }
            },
            zOrder);
        return;
    }
    factories().shop(parent, zOrder, tab, std::move(onClose));
}

void ScreenHandOver::setSettings(SettingsOpener opener)
{
    factories().settings = std::move(opener);
}

void ScreenHandOver::openSettings(engine::Node& parent)
{
    if (!factories().settings) {
        notBuilt("SettingsLayer");
        return;
    }
    factories().settings(parent);
}

void ScreenHandOver::reset()
{
    // Assigning a fresh set empties all six slots and destroys whatever the installed functions
    // had captured.
    factories() = Factories();
}
