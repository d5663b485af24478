#pragma once

struct DesktopOptions;

/// The game without a window: the same launch as the desktop game on a virtual clock (fixed 1/60 s
/// frames for the options' seconds; replies of the server on the way are waited for in real time before
/// each frame), drawn off-screen by SDL's software renderer (only the last frame unless asked for
/// more); the last frame is written as a PNG file of the frame size.
class HeadlessRun {
public:
    /// Runs it; the program's exit code (0 when the picture was written).
    static int run(const DesktopOptions& options);

    HeadlessRun() = delete;
};
