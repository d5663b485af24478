#include "engine/backend/CurlHttpTransport.h"

#include "engine/core/LoopWaker.h"

#include <algorithm>
#include <curl/curl.h>
#include <utility>

namespace engine {

namespace {

std::once_flag curlGlobalOnce;

constexpr const char* kOverLimit = "reply over its size limit";

// Returning fewer bytes than offered makes libcurl end the transfer with a write error.
size_t appendBody(char* data, size_t size, size_t count, void* target)
{
    auto* active = static_cast<CurlHttpTransport::Body*>(target);
    const size_t bytes = size * count;
    if (active->limit != 0 && active->bytes.size() + bytes > active->limit) {
        active->overLimit = true;
        return 0;
    }
    active->bytes.append(data, bytes);
    return bytes;
}

HttpTransferResult failure(std::uint64_t id, const char* error)
{
    HttpTransferResult result;
    result.id = id;
    result.error = error;
    return result;
}

CURLM* multiHandle(void* multi)
{
    return static_cast<CURLM*>(multi);
}

} // namespace

struct CurlHttpTransport::Active {
    HttpTransfer transfer;
    CURL* easy = nullptr;
    Body body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

CurlHttpTransport::CurlHttpTransport()
{
    // libcurl's global set-up is not thread-safe and must happen once before any handle exists.
    std::call_once(curlGlobalOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    share_ = curl_share_init();
    curl_share_setopt(static_cast<CURLSH*>(share_), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

CurlHttpTransport::~CurlHttpTransport()
{
    stop();
    curl_multi_cleanup(multiHandle(multi_));
    curl_share_cleanup(static_cast<CURLSH*>(share_));
}

void CurlHttpTransport::submit(HttpTransfer transfer)
{
    std::unique_lock lock(mutex_);
    if (stopping_) {
        results_.push_back(failure(transfer.id, "HTTP client shut down"));
        lock.unlock();
        LoopWaker::wake();
        return;
    }
    incoming_.push_back(std::move(transfer));
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { run(); });
    }
    curl_multi_wakeup(multiHandle(multi_));
}

std::vector<HttpTransferResult> CurlHttpTransport::takeResults()
{
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

void CurlHttpTransport::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multiHandle(multi_));
    if (thread_.joinable()) {
        thread_.join();
    }
}

void CurlHttpTransport::publish(HttpTransferResult result)
{
    {
        std::lock_guard lock(mutex_);
        results_.push_back(std::move(result));
    }
    // A loop sleeping on a still screen delivers the reply now, not at its next timer.
    LoopWaker::wake();
}

void CurlHttpTransport::run()
{
    while (acceptIncoming()) {
        startNextQueued();
        int running = 0;
        curl_multi_perform(multiHandle(multi_), &running);
        collectFinished();
        // When the queued lane has just become free, its next transfer starts without waiting.
        if (queuedBusy_ || waitingQueued_.empty()) {
            curl_multi_poll(multiHandle(multi_), nullptr, 0, 1000, nullptr);
        }
    }
    // Abort whatever is still on the way; the client releases those requests without calling them.
    for (const std::unique_ptr<Active>& active : active_) {
        curl_multi_remove_handle(multiHandle(multi_), active->easy);
        curl_easy_cleanup(active->easy);
    }
    active_.clear();
}

bool CurlHttpTransport::acceptIncoming()
{
    std::vector<HttpTransfer> incoming;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return false;
        }
        incoming.swap(incoming_);
    }
    for (HttpTransfer& transfer : incoming) {
        if (transfer.queued) {
            waitingQueued_.push_back(std::move(transfer));
        } else {
            start(std::move(transfer));
        }
    }
    return true;
}

void CurlHttpTransport::startNextQueued()
{
    if (!queuedBusy_ && !waitingQueued_.empty()) {
        queuedBusy_ = true;
        HttpTransfer next = std::move(waitingQueued_.front());
        waitingQueued_.pop_front();
        start(std::move(next));
    }
}

void CurlHttpTransport::collectFinished()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multiHandle(multi_), &left)) {
        if (message->msg == CURLMSG_DONE) {
            finish(message->easy_handle, message->data.result);
        }
    }
}

void CurlHttpTransport::start(HttpTransfer transfer)
{
    auto active = std::make_unique<Active>();
    active->transfer = std::move(transfer);
    CURL* easy = curl_easy_init();
    if (!easy) {
        queuedBusy_ = queuedBusy_ && !active->transfer.queued;
        publish(failure(active->transfer.id, "cannot create a transfer"));
        return;
    }
    active->easy = easy;
    const HttpTransfer& t = active->transfer;
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, active.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // HTTPS only, also after a redirect: the game's fields and the store's purchase data never go in
    // the clear.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, t.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, t.timeoutMs);
    // The game server's session cookie is kept and sent back as a browser would: only to the host
    // and path that set it, only over HTTPS when it is marked Secure, and never written to disk.
    curl_easy_setopt(easy, CURLOPT_SHARE, share_);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, t.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, t.lowSpeedSeconds);
    active->body.limit = t.replyLimit;
    if (t.replyLimit != 0) {
        // A reply announcing more than the limit is refused before its body is read.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.replyLimit));
    }
    // Certificates are always verified: against the configured authority, or the system store.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!t.caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, t.caFile.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &active->body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active->errorBuffer);
    if (t.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, t.body.c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_multi_add_handle(multiHandle(multi_), easy);
    active_.push_back(std::move(active));
}

void CurlHttpTransport::finish(void* easy, int code)
{
    const auto it = std::find_if(
        active_.begin(), active_.end(), [easy](const std::unique_ptr<Active>& a) { return a->easy == easy; });
    if (it == active_.end()) {
        return;
    }
    std::unique_ptr<Active> active = std::move(*it);
    active_.erase(it);
    HttpTransferResult result;
    result.id = active->transfer.id;
    const auto curlCode = static_cast<CURLcode>(code);
    result.completed = curlCode == CURLE_OK;
    if (result.completed) {
        curl_easy_getinfo(active->easy, CURLINFO_RESPONSE_CODE, &result.statusCode);
        result.body = std::move(active->body.bytes);
    } else if (active->body.overLimit || curlCode == CURLE_FILESIZE_EXCEEDED) {
        result.error = kOverLimit;
    } else {
        // A transfer cut short (time-out, reset) may have seen "200" in its headers already; it still
        // is no reply, so it reports code 0 and no body rather than a truncated success.
        result.error = active->errorBuffer[0] ? active->errorBuffer : curl_easy_strerror(curlCode);
    }
    if (active->transfer.queued) {
        queuedBusy_ = false;
    }
    curl_multi_remove_handle(multiHandle(multi_), active->easy);
    curl_easy_cleanup(active->easy);
    publish(std::move(result));
}

} // namespace engine
