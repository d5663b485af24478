#pragma once

#include <string>

/// Signs the desktop sandbox store's purchases as a real store does: RSA with SHA-1 over the purchase
/// JSON, Base64. The key is a development one made by the local set-up (scripts/make-dev-cert.sh),
/// never kept in git; the server checks the signature against its public half.
class SandboxStoreSigner {
public:
    /// The Base64 signature of `text` with the PEM private key in `keyFile`; empty (logged) when the
    /// key cannot be read or used.
    static std::string sign(const std::string& keyFile, const std::string& text);
};
