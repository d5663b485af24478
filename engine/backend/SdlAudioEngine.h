#pragma once

#include "engine/platform/AudioEngine.h"
#include "engine/platform/SilentAudioEngine.h"

#include <set>
#include <string>
#include <unordered_map>

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class FileSystem;

/// Audio through SDL2_mixer. The device is opened on the first call that needs it; when there is no
/// device (no sound card, SDL_AUDIODRIVER=dummy off, a headless server) it logs once and from then on
/// behaves exactly like the silent backend. Pitch is not supported by SDL2_mixer and is ignored.
class SdlAudioEngine : public AudioEngine {
public:
    /// Resolves asset paths through this file service, which must outlive the engine.
    explicit SdlAudioEngine(const FileSystem& files);
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    // AudioEngine (documented there).
    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop = true) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    bool isMusicPlaying() const override;
    void preloadEffect(const std::string& path) override;
    int playEffect(const std::string& path, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

    /// Whether the device is open (false before the first sound and when there is no device).
    bool isDeviceOpen() const { return state_ == DeviceState::Open; }

private:
    enum class DeviceState { Closed, Open, Unavailable };

    bool ensureDevice();
    template <typename T, typename Load>
    T* loadCached(std::unordered_map<std::string, T*>& cache, const std::string& path, Load load);
    _Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    std::string resolve(const std::string& path);
    void shutDown();

    const FileSystem& files_;
    DeviceState state_ = DeviceState::Closed;
    SilentAudioEngine fallback_ {
        SilentAudioEngine::Recording::Nothing
    }; // keeps no calls: a long run grows nothing
    std::unordered_map<std::string, _Mix_Music*> musics_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> reportedMissing_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    int nextEffectId_ = 1;
};

} // namespace engine
