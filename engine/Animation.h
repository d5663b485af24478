#pragma once

#include "engine/RefPtr.h"

#include <vector>

namespace engine {

/// A list of frames (opaque handles a sprite knows how to show) with the time each stays on screen.
class Animation : public RefCounted {
public:
    /// Frames shown `delayPerUnit` seconds each, the whole list `loops` times (null when empty).
    static RefPtr<Animation> create(
        std::vector<RefPtr<RefCounted>> frames, float delayPerUnit, unsigned loops = 1)
    {
        if (frames.empty() || delayPerUnit <= 0) {
            return nullptr;
        }
        RefPtr<Animation> animation(new Animation());
        animation->frames_ = std::move(frames);
        animation->delayPerUnit_ = delayPerUnit;
        animation->loops_ = loops;
        return animation;
    }

    const std::vector<RefPtr<RefCounted>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    unsigned getLoops() const { return loops_; }
    /// Whether the frame shown before the animation comes back when it stops.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

private:
    Animation() = default;

    std::vector<RefPtr<RefCounted>> frames_;
    float delayPerUnit_ = 0.1f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

} // namespace engine
