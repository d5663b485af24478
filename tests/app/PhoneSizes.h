#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Size.h"

#include <array>
#include <optional>

namespace screentest {

/// A phone screen a screen test builds at: the frame in pixels and, for a notch, the safe area.
struct PhoneSize {
    engine::Size frame;
    std::optional<engine::Rect> safe; // in design points
};

/// The sweep every registered screen is drawn and checked at: the base size, 4:3, 16:9, 2:1 and a
/// 20:9 phone with a 90-pixel inset on both sides (a notch on either edge, as the game's
/// `--safe-inset 90,0,90,0`).
inline const std::array<PhoneSize, 5> kSweepSizes = { {
    { { 1136, 640 }, std::nullopt },
    { { 1024, 768 }, std::nullopt },
    { { 1920, 1080 }, std::nullopt },
    { { 2400, 1200 }, std::nullopt },
    { { 2400, 1080 }, engine::Rect(90 * 640.0f / 1080, 0, (2400 - 180) * 640.0f / 1080, 640) },
} };

} // namespace screentest
