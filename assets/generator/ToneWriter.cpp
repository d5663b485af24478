/*
 * Turns a list of notes into 16-bit samples and stores samples as a WAV file. Synthesis walks the
 * notes in order, advancing a phase counted in cycles, reading the waveform there, then applying
 * envelope and volume. Writing is a separate step that takes finished samples, so nothing reaches
 * the disk during synthesis.
 */
#include "ToneWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace assetgen {

namespace {

// Takes the phase in cycles, so only its fraction matters. A name matched by no branch plays as a
// sine; isKnownWave lets callers reject it first.
float waveAt(const std::string& wave, float phase, uint32_t& noise)
{
    const float t = phase - std::floor(phase);
    if (wave == "square") {
        return t < 0.5f ? 1.0f : -1.0f;
    }
    if (wave == "triangle") {
        return 4.0f * std::fabs(t - 0.5f) - 1.0f;
    }
    if (wave == "saw") {
        return 2.0f * t - 1.0f;
    }
    if (wave == "noise") {
        noise = noise * 1664525u + 1013904223u; // a fixed sequence, so every build makes the same file
        // The top 24 bits over 2^23, less 1, give a value from -1 up to just under 1.
        return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return std::sin(phase * 2 * std::numbers::pi_v<float>);
}

void putLe(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

} // namespace

std::vector<int16_t> ToneWriter::synthesize(const SoundEntry& entry)
{
    std::vector<int16_t> samples;
    uint32_t noise = 12345u;
    const float volume = std::clamp(entry.volume, 0.0f, 1.0f);
    for (const ToneNote& note : entry.notes) {
        const int count = static_cast<int>(note.seconds * kSampleRate);
        const bool rest = note.frequency <= 0 && entry.wave != "noise";
        // A one-second note has 22050 samples: fade is 110, and the closing ramp starts at 21610.
        // Below 4 samples fade is 0 and neither ramp runs, so nothing divides by zero.
        const int fade = std::min(count / 4, kSampleRate / 200); // 5 ms ramps keep the notes from clicking
        float phase = 0;
        for (int i = 0; i < count; ++i) {
            const float progress = static_cast<float>(i) / static_cast<float>(count);
            const float frequency = note.frequency + (note.endFrequency - note.frequency) * progress;
            // Summing steps keeps the wave continuous while the frequency glides; 441 Hz adds 0.02
            // cycles per sample.
            phase += frequency / kSampleRate;
            float envelope = 1.0f;
            if (i < fade) {
                envelope = static_cast<float>(i) / static_cast<float>(fade);
            } else if (i >= count - fade * 4) {
                envelope = static_cast<float>(count - i) / static_cast<float>(fade * 4);
            }
            const float value = rest ? 0.0f : waveAt(entry.wave, phase, noise) * envelope * volume;
            samples.push_back(static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)));
        }
    }
    return samples;
}

bool ToneWriter::writeWav(const std::string& path, const std::vector<int16_t>& samples, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // RIFF counts the bytes after this field: 36 of header plus the data, so 3 samples give 42.
    putLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLe(out, 16, 4); // format chunk size
    putLe(out, 1, 2); // PCM
    putLe(out, 1, 2); // mono
    putLe(out, kSampleRate, 4);
    putLe(out, kSampleRate * 2, 4); // bytes per second
    putLe(out, 2, 2); // bytes per frame
    putLe(out, 16, 2); // bits per sample
    out.write("data", 4);
    putLe(out, dataBytes, 4);
    for (int16_t s : samples) {
        putLe(out, static_cast<uint16_t>(s), 2);
    }
    // A failed open also ends here, since later writes to a failed stream do nothing.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ToneWriter::isKnownWave(const std::string& wave)
{
    return wave == "sine" || wave == "square" || wave == "triangle" || wave == "saw" || wave == "noise";
}

} // namespace assetgen
