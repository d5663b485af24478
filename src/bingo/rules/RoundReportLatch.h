#pragma once

/// A round's one report. The round report at its end and the exit report of a player who leaves
/// both take the latch first: whichever goes first is the round's report, and any later call (a
/// second tap, a popup's callback run twice, an exit after the end) sends nothing, so the server
/// never sees two reports of one round from this device.
class RoundReportLatch {
public:
    /// True the first time only.
    bool take()
    {
        if (taken_) {
            return false;
        }
        taken_ = true;
        return true;
    }

    /// Whether the round has sent its report.
    bool taken() const { return taken_; }

private:
    bool taken_ = false;
};
