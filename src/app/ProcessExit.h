#pragma once

#include <functional>

/// Ends the process at once with an exit status, for the one place the game leaves without the
/// engine's orderly end (the optional update's "Update" button). Tests replace the handler.
class ProcessExit {
public:
    using Handler = std::function<void(int status)>;

    /// Ends the process at once, output flushed (or runs the test's handler).
    static void now(int status);

    /// Replaces the handler; empty: the real exit.
    static void setHandler(Handler handler);

    ProcessExit() = delete;
};
