#pragma once

namespace engine {

/// Wakes the host's frame loop from any thread when work for the main thread arrives (an HTTP reply, a
/// queued host callback), so a loop sleeping on a still screen runs it at once instead of at its next
/// timer. The host sets what waking does (an SDL event) before any thread starts; without one, waking
/// does nothing and the loop finds the work at its next frame.
class LoopWaker {
public:
    using Handler = void (*)();

    /// Sets (or with null, clears) what wake() does.
    static void setHandler(Handler handler);
    /// Wakes the loop; safe from any thread.
    static void wake();

    LoopWaker() = delete;
};

} // namespace engine
