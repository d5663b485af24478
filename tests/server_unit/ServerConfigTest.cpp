#include "server/common/ServerConfig.h"

#include "PellamorSettings.h"

#include <gtest/gtest.h>

TEST(ServerConfig, DefaultsShareTheGameBuildSettings)
{
    ServerConfig c = ServerConfig::defaults();
    EXPECT_EQ(c.cipherKey, pellamor::settings::kCipherKey);
    EXPECT_EQ(c.cipherIv, pellamor::settings::kCipherIv);
    EXPECT_EQ(c.listenHost, "127.0.0.1");
    EXPECT_EQ(c.hotels.size(), 11u);
    EXPECT_NE(c.coinPack("com.corvane.pellamor.iap.keys25"), nullptr);
    EXPECT_EQ(c.coinPack("com.corvane.pellamor.iap.keys25")->price, 4000);
    EXPECT_NE(c.storePack("com.corvane.pellamor.iap.chips1000"), nullptr);
}

TEST(ServerConfig, FileOverlaysTheDefaults)
{
    ServerConfig c = ServerConfig::defaults();
    std::string error;
    ASSERT_TRUE(ServerConfig::parse(R"({"port": 9443, "synchronous": "normal", "levels": [10, 20],
        "hotels": [{"player_count": 12, "item_p": [1, 2]}], "maintenance": {"notice": "Back soon"},
        "event": {"id": 3, "picture": "ev.png", "button_position": [{"x": 100, "y": 50.5}]}})",
        c, error))
        << error;
    EXPECT_EQ(c.port, 9443);
    EXPECT_FALSE(c.syncFull);
    EXPECT_EQ(c.levelMaxExp.size(), 2u);
    EXPECT_EQ(c.hotels[0].playerCount, 12);
    EXPECT_EQ(c.hotels[0].itemP, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(c.hotels[1].playerCount, 30);
    EXPECT_EQ(c.maintenanceNotice, "Back soon");
    EXPECT_EQ(c.event.buttonPositions.at(0).second, 50.5);
    EXPECT_EQ(c.pictureUrl("ev.png"), c.publicUrl + "/images/ev.png");
}

TEST(ServerConfig, WrongTypesAndValuesAreReported)
{
    for (const char* bad : { R"({"port": "8443"})", R"({"cipher_key": "short"})", R"({"levels": [10, 5]})",
             R"({"synchronous": "off"})", R"({"startup_rewards": [1]})", R"([1])",
             R"({"hotels": [{"xp_min": 1.5}]})", "{" }) {
        ServerConfig c = ServerConfig::defaults();
        std::string error;
        EXPECT_FALSE(ServerConfig::parse(bad, c, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}
