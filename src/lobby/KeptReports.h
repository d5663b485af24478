#pragma once

#include <functional>

class RequestScreen;

/// The reports the game kept because the server never answered them (a round's report): right after
/// a login, before anything else talks to the server, each is sent once on behalf of the screen, one
/// after the other, and then `next` runs, whatever the replies were. A kind of kept report joins the
/// chain here, in one line. Main thread only.
class KeptReports {
public:
    /// Sends every kept report once, then runs `next`.
    static void sendThen(RequestScreen& screen, std::function<void()> next);

    KeptReports() = delete;
};
