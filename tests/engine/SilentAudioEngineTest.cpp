#include "engine/platform/SilentAudioEngine.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

TEST(SilentAudioEngine, RecordsEveryCallWithItsArguments)
{
    engine::SilentAudioEngine audio;
    audio.preloadEffect("sounds/click.mp3");
    audio.setMusicVolume(0.3f);
    audio.playMusic("sounds/bgm_lobby.mp3");
    const int first = audio.playEffect("sounds/click.mp3");
    const int second = audio.playEffect("sounds/ranked.mp3", 1.5f, -0.5f, 0.25f);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.setEffectsVolume(2.0f);

    EXPECT_EQ(audio.callNames(),
        (Names { "preloadEffect", "setMusicVolume", "playMusic", "playEffect", "playEffect",
            "pauseAllEffects", "resumeAllEffects", "stopAllEffects", "setEffectsVolume" }));
    // Entries stand in call order: 1 is setMusicVolume, 2 is playMusic and 4 is the second
    // playEffect. The value field is shared, holding the volume for the first and the 1.5 argument
    // for the last.
    const auto& calls = audio.calls();
    EXPECT_FLOAT_EQ(calls[1].value, 0.3f);
    EXPECT_EQ(calls[2].path, "sounds/bgm_lobby.mp3");
    // The call above passed no loop argument, so this pins down that music loops by default.
    EXPECT_TRUE(calls[2].loop);
    EXPECT_EQ(calls[4].path, "sounds/ranked.mp3");
    EXPECT_FLOAT_EQ(calls[4].value, 1.5f);
    EXPECT_FLOAT_EQ(calls[4].pan, -0.5f);
    EXPECT_FLOAT_EQ(calls[4].gain, 0.25f);
    EXPECT_NE(first, second);
    EXPECT_NE(first, engine::AudioEngine::kNoEffect);
    // An empty path yields the same id that marks "no effect", which is why real plays must differ
    // from it.
    EXPECT_EQ(audio.playEffect(""), engine::AudioEngine::kNoEffect);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f); // clamped
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.3f);
}

// The engine of a long run without sound keeps no calls, but the same state.
TEST(SilentAudioEngine, OneThatRecordsNothingStillKeepsTheState)
{
    engine::SilentAudioEngine audio(engine::SilentAudioEngine::Recording::Nothing);
    audio.playMusic("sounds/bgm_lobby.mp3");
    audio.setEffectsVolume(0.5f);
    EXPECT_NE(audio.playEffect("sounds/click.mp3"), engine::AudioEngine::kNoEffect);
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.5f);
}

TEST(SilentAudioEngine, MusicPausesAndResumesLikeARealPlayer)
{
    engine::SilentAudioEngine audio;
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic(); // nothing was paused
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("sounds/bgm_game.mp3", false);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "sounds/bgm_game.mp3");
    audio.stopMusic();
    audio.resumeMusic(); // a stopped music does not come back
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
}

} // namespace
