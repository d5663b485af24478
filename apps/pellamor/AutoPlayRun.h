#pragma once

struct DesktopOptions;

/// The self-playing game: the headless launch on a virtual clock (fixed 1/60 s frames, drawn only for
/// the pictures), a SelfPlayer tapping through the screens for the options' rounds, a picture of each
/// screen passed through when a folder is given, then the table of rounds and the account as the
/// server holds it on standard output.
class AutoPlayRun {
public:
    /// Runs it; the program's exit code (0 when every round was played and the last round's figures
    /// agree with the server's account).
    static int run(const DesktopOptions& options);

    AutoPlayRun() = delete;
};
