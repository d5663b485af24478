/*
 * Shows the frames of a sequence one after another on a node, loops included. The base class
 * advances the time, update turns it into a frame number and touches the node only when that
 * number changes, and stop can put back the frame seen at the start.
 */
#include "engine/actions/FrameAnimation.h"

#include "engine/core/Node.h"

namespace engine {

RefPtr<FrameAnimation> FrameAnimation::create(const RefPtr<FrameSequence>& animation)
{
    return animation ? RefPtr<FrameAnimation>(new FrameAnimation(animation)) : nullptr;
}

FrameAnimation::FrameAnimation(const RefPtr<FrameSequence>& animation)
    : IntervalAction(static_cast<double>(animation->getFrameDelay())
        * static_cast<double>(animation->getFrames().size()) * animation->getLoops())
    , animation_(animation)
    , frameTime_(toNanos(animation->getFrameDelay()))
{
}

void FrameAnimation::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    originalFrame_ = target->getAnimationFrame();
    // No unit is -1, so the first update after a restart sets its frame.
    shownUnit_ = -1;
}

void FrameAnimation::update(float t)
{
    const auto& frames = animation_->getFrames();
    // A unit is one frame in one loop: 4 frames and 3 loops make 12, and unit 6 shows frame 2.
    long long units = static_cast<long long>(frames.size()) * animation_->getLoops();
    if (units == 0) {
        return;
    }
    // Counting from the elapsed nanoseconds keeps long loops exact where a float progress would not.
    long long unit
        = t >= 1.0f ? units - 1 : std::min<long long>(elapsed_ / std::max<Nanos>(frameTime_, 1), units - 1);
    if (unit != shownUnit_) {
        shownUnit_ = unit;
        target_->setAnimationFrame(
            frames[static_cast<std::size_t>(unit % static_cast<long long>(frames.size()))]);
    }
}

void FrameAnimation::stop()
{
    // The old frame goes back before the base class's stop, while target_ is still set.
    if (target_ && animation_->getRestoreFirstFrame()) {
        target_->setAnimationFrame(originalFrame_);
    }
    originalFrame_.reset();
    IntervalAction::stop();
}

} // namespace engine
