#pragma once

#include "host/HostArgument.h"
#include "host/HostCallStatus.h"

#include <string>
#include <vector>

/// The game's one way into its host (the Android activity over JNI, or the desktop host in-process):
/// a static method of the host activity, found by its name and JNI signature, with typed arguments
/// and no result, a string or a boolean. Called on the main thread only.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    /// The result of a call that returns a value; `value` is meaningful only when the call was Done.
    template <typename T> struct Result {
        HostCallStatus status = HostCallStatus::MethodMissing;
        T value {};
    };

    /// Calls a method that returns nothing ("...)V").
    virtual HostCallStatus callVoid(
        const std::string& method, const std::string& signature, const std::vector<HostArgument>& arguments)
        = 0;

    /// Calls a method that returns a string ("...)Ljava/lang/String;"); a null string reads as "".
    virtual Result<std::string> callString(
        const std::string& method, const std::string& signature, const std::vector<HostArgument>& arguments)
        = 0;

    /// Calls a method that returns a boolean ("...)Z").
    virtual Result<bool> callBool(
        const std::string& method, const std::string& signature, const std::vector<HostArgument>& arguments)
        = 0;
};
