#pragma once

#include "engine/core/Node.h"
#include "engine/core/Rgba.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {

class RandomSource;

/// A burst or stream of small pictures (sparkles at a daubed cell). It reads our particle description
/// file, a JSON document {"format": "pellamor-particles", "version": 1, "textureFileName": NAME,
/// "settings": {...}} with the texture beside the file. Particles live in the emitter's own space. Once
/// its duration is over and the last particle has died, an emitter set to auto-remove leaves its parent.
class ParticleEmitter : public Node {
public:
    /// What the description file sets; every field has a default.
    struct Settings {
        float duration = -1; // seconds of emission; -1 = forever
        int maxParticles = 50; // particles alive at once at most
        float emissionRate = 0; // particles per second; 0 = maxParticles / life
        float life = 1;
        float lifeVariance = 0;
        float speed = 100;
        float speedVariance = 0;
        float angle = 90; // degrees, counter-clockwise from +x
        float angleVariance = 0;
        Vec2 gravity;
        Vec2 positionVariance;
        float startSize = 16;
        float startSizeVariance = 0;
        float endSize = -1; // -1 = same as the start size
        float startSpin = 0;
        float endSpin = 0;
        Rgba startColor { 255, 255, 255, 255 };
        Rgba endColor { 255, 255, 255, 0 };
    };

    /// An emitter from a description file by asset path; `random` seeds the emitter. A missing or
    /// unreadable file is logged once and gives an emitter that emits nothing (and so finishes at once).
    static RefPtr<ParticleEmitter> createFromFile(const std::string& path, RandomSource& random);
    /// An emitter of these settings drawing `texture` (null: the placeholder).
    static RefPtr<ParticleEmitter> create(
        const Settings& settings, RefPtr<Texture> texture, std::uint32_t seed);
    /// Reads the settings object of a description; false when the text is not a description.
    static bool parseDescription(const std::string& json, Settings& settings, std::string& textureFileName);

    /// Leave the parent once finished (off by default).
    void setRemoveWhenDone(bool remove) { autoRemove_ = remove; }
    bool removesWhenDone() const { return autoRemove_; }
    /// Stops making new particles; the living ones play out.
    void stopEmitting() { emitting_ = false; }
    /// True while it still emits or particles are alive.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    /// Particles alive now.
    std::size_t particleCount() const { return particles_.size(); }
    const Settings& getSettings() const { return settings_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t effectiveOpacity,
        const Rgb& effectiveColor) override;

protected:
    ParticleEmitter() = default;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float life = 1;
        float startSize = 0;
        float endSize = 0;
        float startSpin = 0;
        float endSpin = 0;
    };

    float vary(float base, float variance);
    void emit();

    Settings settings_;
    RefPtr<Texture> texture_;
    std::minstd_rand generator_;
    std::vector<Particle> particles_;
    float elapsed_ = 0;
    float emitDebt_ = 0;
    bool emitting_ = true;
    bool autoRemove_ = false;
};

} // namespace engine
