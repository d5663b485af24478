#pragma once

/// How a call into the host went.
enum class HostCallStatus {
    /// The host ran the method.
    Done,
    /// The host has no method of that name and signature.
    MethodMissing,
    /// The method exists but could not be run (it threw, or the host is not ready).
    Failed,
};
