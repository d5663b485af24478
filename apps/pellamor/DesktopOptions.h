#pragma once

#include "SafeInset.h"

#include "engine/core/Size.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The command line of the desktop game: where the server is, which certificate authority to trust,
/// where the player's data lives, the window's size and safe area, and the headless and listing modes.
struct DesktopOptions {
    /// Reads an environment variable; nullptr when it is not set.
    using Environment = std::function<const char*(const char*)>;

    /// The game server's base address ("" = the build's).
    std::string serverUrl;
    /// The certificate authority file for HTTPS ("" = the build's).
    std::string caFile;
    /// The writable directory ("" = the XDG default).
    std::string dataDir;
    /// The frame size in pixels; nothing: a resizable window of the base size.
    std::optional<engine::Size> size;
    /// The safe area's distances from the edges, in frame pixels; nothing: the whole frame.
    std::optional<SafeInset> safeInset;
    /// No window: a virtual clock and a screenshot at the end.
    bool headless = false;
    /// Where the headless run writes its picture.
    std::string shotPath;
    /// How long the headless run plays, in seconds of virtual time.
    double seconds = 1.0;
    /// With --headless: draw every Nth frame (1 = every frame); 0 draws only the frame the shot
    /// keeps, which is all a shot needs and many times faster.
    int drawEvery = 0;
    /// Rounds the self-playing run plays (0: none; the game is played by hand or headless).
    int autoplayRounds = 0;
    /// With autoplay: the folder for one PNG per screen passed through ("" = none).
    std::string shotsDir;
    /// Which sandbox Facebook account a Facebook login signs in with (1 to 4).
    int facebookAccount = 1;
    /// Print the desktop host's notification book and exit.
    bool listNotifications = false;
    /// Print the usage text and exit.
    bool help = false;
    /// Why the command line was refused ("" when it was read).
    std::string error;

    /// Reads the arguments after the program name. PELLAMOR_SERVER_URL, PELLAMOR_CA_FILE and
    /// PELLAMOR_FACEBOOK_ACCOUNT from the environment fill the server, CA file and Facebook account;
    /// flags win over them.
    static DesktopOptions parse(const std::vector<std::string>& args, const Environment& environment);

    /// The usage text: every flag and what it does.
    static const char* usage();

    /// The frame size the game runs at (the base size 1136x640 when none was given).
    engine::Size frameSize() const { return size.value_or(engine::Size(1136, 640)); }
};
