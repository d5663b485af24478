#include "engine/core/Services.h"

#include "TestLogCapture.h"
#include "TestTempDirectory.h"
#include "engine/backend/SdlAudioEngine.h"
#include "engine/core/SystemClock.h"
#include "engine/core/SystemRandomSource.h"
#include "engine/core/UrandomEntropySource.h"
#include "engine/platform/SilentAudioEngine.h"
#include "engine/testing/FakeClock.h"
#include "engine/testing/FakeEntropySource.h"
#include "engine/testing/FakeRandomSource.h"

#include <gtest/gtest.h>

namespace {

using engine::Services;

TEST(Services, DefaultsAreTheRealServices)
{
    Services services;
    EXPECT_NE(dynamic_cast<engine::SdlAudioEngine*>(&services.audio()), nullptr);
    EXPECT_NE(dynamic_cast<engine::SystemClock*>(&services.clock()), nullptr);
    EXPECT_NE(dynamic_cast<engine::SystemRandomSource*>(&services.random()), nullptr);
    EXPECT_NE(dynamic_cast<engine::UrandomEntropySource*>(&services.entropy()), nullptr);
    EXPECT_EQ(services.fileSystem().writablePath(), "./");
    EXPECT_FALSE(services.fileSystem().hasWritablePath());
    EXPECT_EQ(services.httpClient().pendingCount(), 0u);
}

TEST(Services, KeyValueStoreOpensInTheWritableDirectorySetBeforeFirstUse)
{
    enginetest::TestTempDirectory dir;
    Services services;
    // Neither folder exists in the fresh directory, so a successful flush() below also shows that
    // the missing folders get created on the way.
    services.fileSystem().setWritablePath(dir.file("data/pellamor"));
    engine::KeyValueStore& store = services.keyValueStore();
    EXPECT_EQ(store.filePath(), dir.file("data/pellamor/keyvalues.json"));
    store.setBool("isSoundOn", false);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(&services.keyValueStore(), &store);
    // A second store reads the same file to show that the value reached the disk. The fallback is
    // true, so only a stored false can pass.
    EXPECT_FALSE(engine::KeyValueStore(dir.file("data/pellamor/keyvalues.json")).getBool("isSoundOn", true));
}

TEST(Services, TestsCanReplaceEveryService)
{
    Services services;
    auto audio = std::make_unique<engine::SilentAudioEngine>();
    // Ownership moves into services on the next line; this raw pointer stays behind to read the
    // recorded calls and to compare addresses later.
    engine::SilentAudioEngine* silent = audio.get();
    services.setAudio(std::move(audio));
    services.setClock(std::make_unique<engine::FakeClock>(1000));
    services.setRandom(std::make_unique<engine::FakeRandomSource>());
    services.setEntropy(std::make_unique<engine::FakeEntropySource>(5));
    services.setFileSystem(std::make_unique<engine::FileSystem>());
    services.setLocale(std::make_unique<engine::Locale>());
    services.locale().setLanguageCode("ko");

    services.audio().playEffect("sounds/click.mp3");
    EXPECT_EQ(silent->callNames(), std::vector<std::string> { "playEffect" });
    EXPECT_EQ(services.clock().nowSeconds(), 1000);
    EXPECT_EQ(services.entropy().read32(), 5u);
    EXPECT_EQ(services.locale().languageCode(), "ko");

    enginetest::TestLogCapture log;
    services.setAudio(nullptr);
    // Audio and HTTP client each log one refusal, which makes the count of 2 below.
    services.setHttpClient(nullptr);
    EXPECT_EQ(&services.audio(), silent); // an empty replacement is refused, never a missing service
    EXPECT_EQ(log.count("ignored an empty"), 2) << log.joined();
}

} // namespace
