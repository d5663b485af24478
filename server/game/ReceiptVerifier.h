#pragma once

#include "server/game/PurchaseReceipt.h"

/// Checks a store receipt before anything is granted for it.
class ReceiptVerifier {
public:
    virtual ~ReceiptVerifier() = default;
    /// True when the receipt proves a purchase of its product.
    virtual bool verify(const PurchaseReceipt& receipt) const = 0;
};
