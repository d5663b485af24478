#pragma once

#include "../bingo/RoundScreen.h"

#include "app/Common.h"
#include "app/LoginRequest.h"
#include "app/ReplyCheck.h"
#include "app/ScreenRegistry.h"
#include "app/ServerRequest.h"
#include "app/ServerUrl.h"
#include "bingo/CardSelectScene.h"
#include "bingo/PendingRoundReport.h"
#include "bingo/RoundResult.h"
#include "engine/net/HttpClient.h"
#include "meta/LevelupLayer.h"
#include "profile/UserData.h"
#include "tests/server_e2e/ServerHarness.h"
#include "tests/server_e2e/TestCertificates.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <vector>

// The headless game on the virtual clock with the real HTTP client (libcurl, trusting the test CA)
// against the reference server on loopback.
class RoundFlowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(databaseFolder.path.empty());
        newHttpClient();
        startServer();
        ScreenRegistry::reset();
    }

    void TearDown() override
    {
        harness.services().httpClient().shutDown();
        ScreenRegistry::reset();
        ServerUrl::reset();
    }

    // A fresh HTTP client for the game: the one before goes with its open connections.
    void newHttpClient()
    {
        auto client = std::make_unique<engine::HttpClient>();
        client->setCaFile(TestCertificates::get().caFile);
        client->setConnectTimeout(std::chrono::seconds(3));
        client->setTimeout(std::chrono::seconds(10));
        harness.services().setHttpClient(std::move(client));
    }

    // Starts the server (again) on the test's database and points the game at its new port.
    void startServer()
    {
        const std::string database = databaseFolder.database.location();
        server.emplace([this, &database](ServerConfig& config) {
            config.databasePath = database;
            config.requireSessions = true; // the game keeps its login's session cookie
            config.roundTimeLimit = serverClockFollows;
            if (tweakServer) {
                tweakServer(config);
            }
        });
        ServerUrl::set("https://127.0.0.1:" + std::to_string(server->clientPort()) + "/Pellamor");
    }

    // Stops the server; its database stays for the next start. The game's client lets its kept-alive
    // connections go first, so the server's workers need not wait for them to time out.
    void stopServer()
    {
        harness.services().httpClient().shutDown();
        newHttpClient();
        server.reset();
    }

    // A guest login from deviceId by the game's own login request; the profile takes the reply.
    // The player's id, or 0 when the reply was not usable.
    int logIn(const std::string& deviceId)
    {
        const LoginRequest::Device device { deviceId, "Pixel 7", "14", "en", ServerRequest::kPackageId, "",
            "sdk=34 abi=arm64", "" };
        engine::RefPtr<engine::HttpRequest> request = LoginRequest::create(device);
        int userId = 0;
        request->setCallback([&userId](engine::HttpClient*, engine::HttpResponse* response) {
            ReplyCheck::Result result = ReplyCheck::check(response, true, true);
            if (result) {
                UserData::getInstance()->refreshWithResponsePacket(*result.packet);
                userId = result.packet->playerData.userId;
            }
        });
        harness.services().httpClient().send(request);
        settle();
        return userId;
    }

    // Runs frames until every request has its reply (at most 10 s of real time).
    void settle()
    {
        for (int frame = 0; frame < 1000; ++frame) {
            advance(kFrame);
            if (harness.services().httpClient().pendingCount() == 0) {
                advance(kFrame);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "requests still on the way";
    }

    std::int64_t account(const std::string& column, int userId) const
    {
        return server->scalar("SELECT " + column + " FROM accounts WHERE id = " + std::to_string(userId));
    }

    GameScene* runningRound() const
    {
        engine::Scene* scene = harness.driver.scene();
        return scene ? dynamic_cast<GameScene*>(scene->childWithTag(GameScene::kTag)) : nullptr;
    }

    // Lets the game's virtual time pass; the server's clock follows it in whole seconds when the test
    // asks for it (a report is then bounded by the time its round took, as with a real player).
    void advance(double seconds)
    {
        harness.driver.advance(seconds);
        if (serverClockFollows && server) {
            unfollowed_ += seconds;
            const double whole = std::floor(unfollowed_);
            server->clock().advance(static_cast<std::int64_t>(whole));
            unfollowed_ -= whole;
        }
    }

    // Buys `cards` cards of the hotel on the card selection and waits for the round's first call
    // (the countdown is 16 s at most); null on failure.
    GameScene* buyCardsAndStart(int theme, int cards)
    {
        harness.driver.runScene(CardSelectScene::scene(theme));
        advance(1.5);
        EXPECT_TRUE(harness.driver.tap("card" + std::to_string(cards)));
        settle();
        advance(17.4);
        GameScene* round = runningRound();
        EXPECT_NE(round, nullptr);
        if (round) {
            EXPECT_EQ(round->getCards().size(), std::size_t(cards + cards % 2));
        }
        return round;
    }

    GameScene* buyFourCardsAndStart() { return buyCardsAndStart(0, 4); }

    // Buys cards and plays the round to its end by tapping, through the summary, the rewards and a
    // collection found, up to the screen whose Continue sends the report.
    void playRoundUpToTheReport(int theme = 0, int cards = 4)
    {
        GameScene* round = buyCardsAndStart(theme, cards);
        ASSERT_NE(round, nullptr);
        for (int step = 0; step < 2000 && round->isRoundRunning(); ++step) {
            playSomeCalls(*round);
        }
        ASSERT_FALSE(round->isRoundRunning());
        advance(2.6);
        if (round->getBingoCount() > 0) {
            advance(1);
            ASSERT_TRUE(harness.driver.tap("summary/panel/Continue"));
        }
        advance(1.5);
        ASSERT_TRUE(harness.driver.tap("Open All"));
        advance(0.5);
        if (harness.driver.find("needKeys")) {
            ASSERT_TRUE(harness.driver.tap("Skip"));
        }
        advance(4);
        if (harness.driver.find("collection")) {
            settle();
            advance(3);
            ASSERT_TRUE(harness.driver.tap("collection/1/picture/close") || harness.driver.tap("close"));
            advance(0.5);
        }
    }

    // Marks the shown cards on both pages for a few calls.
    void playSomeCalls(GameScene& round)
    {
        for (int page = 0; page < 2; ++page) {
            roundtest::playShownCards(harness, round);
            harness.driver.tap(round.getPageButton());
            advance(0.35);
        }
    }

    // The tallies a round report carries.
    struct Tallies {
        int coins = 0;
        int keys = 0;
        int chips = 0; // won plus card changes
        int cost = 0;
    };

    // Taps Continue (and the level-up and unlock panels that may come first) until the report leaves;
    // its tallies are read that moment, since its reply may come in any later frame.
    std::optional<Tallies> sendReport()
    {
        const UserData& profile = *UserData::getInstance();
        std::optional<Tallies> sent;
        auto tapAndCapture = [&](engine::Node* node) {
            const bool tapped = harness.driver.tap(node);
            if (!sent && harness.services().httpClient().pendingCount() > 0) {
                sent = Tallies { profile.getRewardData(RewardDataType::COIN),
                    profile.getRewardData(RewardDataType::KEYS),
                    profile.getRewardData(RewardDataType::CHIP)
                        + profile.getRewardData(RewardDataType::CHIP_CHANGED),
                    profile.getRewardData(RewardDataType::COST) };
            }
            return tapped;
        };
        EXPECT_TRUE(tapAndCapture(harness.driver.find("Continue")));
        if (!sent) {
            advance(1);
            auto* levelup = dynamic_cast<LevelupLayer*>(harness.driver.find("levelup"));
            EXPECT_NE(levelup, nullptr);
            if (levelup) {
                EXPECT_TRUE(tapAndCapture(levelup->contentNode->childNamed("panel")->childNamed("Continue")));
            }
        }
        if (!sent) {
            advance(0.6);
            engine::Node* unlock = harness.driver.find("unlock");
            EXPECT_NE(unlock, nullptr);
            if (unlock) {
                EXPECT_TRUE(tapAndCapture(unlock->childNamed("panel")->childNamed("Continue")));
            }
        }
        return sent;
    }

    // The server's database (in a folder of its own on SQLite), outliving every start of the server
    // in a test.
    struct DatabaseFolder {
        static std::string make()
        {
            char pattern[] = "/tmp/pellamor-roundflow-e2e-XXXXXX";
            return mkdtemp(pattern) ? pattern : "";
        }
        ~DatabaseFolder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path = make();
        TestDatabase database { path + "/pellamor.db" };
    };

    static constexpr double kFrame = 1.0 / 60.0;

    DatabaseFolder databaseFolder;
    std::optional<ServerHarness> server;
    roundtest::RoundHarness harness { 11 };
    // Set before SetUp's server start: the server's clock follows the game's and holds reports to
    // the time their rounds took.
    bool serverClockFollows = false;
    // Set before SetUp: changes the server's configuration at each start.
    std::function<void(ServerConfig&)> tweakServer;

private:
    double unfollowed_ = 0; // virtual seconds the server's clock has not been moved by yet
};

