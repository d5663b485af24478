#pragma once

#include <string_view>

// Reads the decimal integer at the start of a text the way the server's numbers in text are read:
// leading white space is skipped, then an optional sign and digits; the first other character ends
// the number and a text without digits gives 0. Values beyond the signed 32-bit range saturate at
// INT_MIN / INT_MAX instead of overflowing.
int parseLeadingInteger(std::string_view text);
