#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"

/// The social popup on one tab, for a headless screenshot: tab 1 with four friends who play (two with
/// their pictures on the device), tab 2 the invitation, tab 3 an inbox with a gift, a request and a
/// power item. The server's answers are handed to the popup directly. Needs the Director's services
/// (with a writable directory of the shot's own) and the launch sheets.
class SocialShot {
public:
    /// The scene with the popup on `tab` (1 to 3).
    static engine::RefPtr<engine::Scene> scene(int tab);

    SocialShot() = delete;
};
