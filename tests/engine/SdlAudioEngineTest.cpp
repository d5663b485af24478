/*
 * Checks the SDL audio engine with SDL's dummy driver, with a driver name that does not exist, and
 * on a machine without sound output. Each test plays a short tone that the fixture generates and
 * writes to a temporary directory used as the search path. The environment is set before the
 * engine is built, since the device is opened on first use, and captured log lines show what was
 * reported.
 */
#include "engine/backend/SdlAudioEngine.h"

#include "TestLogCapture.h"
#include "TestScopedEnv.h"
#include "TestTempDirectory.h"
#include "engine/platform/FileSystem.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::AudioEngine;

// A short 16-bit mono WAV tone, made here so no sound file is kept in the tree.
std::string toneWav()
{
    const std::uint32_t rate = 22050;
    // A quarter of a second: 22050 / 4 gives 5512 samples, at two bytes each 11024 bytes of data.
    const std::uint32_t samples = rate / 4;
    std::string data;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const auto value = static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
        // WAV samples are stored low byte first, whatever the byte order of the machine.
        data.push_back(static_cast<char>(value & 0xff));
        data.push_back(static_cast<char>((value >> 8) & 0xff));
    }
    std::string wav;
    const auto u32 = [&wav](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    const auto u16 = [&wav](std::uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xff));
        wav.push_back(static_cast<char>(v >> 8));
    };
    wav += "RIFF";
    // This size leaves out the first 8 bytes of the file. What remains before the samples is 4 for
    // the WAVE mark, 24 for the format chunk and 8 for the data chunk's header, 36 in all; with
    // 11024 bytes of samples the field holds 11060.
    u32(36 + static_cast<std::uint32_t>(data.size()));
    wav += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes per second: one channel of two-byte samples. The next two fields are the bytes per
    // sample frame and the bits per sample.
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(static_cast<std::uint32_t>(data.size()));
    return wav + data;
}

class SdlAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileSystem::createDirectories(dir.file("sounds"));
        engine::FileSystem::writeFile(dir.file("sounds/tone.wav"), toneWav());
        files.setSearchPaths({ dir.path() });
    }

    enginetest::TestTempDirectory dir;
    engine::FileSystem files;
};

TEST_F(SdlAudioEngineTest, PlaysOnTheDummyDriver)
{
    // Declared before the engine, so it outlives it: the driver choice still holds when the device
    // is opened later and when the engine is destroyed.
    enginetest::TestScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    enginetest::TestLogCapture log;
    engine::SdlAudioEngine audio(files);
    EXPECT_FALSE(audio.isDeviceOpen()); // opened on first use only
    audio.preloadEffect("sounds/tone.wav");
    ASSERT_TRUE(audio.isDeviceOpen()) << log.joined();

    audio.setMusicVolume(0.5f);
    audio.playMusic("sounds/tone.wav");
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());

    const int left = audio.playEffect("sounds/tone.wav", 1.0f, -1.0f, 0.5f);
    const int right = audio.playEffect("sounds/tone.wav", 1.0f, 1.0f, 1.0f);
    EXPECT_NE(left, AudioEngine::kNoEffect);
    // Two plays of the same file get different ids.
    EXPECT_NE(left, right);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(log.lines().empty()) << log.joined();

    // A missing sound is reported once, however often the game asks for it.
    EXPECT_EQ(audio.playEffect("sounds/none.mp3"), AudioEngine::kNoEffect);
    EXPECT_EQ(audio.playEffect("sounds/none.mp3"), AudioEngine::kNoEffect);
    audio.playMusic("sounds/none.mp3");
    // Two effect requests and one music request for the same missing file share a single report.
    EXPECT_EQ(log.count("sounds/none.mp3"), 1) << log.joined();
}

TEST_F(SdlAudioEngineTest, WithoutADeviceLogsOnceAndStaysSilent)
{
    enginetest::TestScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    enginetest::TestLogCapture log;
    engine::SdlAudioEngine audio(files);
    audio.playMusic("sounds/tone.wav");
    EXPECT_FALSE(audio.isDeviceOpen());
    EXPECT_TRUE(audio.isMusicPlaying()); // kept like the silent backend keeps it
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    // Without a device an effect still gets an id, so callers see the same result as with sound.
    EXPECT_NE(audio.playEffect("sounds/tone.wav"), AudioEngine::kNoEffect);
    audio.pauseAllEffects();
    audio.setEffectsVolume(0.85f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.85f);
    EXPECT_EQ(log.count("silent"), 1) << log.joined();
    EXPECT_EQ(log.lines().size(), 1u) << log.joined();
}

TEST_F(SdlAudioEngineTest, AMachineWithNoSoundOutputGetsOneLineAndNoLibraryNoise)
{
    // With real hardware the device could open, and the checks below expect that it does not.
    if (std::filesystem::exists("/dev/snd")) {
        GTEST_SKIP() << "this machine has a sound card";
    }
    enginetest::TestTempDirectory runtime; // no sound server's socket in it
    enginetest::TestScopedEnv noDriver("SDL_AUDIODRIVER", nullptr);
    enginetest::TestScopedEnv noServer("PULSE_SERVER", nullptr);
    enginetest::TestScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.path().c_str());
    enginetest::TestLogCapture log;
    engine::SdlAudioEngine audio(files);
    audio.playMusic("sounds/tone.wav");
    EXPECT_NE(audio.playEffect("sounds/tone.wav"), AudioEngine::kNoEffect);
    EXPECT_FALSE(audio.isDeviceOpen());
    // The total is checked as well as the message, so any further line in the captured log fails
    // the test.
    EXPECT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_EQ(log.count("no audio device"), 1) << log.joined();
}

} // namespace
