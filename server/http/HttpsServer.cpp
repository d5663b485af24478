#include "server/http/HttpsServer.h"

#include "server/common/ServerLog.h"
#include "server/common/ServerMetrics.h"
#include "server/game/NoticeEndpoints.h"
#include "server/game/ReplyStatus.h"
#include "server/game/ReplyWriter.h"
#include "server/http/SocketAddress.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <microhttpd.h>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const char* const kJson = "application/json; charset=utf-8";
const char* const kSessionCookie = "pellamor_session";
const std::string kBase = "/Pellamor";
const std::string kImages = kBase + "/images/";
// The longest request target taken; the game's longest, a store purchase report, is about 3 KiB.
constexpr std::size_t kMaxTargetBytes = 8 * 1024;
// Room for a request head per connection. Larger than the target limit, so that a long target is
// refused with the server's own JSON reply; taken from lazily mapped memory.
constexpr std::size_t kConnectionMemory = 256 * 1024;
// The TLS versions and ciphers offered: GnuTLS's usual set, without TLS 1.0 and 1.1.
const char* const kTlsPriorities = "NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2";
// How long a stop waits for answered replies to be sent before it closes their connections.
constexpr std::chrono::seconds kReplyGrace { 2 };

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

std::string refusal(int status)
{
    const char* reason = status == 404   ? "no such endpoint"
        : status == 413 || status == 414 ? "request too long"
                                         : "bad request";
    return ReplyWriter::outcome(int(ReplyStatus::BadRequest), reason);
}

// "%XX" and "+" of a form value, decoded.
std::string formDecoded(std::string text)
{
    for (char& c : text) {
        if (c == '+') {
            c = ' ';
        }
    }
    text.resize(MHD_http_unescape(text.data()));
    return text;
}

// The first value of each name of an "a=1&b=2" form body.
void addFormFields(const std::string& body, std::map<std::string, std::string>& parameters)
{
    std::size_t start = 0;
    while (start < body.size()) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (equals != std::string::npos) {
            parameters.emplace(formDecoded(pair.substr(0, equals)), formDecoded(pair.substr(equals + 1)));
        }
        start = end + 1;
    }
}

// The client's address as text ("" when the library cannot tell).
std::string sourceOf(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr) {
        return {};
    }
    return addressText(info->client_addr);
}

ConnectionDeadlines::Watch* watchOf(MHD_Connection* connection)
{
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<ConnectionDeadlines::Watch*>(info->socket_context) : nullptr;
}

// One line per request: method, path (never the query: it carries the player's enciphered data),
// status and the milliseconds from the request's head to its reply. Control characters of a
// decoded path are shown as '?', so a client cannot forge log lines.
void logRequest(const std::string& method, const std::string& path, int status,
    std::chrono::steady_clock::time_point started)
{
    ServerMetrics::shared().request(path, status,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    // A balancer asks for the health paths every few seconds: a line each would bury the log.
    if (path.rfind("/Pellamor/health/", 0) == 0 && status == 200) {
        return;
    }
    std::string shown = path.substr(0, 200);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    const auto elapsed
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
    char milliseconds[32];
    std::snprintf(milliseconds, sizeof milliseconds, "%.1f", elapsed.count());
    serverLog(method + " " + shown + " " + std::to_string(status) + " " + milliseconds + " ms");
}

} // namespace

/// One request as it arrives: its form body, bounded; and, for a game request, what it needs while
/// its connection is suspended waiting for the transaction: the context the handler reads and
/// writes (a login's session), and the reply once it is in.
struct HttpsServer::Request {
    std::string body;
    bool tooLong = false;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::string path, method;
    RequestContext context;
    std::string reply;
    // Set (after reply) by the thread that committed the request; read by the connection's thread.
    std::atomic<bool> answered { false };
    // Handed to the runner and not yet finished (counted in unanswered_).
    bool waiting = false;
    bool badLength = false; // two Content-Length headers that disagree
};

struct HttpsServer::Callbacks {
    // Decodes %XX in paths and parameters as the library does, except that a text holding an
    // encoded NUL stays undecoded: "ok.txt%00.png" must not reach the picture folder as "ok.txt".
    static size_t unescape(void*, MHD_Connection*, char* text)
    {
        if (std::strstr(text, "%00") != nullptr) {
            return std::strlen(text);
        }
        return MHD_http_unescape(text);
    }

    // Content-Length headers of a request that disagree: the library would read the body by the
    // first and take the rest for another request (request smuggling behind a proxy).
    static bool conflictingLengths(MHD_Connection* connection)
    {
        struct Lengths {
            const char* first = nullptr;
            bool conflict = false;
        } lengths;
        MHD_get_connection_values(
            connection, MHD_HEADER_KIND,
            [](void* cls, MHD_ValueKind, const char* key, const char* value) -> MHD_Result {
                auto& seen = *static_cast<Lengths*>(cls);
                if (strcasecmp(key, MHD_HTTP_HEADER_CONTENT_LENGTH) == 0) {
                    if (seen.first && std::strcmp(seen.first, value ? value : "") != 0) {
                        seen.conflict = true;
                    }
                    seen.first = value ? value : "";
                }
                return MHD_YES;
            },
            &lengths);
        return lengths.conflict;
    }

    static MHD_Result onRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
        const char*, const char* upload, size_t* uploadSize, void** requestState)
    {
        auto& server = *static_cast<HttpsServer*>(self);
        auto* request = static_cast<Request*>(*requestState);
        if (!request) {
            *requestState = new Request();
            if (conflictingLengths(connection)) {
                static_cast<Request*>(*requestState)->badLength = true;
            }
            return MHD_YES;
        }
        if (request->badLength) {
            *uploadSize = 0;
            return server.refuseAndClose(connection) ? MHD_YES : MHD_NO;
        }
        if (*uploadSize != 0) {
            const std::size_t limit = 4 * server.service_.config().maxParameterBytes + 4096;
            if (request->body.size() + *uploadSize > limit) {
                request->tooLong = true;
            } else {
                request->body.append(upload, *uploadSize);
            }
            *uploadSize = 0;
            return MHD_YES;
        }
        if (request->waiting) {
            // Called again once the connection is resumed: the reply is in.
            return server.replyAnswered(connection, *request) ? MHD_YES : MHD_NO;
        }
        if (ConnectionDeadlines::Watch* watch = watchOf(connection)) {
            server.deadlines_->requestRead(*watch);
        }
        return server.respond(connection, url, method, *request) ? MHD_YES : MHD_NO;
    }

    static void onCompleted(
        void* self, MHD_Connection* connection, void** requestState, MHD_RequestTerminationCode)
    {
        auto* request = static_cast<Request*>(*requestState);
        if (request && request->waiting) {
            static_cast<HttpsServer*>(self)->finished();
        }
        delete request;
        *requestState = nullptr;
        if (ConnectionDeadlines::Watch* watch = watchOf(connection)) {
            static_cast<HttpsServer*>(self)->deadlines_->replied(*watch);
        }
    }

    static void onConnection(
        void* self, MHD_Connection* connection, void** socketState, MHD_ConnectionNotificationCode code)
    {
        auto& deadlines = *static_cast<HttpsServer*>(self)->deadlines_;
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* info
                = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            auto* watch = new ConnectionDeadlines::Watch();
            watch->socket = info ? info->connect_fd : -1;
            deadlines.opened(*watch);
            *socketState = watch;
            ServerMetrics::shared().connectionOpened();
        } else if (auto* watch = static_cast<ConnectionDeadlines::Watch*>(*socketState)) {
            ServerMetrics::shared().connectionClosed();
            deadlines.closed(*watch);
            delete watch;
            *socketState = nullptr;
        }
    }

    static MHD_Result collectArgument(void* target, MHD_ValueKind, const char* key, const char* value)
    {
        auto& parameters = *static_cast<std::map<std::string, std::string>*>(target);
        parameters.emplace(key ? key : "", value ? value : "");
        return MHD_YES;
    }

    static MHD_Result addTargetLength(void* target, MHD_ValueKind, const char* key, const char* value)
    {
        *static_cast<std::size_t*>(target)
            += 2 + (key ? std::strlen(key) : 0) + (value ? std::strlen(value) : 0);
        return MHD_YES;
    }

    static void log(void* self, const char* format, va_list arguments)
    {
        auto& server = *static_cast<HttpsServer*>(self);
        if (std::strncmp(format, "Server reached connection limit", 31) == 0) {
            ServerMetrics::shared().connectionRefused();
        }
        // Start-up problems are the operator's; afterwards the library reports every client that
        // goes away, which would only flood the log.
        if (server.daemon_) {
            return;
        }
        char line[512];
        std::vsnprintf(line, sizeof line, format, arguments);
        std::string text = line;
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        serverLog("http: " + text);
    }
};

HttpsServer::HttpsServer(GameService& service, std::shared_ptr<const PayloadCipher> cipher)
    : service_(service)
    , dispatcher_(service, std::move(cipher))
    , pictures_(service.config().picturesDir)
{
}

HttpsServer::~HttpsServer()
{
    stop();
}

bool HttpsServer::bind()
{
    const ServerConfig& config = service_.config();
    cert_ = fileText(config.certFile);
    key_ = fileText(config.keyFile);
    if (cert_.empty() || key_.empty()) {
        serverLog("cannot load the certificate " + config.certFile + " or its key");
        return false;
    }
    if (!config.picturesDir.empty() && !std::filesystem::is_directory(config.picturesDir)) {
        serverLog("pictures folder " + config.picturesDir + " not found; pictures are not served");
    }
    // Every connection is a descriptor: raise the soft limit as far as allowed and keep room for the
    // database and the log.
    rlimit files {};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    ::getrlimit(RLIMIT_NOFILE, &files);
    const auto connectionLimit = static_cast<unsigned>(
        std::min<rlim_t>(rlim_t(config.maxConnections), files.rlim_cur > 128 ? files.rlim_cur - 64 : 64));

    sockaddr_storage address {};
    // A game request's connection is suspended while its transaction runs, so a library thread
    // serves its other connections meanwhile, however long the commit takes.
    // MHD_USE_ITC: the balancer's connections come in from the PROXY listener's threads.
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_TLS | MHD_USE_ERROR_LOG | MHD_ALLOW_SUSPEND_RESUME
        | MHD_USE_ITC;
    if (listenAddress(config.listenHost, config.port, address) == 0) {
        serverLog("cannot listen on " + config.listenHost + ": not a numeric address");
        return false;
    }
    if (address.ss_family == AF_INET6) {
        flags |= MHD_USE_IPv6;
    }
    deadlines_ = std::make_unique<ConnectionDeadlines>(std::chrono::seconds(config.requestDeadlineSeconds));
    daemon_ = MHD_start_daemon(flags, std::uint16_t(config.port), nullptr, nullptr, &Callbacks::onRequest,
        this, MHD_OPTION_EXTERNAL_LOGGER, &Callbacks::log, this, //
        MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address), //
        MHD_OPTION_HTTPS_MEM_CERT, cert_.c_str(), //
        MHD_OPTION_HTTPS_MEM_KEY, key_.c_str(), //
        MHD_OPTION_THREAD_POOL_SIZE, unsigned(config.threads), //
        MHD_OPTION_CONNECTION_TIMEOUT, unsigned(config.idleSeconds), //
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, unsigned(config.connectionsPerAddress), //
        MHD_OPTION_CONNECTION_LIMIT, connectionLimit, //
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory, //
        MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::onCompleted, this, //
        MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::onConnection, this, //
        // No MHD_OPTION_LISTENING_ADDRESS_REUSE: left out, the library sets SO_REUSEADDR alone, so a
        // restart right after a stop binds over the connections the old process left in TIME-WAIT,
        // while a live listener still refuses the bind. A true value would ask for SO_REUSEPORT (a
        // second server beside the first, sharing its players), a false one for no reuse at all
        // (a restart refused for up to a minute).
        // TLS 1.2 and later only, as the game itself asks for.
        MHD_OPTION_HTTPS_PRIORITIES, kTlsPriorities, //
        MHD_OPTION_UNESCAPE_CALLBACK, &Callbacks::unescape, this, //
        MHD_OPTION_END);
    if (!daemon_) {
        const int error = errno;
        serverLog("cannot listen on " + config.listenHost + ":" + std::to_string(config.port)
            + (error == EADDRINUSE ? ": the port is already in use (is another server running?)"
                                   : std::string(": ") + std::strerror(error)));
        deadlines_.reset();
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : config.port;
    if (config.proxyPort >= 0) {
        // The player's address from the balancer's header counts for every per-address limit.
        proxy_ = std::make_unique<ProxyListener>(config.listenHost, config.proxyPort, config.proxyTrusted,
            [this](int socket, const sockaddr* address, socklen_t length) {
                // Refused, the connection has met its address's (or the server's) limit.
                const bool added = MHD_add_connection(daemon_, socket, address, length) == MHD_YES;
                if (!added) {
                    ServerMetrics::shared().connectionRefused();
                }
                return added;
            });
        std::string error;
        if (!proxy_->start(error)) {
            serverLog("cannot listen for the balancer on " + config.listenHost + ":" + std::to_string(config.proxyPort)
                + ": " + error);
            proxy_.reset();
            MHD_stop_daemon(daemon_);
            daemon_ = nullptr;
            return false;
        }
        serverLog("the balancer's port (PROXY protocol first) is " + std::to_string(proxy_->port()));
    }
    if (config.publicUrl.empty()) {
        // Picture links point at this very server, on the port it was given.
        const std::string host = config.listenHost.find(':') == std::string::npos
            ? config.listenHost
            : "[" + config.listenHost + "]";
        service_.setPublicUrl("https://" + host + ":" + std::to_string(port_) + kBase);
    }
    std::lock_guard lock(mutex_);
    running_ = true;
    probe_ = std::thread([this] { probeDatabase(); });
    return true;
}

bool HttpsServer::refuseAndClose(MHD_Connection* connection)
{
    const std::string body = refusal(400);
    MHD_Response* response
        = MHD_create_response_from_buffer(body.size(), (void*)body.data(), MHD_RESPMEM_MUST_COPY);
    MHD_add_response_header(response, "Content-Type", kJson);
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(connection, 400, response);
    MHD_destroy_response(response);
    return queued == MHD_YES;
}

bool HttpsServer::respond(
    MHD_Connection* connection, const std::string& path, const std::string& method, Request& request)
{
    MHD_Response* response = nullptr;
    int status = 200;
    if (method == "GET" && path.rfind(kImages, 0) == 0) {
        ++picturesServed_;
        const PictureFolder::Reply file = pictures_.open(
            path.substr(kImages.size()), MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Range"));
        status = file.status;
        if (file.fd >= 0) {
            response = MHD_create_response_from_fd_at_offset64(file.length, file.fd, file.offset);
            MHD_add_response_header(response, "Content-Type", file.contentType.c_str());
            MHD_add_response_header(response, "Accept-Ranges", "bytes");
        } else {
            const std::string body = refusal(status == 416 ? 400 : 404);
            response
                = MHD_create_response_from_buffer(body.size(), (void*)body.data(), MHD_RESPMEM_MUST_COPY);
            MHD_add_response_header(response, "Content-Type", kJson);
        }
        if (!file.contentRange.empty()) {
            MHD_add_response_header(response, "Content-Range", file.contentRange.c_str());
        }
    } else {
        std::string contentType = kJson;
        const std::optional<std::string> body
            = handle(connection, path, method, request, status, contentType);
        if (!body) {
            return true; // suspended until the runner has the reply
        }
        return replyText(connection, request, status, contentType, *body, {});
    }
    if (!response) {
        return false;
    }
    const MHD_Result queued = MHD_queue_response(connection, unsigned(status), response);
    MHD_destroy_response(response);
    logRequest(method, path, status, request.started);
    return queued == MHD_YES;
}

bool HttpsServer::replyText(MHD_Connection* connection, const Request& request, int status,
    const std::string& contentType, const std::string& body, const std::string& session)
{
    MHD_Response* response
        = MHD_create_response_from_buffer(body.size(), (void*)body.data(), MHD_RESPMEM_MUST_COPY);
    if (!response) {
        return false;
    }
    MHD_add_response_header(response, "Content-Type", contentType.c_str());
    if (stopping_.load()) {
        // Draining: each connection closes after its reply, so its client connects again and the
        // balancer sends it to a process that stays.
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    }
    if (!session.empty()) {
        // The session of a login: never readable by scripts, only ever sent back over HTTPS.
        const std::string cookie = std::string(kSessionCookie) + "=" + session
            + "; Path=/Pellamor; Secure; HttpOnly; SameSite=Strict";
        MHD_add_response_header(response, "Set-Cookie", cookie.c_str());
    }
    const MHD_Result queued = MHD_queue_response(connection, unsigned(status), response);
    MHD_destroy_response(response);
    logRequest(request.method, request.path, status, request.started);
    return queued == MHD_YES;
}

bool HttpsServer::replyAnswered(MHD_Connection* connection, Request& request)
{
    if (!request.answered.load(std::memory_order_acquire)) {
        // Not from the runner's resume: keep waiting for it.
        MHD_suspend_connection(connection);
        return true;
    }
    return replyText(connection, request, 200, kJson, request.reply, request.context.newSession);
}

bool HttpsServer::suspendFor(MHD_Connection* connection, Request& request)
{
    {
        std::lock_guard lock(mutex_);
        if (closing_) {
            return false;
        }
        ++suspended_;
        ++unanswered_;
    }
    request.waiting = true;
    MHD_suspend_connection(connection);
    return true;
}

void HttpsServer::answer(MHD_Connection* connection, Request& request, std::string reply)
{
    request.reply = std::move(reply);
    request.answered.store(true, std::memory_order_release);
    MHD_resume_connection(connection);
    // The request may be finished and gone from here on.
    std::lock_guard lock(mutex_);
    if (--suspended_ == 0) {
        drained_.notify_all();
    }
}

void HttpsServer::finished()
{
    std::lock_guard lock(mutex_);
    if (--unanswered_ == 0) {
        drained_.notify_all();
    }
}

std::optional<std::string> HttpsServer::handle(MHD_Connection* connection, const std::string& path,
    const std::string& method, Request& request, int& status, std::string& contentType)
{
    request.path = path;
    request.method = method;
    std::size_t targetBytes = path.size();
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &Callbacks::addTargetLength, &targetBytes);
    if (targetBytes > kMaxTargetBytes) {
        status = 414;
        return refusal(status);
    }
    if (request.tooLong) {
        status = 413;
        return refusal(status);
    }
    if (method == "GET") {
        if (std::optional<std::string> answer = health(path, status)) {
            return answer;
        }
    }
    if (method == "GET" && path == kBase + "/privacy") {
        contentType = "text/html; charset=utf-8";
        return NoticeEndpoints::privacyPage();
    }
    for (const Endpoint& endpoint : Endpoint::all()) {
        const char* wanted = endpoint.method == Endpoint::Method::Get ? "GET" : "POST";
        if (path != kBase + endpoint.path || method != wanted) {
            continue;
        }
        // The first value of each name; a form body "name=value" counts the same as a query.
        std::map<std::string, std::string> parameters;
        MHD_get_connection_values(
            connection, MHD_GET_ARGUMENT_KIND, &Callbacks::collectArgument, &parameters);
        if (method == "POST") {
            addFormFields(request.body, parameters);
        }
        RequestDispatcher::Decoded decoded = dispatcher_.decode(endpoint, parameters);
        if (!decoded.fields) {
            return decoded.refusal;
        }
        request.context.sourceAddress = sourceOf(connection);
        const char* session = MHD_lookup_connection_value(connection, MHD_COOKIE_KIND, kSessionCookie);
        request.context.session = session ? session : "";
        if (!suspendFor(connection, request)) {
            return ReplyWriter::outcome(int(ReplyStatus::Internal), "server stopping, nothing was changed");
        }
        // Suspended first: the reply may be in before this call returns.
        dispatcher_.submit(endpoint, std::move(*decoded.fields), request.context,
            [this, connection, &request](
                std::string reply) { answer(connection, request, std::move(reply)); });
        return std::nullopt;
    }
    status = 404;
    return refusal(status);
}

void HttpsServer::serve()
{
    std::unique_lock lock(mutex_);
    stopped_.wait(lock, [this] { return !running_; });
}

void HttpsServer::start()
{
    thread_ = std::thread([this] { serve(); });
}

std::optional<std::string> HttpsServer::health(const std::string& path, int& status) const
{
    if (path == kBase + "/health/alive") {
        status = 200;
        return std::string(R"({"alive":true})");
    }
    if (path != kBase + "/health/ready") {
        return std::nullopt;
    }
    if (stopping_.load()) {
        status = 503;
        return std::string(R"({"ready":false,"reason":"stopping"})");
    }
    if (!databaseAnswers_.load()) {
        status = 503;
        return std::string(R"({"ready":false,"reason":"the database does not answer"})");
    }
    status = 200;
    return std::string(R"({"ready":true})");
}

void HttpsServer::probeDatabase()
{
    std::unique_lock lock(mutex_);
    while (running_) {
        lock.unlock();
        const bool answers = service_.db().answers();
        lock.lock();
        databaseAnswers_.store(answers);
        probeWake_.wait_for(lock, std::chrono::seconds(1), [this] { return !running_; });
    }
}

void HttpsServer::stop()
{
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    stopped_.notify_all();
    probeWake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    if (probe_.joinable()) {
        probe_.join();
    }
    if (proxy_) {
        proxy_->stop(); // no new connection from the balancer while the rest drains
    }
    if (daemon_) {
        drain();
        MHD_stop_daemon(daemon_);
        daemon_ = nullptr;
    }
    deadlines_.reset();
}

void HttpsServer::drain()
{
    // No new connections; a new request on an open one is refused from here on.
    const MHD_socket listener = MHD_quiesce_daemon(daemon_);
    if (listener != MHD_INVALID_SOCKET) {
        ::close(listener);
    }
    std::unique_lock lock(mutex_);
    closing_ = true;
    // The library must not stop while a connection is suspended: every request handed to the runner
    // is answered first (the runner always answers, committed or refused).
    drained_.wait(lock, [this] { return suspended_ == 0; });
    // Then a moment for the replies to reach their clients.
    drained_.wait_for(lock, kReplyGrace, [this] { return unanswered_ == 0; });
}
