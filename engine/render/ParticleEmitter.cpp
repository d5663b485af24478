/*
 * Runs a small particle simulation from a JSON description. createFromFile reads and parses the
 * file, loads the texture and hands both to create, which seeds the emitter's own generator. After
 * that each update moves and ages the particles, drops the dead ones, emits new ones and may
 * detach the node, while draw works out size, colour and spin from each particle's age. Colours
 * are read from the settings at draw time; the start and end of size and spin are fixed at a
 * particle's birth.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/RandomSource.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextureCache.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// A missing key and a value of the wrong type both give the fallback, so a description need only
// list what differs from the defaults.
float number(const rapidjson::Value& o, const char* key, float fallback)
{
    auto it = o.FindMember(key);
    return it != o.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : fallback;
}

Vec2 pair(const rapidjson::Value& o, const char* key, Vec2 fallback)
{
    auto it = o.FindMember(key);
    if (it == o.MemberEnd() || !it->value.IsArray() || it->value.Size() != 2 || !it->value[0].IsNumber()
        || !it->value[1].IsNumber()) {
        return fallback;
    }
    return { it->value[0].GetFloat(), it->value[1].GetFloat() };
}

// Colours are written as four fractions 0..1 (red, green, blue, alpha).
Rgba colour(const rapidjson::Value& o, const char* key, Rgba fallback)
{
    auto it = o.FindMember(key);
    if (it == o.MemberEnd() || !it->value.IsArray() || it->value.Size() != 4) {
        return fallback;
    }
    std::uint8_t c[4];
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        // A part that is not a number counts as 1 and the rest of the array is still used.
        // Clamping keeps the cast in range; 0.5 becomes 127.5, rounded to 128.
        float f = it->value[i].IsNumber() ? it->value[i].GetFloat() : 1.0f;
        c[i] = static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255));
    }
    return { c[0], c[1], c[2], c[3] };
}

// b - a is worked out in int, so fading down works: 255 to 0 at t = 0.25 gives 191. t must stay
// within 0..1 for the result to fit a byte.
std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t)
{
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

std::string folderOf(const std::string& path)
{
    // The slash is kept so that a file name can be appended directly: fx/star.json gives fx/, a
    // bare name gives an empty string.
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

bool ParticleEmitter::parseDescription(const std::string& json, Settings& s, std::string& textureFileName)
{
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        return false;
    }
    auto format = doc.FindMember("format");
    auto settings = doc.FindMember("settings");
    if (format == doc.MemberEnd() || !format->value.IsString()
        || std::string(format->value.GetString()) != "pellamor-particles" || settings == doc.MemberEnd()
        || !settings->value.IsObject()) {
        return false;
    }
    // The returns above leave s and textureFileName untouched. From here the text is accepted, and
    // a missing key keeps the value s came in with.
    auto texture = doc.FindMember("textureFileName");
    textureFileName
        = texture != doc.MemberEnd() && texture->value.IsString() ? texture->value.GetString() : "";
    const rapidjson::Value& o = settings->value;
    s.duration = number(o, "duration", s.duration);
    s.maxParticles = std::clamp(
        static_cast<int>(number(o, "maxParticles", static_cast<float>(s.maxParticles))), 0, 10000);
    s.emissionRate = std::max(0.0f, number(o, "emissionRate", s.emissionRate));
    // The floor keeps the default rate in update, maxParticles / life, from dividing by zero.
    s.life = std::max(0.01f, number(o, "life", s.life));
    s.lifeVariance = number(o, "lifeVariance", s.lifeVariance);
    s.speed = number(o, "speed", s.speed);
    s.speedVariance = number(o, "speedVariance", s.speedVariance);
    s.angle = number(o, "angle", s.angle);
    s.angleVariance = number(o, "angleVariance", s.angleVariance);
    s.gravity = pair(o, "gravity", s.gravity);
    s.positionVariance = pair(o, "positionVariance", s.positionVariance);
    s.startSize = number(o, "startSize", s.startSize);
    s.startSizeVariance = number(o, "startSizeVariance", s.startSizeVariance);
    s.endSize = number(o, "endSize", s.endSize);
    s.startSpin = number(o, "startSpin", s.startSpin);
    s.endSpin = number(o, "endSpin", s.endSpin);
    s.startColor = colour(o, "startColor", s.startColor);
    s.endColor = colour(o, "endColor", s.endColor);
    return true;
}

RefPtr<ParticleEmitter> ParticleEmitter::createFromFile(const std::string& path, RandomSource& random)
{
    Settings settings;
    std::string textureName;
    std::string full = AssetLocator::resolve(path);
    std::optional<std::string> text = full.empty() ? std::nullopt : FileSystem::readFile(full);
    if (!text || !parseDescription(*text, settings, textureName)) {
        AssetLocator::reportMissing(path, "particle description");
        // With these at zero create starts the emitter not emitting, so isAlive is false from the
        // outset. One number is taken from random here as on the normal path, so a missing file
        // does not shift what later users of it get.
        settings.duration = 0;
        settings.maxParticles = 0;
        return create(settings, nullptr, random.next());
    }
    RefPtr<Texture> texture
        = textureName.empty() ? nullptr : TextureCache::shared().load(folderOf(path) + textureName);
    return create(settings, texture, random.next());
}

RefPtr<ParticleEmitter> ParticleEmitter::create(
    const Settings& settings, RefPtr<Texture> texture, std::uint32_t seed)
{
    RefPtr<ParticleEmitter> emitter(new ParticleEmitter());
    if (!emitter->init()) {
        return nullptr;
    }
    emitter->settings_ = settings;
    emitter->texture_ = texture ? std::move(texture) : Texture::placeholder();
    emitter->generator_.seed(seed == 0 ? 1 : seed);
    // update stays within maxParticles, so push_back does not reallocate. The max keeps a negative
    // count from turning into a huge size.
    emitter->particles_.reserve(static_cast<std::size_t>(std::max(0, settings.maxParticles)));
    emitter->emitting_ = settings.duration != 0 && settings.maxParticles > 0;
    emitter->enableUpdate();
    return emitter;
}

float ParticleEmitter::vary(float base, float variance)
{
    // A uniform value in [-1, 1] from the emitter's own generator.
    float unit = static_cast<float>(generator_() - std::minstd_rand::min())
        / static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
    // unit runs from 0 to 1 and is spread over -1..1: base 90, variance 10 and unit 0.75 give 95.
    // A number is drawn even when variance is 0, so setting one variance does not shift the random
    // values behind the others.
    return base + variance * (unit * 2 - 1);
}

void ParticleEmitter::emit()
{
    const Settings& s = settings_;
    Particle p;
    p.position = { vary(0, s.positionVariance.x), vary(0, s.positionVariance.y) };
    float angle = vary(s.angle, s.angleVariance) * std::numbers::pi_v<float> / 180.0f;
    float speed = vary(s.speed, s.speedVariance);
    p.velocity = { std::cos(angle) * speed, std::sin(angle) * speed };
    // The floor keeps draw from dividing by a zero life.
    p.life = std::max(0.01f, vary(s.life, s.lifeVariance));
    p.startSize = std::max(0.0f, vary(s.startSize, s.startSizeVariance));
    // A negative endSize takes this particle's own varied start size, so it keeps one size
    // throughout.
    p.endSize = s.endSize < 0 ? p.startSize : s.endSize;
    p.startSpin = s.startSpin;
    p.endSpin = s.endSpin;
    particles_.push_back(p);
}

void ParticleEmitter::update(float dt)
{
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
    }
    // Dead particles go before emission, so their places can be refilled in the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    if (emitting_) {
        float rate = settings_.emissionRate > 0 ? settings_.emissionRate
                                                : static_cast<float>(settings_.maxParticles) / settings_.life;
        // Fractions carry over between updates: 50 per second with a dt of 0.05 adds 2.5, emits
        // two and keeps 0.5.
        emitDebt_ += rate * dt;
        while (emitDebt_ >= 1 && static_cast<int>(particles_.size()) < settings_.maxParticles) {
            emit();
            emitDebt_ -= 1;
        }
        // While the emitter is full the debt would pile up and later come out as a burst; the cap
        // carries over one particle at most.
        emitDebt_ = std::min(emitDebt_, 1.0f);
        elapsed_ += dt;
        if (settings_.duration >= 0 && elapsed_ >= settings_.duration) {
            emitting_ = false;
        }
    }
    if (!isAlive() && autoRemove_ && getParent()) {
        // removeFromParent may release the last other reference; this one keeps the object alive
        // until the block ends.
        RefPtr<Node> keepAlive(this);
        removeFromParent();
    }
}

void ParticleEmitter::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
    std::uint8_t effectiveOpacity, const Rgb& effectiveColor)
{
    if (particles_.empty()) {
        return;
    }
    QuadBatch batch(texture_.get());
    Rect source(Vec2(), texture_->getContentSize());
    for (const Particle& p : particles_) {
        float t = std::min(1.0f, p.age / p.life);
        float size = p.startSize + (p.endSize - p.startSize) * t;
        const Rgba& a = settings_.startColor;
        const Rgba& b = settings_.endColor;
        // The particle's own fade is scaled by the node's colour and opacity: alpha 255 to 0 at t
        // = 0.5 gives 128, and an opacity of 128 brings that to 64.
        Rgba c(static_cast<std::uint8_t>(mix(a.r, b.r, t) * effectiveColor.r / 255),
            static_cast<std::uint8_t>(mix(a.g, b.g, t) * effectiveColor.g / 255),
            static_cast<std::uint8_t>(mix(a.b, b.b, t) * effectiveColor.b / 255),
            static_cast<std::uint8_t>(mix(a.a, b.a, t) * effectiveOpacity / 255));
        float spin = p.startSpin + (p.endSpin - p.startSpin) * t;
        // Positions are in node space and placed at draw time, so living particles move along with
        // the node. The square below is centred on the origin, so it grows and spins about the
        // particle's position.
        AffineTransform place = nodeToWorld * AffineTransform::translation(p.position.x, p.position.y);
        if (spin != 0) {
            place = place * AffineTransform::rotationClockwise(spin);
        }
        batch.addQuad(place, Rect(-size / 2, -size / 2, size, size), source, c);
    }
    batch.draw(renderer);
}

} // namespace engine
