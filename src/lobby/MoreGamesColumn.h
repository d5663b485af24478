#pragma once

#include "engine/core/RefPtr.h"
#include "protocol/EventData.h"

#include <vector>

namespace engine {
class Button;
} // namespace engine

/// The buttons of the lobby's "More Games" column (the lobby lays them out): one per promotion shown
/// as a button (status 1 or 3) whose picture is on the device; a tap opens the promotion's address.
class MoreGamesColumn {
public:
    /// Whether a promotion of this status shows in the column.
    static bool showsInColumn(int status) { return status == 1 || status == 3; }

    /// The column's buttons for these promotions, in order: one per promotion shown in the column whose
    /// picture is on the device, showing that picture; a tap opens the promotion's address.
    static std::vector<engine::RefPtr<engine::Button>> buttons(const std::vector<EventData>& promotions);

    MoreGamesColumn() = delete;
};
