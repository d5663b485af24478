#include "engine/net/PendingRequests.h"

#include <algorithm>

namespace engine {

PendingRequests::~PendingRequests()
{
    detachAll();
}

void PendingRequests::add(const RefPtr<HttpRequest>& request)
{
    if (!request) {
        return;
    }
    // A request only this list still holds has had its reply delivered (or was never sent): detaching
    // it later would change nothing.
    std::erase_if(requests_, [](const RefPtr<HttpRequest>& held) { return held->referenceCount() == 1; });
    requests_.push_back(request);
}

void PendingRequests::detachAll()
{
    // Moved out first: dropping a request may run code that adds to this list again.
    std::vector<RefPtr<HttpRequest>> held = std::move(requests_);
    requests_.clear();
    for (const RefPtr<HttpRequest>& request : held) {
        request->detach();
    }
}

} // namespace engine
