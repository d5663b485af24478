#pragma once

#include "app/Common.h"
#include "engine/core/Scene.h"

#include <functional>
#include <string>

/// What the screen registry opens for a role whose screen the game does not have: a plain screen
/// with the role's name on it, and for a popup a "Close" button that removes it and calls back.
/// It keeps the flow of the game walkable (a hand-over always lands somewhere visible).
class StandInScreen : public Common {
public:
    /// A full scene naming the role.
    static engine::RefPtr<engine::Scene> scene(const std::string& role);
    /// A popup naming the role, added to `parent` at `zOrder`; `onClose` runs after it is gone.
    static engine::Node* popup(
        engine::Node& parent, int zOrder, const std::string& role, std::function<void()> onClose);

    static engine::RefPtr<StandInScreen> create(const std::string& role, std::function<void()> onClose);

    /// The role named on the screen.
    const std::string& role() const { return role_; }

private:
    StandInScreen() = default;
    bool build(const std::string& role, std::function<void()> onClose);

    std::string role_;
    std::function<void()> onClose_;
};
