/*
 * Plays the game without a window and checks the outcome against the server. The run sets up an
 * offscreen renderer and a launched session, then play alternates between the player's next action
 * and letting the virtual clock pass the time that action asks for. The player reports screens
 * through a callback, which draws and saves them with the same clock. A run that played through
 * ends with a question to the server for its account, and the comparison with the last round
 * decides the exit code.
 */
#include "AutoPlayRun.h"

#include "DesktopOptions.h"
#include "DesktopSession.h"
#include "RoundTable.h"
#include "ScreenTaps.h"
#include "SelfPlayer.h"
#include "ServerAccount.h"

#include "engine/backend/SdlRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

namespace {

constexpr double kStep = 1.0 / 60.0;
// Real time one wait for the server may take before the run gives up on it.
constexpr std::chrono::seconds kReplyWait { 20 };
// Virtual time a round may take, from the lobby back to the lobby, and the launch before the first.
constexpr double kRoundSeconds = 600;
constexpr double kLaunchSeconds = 120;

// The clock of the run: fixed frames, each after the replies on the way have come (the server answers
// in real time while the virtual clock stands still), drawn only when a picture is taken.
class VirtualClock {
public:
    explicit VirtualClock(engine::SdlRenderer& renderer)
        : renderer_(renderer)
    {
    }
    // Rounds the time to whole frames, at least one: 0.5 s is 30 frames, and 0 s still steps once,
    // so a loop around it moves on. Stops early when the Director has ended.
    void advance(double seconds)
    {
        const long frames = std::max(1L, std::lround(seconds / kStep));
        for (long i = 0; i < frames && !director().isEnded(); ++i) {
            frame(false);
        }
    }
    // The picture is a frame of its own, so taking one also moves the game and the clock on by
    // 1/60 s.
    bool picture(const std::string& path)
    {
        frame(true);
        return renderer_.savePng(path);
    }
    double seconds() const { return seconds_; }

private:
    static engine::Director& director() { return engine::Director::getInstance(); }
    void frame(bool draw)
    {
        engine::HttpClient& client = director().services().httpClient();
        const auto deadline = std::chrono::steady_clock::now() + kReplyWait;
        // Replies are dispatched before the step, so this frame already sees their effects.
        // Requests that a reply sets off are waited for too, within the same deadline; once it has
        // passed, the frame runs with requests still pending.
        while (client.pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            client.dispatchReplies();
        }
        director().setDrawing(draw);
        director().step(kStep);
        seconds_ += kStep;
    }
    engine::SdlRenderer& renderer_;
    double seconds_ = 0;
};

// Plays until done; "" when every round was played, else why not.
std::string play(SelfPlayer& player, VirtualClock& clock, int rounds)
{
    // One budget for the whole run, not one per round: three rounds may take 120 + 600 * 3 = 1920
    // virtual seconds, so a quick round leaves time for a slow one.
    const double limit = kLaunchSeconds + kRoundSeconds * rounds;
    while (!player.done()) {
        if (engine::Director::getInstance().isEnded()) {
            return "the game ended";
        }
        if (clock.seconds() > limit) {
            return "no way on after " + std::to_string(int(clock.seconds()))
                + " s of play; the screen shows:\n" + ScreenTaps::visibleNames();
        }
        clock.advance(std::max(player.act(), kStep));
    }
    return player.failure();
}

} // namespace

int AutoPlayRun::run(const DesktopOptions& options)
{
    const engine::Size frame = options.frameSize();
    // Declared before the session so that it is destroyed after it: the Director is torn down
    // while the renderer still exists. The clock below holds only a reference to it.
    std::shared_ptr<engine::SdlRenderer> renderer
        = engine::SdlRenderer::createOffscreen(static_cast<int>(frame.width), static_cast<int>(frame.height));
    if (!renderer) {
        return 1;
    }
    if (!options.shotsDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.shotsDir, error);
        if (error) {
            std::cerr << "pellamor: cannot make " << options.shotsDir << ": " << error.message() << "\n";
            return 1;
        }
    }
    DesktopSession session(options);
    engine::Director::getInstance().setRenderer(renderer);
    if (!session.launch(frame, true)) {
        return 1;
    }
    VirtualClock clock(*renderer);
    int pictures = 0;
    // The callback uses the clock and the counter by reference, so both are declared before the
    // player. A picture that cannot be written is reported, but the run goes on.
    SelfPlayer player(options.autoplayRounds, [&](const std::string& name) {
        if (options.shotsDir.empty()) {
            return;
        }
        char number[16];
        std::snprintf(number, sizeof number, "%02d-", ++pictures);
        const std::string path
            = (std::filesystem::path(options.shotsDir) / (number + name + ".png")).string();
        if (!clock.picture(path)) {
            std::cerr << "pellamor: cannot write " << path << "\n";
        }
    });
    const std::string failure = play(player, clock, options.autoplayRounds);
    // Printed before the failure is looked at, so the rounds played up to a stop still show.
    RoundTable::print(player.rounds(), std::cout);
    if (!failure.empty()) {
        std::cerr << "pellamor: autoplay stopped after " << player.rounds().size() << " of "
                  << options.autoplayRounds << " rounds: " << failure << "\n";
        return 1;
    }
    std::string error;
    const std::optional<PlayerData> account
        = ServerAccount::ask(engine::Director::getInstance().services().httpClient(), 20, error);
    if (!account) {
        std::cerr << "pellamor: autoplay: " << error << "\n";
        return 1;
    }
    RoundTable::printAccount(*account, std::cout);
    const bool agrees = RoundTable::agrees(player.rounds(), *account);
    std::cout << (agrees ? "the last round's figures agree with the server's account\n"
                         : "the last round's figures DIFFER from the server's account\n");
    if (!options.shotsDir.empty()) {
        std::cout << "wrote " << pictures << " pictures to " << options.shotsDir << "\n";
    }
    std::cout.flush();
    return agrees ? 0 : 1;
}
