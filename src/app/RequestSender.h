#pragma once

#include "app/ReplyCheck.h"
#include "app/ReplyPolicy.h"
#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"

namespace engine {
class HttpClient;
}
class RequestScreen;

/// Whether the busy indicator shows while a request is on the way.
enum class Indicator {
    Show, // the usual case: the screen stops taking touches until the reply is handled
    None, // the tutorial's result report
};

/// How a request is handed to the HTTP client.
enum class Dispatch {
    Now, // sent at once, alongside others
    Queue, // lined up behind earlier queued requests (the token report)
};

/// Sends a screen's requests: busy indicator first, then the reply callback, then the HTTP client,
/// and the screen keeps the request in its pending list so that leaving the stage detaches it. The
/// callback captures the screen, which is safe exactly because of that detaching. Main thread only.
///
/// A typical sender, claiming the daily bonus from the lobby:
///
///     RequestSender(client, *this).send(
///         ServerRequest::create(ServerEndpoint::ResetBonusTime, ServerRequest::fields("%d", userId)),
///         ReplyPolicy::alerted([this] { restartStartUp(); }).needingUser(),
///         [this](ResponsePacket& packet) {
///             UserData::getInstance()->refreshWithResponsePacket(packet);
///             return AfterSuccess::StopIndicator;
///         });
///
/// Handlers whose failures differ by cause (the login) send with their own callback and branch on
/// ReplyCheck::check's `failure`.
class RequestSender {
public:
    /// Sends through `client` on behalf of `screen`; both must outlive the call, not the request.
    RequestSender(engine::HttpClient& client, RequestScreen& screen);

    /// Sends with the screen's own reply callback (handlers with branches of their own); the
    /// callback must stop the indicator. False (logged, no indicator) for a null request.
    bool send(const engine::RefPtr<engine::HttpRequest>& request, engine::HttpRequest::Callback onReply,
        Indicator indicator = Indicator::Show);

    /// Sends with the common reply handling: `onSuccess` runs on a usable packet; failures follow the
    /// policy; the indicator goes in every branch unless the success handler keeps it.
    bool send(const engine::RefPtr<engine::HttpRequest>& request, ReplyPolicy policy,
        ReplyCheck::SuccessHandler onSuccess, Indicator indicator = Indicator::Show);

    /// Sends for code that belongs to no screen (the purchase and token reports): no indicator, no
    /// pending list; the reference is let go right after sending, so the HTTP client alone keeps it.
    static bool sendUnowned(engine::HttpClient& client, engine::RefPtr<engine::HttpRequest> request,
        engine::HttpRequest::Callback onReply, Dispatch dispatch);

private:
    engine::HttpClient& client_;
    RequestScreen& screen_;
};
