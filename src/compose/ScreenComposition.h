#pragma once

#include "app/ScreenRegistry.h"

#include <functional>

/// The one place that knows which class opens for each role of the screen registry: the scenes and
/// popups of the round, the round flow, the shop, the start-up and the lobby. It is the only file of
/// the library that includes the round's and the meta screens' headers together.
class ScreenComposition {
public:
    /// Fills every entry with the game's own screens and the "round in progress" question.
    static void install(ScreenRegistry::Scenes& scenes, ScreenRegistry::Popups& popups,
        ScreenRegistry::Flows& flows, std::function<bool()>& roundCheck);

    ScreenComposition() = delete;
};
