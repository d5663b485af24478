// pellamor: the game on the Linux desktop, in a window or headless. See --help.

#include "AutoPlayRun.h"
#include "DesktopOptions.h"
#include "DesktopSession.h"
#include "DesktopWindow.h"
#include "HeadlessRun.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* environment(const char* name)
{
    return std::getenv(name);
}

int play(const DesktopOptions& options)
{
    DesktopWindow::Outcome outcome = DesktopWindow::run(options);
    // The game's own restart (after an account switch, say) opens a fresh session.
    while (outcome == DesktopWindow::Outcome::Restart) {
        outcome = DesktopWindow::run(options);
    }
    return outcome == DesktopWindow::Outcome::Quit ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const DesktopOptions options
        = DesktopOptions::parse(std::vector<std::string>(argv + 1, argv + argc), environment);
    if (options.help) {
        std::cout << DesktopOptions::usage();
        return 0;
    }
    if (!options.error.empty()) {
        std::cerr << "pellamor: " << options.error << "\n" << DesktopOptions::usage();
        return 2;
    }
    if (options.listNotifications) {
        DesktopSession::listNotifications(options.dataDir, std::cout);
        return 0;
    }
    if (options.autoplayRounds > 0) {
        return AutoPlayRun::run(options);
    }
    return options.headless ? HeadlessRun::run(options) : play(options);
}
