/*
 * Hands requests to the HTTP client with their reply callback already set. The two screen-bound
 * overloads share one path, the policy one passing a callback that runs ReplyCheck::handle(),
 * while sendUnowned() involves no screen. A null request is turned away before anything has
 * changed.
 */
#include "app/RequestSender.h"

#include "app/RequestScreen.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/PendingRequests.h"

#include <utility>

RequestSender::RequestSender(engine::HttpClient& client, RequestScreen& screen)
    : client_(client)
    , screen_(screen)
{
}

bool RequestSender::send(const engine::RefPtr<engine::HttpRequest>& request,
    engine::HttpRequest::Callback onReply, Indicator indicator)
{
    if (!request) {
        engine::Log::line("RequestSender: no request to send");
        return false;
    }
    if (indicator == Indicator::Show) {
        screen_.startIndicator();
    }
    request->setCallback(std::move(onReply));
    client_.send(request);
    screen_.pendingRequests().add(request);
    return true;
}

bool RequestSender::send(const engine::RefPtr<engine::HttpRequest>& request, ReplyPolicy policy,
    ReplyCheck::SuccessHandler onSuccess, Indicator indicator)
{
    // The closure captures the screen, not `this`, because a sender may be a temporary that is
    // gone when the reply arrives.
    RequestScreen* screen = &screen_;
    return send(
        request,
        [screen, policy = std::move(policy), onSuccess = std::move(onSuccess)](engine::HttpClient*,
            engine::HttpResponse* response) { ReplyCheck::handle(*screen, response, policy, onSuccess); },
        indicator);
}

// Nothing here registers the request for detaching, so the callback must not rely on an object
// that can die before the reply.
bool RequestSender::sendUnowned(engine::HttpClient& client, engine::RefPtr<engine::HttpRequest> request,
    engine::HttpRequest::Callback onReply, Dispatch dispatch)
{
    if (!request) {
        engine::Log::line("RequestSender: no request to send");
        return false;
    }
    request->setCallback(std::move(onReply));
    if (dispatch == Dispatch::Queue) {
        client.enqueue(request);
    } else {
        client.send(request);
    }
    return true;
}
