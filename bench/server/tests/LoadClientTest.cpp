#include "LoadReport.h"
#include "LoadRun.h"
#include "RequestFeed.h"
#include "TinyTlsServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>
#include <sstream>

namespace {

struct LoadedRun {
    LoadOptions options;
    RequestFeed feed;
    LoadRun::Result result;
};

// Loads the server for one second with four connections; lines distinct paths in the requests file,
// every odd one a logged-in player's ("PATH<tab>TOKEN") when `sessions` is set.
void load(TinyTlsServer& server, LoadedRun& run, double rate, int lines, bool sessions = false)
{
    std::signal(SIGPIPE, SIG_IGN);
    const std::string file = server.caFile() + ".requests";
    {
        std::ofstream out(file);
        for (int i = 0; i < lines; ++i) {
            out << "/Pellamor/user_new/loginUser?n=" << i;
            if (sessions && i % 2 == 1) {
                out << "\tsession-" << i;
            }
            out << "\n";
        }
    }
    run.options.ports = { server.port() };
    run.options.caFile = server.caFile();
    run.options.requestsFile = file;
    run.options.connections = 4;
    run.options.threads = 2;
    run.options.rate = rate;
    run.options.seconds = 1;
    run.options.graceSeconds = 0.3;
    std::string error;
    ASSERT_TRUE(run.feed.loadFile(file, error)) << error;
    ASSERT_TRUE(LoadRun(run.options).run(run.feed, run.result, error)) << error;
    std::remove(file.c_str());
}

std::string joined(const std::vector<std::string>& failures)
{
    std::ostringstream out;
    for (const std::string& f : failures) {
        out << f << "; ";
    }
    return out.str();
}

void expectNoRepeats(TinyTlsServer& server, std::size_t expected)
{
    const std::vector<std::string> paths = server.paths();
    // The set drops duplicates, so equal sizes mean that no path arrived twice.
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size());
    EXPECT_EQ(paths.size(), expected);
}

} // namespace

// Each server behaviour shows in the report and, unless the run was clean, fails it.
TEST(LoadClient, AccountsForEveryConnectionAndReply)
{
    struct Case {
        const char* name;
        TinyTlsServer::Behaviour behaviour;
        // A negative refused means the exact count is not fixed; the test then expects more than
        // 150.
        long served, unanswered, refused;
        bool reconnects; // the server closed connections and the client opened them again
        const char* failure; // nullptr: the run passes
    };
    const Case cases[] = {
        { "every reply fine", {}, 4, 0, 0, false, nullptr },
        { "one connection never answered", { "{\"status\":0}", true }, 3, 1, 0, false,
            "1 of 4 connections not served" },
        { "refused outcome", { "{\"status\":3}" }, 4, 0, -1, false, "replies refused" },
        { "server closes after each reply", { "{\"status\":0}", false, true }, 4, 0, 0, true, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TinyTlsServer server(c.behaviour);
        LoadedRun run;
        // At 200 requests a second for one second, 1000 distinct lines cannot run out. The bounds
        // of 150 below leave room for about 50 requests lost to timing.
        load(server, run, 200, 1000);
        LoadReport report(run.options, run.feed, run.result);
        EXPECT_EQ(report.served(), c.served);
        EXPECT_EQ(report.unanswered(), c.unanswered);
        EXPECT_EQ(report.errors(), 0);
        EXPECT_EQ(report.reconnects() > 150, c.reconnects);
        if (c.refused >= 0) {
            EXPECT_EQ(report.refused(), c.refused);
        } else {
            EXPECT_GT(report.refused(), 150);
        }
        const std::string failures = joined(report.failures());
        if (c.failure) {
            EXPECT_NE(failures.find(c.failure), std::string::npos) << failures;
        } else {
            EXPECT_EQ(failures, "");
            // An open-loop client keeps to its schedule against a server that keeps up: the 200
            // requests due in the second, no more.
            EXPECT_LE(run.feed.handedOut(), 200u);
            EXPECT_GT(report.achievedRate(), 150);
        }
        // This also holds for the silent connection, since the server records a path before it
        // decides whether to answer.
        expectNoRepeats(server, std::size_t(run.feed.handedOut()));
    }
}

TEST(LoadClient, StopsWhenTheRequestsRunOutInsteadOfRepeating)
{
    TinyTlsServer server({});
    LoadedRun run;
    // At 200 requests a second, 40 lines last about 0.2 s, well inside the one-second run.
    load(server, run, 200, 40);
    LoadReport report(run.options, run.feed, run.result);
    EXPECT_TRUE(run.feed.ranOut());
    EXPECT_NE(joined(report.failures()).find("requests ran out after 40"), std::string::npos);
    expectNoRepeats(server, 40);
    std::ostringstream printed;
    report.print(printed);
    EXPECT_NE(printed.str().find("distinct requests 40 of 40 prepared, ran out after 40"), std::string::npos)
        << printed.str();
}

TEST(LoadClient, ALineWithASessionSendsItAsTheSessionCookie)
{
    TinyTlsServer server({});
    LoadedRun run;
    load(server, run, 40, 60, true);
    const std::vector<std::string> heads = server.heads();
    ASSERT_FALSE(heads.empty());
    for (const std::string& head : heads) {
        const std::size_t number = head.find("?n=") + 3;
        const int i = std::stoi(head.substr(number));
        EXPECT_EQ(head.find('\t'), std::string::npos) << head;
        const std::string cookie = "\r\nCookie: pellamor_session=session-" + std::to_string(i) + "\r\n";
        EXPECT_EQ(head.find("Cookie:") != std::string::npos, i % 2 == 1) << head;
        if (i % 2 == 1) {
            EXPECT_NE((head + "\r\n").find(cookie), std::string::npos) << head;
        }
    }
}
