/*
 * Feeds a player profile with server replies built from JSON, then checks its fields, its panel
 * texts and the picture files it stores. Each test starts with a new profile on fake services, so
 * a test moves the clock and answers the downloads itself. The picture tests follow the longest
 * path: a reply brings the picture's address, the status panel asks for it, the scripted transport
 * is given an answer, the replies are dispatched, and only then are the file and the panel
 * checked. The profile is a single shared instance, so its pointer has to be fetched again after a
 * reset.
 */
#include "profile/UserData.h"

#include "app/StatusPanel.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SilentAudioEngine.h"
#include "engine/testing/FakeClock.h"
#include "engine/testing/ScriptedHttpTransport.h"
#include "profile/UserDataPictureCache.h"
#include "protocol/ProtocolLog.h"

#include "../app/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using screentest::kStart;

// A reply with an outcome, a player record with these members, and anything else given.
ResponsePacket reply(const std::string& user, const std::string& rest = "")
{
    // The first argument lands inside the braces of the player record, so it is a bare list of
    // members. The second follows the closing brace and must bring its own leading comma, as in
    // ,"config_packet":{"percent":5}.
    const std::string body = R"({"result_packet":{"status":0},"user_packet":{)" + user + "}" + rest + "}";
    auto packet = ResponsePacket::create(body);
    // ASSERT_NE cannot be used in a function that returns a value. A body that does not parse is
    // therefore recorded as a failure and the test goes on with a default packet instead of a null
    // pointer.
    EXPECT_NE(packet, nullptr) << body;
    return packet ? *packet : ResponsePacket();
}

// A fresh profile on the Director's fake services: a fake clock, a scripted HTTP transport and a
// temporary writable directory.
class UserDataTest : public ::testing::Test {
protected:
    // The order matters: the harness is built before SetUp runs, and the profile is recreated
    // last, so that its clock mark comes from the fake clock and not from a profile left by an
    // earlier test.
    void SetUp() override
    {
        transport = harness.transport;
        clock = harness.clock;
        directory = harness.directory;
        // The sink drops each log line. It captures nothing, so it can stay installed after the
        // fixture is gone.
        ProtocolLog::setSink([](const std::string&) {});
        UserData::resetInstance();
        profile = UserData::getInstance();
    }

    void TearDown() override
    {
    }

    // Mirrors the layout that UserDataPictureCache::path gives: the writable directory, then
    // images, then the bare file name.
    std::string cacheFile(const std::string& name) const { return directory + "/images/" + name; }

    engine::Services& services() const { return harness.services(); }

    screentest::ScreenHarness harness;
    // These two are borrowed from the harness; the fixture never deletes them.
    engine::ScriptedHttpTransport* transport = nullptr;
    engine::FakeClock* clock = nullptr;
    std::string directory;
    // Points at the shared instance and is stale after UserData::resetInstance until it is
    // assigned again.
    UserData* profile = nullptr;
};

TEST_F(UserDataTest, OneProfileUntilResetWithEveryTallyAtZeroAndTheClockMarkAtCreation)
{
    EXPECT_EQ(UserData::getInstance(), profile);
    EXPECT_EQ(profile->clockMark, kStart);
    // Changes add up instead of replacing each other: 40 and then -15 leave 25.
    profile->setRewardChange(RewardDataType::XP, 40);
    profile->setRewardChange(RewardDataType::XP, -15);
    EXPECT_EQ(profile->getRewardData(RewardDataType::XP), 25);
    EXPECT_EQ(profile->rewardData.getRewardData(RewardDataType::XP), 25) << "forwards to the one RewardData";
    profile->initRewardData();
    EXPECT_EQ(profile->getRewardData(RewardDataType::XP), 0);

    profile->setRewardChange(RewardDataType::COIN, 5);
    UserData::resetInstance();
    // From here on only the new pointer is used, because profile still holds the address from
    // before the reset.
    UserData* fresh = UserData::getInstance();
    EXPECT_EQ(fresh->getRewardData(RewardDataType::COIN), 0);
    EXPECT_EQ(fresh->playerData.userId, 0);
}

TEST_F(UserDataTest, AValidRecordReplacesTheProfileAndAnInvalidOneLeavesItButNotTheCollectionsOrConfig)
{
    profile->refreshWithResponsePacket(reply(R"("user_id":"9","coins":"120","level":"4")"));
    ASSERT_EQ(profile->playerData.userId, 9);

    // A user id of 0 is what makes the record invalid. The 999 coins must therefore not arrive,
    // while the collections and the configuration of the same reply are still taken over.
    const ResponsePacket invalid = reply(R"("user_id":"0","coins":"999")",
        R"(,"collection_packet":[[1,1,0],[0]],"config_packet":{"player_count":30,"percent":60,"item_p":[1,2]})");
    profile->refreshWithResponsePacket(invalid);
    EXPECT_EQ(profile->playerData.userId, 9);
    EXPECT_EQ(profile->playerData.coins, 120);
    EXPECT_EQ(profile->panelText().coins, "120");
    EXPECT_EQ(profile->collectionList, (std::vector<std::vector<bool>> { { true, true, false }, { false } }));
    EXPECT_EQ(profile->config.playerCount, 30);
    EXPECT_EQ(profile->config.itemP, (std::vector<int> { 1, 2 }));

    // An empty collection list and a configuration without players keep what the profile has.
    profile->refreshWithResponsePacket(
        reply(R"("user_id":"9")", R"(,"collection_packet":[],"config_packet":{"percent":5})"));
    EXPECT_EQ(profile->collectionList.size(), 2u);
    // The 5 is ignored because its section names no player count, so the 60 of the earlier reply
    // stands.
    EXPECT_EQ(profile->config.percent, 60);
}

// The name is picked in order: Facebook name, Apple name, a fixed text for an Apple user without a
// name, then Guest. Progress is the share of the way from min_exp to max_exp: 150 between 100 and
// 200 gives 50. It is held between 0 and 100, so 50 gives 0 and 900 gives 100, and a record
// without any of the three values shows 100.
TEST_F(UserDataTest, PanelValuesFollowTheRecord)
{
    struct Case {
        const char* user;
        std::string name;
        std::string level;
        bool smallLevel;
        std::string coins;
        bool shrinkCoins;
        std::string chips;
        bool shrinkChips;
        float percent;
    };
    // The first two rows sit on either side of each limit: level 99 keeps the normal font and 100
    // takes the small one, coins shrink at 1,000,000 but not at 999,999, and chips shrink at
    // 10,001 but not at 10,000.
    const std::vector<Case> cases = {
        { R"("facebook_name":"Ann","apple_user":"x","apple_name":"Apple Ann","level":"99","coins":"999999","chips":"10000","exp":"150","min_exp":"100","max_exp":"200")",
            "Ann", "99", false, "999,999", false, "10,000", false, 50.0f },
        { R"("apple_user":"x","apple_name":"Apple Ann","level":"100","coins":"1000000","chips":"10001")",
            "Apple Ann", "100", true, "1,000,000", true, "10,001", true, 100.0f },
        { R"("apple_user":"x","exp":"50","min_exp":"100","max_exp":"200")", "Apple Signed in", "0", false,
            "0", false, "0", false, 0.0f },
        { R"("exp":"900","min_exp":"100","max_exp":"200")", "Guest", "0", false, "0", false, "0", false,
            100.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        // The cases share one profile, so members missing from a row also show that a new record
        // does not keep the values of the row before.
        profile->refreshWithResponsePacket(reply(std::string(R"("user_id":"3",)") + c.user));
        const UserDataPanelText& text = profile->panelText();
        EXPECT_EQ(text.name, c.name);
        EXPECT_EQ(text.level, c.level);
        EXPECT_EQ(text.smallLevelFont, c.smallLevel);
        EXPECT_EQ(text.coins, c.coins);
        EXPECT_EQ(text.shrinkCoins, c.shrinkCoins);
        EXPECT_EQ(text.chips, c.chips);
        EXPECT_EQ(text.shrinkChips, c.shrinkChips);
        EXPECT_FLOAT_EQ(text.expPercent, c.percent);
    }
    // A local change shown again keeps the level font the last reply chose.
    profile->refreshWithResponsePacket(reply(R"("user_id":"3","level":"120")"));
    // Level 120 chose the small font. Writing 5 straight into the record and calling refreshNumber
    // renews the digits but not that choice.
    profile->playerData.level = 5;
    profile->playerData.coins = 2500;
    profile->refreshNumber();
    EXPECT_EQ(profile->panelText().level, "5");
    EXPECT_TRUE(profile->panelText().smallLevelFont);
    EXPECT_EQ(profile->panelText().coins, "2,500");
}

TEST_F(UserDataTest, TheBonusCountdownStartsFromEachReplyAndNeverRunsBackwards)
{
    // The 360 seconds before the reply must not be taken off its 3600. The reply moves the clock
    // mark to its own time, and counting starts there.
    clock->advance(360); // a whole round since the profile was made
    profile->refreshWithResponsePacket(reply(R"("user_id":"3","bonus_date":"3600")"));
    EXPECT_FLOAT_EQ(profile->playerData.bonusDate, 3600.0f);
    EXPECT_EQ(profile->clockMark, kStart + 360);

    clock->advance(100);
    profile->updateClock();
    EXPECT_FLOAT_EQ(profile->playerData.bonusDate, 3500.0f);
    // With the clock set back, the elapsed time is negative. Subtracting it would raise the
    // countdown to 3550, so the value has to stay at 3500.
    clock->advance(-50);
    profile->updateClock();
    EXPECT_FLOAT_EQ(profile->playerData.bonusDate, 3500.0f);
    // Far more time passes than is left, and the countdown stops at 0. A negative value in a reply
    // is raised to 0 as well.
    clock->advance(5000);
    profile->updateClock();
    EXPECT_FLOAT_EQ(profile->playerData.bonusDate, 0.0f);

    profile->refreshWithResponsePacket(reply(R"("user_id":"3","bonus_date":"-20")"));
    EXPECT_FLOAT_EQ(profile->playerData.bonusDate, 0.0f);
}

// A theme is complete from 16 owned pieces on, whatever its size, and each completion that counts
// is worth 2.
TEST_F(UserDataTest, CollectionsCountOwnedPiecesAndOnlyElevenThemesEarnTheCompletionBonus)
{
    const std::vector<bool> complete(16, true);
    std::vector<bool> almost(17, true);
    almost[3] = false; // 16 owned out of 17 still completes it
    profile->collectionList.assign(12, complete);
    // All twelve themes are complete but only eleven count: 11 times 2 is 22, not 24.
    EXPECT_EQ(profile->getCollectionCompleteCount(), 22);
    profile->collectionList[0] = almost;
    profile->collectionList[1] = std::vector<bool>(15, true);
    // Theme 1 now has 15 pieces and drops out, which leaves 10 times 2. A mere cap at eleven
    // completions would still give 22 here, so it is the theme's position that decides whether it
    // counts.
    EXPECT_EQ(profile->getCollectionCompleteCount(), 20);
    EXPECT_EQ(profile->getCollectionCount(1), 15);
    // Twelve themes have the indices 0 to 11, so 12 and -1 lie just outside and count as 0 pieces.
    EXPECT_EQ(profile->getCollectionCount(12), 0);
    EXPECT_EQ(profile->getCollectionCount(-1), 0);
    EXPECT_TRUE(profile->getThemeCollection(40).empty());
    EXPECT_EQ(profile->getThemeCollection(0), almost);
}

// 1+2+3+4+5+6 is 21; the 50 keys are left out. With one item at INT_MAX the other 20 would
// overflow an int, so the sum stops at INT_MAX.
TEST_F(UserDataTest, PowerCountSumsTheSixItemsWithoutOverflowing)
{
    profile->refreshWithResponsePacket(reply(
        R"("user_id":"3","item_coins":"1","item_chips":"2","item_single":"3","item_double":"4","item_instant":"5","item_chest":"6","keys":"50")"));
    EXPECT_EQ(profile->getPowerCount(), 21);
    profile->playerData.itemCoins = INT_MAX;
    EXPECT_EQ(profile->getPowerCount(), INT_MAX);
}

// A name is refused when it is empty, is the parent folder, contains a line break or is 300
// letters long. A refused name must also give an empty path, never the bare folder. The GIF check
// looks at the end of the address and distinguishes upper and lower case.
TEST_F(UserDataTest, PictureCacheNamesFilesAfterTheUrlsLastPieceAndRefusesNamesThatLeaveTheFolder)
{
    struct Case {
        std::string url;
        std::string name; // empty: refused
    };
    const std::vector<Case> cases = {
        { "https://cdn.test/u/123/picture.jpg", "picture.jpg" },
        { "picture.png", "picture.png" },
        { "https://cdn.test/u/..", "" },
        { "https://cdn.test/u/", "" },
        { "https://cdn.test/u/a\nb.png", "" },
        { "https://cdn.test/" + std::string(300, 'a'), "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserDataPictureCache::fileName(c.url), c.name) << c.url;
        EXPECT_EQ(UserDataPictureCache::path("/w/", c.url), c.name.empty() ? "" : "/w/images/" + c.name)
            << c.url;
    }
    EXPECT_TRUE(UserDataPictureCache::isGif("https://cdn.test/p/anim.gif"));
    EXPECT_FALSE(UserDataPictureCache::isGif("https://cdn.test/p/anim.GIF"));
    EXPECT_FALSE(UserDataPictureCache::isGif("https://cdn.test/p/anim.gifv"));
}

TEST_F(UserDataTest, APictureIsDownloadedOnceStoredUnchangedAndThenShown)
{
    const std::string url = "https://cdn.test/u/7/me.jpg";
    profile->refreshWithResponsePacket(
        reply(R"("user_id":"3","facebook_name":"Ann","facebook_pic":")" + url + "\""));
    StatusPanel::shared()->refreshPicture();
    // Asking for the picture only queues a request, so the panel keeps its default picture for
    // now. The ASSERT protects the index on the next line.
    ASSERT_EQ(transport->waiting().size(), 1u);
    EXPECT_EQ(transport->waiting()[0].url, url);
    EXPECT_FALSE(StatusPanel::shared()->showsPlayerPicture());

    // The panel has to show the result, so the answer carries a real image from the assets. Its
    // content is PNG although the address ends in .jpg, and the stored file must equal it byte for
    // byte.
    const std::string bytes
        = engine::FileSystem::readFile(PELLAMOR_ASSET_DIR "/images/UserDataImages/lv_bg.png").value_or("");
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(transport->reply("me.jpg", 200, bytes));
    services().httpClient().dispatchReplies();
    EXPECT_EQ(engine::FileSystem::readFile(cacheFile("me.jpg")), bytes);
    EXPECT_TRUE(StatusPanel::shared()->showsPlayerPicture());

    // Shown: a second refresh does nothing; a fresh profile finds the file and downloads nothing.
    StatusPanel::shared()->refreshPicture();
    // The panel and the profile are both dropped, so only the file on disk can tell the new pair
    // that the picture is already there.
    StatusPanel::resetShared();
    UserData::resetInstance();
    profile = UserData::getInstance();
    profile->refreshWithResponsePacket(
        reply(R"("user_id":"3","facebook_name":"Ann","facebook_pic":")" + url + "\""));
    StatusPanel::shared()->refreshPicture();
    profile->loadImage(url);
    EXPECT_TRUE(StatusPanel::shared()->showsPlayerPicture());
    // The count is still the one request from the start, even after the direct loadImage call.
    EXPECT_EQ(transport->sent().size(), 1u);

    // Signed out of Facebook: back to the default picture.
    profile->refreshWithResponsePacket(reply(R"("user_id":"3","facebook_pic":")" + url + "\""));
    StatusPanel::shared()->refreshPicture();
    EXPECT_FALSE(StatusPanel::shared()->showsPlayerPicture());
}

TEST_F(UserDataTest, FailedGifAndHostilePicturesChangeNothing)
{
    profile->refreshWithResponsePacket(
        reply(R"("user_id":"3","facebook_name":"Ann","facebook_pic":"https://cdn.test/a/anim.gif")"));
    StatusPanel::shared()->refreshPicture();
    profile->loadImage("https://cdn.test/a/..");
    // Neither the GIF nor the address ending in the parent folder may even reach the transport.
    EXPECT_TRUE(transport->sent().empty());

    int stored = 0;
    // The callback counts stored files. After a 404 it must not run, and the error text must not
    // end up in the cache as a picture.
    profile->loadImage("https://cdn.test/a/missing.png", [&stored](const std::string&) { ++stored; });
    ASSERT_TRUE(transport->reply("missing.png", 404, "not here"));
    services().httpClient().dispatchReplies();
    EXPECT_FALSE(engine::FileSystem::exists(cacheFile("missing.png")));
    EXPECT_EQ(stored, 0);
    EXPECT_FALSE(StatusPanel::shared()->showsPlayerPicture());
}

TEST_F(UserDataTest, DownloadsStoppedWhenTheProfileLeavesTheStageWriteNothing)
{
    int stored = 0;
    profile->loadImage("https://cdn.test/a/late.png", [&stored](const std::string&) { ++stored; });
    EXPECT_EQ(profile->downloadsInFlight(), 1u);
    // The transport can still answer the request after this call, which is why the test delivers a
    // successful reply: the late bytes must reach neither the callback nor the disk.
    profile->stopDownloads();
    EXPECT_EQ(profile->downloadsInFlight(), 0u);
    ASSERT_TRUE(transport->reply("late.png", 200, "bytes"));
    services().httpClient().dispatchReplies();
    EXPECT_EQ(stored, 0);
    EXPECT_FALSE(engine::FileSystem::exists(cacheFile("late.png")));
}

} // namespace
