/*
 * Plays music and effects through a mixer device that has three states: closed, open and
 * unavailable. Preload and play calls go through ensureDevice, which may open it; the other calls
 * only look at the state and go to the mixer or to the silent fallback. Loaded sounds stay cached
 * by asset path until shutDown halts playback, frees them and closes the device.
 */
#include "engine/backend/SdlAudioEngine.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#include <SDL.h>

#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// Maps 0..1 to the mixer's integer range, clamping first: 0.5 gives 64 of 128.
int mixerVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

SdlAudioEngine::SdlAudioEngine(const FileSystem& files)
    : files_(files)
{
}

SdlAudioEngine::~SdlAudioEngine()
{
    shutDown();
}

namespace {

// Whether this machine has anything to play sound on: a sound card, a sound server's socket, or a
// driver the user chose. Without one, opening the device only fills the log with the sound
// library's complaints before failing.
bool soundOutputPresent()
{
    // Being set is enough here, even to an empty value; the user's choice skips the probing below.
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) {
        return true;
    }
    // The error_code overloads don't throw, so a path that can't be examined just counts as
    // absent.
    std::error_code ignored;
    if (std::filesystem::exists("/dev/snd", ignored)) {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) {
        return false;
    }
    const std::filesystem::path dir(runtime);
    return std::filesystem::exists(dir / "pulse" / "native", ignored)
        || std::filesystem::exists(dir / "pipewire-0", ignored);
}

} // namespace

bool SdlAudioEngine::ensureDevice()
{
    if (state_ != DeviceState::Closed) {
        return state_ == DeviceState::Open;
    }
    // Set before the attempt, so every early return below leaves it in place and later calls
    // neither retry nor log again.
    state_ = DeviceState::Unavailable;
    if (!soundOutputPresent()) {
        Log::print("AudioEngine: no audio device on this machine; the game plays silently");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::print("AudioEngine: no audio (%s); sounds are silent", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::print("AudioEngine: cannot open the audio device (%s); sounds are silent", Mix_GetError());
        // Undoes the two initialisations above in reverse order, as the state won't be Open and
        // shutDown would skip them.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    // Volumes set before the device was open were only stored, so they're applied now.
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    state_ = DeviceState::Open;
    return true;
}

std::string SdlAudioEngine::resolve(const std::string& path)
{
    std::string full = files_.fullPathForAsset(path);
    // insert reports true only for a new path, so a missing sound played repeatedly is logged
    // once.
    if (full.empty() && reportedMissing_.insert(path).second) {
        Log::print("AudioEngine: sound not found: %s", path.c_str());
    }
    return full;
}

// Returns the cached sound or loads and stores it; null means not found or not loadable. Failures
// aren't cached, so the next call looks for the file again, though without a second log line. Call
// it only with the device open.
template <typename T, typename Load>
T* SdlAudioEngine::loadCached(std::unordered_map<std::string, T*>& cache, const std::string& path, Load load)
{
    if (const auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    const std::string full = resolve(path);
    if (full.empty()) {
        return nullptr;
    }
    T* loaded = load(full.c_str());
    if (!loaded) {
        if (reportedMissing_.insert(path).second) {
            Log::print("AudioEngine: cannot load %s: %s", full.c_str(), Mix_GetError());
        }
        return nullptr;
    }
    cache[path] = loaded;
    return loaded;
}

Mix_Music* SdlAudioEngine::music(const std::string& path)
{
    return loadCached(musics_, path, [](const char* file) { return Mix_LoadMUS(file); });
}

Mix_Chunk* SdlAudioEngine::chunk(const std::string& path)
{
    return loadCached(chunks_, path, [](const char* file) { return Mix_LoadWAV(file); });
}

void SdlAudioEngine::preloadMusic(const std::string& path)
{
    if (!ensureDevice()) {
        fallback_.preloadMusic(path);
        return;
    }
    music(path);
}

void SdlAudioEngine::playMusic(const std::string& path, bool loop)
{
    if (!ensureDevice()) {
        fallback_.playMusic(path, loop);
        return;
    }
    if (Mix_Music* m = music(path)) {
        Mix_VolumeMusic(mixerVolume(musicVolume_));
        // The mixer takes -1 as endless and 1 as a single play.
        if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
            Log::print("AudioEngine: cannot play music %s: %s", path.c_str(), Mix_GetError());
        }
    }
}

// Checks the state rather than calling ensureDevice, so stopping music never opens the device.
void SdlAudioEngine::stopMusic()
{
    if (state_ == DeviceState::Open) {
        Mix_HaltMusic();
    } else {
        fallback_.stopMusic();
    }
}

void SdlAudioEngine::pauseMusic()
{
    if (state_ == DeviceState::Open) {
        Mix_PauseMusic();
    } else {
        fallback_.pauseMusic();
    }
}

void SdlAudioEngine::resumeMusic()
{
    if (state_ == DeviceState::Open) {
        Mix_ResumeMusic();
    } else {
        fallback_.resumeMusic();
    }
}

void SdlAudioEngine::setMusicVolume(float volume)
{
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // The fallback is told whatever the state, so its volume is already right if the device turns
    // out to be unavailable.
    fallback_.setMusicVolume(volume);
    if (state_ == DeviceState::Open) {
        Mix_VolumeMusic(mixerVolume(musicVolume_));
    }
}

bool SdlAudioEngine::isMusicPlaying() const
{
    if (state_ == DeviceState::Open) {
        // The mixer still reports paused music as playing, so the pause has to be checked too.
        return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
    }
    return fallback_.isMusicPlaying();
}

void SdlAudioEngine::preloadEffect(const std::string& path)
{
    if (!ensureDevice()) {
        fallback_.preloadEffect(path);
        return;
    }
    chunk(path);
}

int SdlAudioEngine::playEffect(const std::string& path, float pitch, float pan, float gain)
{
    if (!ensureDevice()) {
        return fallback_.playEffect(path, pitch, pan, gain);
    }
    Mix_Chunk* c = chunk(path);
    if (!c) {
        return kNoEffect;
    }
    // -1 takes the first free of the 16 channels; 0 means no repeats.
    const int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) {
        return kNoEffect; // every channel busy: the sound is dropped, as on a phone
    }
    // A channel keeps the volume of its previous sound, so it's set on each play. Effects volume
    // 0.5 with gain 0.5 gives 32 of 128.
    Mix_Volume(channel, mixerVolume(effectsVolume_ * gain));
    // Panning is a per-channel effect that stays registered, so it is set on every play (255/255 removes it).
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, and 0 leaves both at
    // 255.
    const auto left = static_cast<Uint8>(std::lround(255.0f * (p > 0 ? 1.0f - p : 1.0f)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * (p < 0 ? 1.0f + p : 1.0f)));
    Mix_SetPanning(channel, left, right);
    // Ids count up with each sound played and are not channel numbers, which the mixer reuses.
    return nextEffectId_++;
}

void SdlAudioEngine::pauseAllEffects()
{
    if (state_ == DeviceState::Open) {
        Mix_Pause(-1);
    } else {
        fallback_.pauseAllEffects();
    }
}

void SdlAudioEngine::resumeAllEffects()
{
    if (state_ == DeviceState::Open) {
        Mix_Resume(-1);
    } else {
        fallback_.resumeAllEffects();
    }
}

void SdlAudioEngine::stopAllEffects()
{
    if (state_ == DeviceState::Open) {
        Mix_HaltChannel(-1);
    } else {
        fallback_.stopAllEffects();
    }
}

void SdlAudioEngine::setEffectsVolume(float volume)
{
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    fallback_.setEffectsVolume(volume);
    if (state_ == DeviceState::Open) {
        Mix_Volume(-1, mixerVolume(effectsVolume_));
    }
}

// Does nothing unless the device is open. Afterwards the state is Closed, not Unavailable, so
// ensureDevice could open it again.
void SdlAudioEngine::shutDown()
{
    if (state_ != DeviceState::Open) {
        return;
    }
    // Halt first: freeing a chunk or a music that still plays is undefined in SDL2_mixer.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, m] : musics_) {
        Mix_FreeMusic(m);
    }
    for (auto& [path, c] : chunks_) {
        Mix_FreeChunk(c);
    }
    // The pointers are dangling now; left in the caches, they would be handed out by loadCached
    // after a reopening.
    musics_.clear();
    chunks_.clear();
    // Comes after the sounds are freed, and the three closing calls run in the reverse order of
    // ensureDevice.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state_ = DeviceState::Closed;
}

} // namespace engine
