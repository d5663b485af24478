#pragma once

#include "app/Common.h"
#include "engine/render/Sprite.h"

#include <functional>

/// The "Level Up!" popup the round rewards open when the round's experience completes the level: it
/// previews the next level, books the level-up bonus of `level` + 2 Bingo Chips into the round's
/// tallies as it is shown, plays the light rays, and when the next level opens a hotel shows the
/// "New Theme Unlocked!" panel, whose "Check Out" sets `StaticVars::newTheme`. It ends by calling its
/// completion callback once and never removes itself.
class LevelupLayer : public Common {
public:
    /// Builds the popup; null when the base screen cannot be set up.
    static engine::RefPtr<LevelupLayer> create(std::function<void()> callback);

    /// The hotel (1 to 9) whose unlock level is `nextLevel`, the lowest one first; 0 when none.
    static int unlockedTheme(int nextLevel);

    /// Starts the light rays (once, at the end of the pop-in).
    void particleStart();

    /// The level-up panel's "Continue": the unlock panel, or the end.
    void menuActionContinue(engine::Node* sender);

private:
    LevelupLayer() = default;
    bool init(std::function<void()> callback);
    void buildPanel(engine::Node& panel, int level);
    void addBonus(engine::Node& panel, int level);
    void showUnlock(int theme);
    void finish();

    std::function<void()> callback_;
    engine::RefPtr<engine::Node> panel_;
    engine::RefPtr<engine::Sprite> glow_;
};
