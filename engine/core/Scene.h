#pragma once

#include "engine/core/Node.h"

namespace engine {

/// The root of what is on the stage. It covers the design resolution, anchored at the lower left at (0, 0).
/// The Director runs one scene at a time and replaces it; scenes are never stacked.
class Scene : public Node {
public:
    /// Creates an empty scene of the Director's design size (null on failure).
    static RefPtr<Scene> create();

protected:
    Scene() = default;
    bool init() override;
};

} // namespace engine
