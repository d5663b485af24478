/*
 * Runs a server program from a temporary folder, has two client threads buy and report rounds
 * against it, kills it with SIGKILL while they are still sending, and starts a second one on the
 * same database. The threads share a mutex-guarded list of the reports that were answered with
 * status 0, and a counter that tells the main thread when to kill. Once both have joined, the list
 * is checked against the tables and each listed report is sent again before the balances are
 * compared.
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
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

TEST(CrashSafety, KilledDuringReportsKeepsEveryAcknowledgedReportOnce)
{
    signal(SIGPIPE, SIG_IGN); // the server dies in the middle of our writes
    const TestCertificates& certs = TestCertificates::get();
    ASSERT_FALSE(certs.caFile.empty());
    char pattern[] = "/tmp/pellamor-crash-XXXXXX";
    std::string dir = mkdtemp(pattern);
    TestDatabase db(dir + "/pellamor.db");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the server reads it.
    std::ofstream(dir + "/config.json")
        << "{\"port\": 0, \"threads\": 4, \"database\": \"" << db.location() << "\", \"cert_file\": \""
        << certs.certFile << "\", \"key_file\": \"" << certs.keyFile
        << "\", \"receipt_check\": \"accept_any\", \"require_sessions\": false, \"round_time_limit\": false}";
    auto server = std::make_unique<ServerProcess>(dir + "/config.json", dir + "/first.log");
    ASSERT_GT(server->port(), 0);

    // Two players report rounds as fast as they can until the server dies under them.
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> acknowledged; // user id, report fields
    std::atomic<int> count { 0 };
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
            // Only a report answered with status 0 gets this far, so the list holds no more than
            // the server confirmed.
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
    server->kill(SIGKILL);
    first.join();
    second.join();

    server = std::make_unique<ServerProcess>(dir + "/config.json", dir + "/second.log");
    ASSERT_GT(server->port(), 0);
    if (!db.postgres()) {
        EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
    }
    TestClient client(server->port(), certs.caFile);
    for (const auto& [id, fields] : acknowledged) {
        // The round id is the last field: from "7::1::10::1::0::0::0::0::0::0::0::-1::42" this
        // takes "42".
        std::string round = fields.substr(fields.rfind("::") + 2);
        EXPECT_EQ(db.text("SELECT state FROM rounds WHERE id = " + round), "1") << round;
        // A repeat has to be answered like the first send; if it paid coins without booking a row,
        // the balance check below would be off.
        EXPECT_EQ(parseReply(client.get("/user_new/finishGame", "finishInfo", fields))->status, 0);
    }
    // Every report in the database was applied exactly once: the balance is the start plus the
    // coins the reports booked (each within what its round's seed allows).
    for (const char* device : { "crash-device-1", "crash-device-2" }) {
        auto login = parseReply(client.get(
            "/user_new/loginUser", "loginInfo", std::string(device) + "::m::o::en::b::1.3.3::::i::"));
        const std::string user = std::to_string(login->playerData.userId);
        const int booked = std::stoi(db.text("SELECT COALESCE(SUM(coins), 0) FROM reports WHERE user_id = " + user));
        EXPECT_GT(booked, 0) << device;
        // With 20 reports that booked 10 coins each, the login must show 1200.
        EXPECT_EQ(login->playerData.coins, 1000 + booked) << device;
    }
    // The table may hold more than the list, because a report can be committed and its answer lost
    // in the kill.
    EXPECT_GE(std::stoi(db.text("SELECT COUNT(*) FROM reports")), int(acknowledged.size()));
    // The process goes before the folder that holds its config and log.
    server.reset();
    std::filesystem::remove_all(dir);
}
