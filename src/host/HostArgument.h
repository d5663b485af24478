#pragma once

#include <cstdint>
#include <string>
#include <variant>

/// One argument of a host method: a Java int ("I"), a Java long ("J") or a Java string
/// ("Ljava/lang/String;", UTF-8 on our side).
using HostArgument = std::variant<std::int32_t, std::int64_t, std::string>;
