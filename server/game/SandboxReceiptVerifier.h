#pragma once

#include "server/game/ReceiptVerifier.h"

#include <string>

/// The content of a receipt: the purchase JSON must name the same order, product, time and package as
/// the report. Part of StoreReceiptVerifier's check; on its own only with "receipt_check":
/// "accept_any", a test setting.
class SandboxReceiptVerifier final : public ReceiptVerifier {
public:
    explicit SandboxReceiptVerifier(std::string packageName);
    bool verify(const PurchaseReceipt& receipt) const override;

private:
    std::string packageName_;
};
