#pragma once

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

    /// The request body: "tokenInfo=" and the enciphered payload.
    const std::string& body() const { return body_; }

    /// The request address under this server base URL.
    static std::string url(const std::string& serverUrl) { return serverUrl + kPath; }

    /// The path of the report under the server base URL.
    static constexpr const char* kPath = "/user_new/setNotificationToken";

private:
    std::string fields_;
    std::string body_;
};
