/*
 * Turns the command line and three environment variables into one DesktopOptions value. The
 * environment is read first, then the flags overwrite it from left to right, and last the
 * combination of modes is checked. Errors are not thrown: each step writes a message into the
 * error field, and a message there stops the steps that follow. The caller therefore has to look
 * at error before it relies on the other fields, which may be half filled.
 */
#include "DesktopOptions.h"

#include "DesktopLaunch.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The usage text and the error message for --seconds both spell this limit out as 3600, so the
// three change together.
constexpr double kLongestRun = 3600;

constexpr const char* kUsage = R"(Usage: pellamor [OPTIONS]                      the game in a window
       pellamor --headless --shot OUT.png [--seconds N] [OPTIONS]
       pellamor --autoplay N [--shots DIR] [OPTIONS]
       pellamor --list-notifications [--data-dir DIR]

Options:
  --server URL          Game server base address, e.g. https://127.0.0.1:8443/Pellamor
                        (default: $PELLAMOR_SERVER_URL, else the build's setting).
  --ca-file FILE        Certificate authority file trusted for HTTPS (default: $PELLAMOR_CA_FILE,
                        else the build's setting; empty: the system store).
  --data-dir DIR        The game's writable directory: key-value store, downloaded pictures,
                        planned notifications (default: $XDG_DATA_HOME/pellamor/, else
                        ~/.local/share/pellamor/).
  --size WxH            Frame size in pixels; the window is fixed at it (default: a resizable
                        1136x640 window).
  --safe-inset L,T,R,B  Pixels a notch or rounded corners take from the left, top, right and
                        bottom edges, as on a phone (default: none).
  --headless            No window: runs the launch on a virtual clock (fixed 1/60 s frames).
  --shot OUT.png        With --headless: writes the last frame as a PNG file.
  --seconds N           With --headless: how long to run, in seconds (default 1, at most 3600).
  --draw-every N        With --headless: draws every Nth frame as a window would (default 0:
                        only the last frame, the one the shot keeps).
  --autoplay N          No window: plays N rounds from the launch as a player would (guest login,
                        the daily bonus, the highest open hotel, cards, daubs, BINGO, chests),
                        then prints a table per round and the account as the server holds it.
  --shots DIR           With --autoplay: writes one PNG per screen passed through into DIR.
  --facebook-account N  The sandbox Facebook account (1 to 4) a Facebook login signs in with
                        (default: $PELLAMOR_FACEBOOK_ACCOUNT, else 1). Two players on one machine
                        use two numbers and two --data-dir folders to play as friends.
  --list-notifications  Prints the local notifications the game has planned and exits.
  --help                Shows this text.
)";

// Text left over after the number is refused, so "2.5" passes and "5s" does not. Writing !(value >
// 0) instead of value <= 0 also turns away NaN, for which every comparison is false; infinity
// fails the upper limit.
std::optional<double> parseSeconds(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(value > 0) || value > kLongestRun) {
        return std::nullopt;
    }
    return value;
}

// A sandbox Facebook account number, 1 to 4; 0 for anything else.
int parseAccount(const std::string& text)
{
    // Exactly one character is accepted, so "3" gives 3, while "12", "+1" and "" give 0. No
    // account has the number 0, so callers can take it as the mark of a bad value.
    return text.size() == 1 && text[0] >= '1' && text[0] <= '4' ? text[0] - '0' : 0;
}

// Applies one flag with a value; false (with the error set) when the value is bad.
bool applyValue(DesktopOptions& options, const std::string& flag, const std::string& value)
{
    if (flag == "--server") {
        options.serverUrl = value;
    } else if (flag == "--ca-file") {
        options.caFile = value;
    } else if (flag == "--data-dir") {
        options.dataDir = value;
    } else if (flag == "--shot") {
        options.shotPath = value;
    } else if (flag == "--size") {
        options.size = DesktopLaunch::parseSize(value);
        // An empty size also stands for "no size given", so the error message is what tells a bad
        // value from a missing flag.
        if (!options.size) {
            options.error = "--size wants WIDTHxHEIGHT (1 to 8192 pixels each), not \"" + value + "\"";
        }
    } else if (flag == "--safe-inset") {
        options.safeInset = SafeInset::parse(value);
        if (!options.safeInset) {
            options.error = "--safe-inset wants four pixel distances L,T,R,B, not \"" + value + "\"";
        }
    } else if (flag == "--draw-every") {
        char extra = 0;
        int every = -1;
        // The count of converted items must be exactly 1: "10" gives 1, "10x" gives 2 because %c
        // takes the x, and "abc" gives 0. The option keeps its default when the value is refused.
        if (std::sscanf(value.c_str(), "%d%c", &every, &extra) != 1 || every < 0 || every > 1000000) {
            options.error = "--draw-every wants a whole number from 0, not \"" + value + "\"";
        } else {
            options.drawEvery = every;
        }
    } else if (flag == "--autoplay") {
        char extra = 0;
        int rounds = 0;
        if (std::sscanf(value.c_str(), "%d%c", &rounds, &extra) != 1 || rounds < 1 || rounds > 1000) {
            options.error = "--autoplay wants a number of rounds from 1 to 1000, not \"" + value + "\"";
        } else {
            options.autoplayRounds = rounds;
        }
    } else if (flag == "--shots") {
        options.shotsDir = value;
    } else if (flag == "--facebook-account") {
        options.facebookAccount = parseAccount(value);
        if (options.facebookAccount == 0) {
            options.error = "--facebook-account wants a number from 1 to 4, not \"" + value + "\"";
        }
    } else if (flag == "--seconds") {
        const std::optional<double> seconds = parseSeconds(value);
        options.seconds = seconds.value_or(0);
        if (!seconds) {
            options.error = "--seconds wants a number above 0 and at most 3600, not \"" + value + "\"";
        }
    }
    // Answers for the error field as a whole; parse does not use the result, since its loop tests
    // the same field.
    return options.error.empty();
}

bool isValueFlag(const std::string& flag)
{
    // Has to match the flags applyValue handles. A flag handled there but absent here is reported
    // as unknown; one listed here but not handled there is accepted together with its value and
    // has no effect.
    static const char* const flags[] = { "--server", "--ca-file", "--data-dir", "--shot", "--size",
        "--safe-inset", "--seconds", "--draw-every", "--facebook-account", "--autoplay", "--shots" };
    for (const char* known : flags) {
        if (flag == known) {
            return true;
        }
    }
    return false;
}

// The combinations that make no sense together.
void checkModes(DesktopOptions& options)
{
    if (options.autoplayRounds > 0) {
        if (!options.shotPath.empty() || options.listNotifications) {
            options.error = "--autoplay goes with neither --shot nor --list-notifications";
        }
        // The checks below are for the other modes: --shots belongs to autoplay, and --headless
        // beside --autoplay is accepted without a shot.
        return;
    }
    // The first rule that matches gives the message, so --headless with --list-notifications and
    // no shot is told about the missing shot. The last rule is reached only when a shot was named.
    if (!options.shotsDir.empty()) {
        options.error = "--shots works with --autoplay only";
    } else if (options.headless && options.shotPath.empty()) {
        options.error = "--headless needs --shot OUT.png";
    } else if (!options.headless && !options.shotPath.empty()) {
        options.error = "--shot works with --headless only";
    } else if (options.headless && options.listNotifications) {
        options.error = "--list-notifications does not go with --headless";
    }
}

} // namespace

DesktopOptions DesktopOptions::parse(const std::vector<std::string>& args, const Environment& environment)
{
    DesktopOptions options;
    // The function may be empty, and calling an empty std::function throws, so it is tested before
    // each use. An empty one acts as an environment with nothing set.
    if (const char* url = environment ? environment("PELLAMOR_SERVER_URL") : nullptr) {
        options.serverUrl = url;
    }
    if (const char* ca = environment ? environment("PELLAMOR_CA_FILE") : nullptr) {
        options.caFile = ca;
    }
    if (const char* account = environment ? environment("PELLAMOR_FACEBOOK_ACCOUNT") : nullptr) {
        options.facebookAccount = parseAccount(account);
        if (options.facebookAccount == 0) {
            options.error = "PELLAMOR_FACEBOOK_ACCOUNT wants a number from 1 to 4";
        }
    }
    // Stops at the first error, so the message is about the earliest bad argument and no later one
    // replaces it.
    for (size_t i = 0; i < args.size() && options.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--list-notifications") {
            options.listNotifications = true;
        } else if (isValueFlag(arg) && i + 1 < args.size()) {
            // Steps over the value as well, so it is not read as a flag on the next turn. A flag
            // given twice keeps the later value.
            applyValue(options, arg, args[++i]);
        } else if (isValueFlag(arg)) {
            options.error = arg + " needs a value";
        } else {
            options.error = "unknown argument " + arg;
        }
    }
    // A request for help skips the combination rules, so "--headless --help" is not refused for
    // lacking a shot.
    if (options.error.empty() && !options.help) {
        checkModes(options);
    }
    return options;
}

const char* DesktopOptions::usage()
{
    return kUsage;
}
