#pragma once

#include "engine/platform/AudioEngine.h"

#include <string>
#include <vector>

namespace engine {

/// An audio engine that plays nothing and records every call, in order: the null backend for machines
/// without sound and the one tests assert on. It keeps the music state (playing, paused) like a real one.
class SilentAudioEngine : public AudioEngine {
public:
    /// One recorded call: its name ("playMusic", "playEffect", ...) and its arguments.
    struct Call {
        std::string name;
        std::string path;
        float value = 0.0f; // volume; for playEffect the pitch
        float pan = 0.0f;
        float gain = 0.0f;
        bool loop = false;
    };

    /// Whether the calls are recorded. Tests look at them; a long run without sound (a headless game,
    /// a benchmark) keeps none, so its memory does not grow with every sound the game plays.
    enum class Recording { Calls, Nothing };

    explicit SilentAudioEngine(Recording recording = Recording::Calls)
        : recordsCalls_(recording == Recording::Calls)
    {
    }

    // AudioEngine (documented there).
    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop = true) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    bool isMusicPlaying() const override { return musicState_ == MusicState::Playing; }
    void preloadEffect(const std::string& path) override;
    int playEffect(const std::string& path, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

    /// Every call so far, oldest first.
    const std::vector<Call>& calls() const { return calls_; }

    /// The names of the calls so far (compact to compare in tests).
    std::vector<std::string> callNames() const;

    /// The path of the music last started (empty before any).
    const std::string& currentMusic() const { return currentMusic_; }

    /// Forgets the recorded calls (the state stays).
    void clearCalls() { calls_.clear(); }

private:
    enum class MusicState { Stopped, Playing, Paused };

    void record(const char* name, const std::string& path = {}, float value = 0.0f, float pan = 0.0f,
        float gain = 0.0f, bool loop = false);

    bool recordsCalls_ = true;
    std::vector<Call> calls_;
    std::string currentMusic_;
    MusicState musicState_ = MusicState::Stopped;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    int nextEffectId_ = 1;
};

} // namespace engine
