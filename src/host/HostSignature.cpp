/*
 * Rebuilds the JNI signature that the given arguments and result kind call for, and compares it
 * with the one supplied. The comparison is exact, so order, count and types must all agree.
 */
#include "host/HostSignature.h"

namespace {

constexpr const char* kStringType = "Ljava/lang/String;";

const char* typeOf(const HostArgument& argument)
{
    if (std::holds_alternative<std::int32_t>(argument)) {
        return "I";
    }
    return std::holds_alternative<std::int64_t>(argument) ? "J" : kStringType;
}

const char* typeOf(HostSignature::ResultType result)
{
    switch (result) {
    case HostSignature::ResultType::Void:
        return "V";
    case HostSignature::ResultType::Boolean:
        return "Z";
    case HostSignature::ResultType::String:
        break;
    }
    return kStringType;
}

} // namespace

bool HostSignature::fits(
    const std::string& signature, const std::vector<HostArgument>& arguments, ResultType result)
{
    // An int32 and a string with a Void result give "(ILjava/lang/String;)V".
    std::string expected = "(";
    for (const HostArgument& argument : arguments) {
        expected += typeOf(argument);
    }
    expected += ")";
    expected += typeOf(result);
    return signature == expected;
}
