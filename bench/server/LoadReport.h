#pragma once

#include "LoadOptions.h"
#include "LoadRun.h"
#include "RequestFeed.h"

#include <ostream>
#include <string>
#include <vector>

// Sums up a load run: human-readable lines, then one "== label: ..." line a script can read. The run
// failed if any connection went unserved, any request went unanswered, was refused or hit an error,
// or the requests ran out; missing the target rate or a latency goal is a figure, not a failure.
class LoadReport {
public:
    LoadReport(const LoadOptions& options, const RequestFeed& feed, const LoadRun::Result& result);

    void print(std::ostream& out) const;
    // Why the run failed, one reason each; empty when it did not.
    std::vector<std::string> failures() const;

    long served() const { return served_; }
    long unanswered() const { return unanswered_; }
    long refused() const { return refused_; }
    long errors() const { return errors_; }
    long reconnects() const { return reconnects_; }
    double achievedRate() const;

private:
    void printConnections(std::ostream& out) const;
    void printRequests(std::ostream& out) const;
    void printLatency(std::ostream& out) const;
    void printSummary(std::ostream& out) const;
    std::string requestsPhrase() const;

    const LoadOptions& options_;
    const RequestFeed& feed_;
    const LoadRun::Result& result_;
    long handshakes_ = 0, handshakeFailures_ = 0, served_ = 0, sent_ = 0, replies_ = 0, windowReplies_ = 0;
    long refused_ = 0, errors_ = 0, unanswered_ = 0, neverSent_ = 0, closedByServer_ = 0, reconnects_ = 0;
    long worstAbove10ms_ = 0;
    double worstMedianMs_ = 0, worstMaxMs_ = 0;
    std::string firstError_;
};
