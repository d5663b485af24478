#pragma once

namespace engine {

/// How the design resolution is fitted into the frame.
enum class FitPolicy {
    /// One uniform scale that fills the whole frame; the part of the design that does not fit is cut off.
    NoBorder,
    /// One uniform scale that shows the whole design; bars fill the rest of the frame.
    ShowAll,
};

} // namespace engine
