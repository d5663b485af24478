/*
 * Keeps one process-wide set of screen factories and the composition function that fills them. The
 * accessors hand out references into that set, so an assignment through one replaces the entry for
 * every later caller, until a reset runs the composition again.
 */
#include "app/ScreenRegistry.h"

#include "app/SceneSwitch.h"

#include <utility>

namespace {

struct Entries {
    ScreenRegistry::Scenes scenes;
    ScreenRegistry::Popups popups;
    ScreenRegistry::Flows flows;
    std::function<bool()> roundCheck;
    ScreenRegistry::Composition composition = nullptr;
};

Entries& entries()
{
    // Built on the first call, so the entries exist however early another file's static
    // initialiser asks for them.
    static Entries all;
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

ScreenRegistry::Flows& ScreenRegistry::flows()
{
    return entries().flows;
}

bool ScreenRegistry::roundInProgress()
{
    const auto& check = entries().roundCheck;
    // With no check installed the answer is no round, and the empty function is not called.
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

void ScreenRegistry::setComposition(Composition composition)
{
    // The same composition again (the launch after a test harness) keeps the entries as they are.
    if (entries().composition == composition) {
        return;
    }
    // Stored before the reset, which reads it from here.
    entries().composition = composition;
    reset();
}

void ScreenRegistry::reset()
{
    Entries& all = entries();
    // Everything is emptied first, so an entry the composition leaves out ends empty and does not
    // keep a test's replacement.
    all.scenes = {};
    all.popups = {};
    all.flows = {};
    all.roundCheck = {};
    if (all.composition) {
        all.composition(all.scenes, all.popups, all.flows, all.roundCheck);
    }
}
