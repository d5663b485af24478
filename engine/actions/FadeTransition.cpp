/*
 * Hides the change between two scenes behind a coloured rectangle. begin stores the outgoing
 * scene, enters the transition and the incoming scene, and schedules finish. Meanwhile visit draws
 * one of the scenes under the colour, both chosen from getProgress. Either finish or an early
 * onExit takes the scenes down, and finished_ keeps the other from doing it again.
 */
#include "engine/actions/FadeTransition.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

namespace {
const std::string kFinishKey = "FadeTransition.finish";
}

RefPtr<FadeTransition> FadeTransition::create(float duration, const RefPtr<Scene>& scene, Rgb color)
{
    RefPtr<FadeTransition> transition(new FadeTransition());
    return transition->init(duration, scene, color) ? transition : nullptr;
}

bool FadeTransition::init(float duration, const RefPtr<Scene>& scene, Rgb color)
{
    if (!scene || !Scene::init()) {
        return false;
    }
    inScene_ = scene;
    color_ = color;
    duration_ = toNanos(duration);
    return true;
}

float FadeTransition::getProgress() const
{
    // A fade without length counts as complete, which also avoids dividing by zero.
    if (duration_ <= 0) {
        return 1.0f;
    }
    Nanos done = Director::getInstance().getScheduler().getTime() - startTime_;
    return std::clamp(
        static_cast<float>(static_cast<double>(done) / static_cast<double>(duration_)), 0.0f, 1.0f);
}

void FadeTransition::begin(const RefPtr<Scene>& outgoing)
{
    outScene_ = outgoing;
    startTime_ = Director::getInstance().getScheduler().getTime();
    onEnter();
    inScene_->onEnter();
    scheduleOnce([this](float) { finish(); }, static_cast<float>(toSeconds(duration_)), kFinishKey);
}

void FadeTransition::finish()
{
    if (finished_) {
        return;
    }
    // Set before the scenes change hands, so an onExit that follows does not take the incoming
    // scene down.
    finished_ = true;
    // Keeps this object alive to the last line, even if the Director drops its own reference while
    // adopting the scene.
    RefPtr<FadeTransition> self(this);
    RefPtr<Scene> outgoing = std::move(outScene_);
    if (outgoing) {
        if (outgoing->isRunning()) {
            outgoing->onExit();
        }
        outgoing->cleanup();
        outgoing.reset();
    }
    Director::getInstance().adoptSceneFromTransition(this, inScene_);
    inScene_->onEnterFinished();
}

void FadeTransition::onExit()
{
    // Leaving before the fade is over (the program ends): both scenes leave with it.
    if (!finished_) {
        finished_ = true;
        // The list holds its own references, so both scenes outlive their exit and cleanup here.
        for (auto& scene : { outScene_, inScene_ }) {
            if (scene && scene->isRunning()) {
                scene->onExit();
                scene->cleanup();
            }
        }
        outScene_.reset();
    }
    Scene::onExit();
}

void FadeTransition::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    float progress = getProgress();
    Scene* shown = progress < 0.5f ? outScene_.get() : inScene_.get();
    if (shown) {
        shown->visit(renderer, parentToWorld);
    }
    // Coverage rises from 0 to 1 and falls again: progress 0.25 gives 0.5 and alpha 128. At 0.5
    // the colour is opaque, which hides the switch of scenes.
    float coverage = progress < 0.5f ? progress * 2.0f : (1.0f - progress) * 2.0f;
    auto alpha = static_cast<std::uint8_t>(std::clamp(coverage, 0.0f, 1.0f) * 255.0f + 0.5f);
    Director& director = Director::getInstance();
    renderer.fillRect(AffineTransform::identity(),
        Rect(director.getVisibleOrigin(), director.getVisibleSize()), Rgba(color_, alpha));
}

} // namespace engine
