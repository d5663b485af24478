#pragma once

#include <string>

namespace engine {

/// Music and sound effects. Paths are asset paths ("sounds/click.mp3") resolved through the file
/// service's search paths. Every call comes from the main thread.
class AudioEngine {
public:
    /// Returned by playEffect when nothing could be played.
    static constexpr int kNoEffect = -1;

    virtual ~AudioEngine() = default;

    /// Loads a music file ahead of its first play.
    virtual void preloadMusic(const std::string& path) = 0;

    /// Starts this music from its beginning, looped or once, replacing what plays.
    virtual void playMusic(const std::string& path, bool loop = true) = 0;

    /// Stops the music.
    virtual void stopMusic() = 0;

    /// Pauses the music where it is.
    virtual void pauseMusic() = 0;

    /// Resumes paused music from where it paused.
    virtual void resumeMusic() = 0;

    /// Music volume from 0 to 1.
    virtual void setMusicVolume(float volume) = 0;

    /// The music volume last set (1 at start).
    virtual float musicVolume() const = 0;

    /// Whether music is playing now (false while paused or stopped).
    virtual bool isMusicPlaying() const = 0;

    /// Loads an effect ahead of its first play.
    virtual void preloadEffect(const std::string& path) = 0;

    /// Plays an effect once: pitch 1 = as recorded, pan −1 (left) to 1 (right), gain 0 to 1 on top of
    /// the effects volume. Returns an id for the sound, or kNoEffect.
    virtual int playEffect(const std::string& path, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f)
        = 0;

    /// Pauses every effect that plays.
    virtual void pauseAllEffects() = 0;

    /// Resumes every paused effect.
    virtual void resumeAllEffects() = 0;

    /// Stops every effect.
    virtual void stopAllEffects() = 0;

    /// Effects volume from 0 to 1.
    virtual void setEffectsVolume(float volume) = 0;

    /// The effects volume last set (1 at start).
    virtual float effectsVolume() const = 0;
};

} // namespace engine
