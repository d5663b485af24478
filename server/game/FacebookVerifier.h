#pragma once

#include "server/game/FacebookIdentity.h"

#include <optional>
#include <string>

/// Checks a Facebook access token; the only way a Facebook login or friend list is accepted.
class FacebookVerifier {
public:
    virtual ~FacebookVerifier() = default;
    /// The user the token belongs to, or nothing when it is not valid.
    virtual std::optional<FacebookIdentity> verify(const std::string& token) const = 0;
};
