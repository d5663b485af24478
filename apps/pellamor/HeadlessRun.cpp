#include "HeadlessRun.h"

#include "DesktopOptions.h"
#include "DesktopSession.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kStep = 1.0 / 60.0;

} // namespace

int HeadlessRun::run(const DesktopOptions& options)
{
    const engine::Size frame = options.frameSize();
    std::shared_ptr<engine::SdlRenderer> renderer
        = engine::SdlRenderer::createOffscreen(static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (!renderer) {
        return 1;
    }
    bool saved = false;
    {
        DesktopSession session(options);
        engine::Director::getInstance().setRenderer(renderer);
        if (!session.launch(frame, true)) {
            return 1;
        }
        const long frames = std::max(1L, std::lround(options.seconds / kStep));
        for (long i = 0; i < frames; ++i) {
            engine::Director::getInstance().step(kStep);
        }
        saved = renderer->savePng(options.shotPath);
    }
    if (saved) {
        engine::Log::print("pellamor: wrote %s (%gx%g)", options.shotPath.c_str(), frame.width, frame.height);
    }
    return saved ? 0 : 1;
}
