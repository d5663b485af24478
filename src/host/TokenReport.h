#pragma once

#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"

#include <string>

/// The report of the push-notification token to the game server ("/user_new/setNotificationToken"):
/// an enciphered field text in the body of a POST request.
class TokenReport {
public:
    /// What the report is built from; an empty token leaves an empty field.
    struct Input {
        std::string deviceId;
        std::string androidId;
        std::string token;
        std::string bundleId;
        std::string languageCode;
    };

    /// Builds the report.
    explicit TokenReport(const Input& input);

    /// The field text before it is enciphered (spaces removed). Holds the token: never log it.
    const std::string& fieldText() const { return fields_; }

    /// The request, built by the request envelope under the current server address: a POST whose
    /// body is "tokenInfo=" and the enciphered payload.
    engine::RefPtr<engine::HttpRequest> request() const;

private:
    std::string fields_;
};
