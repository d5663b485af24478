/*
 * Runs the program's frame loop and owns what a frame works on: scenes, timers, actions, touches,
 * renderer and services. A requested scene waits in pending_ until applyPendingScene swaps it in,
 * before the pumps or again after timers and actions, so lifecycle hooks run at fixed points of a
 * step. Drawing comes last and may be skipped when a still frame's signature matches the one last
 * shown. Frame and design sizes feed one uniform scale, from which the visible area, the drawing
 * transform and the input mapping are derived.
 */
#include "engine/core/Director.h"

#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"

#include "engine/actions/FadeTransition.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureRenderer.h"

#include <algorithm>

namespace engine {

namespace {

std::unique_ptr<Director>& instanceSlot()
{
    static std::unique_ptr<Director> instance;
    return instance;
}

} // namespace

Director& Director::getInstance()
{
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new Director());
    }
    return *slot;
}

void Director::resetInstance()
{
    auto& slot = instanceSlot();
    if (slot) {
        // Scenes leave the stage while this Director is still the instance their hooks talk to.
        slot->teardown();
    }
    // The old Director's destructor runs teardown a second time, which finds no scene, pump or
    // service left to release.
    slot.reset(new Director());
}

Director::Director()
    : renderer_(std::make_shared<NullRenderer>())
{
}

Director::~Director()
{
    teardown();
}

void Director::teardown()
{
    // The scene exits first, while the scheduler and action runner its hooks may call still hold
    // their entries.
    end();
    scheduler_.unscheduleAll();
    actionRunner_.clear();
    pumps_.clear();
    // Services go last: a scene leaving the stage may still detach its HTTP requests or flush the store.
    services_.reset();
}

Services& Director::services()
{
    if (!services_) {
        services_ = std::make_unique<Services>();
    }
    return *services_;
}

void Director::setServices(std::unique_ptr<Services> services)
{
    services_ = std::move(services);
}

// ---- View -----------------------------------------------------------------------------------------

void Director::setFrameSize(const Size& size)
{
    frameSize_ = size;
    updateViewport();
}

void Director::setDesignResolution(float width, float height, FitPolicy policy)
{
    if (width <= 0 || height <= 0) {
        Log::print("Director: ignored design resolution %gx%g", width, height);
        return;
    }
    designSize_ = { width, height };
    policy_ = policy;
    updateViewport();
}

void Director::updateViewport()
{
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    // For a 1136x640 design in a 1136x1280 frame, sx is 1 and sy is 2. NoBorder takes 2, so
    // 568x640 design points show, starting at x = 284; ShowAll takes 1 and shows the whole design.
    float scale = policy_ == FitPolicy::NoBorder ? std::max(sx, sy) : std::min(sx, sy);
    // An empty frame would give scale 0; falling back to 1 keeps the divisions in getVisibleSize
    // valid and the frame transform invertible.
    scaleX_ = scaleY_ = scale > 0 ? scale : 1.0f;
}

Size Director::getVisibleSize() const
{
    if (policy_ == FitPolicy::NoBorder) {
        return { frameSize_.width / scaleX_, frameSize_.height / scaleY_ };
    }
    return designSize_;
}

Vec2 Director::getVisibleOrigin() const
{
    Size visible = getVisibleSize();
    return { (designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2 };
}

AffineTransform Director::getDesignToFrameTransform() const
{
    // Design centre -> frame centre, uniform scale, y flipped for pixel rows counted from the top.
    return { scaleX_, 0, 0, -scaleY_, frameSize_.width / 2 - designSize_.width / 2 * scaleX_,
        frameSize_.height / 2 + designSize_.height / 2 * scaleY_ };
}

Vec2 Director::convertFramePointToDesign(const Vec2& pixel) const
{
    return getDesignToFrameTransform().inverse().apply(pixel);
}

Rect Director::getSafeArea() const
{
    return safeArea_ ? *safeArea_ : Rect(getVisibleOrigin(), getVisibleSize());
}

// ---- Scenes ---------------------------------------------------------------------------------------

void Director::runFirstScene(const RefPtr<Scene>& scene)
{
    if (!scene || running_) {
        Log::line("Director::runFirstScene: refused a null scene or a second first scene");
        return;
    }
    pending_ = scene;
    applyPendingScene();
}

void Director::replaceScene(const RefPtr<Scene>& scene)
{
    if (!scene) {
        Log::line("Director::replaceScene: refused a null scene");
        return;
    }
    // A second call before the switch overwrites the first, so only the last requested scene runs.
    pending_ = scene;
}

bool Director::isInTransition() const
{
    return dynamic_cast<FadeTransition*>(running_.get()) != nullptr;
}

void Director::applyPendingScene()
{
    if (!pending_) {
        return;
    }
    // The request is taken out before any hook runs, so a replaceScene made inside a hook is kept
    // for the next switch.
    RefPtr<Scene> next = std::move(pending_);
    pending_.reset();
    touch_.cancelAll();
    if (auto* fade = dynamic_cast<FadeTransition*>(running_.get())) {
        fade->finish();
    }
    // Read only after finish(), because a fade that ends hands its scene to running_ through
    // adoptSceneFromTransition.
    RefPtr<Scene> old = running_;
    if (auto transition = refCast<FadeTransition>(next)) {
        running_ = next;
        // The outgoing scene is handed to the fade, so it gets no onExit or cleanup here.
        transition->begin(old);
        return;
    }
    if (old) {
        old->onExit();
        old->cleanup();
    }
    // Set before the enter hooks, so that getRunningScene already returns the new scene inside
    // them.
    running_ = next;
    old.reset();
    next->onEnter();
    next->onEnterFinished();
}

void Director::adoptSceneFromTransition(FadeTransition* transition, const RefPtr<Scene>& scene)
{
    // Overwriting running_ may drop the last other reference to the transition, which is still
    // needed for the exit calls below.
    RefPtr<Scene> keep(transition);
    if (running_.get() == transition) {
        running_ = scene;
    }
    touch_.cancelAll();
    transition->onExit();
    transition->cleanup();
}

// ---- Frame loop -----------------------------------------------------------------------------------

void Director::step(double dt)
{
    stepNanos(toNanos(dt));
}

void Director::stepNanos(Nanos dt)
{
    if (!animating_ || ended_) {
        return;
    }
    applyPendingScene();
    // Tests the pointer instead of calling services(), which would create the real services just
    // by stepping a frame.
    if (services_) {
        services_->httpClient().dispatchReplies();
    }
    // Pumps may add or remove pumps, so the loop walks a copy. One removed by an earlier pump is
    // skipped by the id check, and one added now first runs in the next frame.
    auto pumps = pumps_;
    for (auto& pump : pumps) {
        bool registered = std::any_of(pumps_.begin(), pumps_.end(), [&](auto& p) { return p.id == pump.id; });
        if (registered && pump.run) {
            pump.run();
        }
    }
    // Sampled before the updates as well as after, so the frame in which the last action finishes
    // still counts as moving and its end state is drawn.
    const bool movingBefore = isMoving();
    scheduler_.update(dt);
    actionRunner_.update(dt);
    // A switch requested by a timer or action takes effect here, so this frame already draws the
    // new scene.
    applyPendingScene();
    if (drawing_) {
        drawFrame(movingBefore || isMoving());
    }
    ++frameCount_;
}

bool Director::isMoving() const
{
    return actionRunner_.hasRunningActions() || scheduler_.asksEveryFrame() || isInTransition();
}

void Director::setSkipsStillFrames(bool on)
{
    skipsStillFrames_ = on;
    // With no stored signature, the next still frame cannot match and is drawn.
    shownSignature_.reset();
}

std::optional<double> Director::stillFor() const
{
    if (pending_ || redraw_ || isMoving()) {
        return 0.0;
    }
    const std::optional<Nanos> next = scheduler_.nextRun();
    if (!next) {
        return std::nullopt;
    }
    // A timer due at 5 s when game time is 4.75 s gives 0.25; an overdue one gives 0 instead of a
    // negative wait.
    return std::max(0.0, toSeconds(*next - scheduler_.getTime()));
}

void Director::drawFrame(bool moving)
{
    if (!skipsStillFrames_ || moving) {
        // A moving frame is drawn without summing it up: the next still one is compared with nothing.
        shownSignature_.reset();
        draw();
        return;
    }
    // A still frame: sum up what it would draw, at the real renderer's sharpness, and draw it only
    // when it differs from the one on screen.
    TextureRenderer* real = renderer_->textureRenderer();
    FrameSignature signature(real ? real->pixelsPerPoint() : 1.0f);
    signature.beginFrame(frameSize_, getDesignToFrameTransform());
    if (running_) {
        running_->visit(signature, AffineTransform::identity());
    }
    // An empty shownSignature_ equals no value, so the first still frame after a moving one is
    // drawn.
    if (shownSignature_ == signature.value() && !redraw_) {
        ++skippedFrames_;
        return;
    }
    // Cleared before drawing, so a redraw requested while drawing holds for the next frame.
    redraw_ = false;
    draw();
    shownSignature_ = signature.value();
}

void Director::prepareDrawing(Node& node)
{
    TextureRenderer* target = TextureRenderer::from(*renderer_);
    if (!target) {
        return;
    }
    target->beginPreparing(getDesignToFrameTransform());
    // Starting from the parent's world transform gives the node the scale and position it will
    // have on screen.
    node.visit(
        *renderer_, node.getParent() ? node.getParent()->getWorldTransform() : AffineTransform::identity());
    target->endPreparing();
}

void Director::draw()
{
    renderer_->beginFrame(frameSize_, getDesignToFrameTransform());
    if (running_) {
        running_->visit(*renderer_, AffineTransform::identity());
    }
    renderer_->endFrame();
    ++drawnFrames_;
}

int Director::addFramePump(std::function<void()> pump)
{
    int id = nextPumpId_++;
    pumps_.push_back({ id, std::move(pump) });
    return id;
}

void Director::removeFramePump(int id)
{
    std::erase_if(pumps_, [&](const Pump& p) { return p.id == id; });
}

void Director::end()
{
    touch_.cancelAll();
    pending_.reset();
    RefPtr<Scene> old = std::move(running_);
    // The scene is detached before its exit hooks, which therefore see no running scene; a
    // repeated end() finds nothing to exit.
    running_.reset();
    if (old) {
        if (old->isRunning()) {
            old->onExit();
        }
        old->cleanup();
    }
    ended_ = true;
}

void Director::setRenderer(std::shared_ptr<Renderer> renderer)
{
    // Null is replaced here because drawing dereferences renderer_ without a check.
    renderer_ = renderer ? std::move(renderer) : std::make_shared<NullRenderer>();
}

// ---- Touch ----------------------------------------------------------------------------------------

bool Director::touchBegan(const Vec2& location, int id)
{
    // Only new touches are refused; moves, ends and cancels reach the dispatcher in any state.
    if (ended_ || !running_ || isInTransition()) {
        return false;
    }
    return touch_.touchBegan(running_.get(), id, location);
}

void Director::touchMoved(const Vec2& location, int id)
{
    touch_.touchMoved(id, location);
}

void Director::touchEnded(const Vec2& location, int id)
{
    touch_.touchEnded(id, location);
}

void Director::touchCancelled(const Vec2& location, int id)
{
    touch_.touchCancelled(id, location);
}

} // namespace engine
