/*
 * Sums the tallies of all connections once, in the constructor, and turns the totals into printed
 * text and a list of failures. print() writes the settings, then connections, requests and
 * latency, then a FAILED line for each entry of failures(), and ends with a one-line summary. The
 * request counts come from the tallies, the percentiles from the run's samples, and the wording
 * about repeated or exhausted requests from the feed.
 */
#include "LoadReport.h"

#include <algorithm>
#include <cstdio>

namespace {

// The values go to snprintf unconverted, so each must match its specifier and a std::string has to
// be passed as c_str(). Text beyond 511 characters is cut off.
std::string format(const char* pattern, auto... values)
{
    char text[512];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

} // namespace

LoadReport::LoadReport(const LoadOptions& options, const RequestFeed& feed, const LoadRun::Result& result)
    : options_(options)
    , feed_(feed)
    , result_(result)
{
    std::vector<std::uint32_t> worsts;
    for (const ConnectionTally& c : result.connections) {
        handshakes_ += c.handshakeDone ? 1 : 0;
        handshakeFailures_ += c.handshakeFailed ? 1 : 0;
        served_ += c.replies > 0 ? 1 : 0;
        sent_ += c.sent;
        replies_ += c.replies;
        windowReplies_ += c.windowReplies;
        refused_ += c.refused;
        errors_ += c.errors;
        unanswered_ += c.unanswered;
        neverSent_ += c.neverSent;
        closedByServer_ += c.closedByServer;
        reconnects_ += c.reconnects;
        // The tally is in microseconds, so this is 10 ms; a worst reply of exactly 10 ms is not
        // counted.
        worstAbove10ms_ += c.worstMicros > 10000 ? 1 : 0;
        // A connection without replies still has a worst latency of 0, which would pull the median
        // down.
        if (c.replies > 0) {
            worsts.push_back(c.worstMicros);
        }
        // Keeps the first error in the order of the connections, which need not be the earliest in
        // time.
        if (firstError_.empty() && !c.firstError.empty()) {
            firstError_ = c.firstError;
        }
    }
    if (!worsts.empty()) {
        std::sort(worsts.begin(), worsts.end());
        // Takes the lower of the two middle values when the count is even: worsts of 2000, 4000,
        // 9000 and 12000 microseconds give index 1 and a median of 4 ms.
        worstMedianMs_ = worsts[(worsts.size() - 1) / 2] / 1000.0;
        worstMaxMs_ = worsts.back() / 1000.0;
    }
}

double LoadReport::achievedRate() const
{
    // Replies from the grace period are left out, as the divisor is the window alone: 600000
    // replies within 30 seconds make 20000 per second.
    return double(windowReplies_) / options_.seconds;
}

// An empty list means none of these conditions was met. Requests never sent, closes by the server
// and a rate below the target are printed elsewhere but do not count as failures here.
std::vector<std::string> LoadReport::failures() const
{
    std::vector<std::string> out;
    const long connections = long(result_.connections.size());
    if (served_ < connections) {
        out.push_back(format("%ld of %ld connections not served", connections - served_, connections));
    }
    if (unanswered_ > 0) {
        out.push_back(format("%ld requests unanswered", unanswered_));
    }
    if (refused_ > 0) {
        out.push_back(format("%ld replies refused", refused_));
    }
    if (errors_ > 0) {
        out.push_back(format("%ld errors", errors_));
    }
    if (feed_.ranOut()) {
        out.push_back(format("requests ran out after %zu", feed_.handedOut()));
    }
    // A fixed path is repeated on purpose, so the check for repeated lines applies to a requests
    // file alone.
    if (!feed_.fixed() && feed_.duplicateLines() > 0) {
        out.push_back(format("the requests file repeats %zu lines", feed_.duplicateLines()));
    }
    return out;
}

void LoadReport::printConnections(std::ostream& out) const
{
    const long connections = long(result_.connections.size());
    out << format(
        "connections: %ld opened, %ld handshakes completed before the window, %ld failed or timed out; "
        "%ld of %ld served (at least one reply); %ld closed by the server, %ld reopened\n",
        connections, handshakes_, handshakeFailures_, served_, connections, closedByServer_, reconnects_);
    if (!firstError_.empty()) {
        out << "first connection error: " << firstError_ << "\n";
    }
}

void LoadReport::printRequests(std::ostream& out) const
{
    out << format(
        "requests: %ld sent, %ld replies (%ld within the window), %ld refused, %ld unanswered after "
        "%.1f s, %ld errors, %ld due in the window but never sent\n",
        sent_, replies_, windowReplies_, refused_, unanswered_, options_.graceSeconds, errors_, neverSent_);
    out << format("rate: %.0f requests/s achieved, target %.0f\n", achievedRate(), options_.rate);
    out << requestsPhrase() << "\n";
}

// The samples must have been sorted before this is called: percentileMillis() returns 0 for
// unsorted ones, while the maximum and the count would still be right, so the mistake would show
// up as percentiles of 0.00 ms.
void LoadReport::printLatency(std::ostream& out) const
{
    const LoadSamples& s = result_.samples;
    const auto line = [&](const char* name, const LatencySamples& l) {
        out << format("%s: p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, p99.9 %.2f ms, max %.2f ms (%zu samples)\n",
            name, l.percentileMillis(50), l.percentileMillis(90), l.percentileMillis(99),
            l.percentileMillis(99.9), l.maxMillis(), l.size());
    };
    line("latency from the due time", s.latency);
    line("service time from the send", s.service);
    line("client's own send lag", s.sendLag);
    out << format("per-connection worst latency: median %.2f ms, max %.2f ms; %ld connections above 10 ms\n",
        worstMedianMs_, worstMaxMs_, worstAbove10ms_);
}

std::string LoadReport::requestsPhrase() const
{
    if (feed_.fixed()) {
        return format("fixed path sent %zu times (repeated by design)", feed_.handedOut());
    }
    std::string phrase
        = format("distinct requests %zu of %zu prepared, ", feed_.handedOut(), feed_.prepared());
    // Running out is reported ahead of repeated lines, so a file with both problems shows only the
    // first in this phrase; failures() lists both.
    if (feed_.ranOut()) {
        return phrase + format("ran out after %zu", feed_.handedOut());
    }
    return phrase + (feed_.duplicateLines() == 0 ? "none repeated" : "file has repeated lines");
}

void LoadReport::printSummary(std::ostream& out) const
{
    const LatencySamples& l = result_.samples.latency;
    out << format(
        "== %s: %.0f requests/s (target %.0f), p50 %.2f ms, p99 %.2f ms, p99.9 %.2f ms, max %.2f ms, "
        "connections %ld/%zu served, unanswered %ld, refused %ld, errors %ld, ",
        options_.label.c_str(), achievedRate(), options_.rate, l.percentileMillis(50), l.percentileMillis(99),
        l.percentileMillis(99.9), l.maxMillis(), served_, result_.connections.size(), unanswered_, refused_,
        errors_);
    // Written in a second call to stay on the same output line: the text above ends with a comma
    // and no line break.
    out << format("per-connection worst median %.2f ms max %.2f ms, ", worstMedianMs_, worstMaxMs_)
        << requestsPhrase() << "\n";
}

void LoadReport::print(std::ostream& out) const
{
    out << format(
        "load %s: %d connections over %zu port(s), %d threads, target %.0f requests/s for %.1f s, open "
        "loop (each request has a due time; latency counts from it)\n",
        options_.label.c_str(), options_.connections, options_.ports.size(), options_.threads, options_.rate,
        options_.seconds);
    printConnections(out);
    printRequests(out);
    printLatency(out);
    // The failures stand before the summary so that the summary remains the last line of the
    // output.
    for (const std::string& failure : failures()) {
        out << "FAILED: " << failure << "\n";
    }
    printSummary(out);
}
