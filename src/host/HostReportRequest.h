#pragma once

#include "engine/HttpRequest.h"

#include <string>

/// A request the host bridge sends to the game server on its own, owned by no screen (the purchase
/// report and the token report): no busy indicator, released once handed over.
struct HostReportRequest {
    engine::HttpMethod method = engine::HttpMethod::Get;
    std::string url;
    std::string body;
    /// True: wait in the HTTP client's queue; false: start at once.
    bool queued = false;
};
