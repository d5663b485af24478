#pragma once

#include "server/common/ServerConfig.h"
#include "server/game/FacebookVerifier.h"

#include <vector>

/// A verifier for local play and tests: a configured table of tokens and the users they stand for.
/// (Asking Facebook itself needs a network this server does not have.)
class SandboxFacebookVerifier final : public FacebookVerifier {
public:
    explicit SandboxFacebookVerifier(std::vector<SandboxFacebookUser> users);
    std::optional<FacebookIdentity> verify(const std::string& token) const override;

private:
    std::vector<SandboxFacebookUser> users_;
};
