#pragma once

#include "engine/Rect.h"
#include "engine/Size.h"

#include <array>
#include <optional>

namespace screentest {

/// A phone screen a screen test builds at: the frame in pixels and, for a notch, the safe area.
struct PhoneSize {
    engine::Size frame;
    std::optional<engine::Rect> safe; // in design points
};

/// The phone sizes every screen is built at: the base size, a wide phone with a notch on the left,
/// 4:3 and 16:9.
inline const std::array<PhoneSize, 4> kPhoneSizes = { {
    { { 1136, 640 }, std::nullopt },
    { { 2400, 1080 }, engine::Rect(80, 0, 2400.0f / 1080 * 640 - 80, 640) },
    { { 1024, 768 }, std::nullopt },
    { { 1920, 1080 }, std::nullopt },
} };

} // namespace screentest
