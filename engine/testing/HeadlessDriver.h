#pragma once

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Runs the engine without a window on a virtual clock, for tests and tools. It resets the Director to a
/// given frame size, steps frames of a fixed length (time stays on an exact grid: frame k ends at
/// k × step), taps through the real touch dispatch, finds nodes by path and prints the visible tree.
class HeadlessDriver {
public:
    /// Resets the Director with this frame size and design resolution (empty design = the frame size,
    /// no-border fit) and a NullRenderer; frames last `stepSeconds`.
    explicit HeadlessDriver(
        Size frameSize = { 1136, 640 }, Size designSize = {}, double stepSeconds = 1.0 / 60.0);
    /// Resets the Director again, so nothing of the run outlives the driver.
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    /// The Director being driven.
    Director& director() const { return Director::getInstance(); }
    /// What frames are drawn to.
    NullRenderer& renderer() const { return *renderer_; }
    /// The running scene (a FadeTransition during a fade), or null.
    Scene* scene() const { return director().getRunningScene(); }
    /// Runs the first scene, or replaces the running one at once (one zero-length frame applies it).
    void runScene(const RefPtr<Scene>& scene);

    /// Runs fixed frames until `seconds` more have passed; a remainder shorter than a frame runs as one
    /// short frame.
    void advance(double seconds);
    /// Runs `frames` fixed frames.
    void advanceFrames(int frames);
    /// Runs one frame of any length (one huge step, for exactness tests).
    void stepOnce(double seconds);
    /// Virtual time so far, in seconds.
    double time() const { return toSeconds(clock_); }

    /// Taps at a world point (touch down and up at once); true when a listener claimed it.
    bool tap(const Vec2& worldPoint);
    /// Taps the world centre of a node as a player would; false (and logged) when the node is null,
    /// or that point is off the frame, outside the safe area, or under another node that takes the
    /// touch.
    bool tap(Node* node);
    /// Why a player could not tap the node's centre ("off the frame", "outside the safe area",
    /// "covered by …"), or empty when they could.
    std::string whyNotTappable(Node* node) const;
    /// Taps the node at `path` (see find); false when it is not found.
    bool tap(std::string_view path);
    /// Presses at `from`, moves in `moves` even steps to `to` and releases there.
    bool drag(const Vec2& from, const Vec2& to, int moves = 4);

    /// Finds a node of the running scene by path "A/B/C": the first segment anywhere in the scene (depth
    /// first), the following ones among direct children; segments are names, or tags when numeric.
    Node* find(std::string_view path) const;
    /// The visible tree as indented text, one node a line (type, name, tag, z, position, size, opacity).
    std::string dumpTree() const;

private:
    void stepTo(Nanos clock);

    std::shared_ptr<NullRenderer> renderer_;
    double stepSeconds_;
    Nanos clock_ = 0;
    long long frameIndex_ = 0;
};

} // namespace engine
