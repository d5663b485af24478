/*
 * Turns the options into one finished set of results: a verifying TLS context, a resolved target
 * per port, and connections dealt out to workers that each get their own thread. Two latches order
 * the phases: the threads finish their handshakes, the calling thread then fixes the time points,
 * and the second latch releases everyone into the measured window. Tallies and samples are read
 * only after the threads are joined, so they need no lock.
 */
#include "LoadRun.h"

#include "LoadWorker.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <latch>
#include <memory>
#include <netdb.h>
#include <thread>

namespace {

using Clock = LoadWorker::Clock;

struct ContextDeleter {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
using Context = std::unique_ptr<SSL_CTX, ContextDeleter>;

Context verifyingContext(const std::string& caFile, std::string& error)
{
    Context context(SSL_CTX_new(TLS_client_method()));
    if (!context || SSL_CTX_load_verify_locations(context.get(), caFile.c_str(), nullptr) != 1) {
        error = "cannot load the certificate authority " + caFile;
        return nullptr;
    }
    // Without this mode an OpenSSL client completes the handshake even when the server's chain
    // does not verify.
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
    return context;
}

bool resolve(const std::string& host, int port, sockaddr_in& out, std::string& error)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        error = "cannot resolve " + host;
        return false;
    }
    // The cast holds because the hints ask for AF_INET only. The first address found is copied out
    // before the list is freed.
    out = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
    ::freeaddrinfo(found);
    return true;
}

} // namespace

LoadRun::LoadRun(const LoadOptions& options)
    : options_(options)
{
}

bool LoadRun::run(RequestFeed& feed, Result& result, std::string& error)
{
    // Declared before the workers, so it is destroyed after them; the targets carry only a raw
    // pointer to it.
    Context context = verifyingContext(options_.caFile, error);
    if (!context) {
        return false;
    }
    std::vector<LoadTarget> targets;
    for (int port : options_.ports) {
        LoadTarget target { context.get(), {}, options_.host, port, &feed, !feed.fixed() };
        if (!resolve(options_.host, port, target.address, error)) {
            return false;
        }
        targets.push_back(target);
    }
    // Connection c goes to port c mod ports and thread c mod threads; its requests are offset by c/n
    // of its interval so the connections' due times interleave evenly.
    const int threads = std::min(options_.threads, options_.connections);
    // There are never more workers than connections, so each one gets at least one.
    std::vector<std::unique_ptr<LoadWorker>> workers;
    for (int t = 0; t < threads; ++t) {
        workers.push_back(std::make_unique<LoadWorker>());
    }
    // With a rate of 1000 over 50 connections each has a share of 20 per second, and connection 5
    // gets the offset 5/50 = 0.1.
    const double share = options_.rate / options_.connections;
    for (int c = 0; c < options_.connections; ++c) {
        workers[std::size_t(c % threads)]->add(
            targets[std::size_t(c) % targets.size()], share, double(c) / options_.connections);
    }

    std::latch handshaken(threads);
    std::latch go(1);
    Clock::time_point start, windowEnd, graceEnd;
    const auto handshakeDeadline = Clock::now()
        + std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(options_.handshakeSeconds));
    std::vector<std::thread> running;
    for (auto& worker : workers) {
        // The worker pointer is captured by value because the loop variable moves on. The rest is
        // captured by reference, which holds because the threads are joined before these locals go
        // away.
        running.emplace_back([&, w = worker.get()] {
            w->handshakeAll(handshakeDeadline);
            handshaken.count_down();
            go.wait();
            w->run(start, windowEnd, graceEnd);
        });
    }
    handshaken.wait();
    // The start lies 20 ms ahead so that the threads can wake from the latch before the first
    // requests fall due.
    start = Clock::now() + std::chrono::milliseconds(20);
    windowEnd = start
        + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.seconds));
    graceEnd = windowEnd
        + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.graceSeconds));
    // The time points must be written before this: the latch makes them visible to the threads it
    // releases.
    go.count_down();
    for (auto& thread : running) {
        thread.join();
    }
    for (auto& worker : workers) {
        for (const auto& connection : worker->connections()) {
            result.connections.push_back(connection->tally());
        }
        result.samples.merge(worker->samples());
    }
    result.samples.sort();
    return true;
}
