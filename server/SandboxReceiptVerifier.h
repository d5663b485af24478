#pragma once

#include "server/ReceiptVerifier.h"

#include <string>

/// The sandbox store's receipts: the purchase JSON must name the same order, product and package as
/// the report. (Google's signature check needs the store's key and network; a real verifier would
/// replace this class.)
class SandboxReceiptVerifier final : public ReceiptVerifier {
public:
    explicit SandboxReceiptVerifier(std::string packageName);
    bool verify(const PurchaseReceipt& receipt) const override;

private:
    std::string packageName_;
};
