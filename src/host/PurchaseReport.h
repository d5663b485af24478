#pragma once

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

    /// The full request address under this server base URL.
    std::string url(const std::string& serverUrl) const;

    /// The path of the report under the server base URL.
    static constexpr const char* kPath = "/user_new/setPaylog";

private:
    std::string data_;
    std::string receipt_;
    std::string receiptPayload_;
};
