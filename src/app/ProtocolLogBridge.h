#pragma once

/// Routes the protocol library's log lines ("Invalid data", ...) into the engine's debug log, where
/// every other line of the game goes. The protocol library cannot do this itself: it must not link the
/// engine, because the server shares it. The game calls install() once at launch.
class ProtocolLogBridge {
public:
    /// From now on protocol lines go to engine::Log.
    static void install();

    /// Protocol lines go back to stderr.
    static void uninstall();
};
