#pragma once

#include "engine/core/RefPtr.h"

#include <functional>

class Common;
namespace engine {
class Node;
class Scene;
} // namespace engine

/// Every scene and popup of the game, by its role. A screen opens another only through here, so the
/// flow of the game reads in one place: `ScreenComposition.cpp` fills the entries with the game's
/// classes at launch, and nothing else in the library names the class that opens for a role.
///
///     // card selection's lobby button
///     SceneSwitch::go(SceneChange::CardSelectToLobby, ScreenRegistry::scenes().lobby());
///     // the round's shop button, over the round
///     ScreenRegistry::popups().shop(*this, Common::kPopupZOrder, 1, [this] { resumeAfterShop(); });
///     // any failure that must log in again
///     ScreenRegistry::restartStartUp();
///
/// Tests replace single entries (`ScreenRegistry::scenes().lobby = …`) and put every entry back with
/// `ScreenRegistry::reset()`. A scene factory returns null when the screen cannot be built (the
/// switch then logs and changes nothing); a popup opener adds the popup to `parent` and returns it,
/// or null. Every `onClose` runs once, when the player is done with the popup: the shop, the collection
/// and a stand-in have left their parent by then; the summary, the level-up and the rewards call it from
/// their last button (the rewards stay up while the round report goes out). Main thread only.
class ScreenRegistry {
public:
    using SceneFactory = std::function<engine::RefPtr<engine::Scene>()>;
    using Callback = std::function<void()>;

    /// The full scenes; each is the screen class's `scene` factory.
    struct Scenes {
        /// `LoadingScene::scene(autoLogin)`: the start-up (server check, login, start-up reward); with
        /// `autoLogin` a stored Facebook session logs in at once, without it the login choice shows.
        std::function<engine::RefPtr<engine::Scene>(bool autoLogin)> loading;
        /// `MainScene::scene()`: the lobby.
        SceneFactory lobby;
        /// `CardSelectScene::scene(theme)`: card selection for a hotel.
        std::function<engine::RefPtr<engine::Scene>(int theme)> cardSelect;
        /// `GameScene::scene(theme, cards)`: the round.
        std::function<engine::RefPtr<engine::Scene>(int theme, int cards)> round;
        /// `TutorialScene::scene()`: the scripted first round.
        SceneFactory tutorial;
    };

    /// The popups, each added above `parent`.
    struct Popups {
        /// The shop on a tab (1 power items, 2 coins, 3 Bingo Chips, 4 keys) at a z-order.
        std::function<engine::Node*(engine::Node& parent, int zOrder, int tab, Callback onClose)> shop;
        /// The settings popup at z-order 1000.
        std::function<engine::Node*(engine::Node& parent, Callback onClose)> settings;
        /// The social popup (friends, invites, inbox) at z-order 1000.
        std::function<engine::Node*(engine::Node& parent, Callback onClose)> social;
        /// A hotel's collection at a z-order: viewing it, or awarding a piece after a round.
        std::function<engine::Node*(
            engine::Node& parent, int zOrder, int theme, bool award, Callback onClose)>
            collection;
        /// The Daily Bonus popup at z-order 1000: `onClaim` runs when the player claims the bonus (the
        /// lobby sends the claim; the popup goes at once).
        std::function<engine::Node*(engine::Node& parent, Callback onClaim, Callback onClose)> dailyBonus;
        /// The level-up popup at a z-order.
        std::function<engine::Node*(engine::Node& parent, int zOrder, Callback onClose)> levelup;
        /// The round's rewards and treasure chests for a hotel at z-order 1000.
        std::function<engine::Node*(engine::Node& parent, int theme, Callback onClose)> rewards;
        /// The round summary: the best place and the number of bingo cards, at z-order 1000.
        std::function<engine::Node*(engine::Node& parent, int place, int bingoCards, Callback onClose)>
            summary;
    };

    /// The flows that are neither a scene nor a popup of their own.
    struct Flows {
        /// The lobby's event check: asks the server for the current event and shows it and the
        /// promotion popups over the lobby (`Common&`, whose requests they are).
        std::function<void(Common& lobby)> lobbyEvent;
    };

    /// The scene entries (replaceable in tests).
    static Scenes& scenes();
    /// The popup entries (replaceable in tests).
    static Popups& popups();
    /// The flow entries (replaceable in tests).
    static Flows& flows();

    /// Whether a round is being played on the running scene: the shop and the host's orientation
    /// change ask this one question.
    static bool roundInProgress();
    /// Replaces the "round in progress" question (tests; the composition installs the real one).
    static void setRoundCheck(std::function<bool()> check);

    /// Starts the game over: replaces the running scene with a new loading scene at once, which logs
    /// in again. Used after a lost connection, an account switch, a restore or a deletion.
    static void restartStartUp();

    /// What fills every entry with the game's own screens; the composition root (src/compose) is
    /// the one that knows them, and the registry, below it, only holds this function.
    using Composition
        = void (*)(Scenes& scenes, Popups& popups, Flows& flows, std::function<bool()>& roundCheck);
    /// Sets the composition and fills every entry with it now (the same one again changes nothing).
    /// The launch sets it, and so do the test harness and the tools that build screens without a
    /// launch; until then every entry is empty.
    static void setComposition(Composition composition);

    /// Puts every entry back to the game's own screens (the composition's).
    static void reset();

    ScreenRegistry() = delete;
};
