#pragma once

#include "app/ReplyPolicy.h"
#include "protocol/ResponsePacket.h"

#include <functional>
#include <memory>

namespace engine {
class HttpResponse;
}
class RequestScreen;

/// Why a reply was not usable.
enum class ReplyFailure {
    None,
    Request, // no response, or an HTTP status other than 200
    Response, // the body is not a JSON document, or its `status` is not 0
    InvalidUser, // a player record was required and its `userId` is below 1
};

/// What a success handler leaves behind.
enum class AfterSuccess {
    StopIndicator, // the usual end of a handler
    KeepIndicator, // the handler goes on with another request, or has replaced the screen
};

/// The handling every reply of the game server goes through before its handler's own work: the HTTP
/// status, the reply document, the player record, and the two standard failure variants.
class ReplyCheck {
public:
    /// The standard connection alert's texts.
    static constexpr const char* kConnectionErrorTitle = "Connection Error!";
    static constexpr const char* kConnectionErrorMessage
        = "Internet connection is constantly\nrequired to play this game.";

    /// The outcome of the checks.
    struct Result {
        std::unique_ptr<ResponsePacket> packet; // set on success only
        ReplyFailure failure = ReplyFailure::None;
        long statusCode = 0; // 0 when no response arrived

        explicit operator bool() const { return failure == ReplyFailure::None; }
    };

    /// The handler's own work on a usable packet.
    using SuccessHandler = std::function<AfterSuccess(ResponsePacket& packet)>;

    /// Runs the checks and logs what failed: "Error <code> in request" (a missing response counts as
    /// code 0, and the body is then never parsed), "Error in response", and "Invalid user_packet" when
    /// asked to.
    /// The log line of a reply that is not a success: the request's path and the reply's status and
    /// message, or that it was no reply document.
    static std::string responseError(const engine::HttpResponse& response, const ResponsePacket* packet);

    static Result check(const engine::HttpResponse* response, bool requireUser, bool logInvalidUser);

    /// Shows the standard connection alert (warning icon, left open on the tap) with this callback.
    static void showConnectionAlert(RequestScreen& screen, std::function<void()> onOkay);

    /// Whether a reply shows that the server has dealt with a request for good: HTTP 200 and a reply
    /// document with an outcome (done, or refused for a reason a resend cannot change). "Nothing was
    /// changed", "outcome unknown" and a reply without a valid status are not: a kept report goes
    /// again, and the server books it once whatever happened to this copy.
    static bool settles(const engine::HttpResponse* response);

    /// Takes the player record of an accepted reply into the profile when it is the record of the
    /// player who is logged in (a report kept from another account on this device pays that account,
    /// not the one playing); true then.
    static bool takeOwnRecord(const engine::HttpResponse& response);

    /// Tells the player that a store purchase the store has charged is kept and goes to the server
    /// again: a reply without an outcome ("nothing was changed", "outcome unknown", no valid status).
    static void showPurchasePending(RequestScreen& screen);

    /// The failure variant of the policy: the alert if it asks for one, then the indicator goes.
    static void fail(RequestScreen& screen, const ReplyPolicy& policy);

    /// The whole common handling: checks; on failure the policy's variant; on success the handler and
    /// then, unless it keeps it, the indicator goes. True on success.
    static bool handle(RequestScreen& screen, const engine::HttpResponse* response, const ReplyPolicy& policy,
        const SuccessHandler& onSuccess);
};
