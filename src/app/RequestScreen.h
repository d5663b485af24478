#pragma once

#include "engine/core/RefCounted.h"

#include <functional>
#include <string>

namespace engine {
class PendingRequests;
} // namespace engine

/// What the request envelope needs from the screen that sends: its busy indicator, its one-button
/// alert and its list of pending requests. `Common`, the base of every screen, implements it; tests use
/// a recording fake. Main thread only.
class RequestScreen {
public:
    virtual ~RequestScreen() = default;

    /// Shows the busy indicator (replacing one already shown); the screen stops taking touches.
    virtual void startIndicator() = 0;

    /// Removes the busy indicator if it is shown.
    virtual void stopIndicator() = 0;

    /// Shows the one-button alert "Okay" and returns its root (the dim layer; `Common` narrows the
    /// type), or null when nothing could be shown. `onOkay` runs on the tap; an empty one is not called.
    virtual engine::RefCounted* showAlert(const std::string& title, const std::string& message,
        std::function<void()> onOkay, bool showIcon, bool closeOnTap)
        = 0;

    /// The requests the screen has sent, detached when it leaves the stage.
    virtual engine::PendingRequests& pendingRequests() = 0;

protected:
    RequestScreen() = default;
    RequestScreen(const RequestScreen&) = default;
    RequestScreen& operator=(const RequestScreen&) = default;
};
