#pragma once

#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"

#include <string>

namespace engine {

/// The reply to one request as the callback sees it.
class HttpResponse : public RefCounted {
public:
    /// Filled by the client when the transfer ends.
    HttpResponse(
        RefPtr<HttpRequest> request, bool succeeded, long statusCode, std::string body, std::string error)
        : request_(std::move(request))
        , succeeded_(succeeded)
        , statusCode_(statusCode)
        , body_(std::move(body))
        , errorText_(std::move(error))
    {
    }

    /// The request this answers.
    HttpRequest* request() const { return request_.get(); }

    /// True when a reply arrived with a 2xx status code.
    bool succeeded() const { return succeeded_; }

    /// The HTTP status code; 0 when no reply arrived (refused, timed out, certificate refused).
    long statusCode() const { return statusCode_; }

    /// The whole reply body, as bytes (also on error statuses, when the server sent one).
    const std::string& body() const { return body_; }

    /// Why the request failed ("HTTP 500", the transfer error); empty on success.
    const std::string& errorText() const { return errorText_; }

private:
    RefPtr<HttpRequest> request_;
    bool succeeded_;
    long statusCode_;
    std::string body_;
    std::string errorText_;
};

} // namespace engine
