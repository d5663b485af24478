#pragma once

#include <optional>

/// The steps of the power gauge: every confirmed daub adds 34 %, so the third one fills it. The
/// round keeps the percentage itself (enciphered) and asks here where it goes next.
class PowerGauge {
public:
    /// Percentage one confirmed daub adds.
    static constexpr int kStep = 34;

    /// A full gauge; an item is offered.
    static constexpr int kFull = 100;

    /// The percentage after a confirmed daub, capped at full; empty when the daub does not move the
    /// gauge (during the cool-down after an item was used, or when it is already full).
    static std::optional<int> fill(int percent, bool cooling);

    /// Whether the gauge is full.
    static bool isFull(int percent) { return percent >= kFull; }

    PowerGauge() = delete;
};
