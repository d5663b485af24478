#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"

#include <string>

/// The lobby for a headless screenshot: a level 1 player ("lobby1": the first hotel open, the bonus
/// counting down), a level 30 player with collections and unread messages ("lobby30"), the Daily
/// Bonus popup of a level 45 player with two complete collections ("dailybonus") and the tutorial
/// offer a first-time player meets ("tutorialoffer").
class LobbyShot {
public:
    /// The lobby scene for a mode; needs the Director's services and the launch sheets.
    static engine::RefPtr<engine::Scene> create(const std::string& mode);

    /// Seconds to run before the picture is taken.
    static double settleSeconds(const std::string& mode);

    LobbyShot() = delete;
};
