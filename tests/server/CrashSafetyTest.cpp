/*
 * Starts the server program as a child process, lets two client threads play and report rounds
 * against it, and kills it with SIGKILL while they are still sending. A second process then opens
 * the same database, and the test compares it with the reports whose replies arrived.
 * ServerProcess learns the port from the log, so each start has its own log file, while queryText
 * reads the database directly, past the server. The players must be joined before the list of
 * acknowledged reports is read without its mutex.
 */
#include "tests/server/GameRequests.h"
#include "tests/server/TestCertificates.h"
#include "tests/server/TestClient.h"
#include "tests/server/TestReply.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// The real server program, started and killed by this test.
class ServerProcess {
public:
    // Returns once the port shows up in the log or the wait runs out, so the caller checks port()
    // before connecting. A failed spawn leaves pid_ at -1, which turns kill() into a no-op.
    ServerProcess(const std::string& config, const std::string& log)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stderr becomes the log that waitForPort reads; O_TRUNC drops old text, so a
        // port from an earlier run cannot be picked up.
        posix_spawn_file_actions_addopen(
            &actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string program = PELLAMOR_SERVER_BINARY;
        std::string flag = "--config";
        char* argv[] = { program.data(), flag.data(), const_cast<char*>(config.c_str()), nullptr };
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        port_ = waitForPort(log);
    }
    ~ServerProcess() { kill(SIGTERM); }
    int port() const { return port_; }
    // Waits until the process is gone, so a restart does not overlap with it on the database.
    // Setting pid_ to -1 keeps the destructor from signalling a reaped process id.
    void kill(int signal)
    {
        if (pid_ > 0) {
            ::kill(pid_, signal);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    // Rereads the whole log up to 500 times, 10 ms apart, so it gives up after about five seconds
    // and returns 0.
    static int waitForPort(const std::string& log)
    {
        const std::string marker = "listening on https://127.0.0.1:";
        for (int i = 0; i < 500; ++i) {
            std::ifstream file(log);
            std::stringstream text;
            text << file.rdbuf();
            std::size_t at = text.str().find(marker);
            if (at != std::string::npos) {
                return std::atoi(text.str().c_str() + at + marker.size());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }
    pid_t pid_ = -1;
    int port_ = 0;
};

// Gives the first column of the first row as text; an SQL error, no row and NULL all come back as
// an empty string.
std::string queryText(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied
        // here.
        value = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return value;
}

} // namespace

TEST(CrashSafety, KilledDuringReportsKeepsEveryAcknowledgedReportOnce)
{
    signal(SIGPIPE, SIG_IGN); // the server dies in the middle of our writes
    const TestCertificates& certs = TestCertificates::get();
    ASSERT_FALSE(certs.caFile.empty());
    char pattern[] = "/tmp/pellamor-crash-XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string db = dir + "/pellamor.db";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server starts.
    std::ofstream(dir + "/config.json")
        << "{\"port\": 0, \"threads\": 4, \"database\": \"" << db << "\", \"cert_file\": \"" << certs.certFile
        << "\", \"key_file\": \"" << certs.keyFile
        << "\", \"receipt_check\": \"accept_any\", \"require_sessions\": false}";
    auto server = std::make_unique<ServerProcess>(dir + "/config.json", dir + "/first.log");
    ASSERT_GT(server->port(), 0);

    // Two players report rounds as fast as they can until the server dies under them.
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> acknowledged; // user id, report fields
    std::atomic<int> count { 0 };
    // Runs on both threads, each with its own client. The first missing or refused reply ends the
    // loop, which is how the kill stops the players.
    auto player = [&](const std::string& device) {
        TestClient client(server->port(), certs.caFile);
        auto login = parseReply(
            client.get("/user_new/loginUser", "loginInfo", device + "::m::o::en::b::1.3.3::::i::"));
        if (!login || login->status != 0) {
            return;
        }
        int id = login->playerData.userId;
        while (true) {
            auto round = parseReply(
                client.get("/user_new/getGameInfo", "playInfo", std::to_string(id) + "::1::1::1.3.3"));
            if (!round || round->status != 0) {
                return;
            }
            std::string fields = reportFields(id, 1, 10, 1, 0, {}, -1, round->config.round);
            auto reply = parseReply(client.get("/user_new/finishGame", "finishInfo", fields));
            if (!reply || reply->status != 0) {
                return;
            }
            // Only a report answered with status 0 gets here; one that was stored but whose reply
            // was lost stays out of the list.
            std::lock_guard<std::mutex> lock(mutex);
            acknowledged.emplace_back(id, fields);
            ++count;
        }
    };
    std::thread first(player, "crash-device-1");
    std::thread second(player, "crash-device-2");
    while (count < 40) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // SIGKILL cannot be caught, so no shutdown code of the server gets to run.
    server->kill(SIGKILL);
    first.join();
    second.join();

    server = std::make_unique<ServerProcess>(dir + "/config.json", dir + "/second.log");
    ASSERT_GT(server->port(), 0);
    EXPECT_EQ(queryText(db, "PRAGMA integrity_check"), "ok");
    TestClient client(server->port(), certs.caFile);
    for (const auto& [id, fields] : acknowledged) {
        // The round number is the last field: fields ending in "::-1::555" give "555".
        std::string round = fields.substr(fields.rfind("::") + 2);
        EXPECT_EQ(queryText(db, "SELECT state FROM rounds WHERE id = " + round), "1") << round;
        // Sending the same report again must succeed too, and the coin check below shows that the
        // repeat paid nothing.
        EXPECT_EQ(parseReply(client.get("/user_new/finishGame", "finishInfo", fields))->status, 0);
    }
    // Every report in the database was applied exactly once: each paid 10 coins.
    for (const char* device : { "crash-device-1", "crash-device-2" }) {
        auto login = parseReply(client.get(
            "/user_new/loginUser", "loginInfo", std::string(device) + "::m::o::en::b::1.3.3::::i::"));
        std::string reports = queryText(
            db, "SELECT COUNT(*) FROM reports WHERE user_id = " + std::to_string(login->playerData.userId));
        // A new player starts with 1000 coins, so 25 stored reports must give 1250.
        EXPECT_EQ(login->playerData.coins, 1000 + 10 * std::stoi(reports)) << device;
    }
    // More rows than acknowledged reports are fine, as the kill can fall between storing a report
    // and answering it.
    EXPECT_GE(std::stoi(queryText(db, "SELECT COUNT(*) FROM reports")), int(acknowledged.size()));
    // Stops the server and waits for it before its directory is deleted.
    server.reset();
    std::filesystem::remove_all(dir);
}
