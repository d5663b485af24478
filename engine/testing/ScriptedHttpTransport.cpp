/*
 * Stands in for the network with plain lists in memory. A submitted transfer is recorded, then
 * fails at once if the transport was stopped, gets the responder's answer, or waits until reply or
 * fail picks it by part of its URL. Outcomes gather in results_ until takeResults hands them over
 * and leaves the list empty.
 */
#include "engine/testing/ScriptedHttpTransport.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

HttpTransferResult answered(std::uint64_t id, long statusCode, std::string body)
{
    HttpTransferResult result;
    result.id = id;
    result.completed = true;
    result.statusCode = statusCode;
    result.body = std::move(body);
    return result;
}

HttpTransferResult failed(std::uint64_t id, std::string error)
{
    HttpTransferResult result;
    result.id = id;
    result.error = std::move(error);
    return result;
}

} // namespace

void ScriptedHttpTransport::submit(HttpTransfer transfer)
{
    // Copied rather than moved, because the transfer is still needed below.
    sent_.push_back(transfer);
    if (stopped_) {
        results_.push_back(failed(transfer.id, "HTTP client shut down"));
        return;
    }
    if (responder_) {
        if (std::optional<Answer> answer = responder_(transfer)) {
            results_.push_back(answered(transfer.id, answer->statusCode, std::move(answer->body)));
            return;
        }
    }
    waiting_.push_back(std::move(transfer));
}

std::vector<HttpTransferResult> ScriptedHttpTransport::takeResults()
{
    return std::exchange(results_, {});
}

void ScriptedHttpTransport::stop()
{
    stopped_ = true;
    // Transfers still waiting are dropped without a result; only ones submitted after the stop get
    // a failure. sent_ stays readable.
    waiting_.clear();
    results_.clear();
}

bool ScriptedHttpTransport::reply(const std::string& urlPart, long statusCode, std::string body)
{
    return finish(urlPart, answered(0, statusCode, std::move(body)));
}

bool ScriptedHttpTransport::fail(const std::string& urlPart, std::string error)
{
    return finish(urlPart, failed(0, std::move(error)));
}

bool ScriptedHttpTransport::finish(const std::string& urlPart, HttpTransferResult result)
{
    const auto it = std::find_if(waiting_.begin(), waiting_.end(),
        [&urlPart](const HttpTransfer& transfer) { return transfer.url.find(urlPart) != std::string::npos; });
    if (it == waiting_.end()) {
        return false;
    }
    // The result was built before the match was known, so it gets its id here, while the iterator
    // is still valid.
    result.id = it->id;
    waiting_.erase(it);
    results_.push_back(std::move(result));
    return true;
}

} // namespace engine
