/*
 * Checks a ParticleEmitter from its JSON description to its removal from the scene. The fixture
 * writes the description and its texture into a temporary directory and runs a scene; the tests
 * then advance time and look at the particle count and the emitter's parent. An emitter told to
 * remove itself leaves once it has stopped emitting and its last particle has died.
 */
#include "engine/render/ParticleEmitter.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/FakeRandomSource.h"
#include "engine/testing/HeadlessDriver.h"

#include "TestLogCapture.h"
#include "TestPictures.h"
#include "TestTempDirectory.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The description the asset pack writes for the sparkle at a daubed cell.
const char* kStar = R"({"format":"pellamor-particles","version":1,"textureFileName":"star.png","settings":
  {"duration": 0.3, "maxParticles": 24, "emissionRate": 80, "life": 0.5, "lifeVariance": 0.2,
   "speed": 140, "speedVariance": 40, "angle": 90, "angleVariance": 180, "gravity": [0, -200],
   "startSize": 24, "startSizeVariance": 8, "endSize": 4,
   "startColor": [1.0, 0.95, 0.5, 1.0], "endColor": [1.0, 0.6, 0.1, 0.0]}})";

class ParticleEmitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The description names its texture without a folder, and the texture is looked up beside
        // it, so both files go into the same directory.
        ASSERT_TRUE(FileSystem::writeFile(dir_.file("star.plist"), kStar));
        ASSERT_TRUE(enginetest::writeSolidPng(dir_.file("star.png"), 8, 8, 0xFFFFFFFF));
        scene_ = Scene::create();
        driver_.runScene(scene_);
    }
    // The texture cache outlives the fixture, so textures loaded from this directory are dropped
    // with it.
    void TearDown() override { TextureCache::shared().clear(); }

    enginetest::TestTempDirectory dir_;
    HeadlessDriver driver_;
    RefPtr<Scene> scene_;
    FakeRandomSource random_;
};

TEST_F(ParticleEmitterTest, ReadsTheDescriptionAndItsTexture)
{
    auto emitter = ParticleEmitter::createFromFile(dir_.file("star.plist"), random_);
    ASSERT_TRUE(emitter);
    const ParticleEmitter::Settings& s = emitter->getSettings();
    EXPECT_FLOAT_EQ(s.duration, 0.3f);
    EXPECT_EQ(s.maxParticles, 24);
    EXPECT_EQ(s.gravity, Vec2(0, -200));
    // Colour parts from 0 to 1 become rounded bytes: 0.95 * 255 = 242.25 gives 242 and 0.5 * 255 =
    // 127.5 gives 128.
    EXPECT_EQ(s.startColor, Rgba(255, 242, 128, 255));
    EXPECT_EQ(s.endColor.a, 0);
    // Creating the emitter has already put the texture into the shared cache, under its full path.
    EXPECT_TRUE(TextureCache::shared().find(dir_.file("star.png")));
}

TEST_F(ParticleEmitterTest, AFinishedEmitterRemovesItselfOnceItsParticlesDie)
{
    auto emitter = ParticleEmitter::createFromFile(dir_.file("star.plist"), random_);
    emitter->setRemoveWhenDone(true);
    scene_->addChild(emitter, 1000);
    // At 80 particles a second about 16 have been emitted by now, below the limit of 24.
    driver_.advance(0.2);
    EXPECT_GT(emitter->particleCount(), 0u);
    EXPECT_LE(emitter->particleCount(), 24u);
    driver_.advance(0.2); // emission is over; particles live up to 0.7 s
    // 0.4 s is past the 0.3 s of emission, but the emitter has to stay while particles are left.
    EXPECT_EQ(emitter->getParent(), scene_.get());
    // The last particle starts by 0.3 s and lives at most 0.7 s, so all are gone by about 1.0 s;
    // this brings the time to 1.2 s.
    driver_.advance(0.8);
    EXPECT_EQ(emitter->getParent(), nullptr);
    EXPECT_EQ(emitter->particleCount(), 0u);
}

TEST_F(ParticleEmitterTest, AMissingOrBrokenDescriptionEmitsNothingAndGoes)
{
    enginetest::TestLogCapture log;
    // Valid JSON with a format the emitter does not accept, as opposed to the other path, where
    // there is no file.
    ASSERT_TRUE(FileSystem::writeFile(dir_.file("broken.plist"), R"({"format":"other"})"));
    for (const std::string& path : { std::string("images/nothing.plist"), dir_.file("broken.plist") }) {
        auto emitter = ParticleEmitter::createFromFile(path, random_);
        // A failed load still gives an emitter instead of null, so callers can add it to a scene
        // as usual; with nothing to emit, it is done at once.
        ASSERT_TRUE(emitter);
        emitter->setRemoveWhenDone(true);
        scene_->addChild(emitter);
        driver_.advanceFrames(2);
        EXPECT_EQ(emitter->getParent(), nullptr) << path;
        // Each failure is logged once with its path, and is not repeated by the frames that
        // follow.
        EXPECT_EQ(log.count(path), 1) << log.joined();
    }
}

} // namespace
