#pragma once

#include <string>

/// Writes one line to the server log (standard error). Callers never pass keys, tokens or receipts.
void serverLog(const std::string& line);
