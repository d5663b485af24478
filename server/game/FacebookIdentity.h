#pragma once

#include <string>
#include <vector>

/// A Facebook user as a verified access token proves it.
struct FacebookIdentity {
    std::string id, name, picture;
    std::vector<std::string> friends;
};
