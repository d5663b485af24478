/*
 * Turns requests into transfers for the transport and turns finished transfers back into
 * callbacks. Sending assigns an id, keeps the request in the in-flight table under it and submits
 * a copy of its data with the client's current limits. dispatchReplies later collects the results
 * and matches them to requests by id. That table is what keeps a request alive until its reply is
 * delivered or the client shuts down.
 */
#include "engine/net/HttpClient.h"

#include "engine/backend/CurlHttpTransport.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Logs name the server and path but not the query: it carries the player's enciphered fields.
std::string withoutQuery(const std::string& url)
{
    // With no question mark, find returns npos and substr keeps the whole address.
    return url.substr(0, url.find('?'));
}

} // namespace

HttpClient::HttpClient()
    : HttpClient(std::make_unique<CurlHttpTransport>())
{
}

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport)
    : transport_(std::move(transport))
{
}

HttpClient::~HttpClient()
{
    shutDown();
}

void HttpClient::send(const RefPtr<HttpRequest>& request)
{
    submit(request, false);
}

void HttpClient::enqueue(const RefPtr<HttpRequest>& request)
{
    submit(request, true);
}

void HttpClient::submit(const RefPtr<HttpRequest>& request, bool queued)
{
    if (!request) {
        Log::line("HttpClient: no request to send");
        return;
    }
    const std::uint64_t id = nextId_++;
    inFlight_.emplace(id, request);
    // Settings are copied by value, so changing a timeout or limit later leaves this transfer
    // alone. A request's own reply limit wins unless it is 0.
    transport_->submit({ .id = id,
        .url = request->url(),
        .method = request->method(),
        .body = request->body(),
        .connectTimeoutMs = static_cast<long>(connectTimeout_.count()),
        .timeoutMs = static_cast<long>(timeout_.count()),
        .caFile = caFile_,
        .replyLimit = request->replyLimit() != 0 ? request->replyLimit() : replyLimit_,
        .lowSpeedBytesPerSecond = lowSpeedBytesPerSecond_,
        .lowSpeedSeconds = static_cast<long>(lowSpeedPeriod_.count()),
        .queued = queued });
}

int HttpClient::dispatchReplies()
{
    std::vector<HttpTransferResult> results = transport_->takeResults();
    int delivered = 0;
    for (HttpTransferResult& result : results) {
        deliver(result);
        ++delivered;
    }
    return delivered;
}

void HttpClient::deliver(HttpTransferResult& result)
{
    const auto it = inFlight_.find(result.id);
    // The id is gone if an earlier callback in the same batch shut the client down;
    // dispatchReplies still counts such a result.
    if (it == inFlight_.end()) {
        return;
    }
    // Taken out of the table first: the callback may send new requests or drop its own reference.
    RefPtr<HttpRequest> request = std::move(it->second);
    inFlight_.erase(it);
    const bool succeeded = result.completed && result.statusCode >= 200 && result.statusCode < 300;
    std::string error = std::move(result.error);
    // A reply outside 2xx replaces the transport's error text: status 404 gives "HTTP 404". Such
    // replies are not logged, unlike transfers that never completed.
    if (result.completed && !succeeded) {
        error = "HTTP " + std::to_string(result.statusCode);
    }
    if (!result.completed) {
        Log::print("HttpClient: %s failed: %s", withoutQuery(request->url()).c_str(), error.c_str());
    }
    // A copy, so a callback that detaches its own request does not destroy the function it runs in.
    const HttpRequest::Callback callback = request->callback();
    // A detached request ends here, already out of the table, and is released on return.
    if (!callback) {
        return;
    }
    RefPtr<HttpResponse> response = makeRef<HttpResponse>(
        request, succeeded, result.statusCode, std::move(result.body), std::move(error));
    callback(this, response.get());
}

void HttpClient::shutDown()
{
    // Stopping comes first, so that the results discarded next include those of transfers ended by
    // the stop.
    transport_->stop();
    transport_->takeResults();
    inFlight_.clear();
}

} // namespace engine
