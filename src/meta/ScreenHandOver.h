#pragma once

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

#include <functional>
#include <string>

/// Where the round's screens hand over to screens that other parts of the game build: the lobby, the
/// loading scene, the tutorial round, the round itself, the shop and the settings. The round and the
/// shop are used directly unless a test installs another factory; the others' owners install theirs
/// once they exist, and until then a hand-over logs "<screen> not built yet" and does nothing (a
/// scene factory returns null, which SceneSwitch logs and ignores). Main thread only.
class ScreenHandOver {
public:
    using SceneFactory = std::function<engine::RefPtr<engine::Scene>()>;
    using LoadingFactory = std::function<engine::RefPtr<engine::Scene>(bool)>;
    using RoundFactory = std::function<engine::RefPtr<engine::Scene>(int theme, int cards)>;
    /// Opens the shop on a tab above `parent` at a z-order; `onClose` runs when it closes.
    using ShopOpener
        = std::function<void(engine::Node& parent, int zOrder, int tab, std::function<void()> onClose)>;
    /// Opens the settings popup above `parent` at z-order 1000.
    using SettingsOpener = std::function<void(engine::Node& parent)>;

    /// `MainScene::scene()`; without an installed factory, the screen registry's lobby.
    static void setLobby(SceneFactory factory);
    static engine::RefPtr<engine::Scene> lobby();
    /// `LoadingScene::scene(bool)`.
    static void setLoading(LoadingFactory factory);
    static engine::RefPtr<engine::Scene> loading(bool relogin);
    /// `TutorialScene::scene()`.
    static void setTutorial(SceneFactory factory);
    static engine::RefPtr<engine::Scene> tutorial();
    /// The round: `GameScene::scene(theme, cards)` unless another factory is installed.
    static void setRound(RoundFactory factory);
    static engine::RefPtr<engine::Scene> round(int theme, int cards);
    /// `ShopLayer` on a tab unless another opener is installed.
    static void setShop(ShopOpener opener);
    static void openShop(engine::Node& parent, int zOrder, int tab, std::function<void()> onClose);
    /// `SettingsLayer`.
    static void setSettings(SettingsOpener opener);
    static void openSettings(engine::Node& parent);

    /// Forgets every installed factory (tests).
    static void reset();

    ScreenHandOver() = delete;
};
