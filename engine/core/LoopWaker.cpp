/*
 * Keeps one process-wide callback in an atomic slot, so a thread can call wake() while another
 * thread replaces the callback.
 */
#include "engine/core/LoopWaker.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<LoopWaker::Handler>& handlerSlot()
{
    static std::atomic<LoopWaker::Handler> handler { nullptr };
    return handler;
}

} // namespace

void LoopWaker::setHandler(Handler handler)
{
    handlerSlot().store(handler);
}

void LoopWaker::wake()
{
    if (Handler handler = handlerSlot().load()) {
        handler();
    }
}

} // namespace engine
