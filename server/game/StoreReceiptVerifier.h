#pragma once

#include "server/game/ReceiptVerifier.h"
#include "server/game/SandboxReceiptVerifier.h"

#include <memory>
#include <string>

struct ServerConfig;
typedef struct evp_pkey_st EVP_PKEY;

/// The store's receipts, verified: the signature the store made of the purchase JSON (RSA with
/// SHA-1, Base64, as the store hands it to the app) must check out against the app's public key,
/// and the signed JSON must name the order, product, time and package of the report.
class StoreReceiptVerifier final : public ReceiptVerifier {
public:
    ~StoreReceiptVerifier() override;
    StoreReceiptVerifier(const StoreReceiptVerifier&) = delete;
    StoreReceiptVerifier& operator=(const StoreReceiptVerifier&) = delete;

    /// A verifier for the app's public key: PEM text, or the Base64 of its DER form as the store's
    /// console shows it. Null, with the reason in `error`, when the key cannot be read.
    static std::unique_ptr<StoreReceiptVerifier> create(
        const std::string& publicKey, std::string packageName, std::string& error);

    /// The verifier the configuration asks for: the signature check with the configured key, or,
    /// only when the configuration says "accept_any", the content check alone (tests). Null, with
    /// the reason in `error`, when the key is missing or unreadable.
    static std::shared_ptr<ReceiptVerifier> fromConfig(const ServerConfig& config, std::string& error);

    bool verify(const PurchaseReceipt& receipt) const override;

private:
    StoreReceiptVerifier(EVP_PKEY* key, std::string packageName);
    EVP_PKEY* key_;
    SandboxReceiptVerifier content_;
};
