// pellamor-shot: renders a scene headless into a PNG file, with no display.
//
//   pellamor-shot gallery OUT.png [WIDTHxHEIGHT]   every widget kind
//   pellamor-shot frame OUT.png [WIDTHxHEIGHT]     the status panel with the connection alert over it
//   pellamor-shot round OUT.png [WIDTHxHEIGHT]     a round: four cards, a bingo and a freeze
//   pellamor-shot shop TAB OUT.png [WIDTHxHEIGHT]  the shop on tab 1 to 4 (Power Items, Coins, Bingo
//                                                  Chips, Keys)
//   pellamor-shot summary|rewards|levelup|collection OUT.png [WIDTHxHEIGHT]   the popups after a round
//   pellamor-shot event|promotion|connect OUT.png [WIDTHxHEIGHT]  the lobby's offers and the Facebook
//                                                  sign-in offer
//   pellamor-shot social TAB OUT.png [WIDTHxHEIGHT]  the social popup on tab 1 to 3 (Friends, Invite,
//                                                  Inbox)
//   pellamor-shot loading|login|reward OUT.png [WIDTHxHEIGHT]   the start-up: the loading screen, the
//                                                  login choice, the start-up reward offer
//   pellamor-shot lobby1|lobby30|dailybonus|tutorialoffer OUT.png [WIDTHxHEIGHT]   the lobby of a level 1
//                                                  and a level 30 player, the Daily Bonus popup, the
//                                                  tutorial offer
//   pellamor-shot settings|settings-facebook|restore|restore-invalid|delete|delete-failed OUT.png
//                [WIDTHxHEIGHT]                    the settings popup (a guest; a linked player), its
//                                                  two dialogs and their failure popups
//   pellamor-shot tutorial0|1|2|3|4|8 OUT.png [WIDTHxHEIGHT]   the tutorial at a script step
//   pellamor-shot assets OUT.png [WIDTHxHEIGHT]    the contact sheet of every picture in the pack (WIDTH
//                                                  wide, as tall as needed); fails on a missing or
//                                                  empty picture
//
// Options, before or after the mode:
//   --safe-inset L,T,R,B   pixels a notch or rounded corners take from each edge, as the game takes it
//   --help                 this usage on standard output
//
// Assets come from $PELLAMOR_ASSET_DIR, else from the asset pack the build made.

#include "SafeInset.h"
#include "ShotModes.h"

#include "DesktopLaunch.h"
#include "app/ScreenRegistry.h"
#include "compose/ScreenComposition.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// A tab from its argument: "1" to the last tab.
bool parseTab(const std::string& text, char last, int& tab)
{
    if (text.size() != 1 || text[0] < '1' || text[0] > last) {
        return false;
    }
    tab = text[0] - '0';
    return true;
}

// The request from the arguments that are not options: MODE [TAB] OUT.png [WIDTHxHEIGHT]; nothing
// when they do not fit the mode.
std::optional<ShotRequest> requestOf(const std::vector<std::string>& args, const ShotMode*& entry)
{
    ShotRequest request;
    request.mode = args.empty() ? "" : args[0];
    entry = ShotModes::find(request.mode);
    if (!entry) {
        return std::nullopt;
    }
    const std::size_t shift = entry->lastTab ? 1 : 0;
    if (args.size() < 2 + shift || args.size() > 3 + shift
        || (shift && !parseTab(args[1], entry->lastTab, request.tab))) {
        return std::nullopt;
    }
    request.out = args[1 + shift];
    if (args.size() == 3 + shift) {
        const std::optional<engine::Size> size = DesktopLaunch::parseSize(args[2 + shift]);
        if (!size) {
            return std::nullopt;
        }
        request.size = *size;
        request.sizeGiven = true;
    }
    return request;
}

} // namespace

int main(int argc, char** argv)
{
    // The game's own screens behind every hand-over, as the launch installs them.
    ScreenRegistry::setComposition(&ScreenComposition::install);
    // The options come out of the argument list; the mode and its arguments stay in order.
    std::vector<std::string> args;
    std::optional<SafeInset> inset;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(ShotModes::usage().c_str(), stdout);
            return 0;
        }
        if (arg == "--safe-inset") {
            inset = i + 1 < argc ? SafeInset::parse(argv[++i]) : std::nullopt;
            if (!inset) {
                std::fputs("pellamor-shot: --safe-inset wants four pixel distances L,T,R,B\n", stderr);
                return 2;
            }
            continue;
        }
        args.push_back(arg);
    }
    const ShotMode* entry = nullptr;
    std::optional<ShotRequest> request = requestOf(args, entry);
    if (!request) {
        std::fputs(ShotModes::usage().c_str(), stderr);
        return 2;
    }
    if (inset) {
        request->safeArea = inset->safeArea(request->size);
    }
    return entry->run(*request);
}
