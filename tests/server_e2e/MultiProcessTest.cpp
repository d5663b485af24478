/*
 * Checks that server processes sharing one database act as one: a report or store order sent to
 * three of them at once counts once, a killed process takes no confirmed report with it,
 * simultaneous starts succeed, and a shifted machine clock earns no extra bonus. A fixture writes
 * one config, starts three processes from it and hands out clients for each. The tests drive these
 * from threads and then read the tables directly to compare what was booked with the balances.
 * Each test skips itself unless the PostgreSQL environment variable is set.
 */
#include "tests/server_e2e/GameRequests.h"
#include "tests/server_e2e/ServerProcess.h"
#include "tests/server_e2e/TestCertificates.h"
#include "tests/server_e2e/TestClient.h"
#include "tests/server_e2e/TestReply.h"
#include "tests/server_unit/TestDatabase.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Three server programs on one PostgreSQL database, as behind a load balancer. Only the
// PostgreSQL run has a database several processes can share; the SQLite run skips these.
class ThreeProcesses {
public:
    // Port 0 lets the system choose, so the three processes can share one config file without
    // clashing. Failures to start are not raised here; a test must ask started() before it uses
    // the processes.
    ThreeProcesses()
        : folder_(makeFolder())
        , database_(folder_ + "/unused.db")
    {
        const TestCertificates& certs = TestCertificates::get();
        std::ofstream(folder_ + "/config.json")
            << "{\"port\": 0, \"threads\": 4, \"database\": \"" << database_.location()
            << "\", \"cert_file\": \"" << certs.certFile << "\", \"key_file\": \"" << certs.keyFile
            << "\", \"receipt_check\": \"accept_any\", \"require_sessions\": false, "
               "\"connections_per_address\": 1000, \"round_time_limit\": false}";
        for (int i = 0; i < 3; ++i) {
            processes_.push_back(std::make_unique<ServerProcess>(
                folder_ + "/config.json", folder_ + "/server" + std::to_string(i) + ".log"));
        }
    }
    // The processes are ended before their folder is deleted. The database member is destroyed
    // after this body, so it outlives its users.
    ~ThreeProcesses()
    {
        processes_.clear();
        std::filesystem::remove_all(folder_);
    }
    // A port of 0 or less means that the process did not come up.
    bool started() const
    {
        for (const auto& p : processes_) {
            if (p->port() <= 0) {
                return false;
            }
        }
        return true;
    }
    ServerProcess& process(int i) { return *processes_[std::size_t(i)]; }
    // Each call opens a separate client for process i, so a thread can have one to itself.
    std::unique_ptr<TestClient> client(int i)
    {
        return std::make_unique<TestClient>(process(i).port(), TestCertificates::get().caFile);
    }
    const TestDatabase& database() const { return database_; }

private:
    static std::string makeFolder()
    {
        // mkdtemp writes the final name over the X characters, so it needs a writable array and
        // not a string literal.
        char pattern[] = "/tmp/pellamor-multi-XXXXXX";
        return mkdtemp(pattern);
    }
    // Declared in the order they depend on each other: the database is built from the folder's
    // path, and the processes from a config that names both.
    std::string folder_;
    TestDatabase database_;
    std::vector<std::unique_ptr<ServerProcess>> processes_;
};

// An unset variable and an empty one both count as no PostgreSQL run.
bool postgresRun()
{
    const char* cluster = std::getenv("PELLAMOR_TEST_POSTGRES");
    return cluster && *cluster;
}

// Logs the device in as a guest and returns its user id, or -1 for an unreadable or refused reply,
// so callers need only test for a positive number.
int login(TestClient& client, const std::string& device)
{
    auto reply
        = parseReply(client.get("/user_new/loginUser", "loginInfo", device + "::m::o::en::b::1.3.3::::i::"));
    return reply && reply->status == 0 ? reply->playerData.userId : -1;
}

// A bought round's id, or -1.
int buyRound(TestClient& client, int userId)
{
    auto reply = parseReply(
        client.get("/user_new/getGameInfo", "playInfo", std::to_string(userId) + "::1::1::1.3.3"));
    return reply && reply->status == 0 ? reply->config.round : -1;
}

// Sends the same request through each client at the same moment; the replies' statuses.
std::vector<int> sendTogether(
    std::vector<std::unique_ptr<TestClient>>& clients, const std::function<std::string(TestClient&)>& request)
{
    // Sized before the threads start, so each can write its own element without a lock and nothing
    // is reallocated. An unreadable reply becomes -2, which no caller can mistake for success.
    std::vector<int> statuses(clients.size(), -1);
    // Counts one arrival per client. With three clients, the first two threads wait here until the
    // third arrives, and then all send; without it the first request could be finished before the
    // last thread exists.
    std::latch start(std::ptrdiff_t(clients.size()));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs.
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            auto reply = parseReply(request(*clients[i]));
            statuses[i] = reply ? reply->status : -2;
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    return statuses;
}

// Whether the requests really overlap depends on timing, so the tests that use this repeat the
// attempt with a new round or order each time.
const int kTries = 25;

} // namespace

TEST(MultiProcess, TheSameReportAtThreeProcessesAtOncePaysOnce)
{
    if (!postgresRun()) {
        GTEST_SKIP() << "several processes share a PostgreSQL database only";
    }
    signal(SIGPIPE, SIG_IGN);
    ThreeProcesses servers;
    ASSERT_TRUE(servers.started());
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(servers.client(i));
    }
    // Only the first client logs in. The other two send the same user id without a login, which
    // the config permits by not requiring sessions.
    const int id = login(*clients[0], "multi-report");
    ASSERT_GT(id, 0);
    for (int n = 0; n < kTries; ++n) {
        // The purchase moves round the processes, 0, 1, 2, 0 and so on, so the round is often
        // reported to processes that did not sell it.
        const int round = buyRound(*clients[std::size_t(n % 3)], id);
        ASSERT_GT(round, 0);
        // Built once per try, so the three processes receive identical fields.
        const std::string fields = reportFields(id, 1, 10, 1, 0, {}, -1, round);
        std::vector<int> statuses = sendTogether(
            clients, [&](TestClient& c) { return c.get("/user_new/finishGame", "finishInfo", fields); });
        for (int status : statuses) {
            EXPECT_EQ(status, 0) << "try " << n; // the repeats are answered, not paid
        }
    }
    const TestDatabase& db = servers.database();
    const std::string user = std::to_string(id);
    // 75 reports were sent for 25 rounds, and only 25 rows may exist.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM reports WHERE user_id = " + user), kTries);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM rounds WHERE user_id = " + user + " AND state = 1"), kTries);
    // The balance is the start plus what the reports booked (each within what its round's seed
    // allows), each once.
    EXPECT_GT(db.scalar("SELECT SUM(coins) FROM reports WHERE user_id = " + user), 0);
    EXPECT_EQ(db.scalar("SELECT 1000 + SUM(coins) FROM reports WHERE user_id = " + user),
        db.scalar("SELECT coins FROM accounts WHERE id = " + user));
    // Chips move both ways: a report adds what was won and takes the round's price. Starting at
    // 20, reports that won 25 in all and cost 10 must leave 35.
    EXPECT_EQ(db.scalar("SELECT 20 + SUM(chips) - SUM(price) FROM reports WHERE user_id = " + user),
        db.scalar("SELECT chips FROM accounts WHERE id = " + user));
}

TEST(MultiProcess, TheSameStoreOrderAtThreeProcessesAtOnceIsGrantedOnce)
{
    if (!postgresRun()) {
        GTEST_SKIP() << "several processes share a PostgreSQL database only";
    }
    signal(SIGPIPE, SIG_IGN);
    ThreeProcesses servers;
    ASSERT_TRUE(servers.started());
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(servers.client(i));
    }
    const int id = login(*clients[0], "multi-order");
    ASSERT_GT(id, 0);
    for (int n = 0; n < kTries; ++n) {
        // The order id depends on the try alone, so the three requests of one try carry the same
        // order and the next try a new one.
        const std::string query = "/user_new/setPaylog?data=google::" + std::to_string(id)
            + "::com.corvane.Pellamor&receipt="
            + TestClient::payload(
                receiptFields("GPA.multi-" + std::to_string(n), "com.corvane.pellamor.iap.chips100"));
        std::vector<int> statuses = sendTogether(clients, [&](TestClient& c) { return c.raw(query); });
        // All three must succeed, including the two that find the order already granted; the
        // counts below show that they added nothing.
        for (int status : statuses) {
            EXPECT_EQ(status, 0) << "try " << n;
        }
    }
    const TestDatabase& db = servers.database();
    const std::string user = std::to_string(id);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM purchases WHERE user_id = " + user), kTries);
    // 25 orders of 100 chips on top of the first 20 make 2520; one order granted twice would make
    // 2620.
    EXPECT_EQ(db.scalar("SELECT chips FROM accounts WHERE id = " + user), 20 + 100 * kTries);
}

TEST(MultiProcess, AKilledProcessLeavesTheOthersServingAndEveryAcknowledgedReportOnce)
{
    if (!postgresRun()) {
        GTEST_SKIP() << "several processes share a PostgreSQL database only";
    }
    // Writing to a connection whose server was killed raises SIGPIPE, which by default would end
    // the test program; ignored, the write just fails and the player returns.
    signal(SIGPIPE, SIG_IGN);
    ThreeProcesses servers;
    ASSERT_TRUE(servers.started());
    // Six players, two on each process, report rounds as fast as they can.
    std::mutex mutex;
    std::map<int, std::vector<std::string>> acknowledged; // user id → report fields
    std::atomic<int> count { 0 };
    std::atomic<int> afterKill { 0 };
    std::atomic<bool> killed { false };
    std::atomic<bool> stop { false };
    // Player p stays with process p % 3, so players 1 and 4 are on the process that gets killed.
    // They return at their first failed request, while the other four go on until stop is set.
    auto player = [&](int p) {
        auto client = servers.client(p % 3);
        int id = login(*client, "multi-kill-" + std::to_string(p));
        if (id <= 0) {
            return;
        }
        while (!stop) {
            int round = buyRound(*client, id);
            if (round <= 0) {
                return;
            }
            std::string fields = reportFields(id, 1, 10, 1, 0, {}, -1, round);
            auto reply = parseReply(client->get("/user_new/finishGame", "finishInfo", fields));
            if (!reply || reply->status != 0) {
                return;
            }
            // Guards the map, which all the players fill. It is reached only after a reply with
            // status 0, so an unanswered report is not listed.
            std::lock_guard<std::mutex> lock(mutex);
            acknowledged[id].push_back(fields);
            ++count;
            if (killed) {
                ++afterKill;
            }
        }
    };
    std::vector<std::thread> players;
    for (int p = 0; p < 6; ++p) {
        players.emplace_back(player, p);
    }
    // Waits until reports are flowing, so that the kill falls among requests and not before them.
    while (count < 60) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    servers.process(1).kill(SIGKILL);
    // Set after the signal is sent, so that afterKill starts counting only then.
    killed = true;
    // The other two go on serving their players.
    for (int i = 0; i < 5000 && afterKill < 60; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Players look at this between rounds, so each finishes the report it is sending before it
    // returns.
    stop = true;
    for (std::thread& t : players) {
        t.join();
    }
    EXPECT_GE(afterKill.load(), 60);

    // The players have joined, so the map can be read from here on without the mutex.
    const TestDatabase& db = servers.database();
    auto client = servers.client(0);
    for (const auto& [id, reports] : acknowledged) {
        const std::string user = std::to_string(id);
        for (const std::string& fields : reports) {
            // The last of the thirteen fields is the round id, the key by which a report is looked
            // up.
            const std::string round = fields.substr(fields.rfind("::") + 2);
            EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM reports WHERE round_id = " + round), 1) << round;
            // Sent again to a survivor: answered, not paid again.
            EXPECT_EQ(parseReply(client->get("/user_new/finishGame", "finishInfo", fields))->status, 0);
        }
        const std::int64_t booked = db.scalar("SELECT COUNT(*) FROM reports WHERE user_id = " + user);
        // More rows than confirmed reports is allowed: a player with 15 confirmed may have a
        // sixteenth that was booked just before the kill cut off its answer.
        EXPECT_GE(booked, std::int64_t(reports.size())) << user;
        // Compared after the repeats above, so coins paid a second time without a new row would
        // show here.
        EXPECT_EQ(db.scalar("SELECT coins FROM accounts WHERE id = " + user),
            db.scalar("SELECT 1000 + COALESCE(SUM(coins), 0) FROM reports WHERE user_id = " + user))
            << user;
    }
}

TEST(MultiProcess, ThreeProcessesStartedAtOnceWithSandboxPlayersAllComeUp)
{
    if (!postgresRun()) {
        GTEST_SKIP() << "needs the PostgreSQL test run";
    }
    const TestCertificates& certs = TestCertificates::get();
    // Each trial takes a new folder and TestDatabase, so the three starts meet on fresh data every
    // time; a clash between them may not show at the first attempt.
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE(trial);
        char pattern[] = "/tmp/pellamor-starts-XXXXXX";
        const std::string folder = mkdtemp(pattern);
        TestDatabase database(folder + "/unused.db");
        // Friends who already play: every start opens their accounts, once in all.
        std::ofstream(folder + "/config.json")
            << "{\"port\": 0, \"threads\": 2, \"database\": \"" << database.location()
            << "\", \"cert_file\": \"" << certs.certFile << "\", \"key_file\": \"" << certs.keyFile
            << "\", \"receipt_check\": \"accept_any\", \"facebook_sandbox\": ["
               "{\"token\": \"t1\", \"id\": \"9101\", \"name\": \"Maya\", \"friends\": [\"9102\"], "
               "\"playing_level\": 7},"
               "{\"token\": \"t2\", \"id\": \"9102\", \"name\": \"Omar\", \"friends\": [\"9101\"], "
               "\"playing_level\": 12}]}";
        // The slots exist before the threads do, and each thread fills its own, so no lock is
        // needed.
        std::vector<std::unique_ptr<ServerProcess>> processes(3);
        std::vector<std::thread> starts;
        for (std::size_t i = 0; i < processes.size(); ++i) {
            // Started from separate threads because one after another the first process could have
            // set up the database before the second began.
            starts.emplace_back([&, i] {
                processes[i] = std::make_unique<ServerProcess>(
                    folder + "/config.json", folder + "/server" + std::to_string(i) + ".log");
            });
        }
        for (std::thread& start : starts) {
            start.join();
        }
        for (std::size_t i = 0; i < processes.size(); ++i) {
            // An expectation and not an assertion, so each process that failed is named and the
            // folder is still removed.
            EXPECT_GT(processes[i]->port(), 0) << "process " << i << " did not come up";
        }
        // Three processes with two players each could open 6 accounts; 2 means that each player
        // was opened once.
        EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM accounts WHERE facebook_id IN ('9101', '9102')"), 2);
        // The processes must end before the folder and the trial's database go.
        processes.clear();
        std::filesystem::remove_all(folder);
    }
}

// The grants of several processes follow one clock, the database's: a process on a machine whose
// clock runs a day ahead grants no second daily bonus right after another process granted one.
TEST(MultiProcess, AProcessWhoseMachineRunsADayAheadGrantsNoSecondDailyBonus)
{
    const char* faketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";
    if (!postgresRun()) {
        GTEST_SKIP() << "needs the PostgreSQL test run";
    }
    // The library is optional on a machine, so its absence skips the test and does not fail it.
    if (!std::filesystem::exists(faketime)) {
        GTEST_SKIP() << "needs faketime (scripts/install-deps.sh)";
    }
    const TestCertificates& certs = TestCertificates::get();
    char pattern[] = "/tmp/pellamor-clock-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    TestDatabase database(folder + "/unused.db");
    std::ofstream(folder + "/config.json")
        << "{\"port\": 0, \"threads\": 2, \"database\": \"" << database.location() << "\", \"cert_file\": \""
        << certs.certFile << "\", \"key_file\": \"" << certs.keyFile
        << "\", \"receipt_check\": \"accept_any\", \"require_sessions\": false}";
    ServerProcess today(folder + "/config.json", folder + "/today.log");
    // The environment is given to this process alone: the preloaded library shifts the time it
    // sees by one day, while the first process and the test keep the real time.
    ServerProcess ahead(folder + "/config.json", folder + "/ahead.log",
        { std::string("LD_PRELOAD=") + faketime, "FAKETIME=+1d", "FAKETIME_DONT_RESET=1" });
    ASSERT_GT(today.port(), 0);
    ASSERT_GT(ahead.port(), 0);
    TestClient first(today.port(), certs.caFile);
    TestClient second(ahead.port(), certs.caFile);
    const auto login = parseReply(
        first.get("/user_new/loginUser", "loginInfo", "clock-device::m::o::en::b::1.3.3::::i::"));
    ASSERT_TRUE(login);
    const std::string id = std::to_string(login->playerData.userId);
    // The first bonus goes through the process with the real clock, so the second request comes
    // moments later by the database's time but a day later by its own machine's.
    const auto granted = parseReply(first.get("/user_new/resetBonusTime", "resetInfo", id));
    ASSERT_TRUE(granted);
    EXPECT_EQ(granted->status, 0) << granted->message;
    const auto again = parseReply(second.get("/user_new/resetBonusTime", "resetInfo", id));
    ASSERT_TRUE(again);
    EXPECT_NE(again->status, 0) << "granted twice by two clocks";
    // The text is checked as well, because a refusal for another reason, such as an unknown user,
    // would also have a status other than 0.
    EXPECT_EQ(again->message, "bonus not ready");
    std::filesystem::remove_all(folder);
}
