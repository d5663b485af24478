/*
 * Checks how a configuration is put together: built-in defaults first, then a JSON file laid over
 * them, then environment variables over both. parse and applyEnvironment change the config they
 * are given and report failure through their result and an error text, so the tests start from
 * defaults and pass the same object along.
 */
#include "server/common/ServerConfig.h"

#include "PellamorSettings.h"

#include <gtest/gtest.h>

#include <map>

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
    // The file names just some of the settings, so what it leaves out must keep its default.
    ASSERT_TRUE(ServerConfig::parse(R"({"port": 9443, "synchronous": "normal", "levels": [10, 20],
        "hotels": [{"player_count": 12, "item_p": [1, 2]}], "maintenance": {"notice": "Back soon"},
        "event": {"id": 3, "picture": "ev.png", "button_position": [{"x": 100, "y": 50.5}]}})",
        c, error))
        << error;
    EXPECT_EQ(c.port, 9443);
    EXPECT_FALSE(c.syncFull);
    // A list in the file replaces the default list as a whole; it is not merged into it.
    EXPECT_EQ(c.levelMaxExp.size(), 2u);
    EXPECT_EQ(c.hotels[0].playerCount, 12);
    EXPECT_EQ(c.hotels[0].itemP, (std::vector<int> { 1, 2 }));
    // Hotels are matched by position: the file gives one entry, so the second hotel keeps its
    // default of 30 players.
    EXPECT_EQ(c.hotels[1].playerCount, 30);
    EXPECT_EQ(c.maintenanceNotice, "Back soon");
    EXPECT_EQ(c.event.buttonPositions.at(0).second, 50.5);
    EXPECT_EQ(c.pictureUrl("ev.png"), c.publicUrl + "/images/ev.png");
}

// A typo, a wrapped number or a number out of range is refused by the key's name alone, never
// taken silently as a default or a wrapped value.
TEST(ServerConfig, UnknownKeysAndNumbersOutOfRangeAreRefusedByName)
{
    // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, a value inside the range from 1 to
    // 1024, so the range has to be checked before narrowing. 5000000000 likewise exceeds the
    // largest signed 32-bit value, 2147483647.
    const std::pair<const char*, const char*> cases[] = {
        { R"({"threads": 4294967297})", "\"threads\" must be an integer from 1 to 1024" },
        { R"({"threads": -3})", "\"threads\" must be an integer from 1 to 1024" },
        { R"({"synchronus": "normal"})", "unknown setting \"synchronus\"" },
        { R"({"databse": "other.db"})", "unknown setting \"databse\"" },
        { R"({"hotels": [{"percnt": 5}]})", "unknown setting \"percnt\"" },
        { R"({"hotels": [{"percent": 101}]})", "\"percent\" must be an integer from 0 to 100" },
        { R"({"port": 70000})", "\"port\" must be an integer from 0 to 65535" },
        { R"({"new_account": {"coins": 5000000000}})", "\"coins\" must be an integer" },
    };
    for (const auto& [json, expected] : cases) {
        ServerConfig c = ServerConfig::defaults();
        std::string error;
        EXPECT_FALSE(ServerConfig::parse(json, c, error)) << json;
        EXPECT_EQ(error, expected) << json;
    }
}

// The settings that differ between deployments may come from the environment, over the file.
TEST(ServerConfig, DeploymentSettingsComeFromTheEnvironmentOverTheFile)
{
    ServerConfig c = ServerConfig::defaults();
    std::string error;
    ASSERT_TRUE(ServerConfig::parse(R"({"database": "file.db", "port": 9000})", c, error)) << error;
    const std::map<std::string, std::string> environment { { "PELLAMOR_DATABASE", "postgresql:///game" },
        { "PELLAMOR_PORT", "9443" }, { "PELLAMOR_LISTEN_HOST", "" } };
    // Takes the place of the process environment: null means the variable is not set, "" that it
    // is set but empty. The returned pointers stay valid because the map is const and outlives the
    // call.
    const auto lookUp = [&](const char* name) -> const char* {
        const auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    };
    ASSERT_TRUE(ServerConfig::applyEnvironment(c, error, lookUp)) << error;
    EXPECT_EQ(c.databasePath, "postgresql:///game");
    EXPECT_EQ(c.port, 9443);
    EXPECT_EQ(c.listenHost, ServerConfig::defaults().listenHost) << "an empty variable changes nothing";
    // A number must use up the whole text; reading just the leading digits would turn "84a3" into
    // port 84.
    EXPECT_FALSE(ServerConfig::applyEnvironment(c, error, [](const char* name) {
        return std::string(name) == "PELLAMOR_PORT" ? "84a3" : nullptr;
    }));
    EXPECT_EQ(error, "PELLAMOR_PORT must be an integer from 0 to 65535");
}

TEST(ServerConfig, WrongTypesAndValuesAreReported)
{
    // Besides wrong types, this covers levels that fall, a root that is not an object and JSON
    // that breaks off. The wording is left open: an error text just has to be there.
    for (const char* bad : { R"({"port": "8443"})", R"({"cipher_key": "short"})", R"({"levels": [10, 5]})",
             R"({"synchronous": "off"})", R"({"startup_rewards": [1]})", R"([1])",
             R"({"hotels": [{"xp_min": 1.5}]})", "{" }) {
        ServerConfig c = ServerConfig::defaults();
        std::string error;
        EXPECT_FALSE(ServerConfig::parse(bad, c, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}
