#include "app/ProcessExit.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

ProcessExit::Handler& handler()
{
    static ProcessExit::Handler installed;
    return installed;
}

} // namespace

void ProcessExit::now(int status)
{
    if (handler()) {
        handler()(status);
        return;
    }
    // At once: no static destructor runs under the screen whose button asked for it.
    std::fflush(nullptr);
    std::_Exit(status);
}

void ProcessExit::setHandler(Handler replacement)
{
    handler() = std::move(replacement);
}
