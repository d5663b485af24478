#pragma once

#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"
#include "host/PurchaseData.h"

#include <string>

/// The report of a store purchase to the game server ("/user_new/setPaylog"): a plain data text
/// and an enciphered receipt, both in the query of a GET request.
class PurchaseReport {
public:
    /// What the report is built from.
    struct Input {
        std::string purchaseJson;
        std::string signature;
        int userId = 0;
        std::string bundleId;
        std::string androidId;
    };

    /// Builds the report; the purchase JSON is read as PurchaseData::parse tells.
    explicit PurchaseReport(const Input& input);

    /// The plain data text: store, user id and package id, spaces removed.
    const std::string& dataText() const { return data_; }

    /// The receipt before it is enciphered (spaces removed). Holds the purchase: never log it.
    const std::string& receiptText() const { return receipt_; }

    /// The request, built by the request envelope under the current server address.
    engine::RefPtr<engine::HttpRequest> request() const;

private:
    std::string data_;
    std::string receipt_;
};
