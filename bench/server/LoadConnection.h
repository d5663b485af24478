#pragma once

#include "ConnectionTally.h"
#include "HttpReplyReader.h"
#include "LoadSamples.h"
#include "LoadTarget.h"
#include "TlsConnection.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

// One paced keep-alive connection of a load run. It owns a share of the total rate: request k falls
// due at start + (k + offset) / share, whether or not the previous reply has come, and its latency
// counts from that due time. One request is in flight at a time (no pipelining); if the server closes
// the connection it is opened again and the close counted.
class LoadConnection {
public:
    using Clock = std::chrono::steady_clock;

    LoadConnection(const LoadTarget& target, double share, double offset, LoadSamples& samples);

    // Starts connecting; the handshake goes on in onReady.
    void open();
    void failHandshake(const std::string& why);
    void begin(Clock::time_point start, Clock::time_point windowEnd);

    // The socket to watch, the epoll events it waits for (0: none) and a number that changes whenever
    // the socket is replaced.
    int fd() const;
    std::uint32_t events() const;
    unsigned generation() const { return generation_; }

    void onReady(Clock::time_point now);
    void sendIfDue(Clock::time_point now);
    // When this connection next wants to send (Clock::time_point::max() if it does not).
    Clock::time_point nextDue() const;
    bool settling() const { return phase_ == Phase::Connecting || phase_ == Phase::Handshaking; }
    bool inFlight() const { return phase_ == Phase::Writing || phase_ == Phase::Awaiting; }
    // At the end of the grace period: counts the reply still missing and the requests never sent.
    void finish();
    const ConnectionTally& tally() const { return tally_; }

private:
    enum class Phase { Connecting, Handshaking, Idle, Writing, Awaiting, Dead };

    Clock::time_point due(long k) const;
    void stepHandshake(Clock::time_point now);
    void stepWrite(Clock::time_point now);
    void stepRead(Clock::time_point now);
    void onReply(Clock::time_point now);
    void becomeIdle(Clock::time_point now);
    void wait(TlsConnection::Io io);
    void broken(Clock::time_point now, bool byServer, bool requestLost);
    void fail(const std::string& why);

    LoadTarget target_;
    double share_;
    double offset_;
    LoadSamples& samples_;
    std::unique_ptr<TlsConnection> tls_;
    HttpReplyReader reader_;
    ConnectionTally tally_;
    Phase phase_ = Phase::Dead;
    std::uint32_t waitEvents_ = 0;
    unsigned generation_ = 0;
    bool measuring_ = false;
    Clock::time_point start_ {};
    Clock::time_point windowEnd_ {};
    Clock::time_point idleSince_ {};
    Clock::time_point sentAt_ {};
    long next_ = 0; // the index k of the next request (or of the one in flight)
    std::string request_;
};
