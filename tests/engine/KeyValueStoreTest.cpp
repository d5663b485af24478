/*
 * Checks that a store of typed values kept in one file survives restarts, damage and sudden death.
 * Values change in memory and reach the file on flush; a new store on the same path reads them
 * back, which is how most tests look at the result. A file that does not parse is moved aside and
 * the store starts empty. The last test kills a writing child process again and again, then
 * reopens the file to see that one complete set of values is there.
 */
#include "engine/platform/KeyValueStore.h"

#include "TestLogCapture.h"
#include "TestTempDirectory.h"
#include "engine/platform/FileSystem.h"
#include "engine/testing/FakeRandomSource.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::FileSystem;
using engine::KeyValueStore;

TEST(KeyValueStore, FlushedValuesSurviveReopeningAndUnflushedOnesDoNot)
{
    enginetest::TestTempDirectory dir;
    const std::string path = dir.file("keyvalues.json");
    {
        KeyValueStore store(path);
        // No file exists yet, so the reads give the caller's default, or 0 where none is passed.
        EXPECT_TRUE(store.getBool("isMusicOn", true));
        EXPECT_EQ(store.getInt("playcount"), 0);
        store.setBool("isMusicOn", false);
        store.setBool("didTutorial", true);
        // The lowest int, written as a subtraction because 2147483648 does not fit an int before
        // the minus sign is applied.
        store.setInt("playcount", -2147483647 - 1);
        store.setString("fbToken", "quote \" back\\slash\nline \xea\xb0\x80");
        ASSERT_TRUE(store.flush());
        store.setInt("playcount", 99); // never flushed
    }
    // The first store has been destroyed by now. Reading the flushed number below instead of 99
    // shows that destruction does not write.
    KeyValueStore store(path);
    EXPECT_FALSE(store.getBool("isMusicOn", true));
    EXPECT_TRUE(store.getBool("didTutorial"));
    EXPECT_EQ(store.getInt("playcount", 5), -2147483647 - 1);
    EXPECT_EQ(store.getString("fbToken"), "quote \" back\\slash\nline \xea\xb0\x80");
    // A value of another type, or none, reads as the default.
    EXPECT_EQ(store.getInt("isMusicOn", 7), 7);
    EXPECT_EQ(store.getString("playcount", "none"), "none");
    EXPECT_TRUE(store.getBool("isSoundOn", true));
    store.remove("didTutorial");
    EXPECT_FALSE(store.contains("didTutorial"));
}

TEST(KeyValueStore, EveryTruncationOfAFileIsDetected)
{
    const std::string complete = KeyValueStore::serialize(
        { { "didReview", false }, { "playcount", std::int64_t { 1234 } }, { "name", std::string("Kim") } });
    ASSERT_TRUE(KeyValueStore::parse(complete).has_value());
    // The last byte is the closing newline; every shorter prefix must fail to parse.
    for (size_t length = 0; length + 1 < complete.size(); ++length) {
        EXPECT_FALSE(KeyValueStore::parse(complete.substr(0, length)).has_value()) << length;
    }
    // Well-formed JSON is not enough: the marker must be there with the value 1, fractions and
    // null are no accepted values, and nothing may follow the object.
    for (const char* bad : { "{}", "[]", "{\"pellamor-keyvalues\":1,\"values\":{\"a\":1.5}}",
             "{\"pellamor-keyvalues\":1,\"values\":{\"a\":null}}", "{\"pellamor-keyvalues\":2,\"values\":{}}",
             "{\"pellamor-keyvalues\":1,\"values\":{}} trailing" }) {
        EXPECT_FALSE(KeyValueStore::parse(bad).has_value()) << bad;
    }
}

TEST(KeyValueStore, CorruptFileIsKeptAsideLoggedAndReplacedByAnEmptyStore)
{
    enginetest::TestTempDirectory dir;
    const std::string path = dir.file("keyvalues.json");
    enginetest::TestLogCapture log;
    for (int n = 1; n <= 2; ++n) {
        // Both closing braces are missing, and the number differs per round so that the two kept
        // copies can be told apart.
        const std::string broken = "{\"pellamor-keyvalues\":1,\"values\":{\"playcount\":" + std::to_string(n);
        ASSERT_TRUE(FileSystem::writeFile(path, broken));
        KeyValueStore store(path);
        EXPECT_EQ(store.getInt("playcount", -1), -1);
        EXPECT_FALSE(FileSystem::exists(path));
        // The second round finds the first copy in place and takes the next number, so an earlier
        // copy is not overwritten.
        EXPECT_EQ(FileSystem::readFile(path + ".corrupt-" + std::to_string(n)), broken);
        store.setInt("playcount", 3);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(KeyValueStore(path).getInt("playcount"), 3);
    }
    EXPECT_EQ(log.count("kept as"), 2) << log.joined();
}

// The value set a child process writes in its n-th flush; every field depends on n, and the text
// changes length, so a torn or mixed file cannot pass for a valid one.
void setGeneration(KeyValueStore& store, int n)
{
    store.setInt("generation", n);
    store.setInt("check", n * 7 + 1);
    store.setBool("odd", n % 2 == 1);
    // The run of x grows with n and starts over at 300: generation 299 has 299 of them before its
    // number, generation 301 has one.
    store.setString("text", std::string(static_cast<size_t>(n % 300), 'x') + std::to_string(n));
}

// The defaults are chosen to fail: a missing check reads -1, which n * 7 + 1 cannot be for n from
// 0 up, and a missing odd reads as the opposite of the expected value.
void expectGeneration(const KeyValueStore& store, int n)
{
    EXPECT_EQ(store.getInt("check", -1), n * 7 + 1);
    EXPECT_EQ(store.getBool("odd", n % 2 == 0), n % 2 == 1);
    EXPECT_EQ(store.getString("text"), std::string(static_cast<size_t>(n % 300), 'x') + std::to_string(n));
}

TEST(KeyValueStore, FlushKilledAtAnyMomentLeavesTheOldOrTheNewValues)
{
    enginetest::TestTempDirectory dir;
    const std::string path = dir.file("keyvalues.json");
    {
        // Generation 0 is on disk before the first child starts, so a valid file must be found
        // even if that child dies before its first flush ends.
        KeyValueStore store(path);
        setGeneration(store, 0);
        ASSERT_TRUE(store.flush());
    }
    engine::FakeRandomSource random(20260101);
    int lastGeneration = 0;
    for (int round = 0; round < 6; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KeyValueStore store(path);
            // The loop has no end, so the child never returns into the test framework; the
            // parent's kill ends it. Going on from the stored generation makes the numbers climb
            // from round to round.
            for (int n = store.getInt("generation") + 1;; ++n) {
                setGeneration(store, n);
                store.flush();
            }
        }
        ::usleep(2000 + random.next() % 15000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The wait has ended the child's part, so nobody writes during the checks. Death by signal
        // confirms that it was still in its loop.
        ASSERT_TRUE(WIFSIGNALED(status));

        // Set up before the store opens, so that a complaint about a damaged file would be caught.
        enginetest::TestLogCapture log;
        KeyValueStore store(path);
        EXPECT_TRUE(log.lines().empty()) << log.joined();
        const int generation = store.getInt("generation", -1);
        // Equal is allowed: a child may be killed before its first flush takes effect. A lower
        // number would mean that a finished flush was lost.
        ASSERT_GE(generation, lastGeneration);
        expectGeneration(store, generation);
        lastGeneration = generation;
    }
    EXPECT_GT(lastGeneration, 0); // the children did flush
    EXPECT_FALSE(FileSystem::exists(path + ".corrupt-1"));
}

} // namespace
