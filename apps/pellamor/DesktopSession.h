#pragma once

#include "DesktopOptions.h"

#include "compose/GameApp.h"
#include "engine/core/Rect.h"
#include "engine/core/Size.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

class DesktopHost;

/// One run of the game on the desktop, without its window: the Director's services (the writable
/// directory, the HTTP client's certificate authority, the asset pack), the run-time server address,
/// the desktop host installed into the host bridge, and the application's launch (which wires the
/// rest, as on every host). Tearing the session down leaves no engine or bridge state behind, so a
/// restart is a new session.
class DesktopSession {
public:
    /// Takes the options (server, CA file, data directory, safe inset); nothing is set up yet.
    explicit DesktopSession(DesktopOptions options);
    /// Shuts the application, the bridge and the Director down.
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    /// Sets everything up for a frame of this many pixels and launches the game; false on failure.
    /// `silent` keeps the speakers quiet (headless runs).
    bool launch(const engine::Size& frame, bool silent);

    /// The application (valid after launch).
    GameApp& app() { return *app_; }
    /// The desktop host (valid after launch).
    DesktopHost& host() { return *host_; }
    /// Whether the game asked for an application restart.
    bool restartRequested() const { return restartRequested_; }

    /// The safe area in design points for a frame with these pixel insets, on the game's design size.
    static engine::Rect safeAreaFor(const engine::Size& frame, const SafeInset& inset);

    /// Prints the desktop host's notification book kept in this data directory ("" = the default).
    static void listNotifications(const std::string& dataDir, std::ostream& out);

private:
    void installServices(bool silent);
    void installHost();

    DesktopOptions options_;
    std::unique_ptr<DesktopHost> host_;
    std::optional<GameApp> app_;
    bool restartRequested_ = false;
};
