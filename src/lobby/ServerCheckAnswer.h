#pragma once

class ResponsePacket;

/// What the loading scene shows for a usable server check reply, in the order the answers win: a
/// maintenance text stops everything, a notice is shown instead of any update, and only a store
/// version newer than the game's asks for an update.
enum class ServerCheckStep {
    Maintenance, // "Under Maintenance"; OK ends the program
    Notice, // the notice; OK goes on to the login
    ForcedUpdate, // "Update"; OK opens the store and ends the program
    OptionalUpdate, // "Update" or "Cancel"
    Ready, // straight on to the login
};

/// Reads the server check's answer.
class ServerCheckAnswer {
public:
    /// The step for a reply whose outcome was 0.
    static ServerCheckStep of(const ResponsePacket& packet);

    ServerCheckAnswer() = delete;
};
