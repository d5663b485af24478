#include "server/HttpsServer.h"

#include "server/NoticeEndpoints.h"
#include "server/ReplyStatus.h"
#include "server/ReplyWriter.h"
#include "server/ServerLog.h"

#include <httplib.h>

namespace {

const char* const kJson = "application/json; charset=utf-8";
const char* const kBase = "/Pellamor";

std::map<std::string, std::string> parametersOf(const httplib::Request& request)
{
    // The first value of each name; a form body "name=value" counts the same as a query.
    std::map<std::string, std::string> parameters;
    for (const auto& [name, value] : request.params) {
        parameters.emplace(name, value);
    }
    return parameters;
}

} // namespace

HttpsServer::HttpsServer(GameService& service, std::shared_ptr<const PayloadCipher> cipher)
    : service_(service)
    , dispatcher_(service, std::move(cipher))
{
}

HttpsServer::~HttpsServer()
{
    stop();
}

bool HttpsServer::bind()
{
    const ServerConfig& config = service_.config();
    server_ = std::make_unique<httplib::SSLServer>(config.certFile.c_str(), config.keyFile.c_str());
    if (!server_->is_valid()) {
        serverLog("cannot load the certificate " + config.certFile + " or its key");
        return false;
    }
    int threads = config.threads;
    server_->new_task_queue = [threads] {
        return new httplib::ThreadPool(std::size_t(threads));
    };
    server_->set_keep_alive_max_count(10000);
    server_->set_tcp_nodelay(true); // small replies must not wait for the next segment
    // Parameters are refused above their own limit with a JSON reply; this only bounds bodies.
    server_->set_payload_max_length(4 * config.maxParameterBytes + 4096);
    route();
    port_ = config.port == 0
        ? server_->bind_to_any_port(config.listenHost.c_str())
        : (server_->bind_to_port(config.listenHost.c_str(), config.port) ? config.port : -1);
    if (port_ <= 0) {
        serverLog("cannot listen on " + config.listenHost + ":" + std::to_string(config.port));
        return false;
    }
    if (config.publicUrl.empty()) {
        // Picture links point at this very server, on the port it was given.
        const std::string host = config.listenHost.find(':') == std::string::npos
            ? config.listenHost
            : "[" + config.listenHost + "]";
        service_.setPublicUrl("https://" + host + ":" + std::to_string(port_) + kBase);
    }
    return true;
}

void HttpsServer::route()
{
    for (const Endpoint& endpoint : Endpoint::all()) {
        auto handler = [this, &endpoint](const httplib::Request& request, httplib::Response& response) {
            response.set_content(dispatcher_.dispatch(endpoint, parametersOf(request)), kJson);
        };
        std::string path = kBase + endpoint.path;
        endpoint.method == Endpoint::Method::Get ? server_->Get(path, handler) : server_->Post(path, handler);
    }
    server_->Get(std::string(kBase) + "/privacy", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(NoticeEndpoints::privacyPage(), "text/html; charset=utf-8");
    });
    if (!service_.config().picturesDir.empty()
        && !server_->set_mount_point(std::string(kBase) + "/images", service_.config().picturesDir)) {
        serverLog("pictures folder " + service_.config().picturesDir + " not found; pictures are not served");
    }
    const std::string pictures = std::string(kBase) + "/images/";
    server_->set_logger([this, pictures](const httplib::Request& request, const httplib::Response&) {
        if (request.path.rfind(pictures, 0) == 0) {
            ++picturesServed_;
        }
    });
    // Refusals of the HTTP layer itself (unknown path, a request line or body over its limits) are
    // JSON replies as well.
    server_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) {
            return;
        }
        const char* reason = response.status == 404            ? "no such endpoint"
            : response.status == 413 || response.status == 414 ? "request too long"
                                                               : "bad request";
        response.set_content(ReplyWriter::outcome(int(ReplyStatus::BadRequest), reason), kJson);
    });
}

void HttpsServer::serve()
{
    if (server_) {
        server_->listen_after_bind();
    }
}

void HttpsServer::start()
{
    thread_ = std::thread([this] { serve(); });
    // listen_after_bind sets the running flag itself; wait until stop() could take effect.
    while (server_ && !server_->is_running()) {
        std::this_thread::yield();
    }
}

void HttpsServer::stop()
{
    if (server_) {
        server_->stop();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}
