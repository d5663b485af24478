#include "LoadConnection.h"

#include <algorithm>
#include <cmath>
#include <sys/epoll.h>

namespace {

std::uint32_t micros(LoadConnection::Clock::duration d)
{
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    // A negative time counts as 0, and one beyond the 32-bit range, about 4295 seconds, stays at
    // the maximum instead of wrapping to a small value.
    return std::uint32_t(std::clamp<long long>(us, 0, UINT32_MAX));
}

} // namespace

LoadConnection::LoadConnection(const LoadTarget& target, double share, double offset, LoadSamples& samples)
    : target_(target)
    , share_(share)
    , offset_(offset)
    , samples_(samples)
{
}

void LoadConnection::open()
{
    tls_ = std::make_unique<TlsConnection>(target_.context, target_.address, target_.host);
    // A new socket can get the same descriptor number as the old one, so the number alone would
    // not show the caller that it was replaced.
    ++generation_;
    reader_.reset();
    if (!tls_->open()) {
        fail(tls_->error());
        return;
    }
    phase_ = Phase::Connecting;
    // A connect in progress reports its end, good or bad, by the socket becoming writable.
    waitEvents_ = EPOLLOUT;
}

void LoadConnection::fail(const std::string& why)
{
    if (tally_.firstError.empty()) {
        tally_.firstError = why;
    }
    // handshakeDone stays set after the first success, so a failure while reconnecting counts as
    // an error and not as a failed handshake. Either way the connection stays dead: nothing here
    // opens it again.
    if (!tally_.handshakeDone) {
        tally_.handshakeFailed = true;
    } else {
        ++tally_.errors;
    }
    phase_ = Phase::Dead;
    tls_.reset();
}

void LoadConnection::failHandshake(const std::string& why)
{
    fail(why);
}

void LoadConnection::begin(Clock::time_point start, Clock::time_point windowEnd)
{
    start_ = start;
    windowEnd_ = windowEnd;
    idleSince_ = start;
    measuring_ = true;
}

int LoadConnection::fd() const
{
    return tls_ ? tls_->fd() : -1;
}

std::uint32_t LoadConnection::events() const
{
    switch (phase_) {
    case Phase::Connecting:
    case Phase::Handshaking:
    case Phase::Writing:
        return waitEvents_;
    case Phase::Idle:
    case Phase::Awaiting:
        return EPOLLIN; // an idle connection still hears the server close it
    case Phase::Dead:
        break;
    }
    return 0;
}

LoadConnection::Clock::time_point LoadConnection::due(long k) const
{
    // With a share of 100 requests per second and an offset of 0.5, request 3 is due 35 ms after
    // the start. Working from k each time keeps rounding errors from adding up.
    const double seconds = (double(k) + offset_) / share_;
    return start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

LoadConnection::Clock::time_point LoadConnection::nextDue() const
{
    if (!measuring_ || phase_ != Phase::Idle || target_.feed->ranOut() || Clock::now() >= windowEnd_) {
        return Clock::time_point::max();
    }
    // For a connection that fell behind this lies in the past, so the overdue request goes out at
    // once.
    const Clock::time_point at = due(next_);
    return at < windowEnd_ ? at : Clock::time_point::max();
}

void LoadConnection::wait(TlsConnection::Io io)
{
    waitEvents_ = io == TlsConnection::Io::WantWrite ? EPOLLOUT : EPOLLIN;
}

void LoadConnection::onReady(Clock::time_point now)
{
    switch (phase_) {
    case Phase::Connecting:
        if (!tls_->connected()) {
            fail(tls_->error());
            return;
        }
        phase_ = Phase::Handshaking;
        stepHandshake(now);
        return;
    case Phase::Handshaking:
        stepHandshake(now);
        return;
    case Phase::Writing:
        stepWrite(now);
        return;
    case Phase::Idle:
    case Phase::Awaiting:
        stepRead(now);
        return;
    case Phase::Dead:
        return;
    }
}

void LoadConnection::stepHandshake(Clock::time_point now)
{
    const TlsConnection::Io io = tls_->handshake();
    if (io == TlsConnection::Io::Done) {
        tally_.handshakeDone = true;
        becomeIdle(now);
    } else if (io == TlsConnection::Io::WantRead || io == TlsConnection::Io::WantWrite) {
        wait(io);
    } else {
        fail("handshake: " + tls_->error());
    }
}

void LoadConnection::becomeIdle(Clock::time_point now)
{
    phase_ = Phase::Idle;
    idleSince_ = now;
}

void LoadConnection::sendIfDue(Clock::time_point now)
{
    const Clock::time_point at = nextDue();
    // Nothing goes out after the window, not even requests a connection fell behind on: the grace
    // period is only for the replies in flight.
    if (at > now || now >= windowEnd_) {
        return;
    }
    const std::string* path = target_.feed->next();
    if (!path) {
        return; // the lines ran out: nothing is sent twice
    }
    // A line "PATH<tab>TOKEN" is a logged-in player's request: the token goes as the session cookie.
    const std::size_t tab = path->find('\t');
    request_ = "GET " + path->substr(0, tab) + " HTTP/1.1\r\nHost: " + target_.host + ":"
        + std::to_string(target_.port) + "\r\n";
    if (tab != std::string::npos) {
        request_ += "Cookie: pellamor_session=" + path->substr(tab + 1) + "\r\n";
    }
    request_ += "\r\n";
    if (idleSince_ <= at) {
        samples_.sendLag.add(micros(now - at));
    }
    sentAt_ = now;
    ++tally_.sent;
    phase_ = Phase::Writing;
    stepWrite(now);
}

void LoadConnection::stepWrite(Clock::time_point now)
{
    const TlsConnection::Io io = tls_->write(request_);
    if (io == TlsConnection::Io::Done) {
        phase_ = Phase::Awaiting;
        reader_.reset();
    } else if (io == TlsConnection::Io::WantRead || io == TlsConnection::Io::WantWrite) {
        wait(io);
    } else {
        broken(now, io == TlsConnection::Io::Closed, true);
    }
}

void LoadConnection::stepRead(Clock::time_point now)
{
    char buffer[16384];
    for (;;) {
        std::size_t got = 0;
        const TlsConnection::Io io = tls_->read(buffer, sizeof buffer, got);
        if (io == TlsConnection::Io::WantRead || io == TlsConnection::Io::WantWrite) {
            return;
        }
        // Bytes that arrive while idle belong to no request and are treated as malformed.
        const bool awaiting = phase_ == Phase::Awaiting;
        if (io != TlsConnection::Io::Done) {
            broken(now, io == TlsConnection::Io::Closed, awaiting);
            return;
        }
        const HttpReplyReader::State state
            = awaiting ? reader_.add(buffer, got) : HttpReplyReader::State::Malformed;
        if (state == HttpReplyReader::State::Malformed) {
            if (tally_.firstError.empty()) {
                tally_.firstError = "malformed or unasked-for reply";
            }
            ++tally_.errors;
            broken(now, false, false);
            return;
        }
        if (state == HttpReplyReader::State::Complete) {
            onReply(now);
            return;
        }
    }
}

void LoadConnection::onReply(Clock::time_point now)
{
    // Must come before next_ moves on. A request due at 100 ms, sent at 130 ms behind a slow reply
    // and answered at 135 ms has a latency of 35 ms but a service time of 5 ms.
    const std::uint32_t latency = micros(now - due(next_));
    samples_.latency.add(latency);
    samples_.service.add(micros(now - sentAt_));
    tally_.worstMicros = std::max(tally_.worstMicros, latency);
    ++tally_.replies;
    tally_.windowReplies += now <= windowEnd_ ? 1 : 0;
    const bool ok = reader_.status() == 200
        && (!target_.checkStatus || reader_.body().find("\"status\":0") != std::string_view::npos);
    tally_.refused += ok ? 0 : 1;
    ++next_;
    becomeIdle(now);
    if (reader_.closes()) {
        broken(now, true, false);
    }
}

// The connection broke (closed by the server, reset, or a reply we cannot read): a request in
// flight is lost and counted as an error; while the window is open the connection is opened again.
void LoadConnection::broken(Clock::time_point now, bool byServer, bool requestLost)
{
    tally_.closedByServer += byServer ? 1 : 0;
    if (requestLost) {
        ++tally_.errors;
        // The lost request is not sent again; the next one takes the following due time.
        ++next_;
        if (tally_.firstError.empty()) {
            tally_.firstError = "connection broke with a request in flight: " + tls_->error();
        }
    }
    if (measuring_ && now >= windowEnd_) {
        phase_ = Phase::Dead;
        tls_.reset();
        return;
    }
    ++tally_.reconnects;
    open();
}

void LoadConnection::finish()
{
    tally_.unanswered += inFlight() ? 1 : 0;
    const double dueInWindow
        = std::ceil(std::chrono::duration<double>(windowEnd_ - start_).count() * share_ - offset_);
    tally_.neverSent = std::max(0L, long(dueInWindow) - tally_.sent);
}
