/*
 * Turns elapsed time into a frame index and shows that frame on the target, remembering the
 * earlier frame so that stop() can bring it back.
 */
#include "engine/Animate.h"

#include "engine/Node.h"

namespace engine {

RefPtr<Animate> Animate::create(const RefPtr<Animation>& animation)
{
    return animation ? RefPtr<Animate>(new Animate(animation)) : nullptr;
}

Animate::Animate(const RefPtr<Animation>& animation)
    : ActionInterval(static_cast<double>(animation->getDelayPerUnit())
        * static_cast<double>(animation->getFrames().size()) * animation->getLoops())
    , animation_(animation)
    , frameTime_(toNanos(animation->getDelayPerUnit()))
{
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    originalFrame_ = target->getDisplayFrame();
    // Matches no real unit, so the first update sets a frame.
    shownUnit_ = -1;
}

void Animate::update(float t)
{
    const auto& frames = animation_->getFrames();
    // Four frames looped twice make 8 units; at 0.1 s each, 0.55 s falls in unit 5, which shows
    // frame 5 % 4 = 1.
    long long units = static_cast<long long>(frames.size()) * animation_->getLoops();
    // Zero loops would otherwise give a last unit of -1, which is no valid index.
    if (units == 0) {
        return;
    }
    // Counting from the elapsed nanoseconds keeps long loops exact where a float progress would not.
    long long unit
        = t >= 1.0f ? units - 1 : std::min<long long>(elapsed_ / std::max<Nanos>(frameTime_, 1), units - 1);
    if (unit != shownUnit_) {
        shownUnit_ = unit;
        target_->setDisplayFrame(
            frames[static_cast<std::size_t>(unit % static_cast<long long>(frames.size()))]);
    }
}

void Animate::stop()
{
    // The old frame goes back while target_ is still set, before the base stop.
    if (target_ && animation_->getRestoreOriginalFrame()) {
        target_->setDisplayFrame(originalFrame_);
    }
    originalFrame_.reset();
    ActionInterval::stop();
}

} // namespace engine
