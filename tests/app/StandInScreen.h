#pragma once

#include "app/Common.h"
#include "app/Modal.h"
#include "app/PanelKit.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <functional>
#include <string>
#include <utility>

inline constexpr const char* kStandInFont = "fonts/NotoSansDisplay-Bold.ttf";

/// A test's screen for a role: a plain screen with the role's name on it, and for a popup a "Close"
/// button that removes it and calls back. Tests put it in a registry entry to see a hand-over land.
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

inline engine::RefPtr<engine::Scene> StandInScreen::scene(const std::string& role)
{
    auto scene = engine::Scene::create();
    auto screen = create(role, nullptr);
    if (!scene || !screen) {
        return nullptr;
    }
    scene->addChild(screen, 0);
    return scene;
}

inline engine::Node* StandInScreen::popup(
    engine::Node& parent, int zOrder, const std::string& role, std::function<void()> onClose)
{
    auto screen = create(role, std::move(onClose));
    if (!screen) {
        return nullptr;
    }
    parent.addChild(screen, zOrder);
    return screen.get();
}

inline engine::RefPtr<StandInScreen> StandInScreen::create(
    const std::string& role, std::function<void()> onClose)
{
    engine::RefPtr<StandInScreen> screen(new StandInScreen());
    return screen->init() && screen->build(role, std::move(onClose)) ? screen : nullptr;
}

inline bool StandInScreen::build(const std::string& role, std::function<void()> onClose)
{
    role_ = role;
    onClose_ = std::move(onClose);
    setName(role);
    setColor(engine::Rgb(20, 24, 60));
    setOpacity(onClose_ ? 200 : 255);
    modalLayer(this);
    const engine::Size area = contentNode->getContentSize();
    auto title = panelkit::label(role, kStandInFont, 48);
    if (!title) {
        return false;
    }
    title->setPosition(engine::Vec2(area.width / 2, area.height / 2 + 40));
    contentNode->addChild(title, 1);
    if (!onClose_) {
        return true;
    }
    auto close = engine::Button::create("images/CommonImages/btn_blue.png");
    if (!close) {
        return false;
    }
    close->setName("close");
    close->setTitle("Close");
    close->setTitleFont(kStandInFont, 32);
    close->setPosition(engine::Vec2(area.width / 2, area.height / 2 - 60));
    close->setClickCallback([this](engine::Button&) {
        playEffectSound("sounds/click.mp3");
        engine::RefPtr<StandInScreen> keep(this);
        auto callback = std::move(onClose_);
        removeFromParent();
        if (callback) {
            callback();
        }
    });
    contentNode->addChild(close, 2);
    return true;
}
