#pragma once

#include "tests/server_e2e/RawConnection.h"
#include "tests/server_e2e/TestCertificates.h"

#include <openssl/ssl.h>

#include <memory>
#include <string>

// A TLS client on a raw connection from a chosen loopback source address that first sends `header`
// (a PROXY protocol header, as a balancer would; or nothing), then speaks HTTPS on it.
class RawTlsClient {
public:
    RawTlsClient(int port, const std::string& header, const char* source = "127.0.0.1")
        : connection_(port, source)
        , context_(SSL_CTX_new(TLS_client_method()), SSL_CTX_free)
    {
        SSL_CTX_load_verify_locations(context_.get(), TestCertificates::get().caFile.c_str(), nullptr);
        SSL_CTX_set_verify(context_.get(), SSL_VERIFY_PEER, nullptr);
        if (!connection_.connected() || !connection_.send(header)) {
            return;
        }
        ssl_.reset(SSL_new(context_.get()));
        SSL_set_fd(ssl_.get(), connection_.fd());
        SSL_set_tlsext_host_name(ssl_.get(), "127.0.0.1");
        connected_ = SSL_connect(ssl_.get()) == 1;
    }

    /// The status line of a GET of the path, or "" when no answer came.
    std::string get(const std::string& path)
    {
        if (!connected_) {
            return "";
        }
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (SSL_write(ssl_.get(), request.data(), int(request.size())) <= 0) {
            return "";
        }
        char buffer[4096];
        const int read = SSL_read(ssl_.get(), buffer, sizeof buffer);
        if (read <= 0) {
            return "";
        }
        const std::string reply(buffer, std::size_t(read));
        return reply.substr(0, reply.find("\r\n"));
    }

private:
    RawConnection connection_;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_;
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl_ { nullptr, SSL_free };
    bool connected_ = false;
};
