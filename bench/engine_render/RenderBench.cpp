// One frame of 1,000 sprites and 100 labels drawn off-screen by SDL's software renderer at 1136 x 640,
// against the 16.7 ms of a 60 Hz frame. The empty frame (clear and flush only) is the baseline.

#include "engine/backend/SdlRenderer.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Label.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

constexpr int kWidth = 1136;
constexpr int kHeight = 640;

struct Frame {
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(kWidth, kHeight);
    RefPtr<Scene> scene = Scene::create();
    AffineTransform designToFrame
        = AffineTransform::translation(0, kHeight) * AffineTransform::scaling(1, -1);

    void draw()
    {
        renderer->beginFrame(Size(kWidth, kHeight), designToFrame);
        scene->visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
    }
};

// Sprites spread on a fixed grid-like pattern; every `turnedEvery`-th one is turned (drawn as triangles).
void addSprites(Frame& frame, int count, int turnedEvery)
{
    // Half-transparent 48 x 48 pictures, so every pixel is blended like the game's icons.
    RefPtr<Texture> picture = Texture::createSolid(48, 48, 0xC0FF8040);
    for (int i = 0; i < count; ++i) {
        auto sprite = Sprite::createFromTexture(picture);
        sprite->setPosition(static_cast<float>((i * 37) % kWidth), static_cast<float>((i * 53) % kHeight));
        if (turnedEvery > 0 && i % turnedEvery == 0) {
            sprite->setRotation(static_cast<float>(i % 90));
        }
        frame.scene->addChild(sprite);
    }
}

void addLabels(Frame& frame, int count)
{
    // The installed font the game's bold face maps to (no asset pack needed).
    const std::string font = FontCache::fallbackFor("fonts/NotoSansDisplay-Bold.ttf");
    for (int i = 0; i < count; ++i) {
        auto label = Label::create("Player " + std::to_string(i) + "  12,450", font, 24);
        if (i % 4 == 0) {
            label->setOutline(Rgba(64, 64, 64, 255), 1);
        }
        label->setPosition(static_cast<float>((i * 97) % kWidth), static_cast<float>((i * 31) % kHeight));
        frame.scene->addChild(label);
    }
}

void run(benchmark::State& state, Frame& frame)
{
    frame.draw(); // labels make their pictures once, before timing
    for (auto _ : state) {
        frame.draw();
    }
}

void BM_EmptyFrame(benchmark::State& state)
{
    Frame frame;
    run(state, frame);
}

void BM_Sprites1000Labels100(benchmark::State& state)
{
    Frame frame;
    addSprites(frame, 1000, 0);
    addLabels(frame, 100);
    run(state, frame);
}

void BM_Sprites1000TenthTurnedLabels100(benchmark::State& state)
{
    Frame frame;
    addSprites(frame, 1000, 10);
    addLabels(frame, 100);
    run(state, frame);
}

} // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites1000Labels100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites1000TenthTurnedLabels100)->Unit(benchmark::kMillisecond);
