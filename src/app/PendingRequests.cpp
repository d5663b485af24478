#include "app/PendingRequests.h"

#include <algorithm>

PendingRequests::~PendingRequests()
{
    detachAll();
}

void PendingRequests::add(const engine::RefPtr<engine::HttpRequest>& request)
{
    if (!request) {
        return;
    }
    // A request only this list still holds has had its reply delivered (or was never sent): detaching
    // it later would change nothing.
    std::erase_if(requests_,
        [](const engine::RefPtr<engine::HttpRequest>& held) { return held->referenceCount() == 1; });
    requests_.push_back(request);
}

void PendingRequests::detachAll()
{
    // Moved out first: dropping a request may run code that adds to this list again.
    std::vector<engine::RefPtr<engine::HttpRequest>> held = std::move(requests_);
    requests_.clear();
    for (const engine::RefPtr<engine::HttpRequest>& request : held) {
        request->detach();
    }
}
