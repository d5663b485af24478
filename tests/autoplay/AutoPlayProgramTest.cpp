// `pellamor --autoplay 2` against the server program, both as a player starts them: the table it
// prints and the account it reports are the server's own figures, and the server paid its honest
// rounds as reported.
#include "tests/server_e2e/ServerProgram.h"
#include "tests/server_e2e/TestCertificates.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Runs the game program with arguments, its standard output into `out` and its errors into `err`;
// the raw wait status.
int runGame(const std::vector<std::string>& arguments, const std::string& out, const std::string& err)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(
        &actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(
        &actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words { PELLAMOR_GAME_BINARY };
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    int status = -1;
    if (posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

std::string fileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The rows of a query as text, one line each, columns joined with blanks.
std::string rows(const std::string& database, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                const unsigned char* text = sqlite3_column_text(statement, column);
                out += (column ? " " : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
            }
            out += "\n";
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

} // namespace

TEST(AutoPlayProgram, TwoRoundsPrintTheServersFigures)
{
    const TestCertificates& certs = TestCertificates::get();
    ASSERT_FALSE(certs.caFile.empty());
    char pattern[] = "/tmp/pellamor-autoplay-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string database = dir + "/pellamor.db";
    std::ofstream(dir + "/config.json") << "{\"port\": 0, \"threads\": 2, \"database\": \"" << database
                                        << "\", \"cert_file\": \"" << certs.certFile << "\", \"key_file\": \""
                                        << certs.keyFile << "\", \"receipt_check\": \"accept_any\", \"round_time_limit\": false}";
    ServerProgram server(dir + "/config.json", dir + "/server.log");
    ASSERT_GT(server.port(), 0);

    const int status = runGame(
        { "--autoplay", "2", "--shots", dir + "/shots", "--data-dir", dir + "/game", "--server",
            "https://127.0.0.1:" + std::to_string(server.port()) + "/Pellamor", "--ca-file", certs.caFile },
        dir + "/out.txt", dir + "/err.txt");
    const std::string out = fileText(dir + "/out.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out << fileText(dir + "/err.txt");

    // round hotel cards bingos place coins chips experience level
    const std::regex row(R"( *(\d+) +(\d+) +(\d+) +(\d+) +(\d+|-) +(\d+) +(\d+) +(\d+) +(\d+)\n)");
    std::vector<std::smatch> table;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), row); it != std::sregex_iterator(); ++it) {
        table.push_back(*it);
    }
    ASSERT_EQ(table.size(), 2u) << out;
    std::smatch account;
    ASSERT_TRUE(std::regex_search(out, account,
        std::regex(R"(server account: user (\d+), coins (\d+), chips (\d+), experience (\d+), level (\d+))")))
        << out;
    const std::string user = account[1];

    // The account line is the server's record, and so are the figures after the last round.
    EXPECT_EQ(rows(database, "SELECT coins, chips, exp, level FROM accounts WHERE id = " + user),
        std::string(account[2]) + " " + std::string(account[3]) + " " + std::string(account[4]) + " "
            + std::string(account[5]) + "\n");
    EXPECT_EQ(std::string(table[1][6]) + " " + std::string(table[1][7]) + " " + std::string(table[1][8]) + " "
            + std::string(table[1][9]),
        std::string(account[2]) + " " + std::string(account[3]) + " " + std::string(account[4]) + " "
            + std::string(account[5]));
    // Each printed round is a round the server sold (hotel, cards) and then had reported.
    std::string printed;
    for (const std::smatch& line : table) {
        printed += std::string(line[2]) + " " + std::string(line[3]) + " 1\n";
    }
    EXPECT_EQ(rows(database,
                  "SELECT r.hotel, r.cards, COUNT(p.round_id) FROM rounds r LEFT JOIN reports p ON "
                  "p.round_id = r.id"
                  " WHERE r.user_id = "
                      + user + " GROUP BY r.id ORDER BY r.id"),
        printed);
    EXPECT_NE(out.find("the last round's figures agree with the server's account"), std::string::npos);
    // The rounds played by themselves are honest: the server paid each as reported (it plays on a
    // virtual clock, so this server leaves out the time limit; the seed still bounds each report).
    EXPECT_EQ(rows(database, "SELECT COUNT(*) FROM audit WHERE kind = 'report_clamped'"), "0\n");

    // A picture of each screen passed through: the login, the lobby, cards, the round, the rewards.
    std::vector<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/shots")) {
        pictures.push_back(entry.path().filename().string());
    }
    for (const char* screen : { "round1-login", "round1-lobby", "round1-cards", "round1-round",
             "round1-rewards", "round2-round", "end-lobby" }) {
        EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(), [&](const std::string& name) {
            return name.find(screen) != std::string::npos;
        })) << screen;
    }
    server.kill(SIGTERM);
    std::filesystem::remove_all(dir);
}
