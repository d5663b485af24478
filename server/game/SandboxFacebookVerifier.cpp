/*
 * Finds a token in the configured users by a linear scan and returns the matching entry's
 * identity.
 */
#include "server/game/SandboxFacebookVerifier.h"

#include <openssl/crypto.h>

SandboxFacebookVerifier::SandboxFacebookVerifier(std::vector<SandboxFacebookUser> users)
    : users_(std::move(users))
{
}

std::optional<FacebookIdentity> SandboxFacebookVerifier::verify(const std::string& token) const
{
    if (token.empty()) {
        return std::nullopt;
    }
    // Sizes are compared first because CRYPTO_memcmp reads token.size() bytes from both buffers.
    // An entry without an id never matches.
    for (const SandboxFacebookUser& user : users_) {
        // Constant-time comparison: a token is a secret.
        if (user.token.size() == token.size() && !user.id.empty()
            && CRYPTO_memcmp(user.token.data(), token.data(), token.size()) == 0) {
            return FacebookIdentity { user.id, user.name, user.picture, user.friends };
        }
    }
    return std::nullopt;
}
