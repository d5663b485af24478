#include "app/ScreenRegistry.h"

#include "app/SceneSwitch.h"
#include "compose/ScreenComposition.h"

#include <utility>

namespace {

struct Entries {
    ScreenRegistry::Scenes scenes;
    ScreenRegistry::Popups popups;
    std::function<bool()> roundCheck;
    bool filled = false;
};

Entries& entries()
{
    static Entries all;
    if (!all.filled) {
        // Filled on first use, so a test that builds one screen gets the game's others around it.
        all.filled = true;
        ScreenComposition::install(all.scenes, all.popups, all.roundCheck);
    }
    return all;
}

} // namespace

ScreenRegistry::Scenes& ScreenRegistry::scenes()
{
    return entries().scenes;
}

ScreenRegistry::Popups& ScreenRegistry::popups()
{
    return entries().popups;
}

bool ScreenRegistry::roundInProgress()
{
    const auto& check = entries().roundCheck;
    return check && check();
}

void ScreenRegistry::setRoundCheck(std::function<bool()> check)
{
    entries().roundCheck = std::move(check);
}

void ScreenRegistry::restartStartUp()
{
    SceneSwitch::go(SceneChange::BackToLoading, scenes().loading(true));
}

void ScreenRegistry::reset()
{
    Entries& all = entries();
    all.scenes = {};
    all.popups = {};
    all.roundCheck = {};
    ScreenComposition::install(all.scenes, all.popups, all.roundCheck);
}
