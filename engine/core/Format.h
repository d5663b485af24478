#pragma once

#include <cstdarg>
#include <string>

namespace engine {

/// printf-style formatting into a std::string of exactly the needed length.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// The same for a va_list (used by other variadic helpers such as the log).
std::string formatV(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));

} // namespace engine
