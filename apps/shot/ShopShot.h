#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"

/// The shop on one tab over a plain screen, for a headless screenshot, with a sample player (coins,
/// keys and power items).
class ShopShot {
public:
    /// The scene with the shop on `tab` (1 to 4); needs the Director's services and the launch sheets.
    static engine::RefPtr<engine::Scene> scene(int tab);

    ShopShot() = delete;
};
