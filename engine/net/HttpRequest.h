#pragma once

#include "engine/core/RefCounted.h"

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class HttpClient;
class HttpResponse;

/// HTTP methods the game uses.
enum class HttpMethod { Get, Post };

/// One HTTP request: address, method, body and the callback that gets the reply on the main thread.
/// Shared (reference counted) by the screen that sent it and by the HTTP client until the reply is
/// delivered. The client copies address, method and body when the request is sent; changing them
/// afterwards has no effect on that transfer.
class HttpRequest : public RefCounted {
public:
    /// Receives the client and the reply; runs on the main thread.
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    /// The full address, query included.
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& url() const { return url_; }

    /// GET (the default) or POST.
    void setMethod(HttpMethod method) { method_ = method; }
    HttpMethod method() const { return method_; }

    /// The body bytes (sent with POST only; form-encoded).
    void setBody(std::string body) { body_ = std::move(body); }
    const std::string& body() const { return body_; }

    /// The reply callback; an empty one detaches the request, so its reply calls nothing.
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& callback() const { return callback_; }

    /// Replaces the callback with an empty one (the screen that sent it has left the stage).
    void detach() { callback_ = nullptr; }

    /// Whether the request still has someone to call back.
    bool isDetached() const { return !callback_; }

    /// The most reply bytes this request takes, for replies that may be larger than the client's
    /// limit (pictures); 0: the client's limit.
    void setReplyLimit(std::size_t bytes) { replyLimit_ = bytes; }
    std::size_t replyLimit() const { return replyLimit_; }

    /// A free label for the sender's own use (never sent).
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& tag() const { return tag_; }

private:
    std::string url_;
    HttpMethod method_ = HttpMethod::Get;
    std::string body_;
    Callback callback_;
    std::size_t replyLimit_ = 0;
    std::string tag_;
};

} // namespace engine
