// Paced (open-loop) HTTPS load client for pellamor-server: every connection sends its share of the
// target rate on a fixed schedule, and every connection and request is accounted for. Exits non-zero
// when a connection went unserved, a request unanswered, refused or in error, or the requests ran out.
//   pellamor_load_client --port P[,P...] (--requests FILE | --fixed-path PATH) --ca CA.crt [options]
#include "LoadOptions.h"
#include "LoadReport.h"
#include "LoadRun.h"
#include "RequestFeed.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <sys/prctl.h>

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    // Wake-ups as close to each request's due time as the kernel allows (the default slack is 50 µs).
    ::prctl(PR_SET_TIMERSLACK, 1UL);
    LoadOptions options;
    std::string error;
    if (!LoadOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), LoadOptions::usage());
        return 2;
    }
    RequestFeed feed;
    if (options.fixedPath.empty()) {
        if (!feed.loadFile(options.requestsFile, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    } else {
        feed.setFixedPath(options.fixedPath);
    }
    LoadRun::Result result;
    if (!LoadRun(options).run(feed, result, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    LoadReport report(options, feed, result);
    report.print(std::cout);
    return report.failures().empty() ? 0 : 1;
}
