/*
 * Makes the asynchronous submit blocking: the completion fulfils a promise with the reply, and the
 * caller waits on its future until then.
 */
#include "server/requests/RequestRunner.h"

#include <future>

std::string RequestRunner::run(
    const Endpoint& endpoint, std::vector<std::string> fields, RequestContext& context)
{
    std::promise<std::string> reply;
    std::future<std::string> answered = reply.get_future();
    submit(endpoint, std::move(fields), context,
        [&reply](std::string text) { reply.set_value(std::move(text)); });
    return answered.get();
}
