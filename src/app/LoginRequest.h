#pragma once

#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"

#include <string>

/// Builds the login request ("/user_new/loginUser?loginInfo=..."). The login carries no password: the
/// device's identity and, for a Facebook player, the access token the host obtained; a guest sends the
/// token and the Apple sign-in data empty. The loading scene and the tests build it here alike.
class LoginRequest {
public:
    /// What the login tells the server, in the order the fields travel.
    struct Device {
        std::string deviceId;
        std::string deviceModel;
        std::string osVersion;
        std::string language;
        std::string bundleId;
        std::string facebookToken; // empty for a guest
        std::string deviceInfo;
        std::string appleUserInfo; // URL-encoded in the field text, so its blanks survive as "+"
    };

    /// The nine fields joined with "::" (the application version is the sixth).
    static std::string fields(const Device& device);

    /// The enciphered GET request of those fields.
    static engine::RefPtr<engine::HttpRequest> create(const Device& device);

    LoginRequest() = delete;
};
