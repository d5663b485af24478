#pragma once

#include "engine/core/Rect.h"
#include "engine/render/TextureRenderer.h"

namespace engine {

/// Cuts drawing to a world rectangle while it lives (scroll views, edit boxes); does nothing on renderers
/// that cannot clip or when not enabled.
class ClipScope {
public:
    ClipScope(Renderer& renderer, const Rect& worldRect, bool enabled = true)
        : target_(enabled ? TextureRenderer::from(renderer) : nullptr)
    {
        if (target_) {
            target_->pushClip(worldRect);
        }
    }
    ~ClipScope()
    {
        if (target_) {
            target_->popClip();
        }
    }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    TextureRenderer* target_;
};

} // namespace engine
