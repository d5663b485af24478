#include "TinyTlsServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Passes cert as both issuer and subject because it signs itself. X509_add_ext stores a copy, so
// the extension made here is freed.
void addExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

} // namespace

TinyTlsServer::TinyTlsServer(Behaviour behaviour)
    : behaviour_(std::move(behaviour))
{
    makeCertificate();
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 64);
    // The address was bound with port 0, which lets the kernel pick a free port; getsockname reads
    // back which one.
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TinyTlsServer::~TinyTlsServer()
{
    {
        // Under this lock an accepted connection is either already in clients_ and gets shut down
        // here, or acceptLoop sees stopping_ and closes it.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int fd : clients_) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
    ::shutdown(listener_, SHUT_RDWR);
    // Joined before the connection threads because the acceptor adds to servers_; afterwards the
    // vector no longer changes.
    acceptor_.join();
    for (std::thread& server : servers_) {
        server.join();
    }
    ::close(listener_);
    SSL_CTX_free(context_);
    std::remove(caFile_.c_str());
}

// A self-signed certificate for 127.0.0.1 that is its own authority.
void TinyTlsServer::makeCertificate()
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The value 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
        reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, X509_get_subject_name(cert));
    X509_set_pubkey(cert, key);
    addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    // The client connects by address, so the certificate has to name the IP for verification to
    // match.
    addExtension(cert, NID_subject_alt_name, "IP:127.0.0.1");
    // The signature covers all the fields above, so signing comes after they are set.
    X509_sign(cert, key, EVP_sha256());

    char name[] = "/tmp/pellamor-tiny-ca-XXXXXX";
    const int fd = ::mkstemp(name);
    caFile_ = name;
    FILE* file = ::fdopen(fd, "w");
    PEM_write_X509(file, cert);
    std::fclose(file);

    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context_, cert);
    SSL_CTX_use_PrivateKey(context_, key);
    // The context holds its own references to the certificate and key, so the local ones can go.
    X509_free(cert);
    EVP_PKEY_free(key);
}

void TinyTlsServer::acceptLoop()
{
    for (bool first = true;; first = false) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(fd);
            return;
        }
        clients_.push_back(fd);
        const bool silent = first && behaviour_.firstConnectionSilent;
        servers_.emplace_back([this, fd, silent] { serve(fd, silent); });
    }
}

void TinyTlsServer::serve(int fd, bool silent)
{
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, fd);
    std::string pending;
    char buffer[4096];
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
        + std::string(behaviour_.closeAfterReply ? "Connection: close\r\n" : "")
        + "Content-Length: " + std::to_string(behaviour_.body.size()) + "\r\n\r\n" + behaviour_.body;
    int got = SSL_accept(ssl) == 1 ? 1 : 0;
    while (got > 0 && (got = SSL_read(ssl, buffer, sizeof buffer)) > 0) {
        pending.append(buffer, std::size_t(got));
        for (std::size_t end; (end = pending.find("\r\n\r\n")) != std::string::npos;) {
            const std::size_t from = pending.find(' ') + 1;
            {
                std::lock_guard lock(mutex_);
                paths_.push_back(pending.substr(from, pending.find(' ', from) - from));
                heads_.push_back(pending.substr(0, end));
            }
            pending.erase(0, end + 4);
            if (!silent) {
                SSL_write(ssl, reply.data(), int(reply.size()));
                got = behaviour_.closeAfterReply ? 0 : got;
            }
        }
    }
    SSL_free(ssl);
    ::close(fd);
}

std::vector<std::string> TinyTlsServer::heads()
{
    std::lock_guard lock(mutex_);
    return heads_;
}

std::vector<std::string> TinyTlsServer::paths()
{
    std::lock_guard lock(mutex_);
    return paths_;
}
