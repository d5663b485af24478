#include "HeadlessRun.h"

#include "DesktopOptions.h"
#include "DesktopSession.h"

#include "engine/backend/SdlRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace {

constexpr double kStep = 1.0 / 60.0;
// Real time the whole run may spend waiting for the server.
constexpr std::chrono::seconds kReplyBudget { 20 };

// The server answers in real time while the virtual clock stands still: before a frame, the replies on
// the way are waited for and delivered (as the frame would), so the run sees the screens a player
// sees after the same playing time, however slow the network.
void awaitReplies(engine::HttpClient& client, std::chrono::steady_clock::time_point deadline)
{
    while (client.pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        client.dispatchReplies();
    }
}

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
        engine::Director& director = engine::Director::getInstance();
        const auto deadline = std::chrono::steady_clock::now() + kReplyBudget;
        for (long i = 0; i < frames && !director.isEnded(); ++i) {
            awaitReplies(director.services().httpClient(), deadline);
            // The last frame is always drawn: it is the picture the run keeps.
            const bool last = i + 1 == frames;
            director.setDrawing(last || (options.drawEvery > 0 && (i + 1) % options.drawEvery == 0));
            director.step(kStep);
        }
        director.setDrawing(true);
        saved = renderer->savePng(options.shotPath);
    }
    if (saved) {
        engine::Log::print("pellamor: wrote %s (%gx%g)", options.shotPath.c_str(), frame.width, frame.height);
    }
    return saved ? 0 : 1;
}
