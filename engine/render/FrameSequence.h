#pragma once

#include "engine/core/RefPtr.h"

#include <vector>

namespace engine {

/// A list of frames (opaque handles a sprite knows how to show) with the time each stays on screen.
class FrameSequence : public RefCounted {
public:
    /// Frames shown `delayPerUnit` seconds each, the whole list `loops` times (null when empty).
    static RefPtr<FrameSequence> create(
        std::vector<RefPtr<RefCounted>> frames, float delayPerUnit, unsigned loops = 1)
    {
        if (frames.empty() || delayPerUnit <= 0) {
            return nullptr;
        }
        RefPtr<FrameSequence> animation(new FrameSequence());
        animation->frames_ = std::move(frames);
        animation->delayPerUnit_ = delayPerUnit;
        animation->loops_ = loops;
        return animation;
    }

    const std::vector<RefPtr<RefCounted>>& getFrames() const { return frames_; }
    float getFrameDelay() const { return delayPerUnit_; }
    unsigned getLoops() const { return loops_; }
    /// Whether the frame shown before the animation comes back when it stops.
    void setRestoreFirstFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreFirstFrame() const { return restoreOriginalFrame_; }

private:
    FrameSequence() = default;

    std::vector<RefPtr<RefCounted>> frames_;
    float delayPerUnit_ = 0.1f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

} // namespace engine
