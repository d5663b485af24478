/*
 * Appends messages in call order without a lock, so callers on several threads must synchronise.
 */
#include "Report.h"

namespace assetgen {

void Report::error(const std::string& where, const std::string& what)
{
    errors_.push_back(where + ": " + what);
}

void Report::warning(const std::string& where, const std::string& what)
{
    warnings_.push_back(where + ": " + what);
}

} // namespace assetgen
