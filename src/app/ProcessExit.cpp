#include "app/ProcessExit.h"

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
    std::exit(status);
}

void ProcessExit::setHandler(Handler replacement)
{
    handler() = std::move(replacement);
}
