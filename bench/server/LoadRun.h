#pragma once

#include "ConnectionTally.h"
#include "LoadOptions.h"
#include "LoadSamples.h"
#include "RequestFeed.h"

#include <string>
#include <vector>

// A whole paced load run: every connection opened and through its handshake first, then the
// measured window on all threads at once, then the grace period for the last replies.
class LoadRun {
public:
    struct Result {
        std::vector<ConnectionTally> connections;
        LoadSamples samples;
    };

    explicit LoadRun(const LoadOptions& options);
    // False (with error) when the run could not start at all: no CA file, an unknown host.
    bool run(RequestFeed& feed, Result& result, std::string& error);

private:
    const LoadOptions& options_;
};
