#pragma once

#include "Manifest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

/// Synthesises a sound's notes and writes them as a 16-bit mono PCM RIFF WAV file.
///
/// The game names its sounds ".mp3"; the pack stores WAV data under those names because SDL2_mixer
/// recognises a sound by its content ("RIFF....WAVE"), not by its file name.
class ToneWriter {
public:
    /// Samples per second of every generated sound.
    static constexpr int kSampleRate = 22050;

    /// The samples of a tone (notes in order; frequency 0 rests, except for noise).
    static std::vector<int16_t> synthesize(const SoundEntry& entry);

    /// Writes samples as a WAV file; false with `error` set when the file cannot be written.
    static bool writeWav(const std::string& path, const std::vector<int16_t>& samples, std::string& error);

    /// True when `wave` names a waveform `synthesize` knows.
    static bool isKnownWave(const std::string& wave);
};

} // namespace assetgen
