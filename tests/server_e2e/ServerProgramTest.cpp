// The server program as an operator runs it: its usage, a port already taken, its log and a stop.
#include "tests/server_e2e/ServerProgram.h"
#include "tests/server_e2e/RawConnection.h"
#include "tests/server_e2e/TestCertificates.h"
#include "tests/server_e2e/TestClient.h"
#include "tests/server_e2e/TestReply.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>

#include <thread>
#include <tuple>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <vector>

namespace {

// A temporary folder with a configuration for a server on port (0: a free one).
class ServerFolder {
public:
    // more is pasted as it stands between the last value and the closing brace, so it must begin
    // with a comma, as in ", \"drain_seconds\": 2".
    explicit ServerFolder(int port = 0, const std::string& more = "")
    {
        char pattern[] = "/tmp/pellamor-program-XXXXXX";
        path = mkdtemp(pattern);
        const TestCertificates& certs = TestCertificates::get();
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before a server is started on it.
        std::ofstream(path + "/config.json")
            << "{\"port\": " << port << ", \"threads\": 2, \"database\": \"" << database()
            << "\", \"cert_file\": \"" << certs.certFile << "\", \"key_file\": \"" << certs.keyFile
            << "\", \"receipt_check\": \"accept_any\"" << more << "}";
    }
    // Tests declare the folder before the server that uses it. Locals are destroyed in reverse
    // order, so the program has been stopped before its database and log are removed.
    ~ServerFolder() { std::filesystem::remove_all(path); }
    std::string config() const { return path + "/config.json"; }
    std::string database() const { return path + "/pellamor.db"; }
    std::string log() const { return path + "/server.log"; }
    std::string path;
};

// Gives the first column of the first row, or -1 when the file cannot be opened or the query
// fails, which keeps a failure apart from a true count of 0. The read-only open never creates a
// missing database.
std::int64_t count(const std::string& database, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::int64_t value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
    }
    // The statement goes first, because sqlite3_close refuses a connection that still has one;
    // finalizing a null statement does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

} // namespace

TEST(ServerProgram, WithoutArgumentsPrintsItsUsageAndMakesNoFile)
{
    char pattern[] = "/tmp/pellamor-noargs-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    // The log lies beside the folder, not in it, since the program's working folder must still be
    // empty at the end.
    const std::string log = folder + ".log";
    ServerProgram server({}, log, folder);
    const int status = server.wait();
    // The status is the raw one from waitpid: WEXITSTATUS means something only after a normal
    // exit, so a death by signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_NE(server.logText().find("Usage: pellamor-server --config FILE"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
    std::filesystem::remove(log);
}

// --check-config says in one line what is wrong with a file, or that it is valid, and serves nothing.
TEST(ServerProgram, CheckConfigNamesTheBrokenKeyInOneLine)
{
    char pattern[] = "/tmp/pellamor-check-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    // Each case holds the file's text, a part of the expected line and the exit code. 4294967297
    // is 2^32 + 1, which would become 1 if it were cut to 32 bits and so pass as a thread count
    // from 1 to 1024; the check has to see the whole number.
    for (const auto& [json, line, code] : { std::tuple { R"({"synchronus": "normal"})",
                                                "unknown setting \"synchronus\"", 1 },
             std::tuple { R"({"threads": 4294967297})", "\"threads\" must be an integer from 1 to 1024", 1 },
             std::tuple { R"({"port": 0})", "is valid", 0 } }) {
        SCOPED_TRACE(json);
        std::ofstream(folder + "/config.json") << json;
        // Each start empties check.log, so the text and the line count below belong to this case
        // alone.
        ServerProgram check({ "--check-config", folder + "/config.json" }, folder + "/check.log", folder);
        const int status = check.wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == code) << status;
        const std::string log = check.logText();
        EXPECT_NE(log.find(line), std::string::npos) << log;
        // Standard output and error share the log, so this one line is all that the program wrote
        // to either.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    std::filesystem::remove_all(folder);
}

TEST(ServerProgram, ASecondServerOnATakenPortFailsClearlyAndTheFirstServesOn)
{
    ServerFolder first;
    ServerProgram running(first.config(), first.log());
    ASSERT_GT(running.port(), 0);
    // Only the port is shared; the second server has its own database and log, so a clash over
    // those cannot be what stops it.
    ServerFolder second(running.port());
    // The constructor with an argument list is used because it does not wait for a listening line,
    // which should not come here.
    ServerProgram beside({ "--config", second.config() }, second.log(), "");
    // If the second server did get the port it would run on; the limit turns that into an empty
    // status and a failed test, not an endless wait.
    const std::optional<int> status = beside.waitFor(std::chrono::seconds(10));
    ASSERT_TRUE(status) << "a second server took the port beside the first:\n" << beside.logText();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
    EXPECT_NE(
        beside.logText().find("127.0.0.1:" + std::to_string(running.port()) + ": the port is already in use"),
        std::string::npos)
        << beside.logText();
    // A login after the second server's exit shows that the first one still holds the port and
    // answers.
    TestClient client(running.port(), TestCertificates::get().caFile);
    auto login = parseReply(
        client.get("/user_new/loginUser", "loginInfo", "program-device::m::o::en::b::1.3.3::::i::"));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 0);
}

// Frees a known port with connections still open on it, then asks a new server for that same port.
TEST(ServerProgram, ARestartRightAfterSigtermWithPlayersConnectedBindsAtOnce)
{
    ServerFolder first;
    int port = 0;
    // Players whose connections are open when the stop comes: the server closes its side, and the
    // port keeps those connections (FIN-WAIT, TIME-WAIT) for up to a minute.
    std::vector<std::unique_ptr<RawConnection>> players;
    {
        // The inner block ends the first server, while players, declared outside it, keeps the
        // client ends of the connections open through the restart.
        ServerProgram running(first.config(), first.log());
        port = running.port();
        ASSERT_GT(port, 0);
        for (int i = 0; i < 8; ++i) {
            players.push_back(std::make_unique<RawConnection>(port));
            ASSERT_TRUE(players.back()->connected());
        }
        TestClient client(port, TestCertificates::get().caFile);
        ASSERT_TRUE(
            parseReply(client.get("/user_new/loginUser", "loginInfo", "restart::m::o::en::b::1.3.3::::i::")));
        // kill() returns only once the process has ended, so the second start cannot meet a first
        // server that is still stopping.
        const int status = running.kill(SIGTERM);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    ServerFolder second(port);
    ServerProgram restarted(second.config(), second.log());
    // port() is 0 when no listening line appears in time, so equality shows both that the server
    // started and that it got the port asked for.
    ASSERT_EQ(restarted.port(), port) << restarted.logText();
    TestClient client(port, TestCertificates::get().caFile);
    auto login = parseReply(
        client.get("/user_new/loginUser", "loginInfo", "after-restart::m::o::en::b::1.3.3::::i::"));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 0);
}

// Follows one failed start from the first try to the exit, then reads the log for the retry
// messages and for parts of the connection string.
TEST(ServerProgram, APostgresDatabaseDownAtStartIsTriedAgainForTheConfiguredTimeAndNotNamedInTheLog)
{
    ServerFolder folder;
    const TestCertificates& certs = TestCertificates::get();
    // Port 9 (discard), which nobody serves here: the database is down.
    std::ofstream(folder.config())
        << "{\"port\": 0, \"threads\": 1, \"database\": "
           "\"postgresql:///pellamor?host=127.0.0.1&port=9&user=secretuser\", "
           "\"database_start_wait_seconds\": 2, \"receipt_check\": \"accept_any\", \"cert_file\": \""
        << certs.certFile << "\", \"key_file\": \"" << certs.keyFile << "\"}";
    // The steady clock is read before the spawn, so the time measured below covers the program's
    // whole run.
    const auto start = std::chrono::steady_clock::now();
    ServerProgram server({ "--config", folder.config() }, folder.log(), "");
    const std::optional<int> status = server.waitFor(std::chrono::seconds(20));
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
    // The two waits looked for below, 250 and 500 ms, add up to only 750 ms, so this bound also
    // needs waiting beyond them. It stays under the configured 2 s to leave room for how the last
    // wait falls.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500))
        << "tried for a while";
    const std::string log = server.logText();
    EXPECT_NE(
        log.find("the PostgreSQL database does not answer (the database is unreachable); trying again in "
                 "250 ms"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("trying again in 500 ms"), std::string::npos) << "a growing delay:\n" << log;
    EXPECT_EQ(log.find("secretuser"), std::string::npos) << log;
    EXPECT_EQ(log.find("127.0.0.1"), std::string::npos) << log;
}

// The health paths a balancer asks: alive without the database, ready while the database answers;
// on SIGTERM with a drain the process is no longer ready but serves on for the drain, then stops.
TEST(ServerProgram, HealthPathsAndADrainBeforeTheStop)
{
    ServerFolder folder(0, ", \"drain_seconds\": 2");
    ServerProgram server(folder.config(), folder.log());
    ASSERT_GT(server.port(), 0);
    TestClient client(server.port(), TestCertificates::get().caFile);
    int status = 0;
    EXPECT_EQ(client.raw("/health/alive", &status), R"({"alive":true})");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(client.raw("/health/ready", &status), R"({"ready":true})");
    EXPECT_EQ(status, 200);

    // Taken before the signal, so that the length checked at the end includes the whole drain.
    const auto stopAsked = std::chrono::steady_clock::now();
    // send() returns at once; kill() would wait for the exit and leave no drain to look into.
    server.send(SIGTERM);
    // 400 ms let the program act on the signal and still leave about 1.6 s of the 2 s drain for
    // the two requests that follow.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(client.raw("/health/ready", &status), R"({"ready":false,"reason":"stopping"})");
    EXPECT_EQ(status, 503);
    auto login = parseReply(
        client.get("/user_new/loginUser", "loginInfo", "drain-device::m::o::en::b::1.3.3::::i::"));
    ASSERT_TRUE(login) << "requests are still served while the balancer moves players away";
    EXPECT_EQ(login->status, 0);
    const std::optional<int> ended = server.waitFor(std::chrono::seconds(10));
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << *ended;
    // The lower bound is 100 ms short of the drain: an exit soon after the signal fails, a small
    // difference in timing does not.
    EXPECT_GE(std::chrono::steady_clock::now() - stopAsked, std::chrono::milliseconds(1900));
    const std::string log = server.logText();
    EXPECT_NE(log.find("draining: /Pellamor/health/ready answers \"stopping\" for 2 s"), std::string::npos) << log;
    // Only the alive path can be looked for, as the draining line just checked names the ready
    // path itself.
    EXPECT_EQ(log.find("/health/alive"), std::string::npos) << "health checks stay out of the log";
}

// The metrics, on a port of their own: what was served, by path and status, in the Prometheus text
// format, apart from the players' port.
TEST(ServerProgram, MetricsCountTheRequestsOnAPortOfTheirOwn)
{
    // Port 0 lets the system pick a free one, so the test has to read the real number from the
    // log.
    ServerFolder folder(0, ", \"metrics_port\": 0");
    ServerProgram server(folder.config(), folder.log());
    ASSERT_GT(server.port(), 0);
    std::smatch found;
    // The log is read once, after port() is known, so the metrics line must be there by then. The
    // text is kept in a variable because the matches in found point into it.
    const std::string log = server.logText();
    ASSERT_TRUE(std::regex_search(log, found, std::regex("metrics on http://127\\.0\\.0\\.1:([0-9]+)/metrics"))) << log;
    const int metricsPort = std::stoi(found[1]);
    {
        TestClient client(server.port(), TestCertificates::get().caFile);
        auto login = parseReply(
            client.get("/user_new/loginUser", "loginInfo", "metrics-device::m::o::en::b::1.3.3::::i::"));
        ASSERT_TRUE(login);
        client.get("/no/such/endpoint", "x", "y");
    }
    // The metrics address is plain http, so this client needs no test certificate, unlike the one
    // for the players' port.
    httplib::Client scrape("127.0.0.1", metricsPort);
    const auto reply = scrape.Get("/metrics");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    // The server is new and got one login and one unknown path, so each of these two counters
    // stands at 1; the 404 is counted under its own path and status.
    EXPECT_NE(reply->body.find("pellamor_requests_total{path=\"/Pellamor/user_new/loginUser\",status=\"200\"} 1"),
        std::string::npos)
        << reply->body;
    EXPECT_NE(reply->body.find("pellamor_requests_total{path=\"/Pellamor/no/such/endpoint\",status=\"404\"} 1"),
        std::string::npos);
    // For these families only the name is looked for; their values are left open.
    for (const char* family : { "pellamor_request_duration_seconds_count", "pellamor_requests_shed_total",
             "pellamor_sqlite_batch_requests_count", "pellamor_sqlite_sync_seconds_count", "pellamor_connections_open",
             "pellamor_connections_refused_total" }) {
        EXPECT_NE(reply->body.find(family), std::string::npos) << family;
    }
}

// Reads the log after the process has ended, when nothing more can be added to it, and then opens
// the database that the server left behind.
TEST(ServerProgram, LogsEachRequestWithoutItsQueryAndStopsCleanlyOnSigterm)
{
    ServerFolder folder;
    ServerProgram server(folder.config(), folder.log());
    ASSERT_GT(server.port(), 0);
    {
        TestClient client(server.port(), TestCertificates::get().caFile);
        auto login = parseReply(
            client.get("/user_new/loginUser", "loginInfo", "program-device::m::o::en::b::1.3.3::::i::"));
        ASSERT_TRUE(login);
        client.get("/no/such/endpoint", "x", "y");
    }
    const int status = server.kill(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = server.logText();
    // The status must follow the path directly, as in "loginUser 200 3.4 ms", so a query printed
    // after the path would break the match.
    EXPECT_TRUE(std::regex_search(
        log, std::regex("pellamor-server: GET /Pellamor/user_new/loginUser 200 [0-9]+\\.[0-9] ms\n")))
        << log;
    EXPECT_TRUE(std::regex_search(
        log, std::regex("pellamor-server: GET /Pellamor/no/such/endpoint 404 [0-9]+\\.[0-9] ms\n")))
        << log;
    EXPECT_EQ(log.find("loginInfo"), std::string::npos) << "the query stays out of the log";
    EXPECT_NE(log.find("pellamor-server: stopping on SIGTERM\n"), std::string::npos) << log;
    EXPECT_NE(log.find("pellamor-server: stopped; database closed, log checkpointed\n"), std::string::npos)
        << log;
    // The whole database is in its main file: the log is gone or empty, and the account is there.
    const std::string wal = folder.database() + "-wal";
    // The test for existence comes first, because file_size throws for a missing file.
    EXPECT_TRUE(!std::filesystem::exists(wal) || std::filesystem::file_size(wal) == 0);
    // The one login made the one account. A result of -1 would mean that the file or its table
    // could not be read.
    EXPECT_EQ(count(folder.database(), "SELECT COUNT(*) FROM accounts"), 1);
}
