#pragma once

#include <functional>
#include <utility>

/// What a failed reply shows besides the log line.
enum class FailureAlert {
    Silent, // log only and hide the busy indicator
    ConnectionAlert, // the standard "Connection Error!" alert, then hide the busy indicator
};

/// How one reply handler uses the common reply handling: which checks it needs and how it fails.
struct ReplyPolicy {
    /// The packet must carry a player record with a `userId` of 1 or more (handlers that refresh the
    /// profile).
    bool requireUser = false;
    /// Logs "Invalid user_packet" when the player record check fails.
    bool logInvalidUser = false;
    FailureAlert failure = FailureAlert::Silent;
    /// The alert button's callback (often: restart the start-up); empty: the button only closes.
    std::function<void()> onAlertOkay;

    /// Fails silently.
    static ReplyPolicy silent() { return {}; }

    /// Fails with the connection alert whose button runs `onOkay`.
    static ReplyPolicy alerted(std::function<void()> onOkay)
    {
        ReplyPolicy policy;
        policy.failure = FailureAlert::ConnectionAlert;
        policy.onAlertOkay = std::move(onOkay);
        return policy;
    }

    /// The same policy, also requiring a valid player record (and logging when it is missing if asked).
    ReplyPolicy needingUser(bool logInvalid = false) const
    {
        ReplyPolicy policy = *this;
        policy.requireUser = true;
        policy.logInvalidUser = logInvalid;
        return policy;
    }
};
