#pragma once

#include "host/HostArgument.h"

#include <string>
#include <vector>

/// Checks a JNI method signature against the arguments given for it, so a call never hands a host
/// method values of other types than it declares.
class HostSignature {
public:
    /// The kinds of result a host method may have.
    enum class ResultType { Void, Boolean, String };

    /// Whether the signature takes exactly these arguments ("I", "J", "Ljava/lang/String;" in order)
    /// and returns this kind of result.
    static bool fits(
        const std::string& signature, const std::vector<HostArgument>& arguments, ResultType result);
};
