/*
 * Stands in for a sound backend by keeping only what callers can observe: the music state, the
 * volumes, effect numbers and a log of calls. Each command passes through record, which stores it
 * only when recording was chosen, while the state changes either way. Tests can therefore compare
 * the log, and long runs can do without it.
 */
#include "engine/platform/SilentAudioEngine.h"

#include <algorithm>

namespace engine {

void SilentAudioEngine::preloadMusic(const std::string& path)
{
    record("preloadMusic", path);
}

void SilentAudioEngine::playMusic(const std::string& path, bool loop)
{
    record("playMusic", path, 0.0f, 0.0f, 0.0f, loop);
    currentMusic_ = path;
    // An empty path counts as stopping: it is logged as playMusic but leaves nothing playing.
    musicState_ = path.empty() ? MusicState::Stopped : MusicState::Playing;
}

void SilentAudioEngine::stopMusic()
{
    record("stopMusic");
    // currentMusic_ is kept, so it still names the last music started.
    musicState_ = MusicState::Stopped;
}

void SilentAudioEngine::pauseMusic()
{
    record("pauseMusic");
    // Only playing music can be paused, so a resume after pausing stopped music does not start it.
    if (musicState_ == MusicState::Playing) {
        musicState_ = MusicState::Paused;
    }
}

void SilentAudioEngine::resumeMusic()
{
    record("resumeMusic");
    if (musicState_ == MusicState::Paused) {
        musicState_ = MusicState::Playing;
    }
}

void SilentAudioEngine::setMusicVolume(float volume)
{
    // Clamped before it is logged, so a call with 1.5 is recorded as 1.0.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    record("setMusicVolume", {}, musicVolume_);
}

void SilentAudioEngine::preloadEffect(const std::string& path)
{
    record("preloadEffect", path);
}

int SilentAudioEngine::playEffect(const std::string& path, float pitch, float pan, float gain)
{
    record("playEffect", path, pitch, pan, gain);
    // Numbers rise from 1 and are not reused when effects stop; an empty path uses none up.
    return path.empty() ? kNoEffect : nextEffectId_++;
}

void SilentAudioEngine::pauseAllEffects()
{
    record("pauseAllEffects");
}

void SilentAudioEngine::resumeAllEffects()
{
    record("resumeAllEffects");
}

void SilentAudioEngine::stopAllEffects()
{
    record("stopAllEffects");
}

void SilentAudioEngine::setEffectsVolume(float volume)
{
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    record("setEffectsVolume", {}, effectsVolume_);
}

void SilentAudioEngine::record(
    const char* name, const std::string& path, float value, float pan, float gain, bool loop)
{
    if (recordsCalls_) {
        calls_.push_back(Call { name, path, value, pan, gain, loop });
    }
}

std::vector<std::string> SilentAudioEngine::callNames() const
{
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const Call& call : calls_) {
        names.push_back(call.name);
    }
    return names;
}

} // namespace engine
