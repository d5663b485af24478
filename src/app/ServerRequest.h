#pragma once

#include "app/ServerEndpoint.h"
#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"

#include <string>

/// Builds the requests the game sends to its server. The fields of a call are joined into one text
/// ("::" between fields, in the order of the endpoint's format); for most endpoints that text loses its
/// spaces, is Base64-encoded and enciphered, and the upper-case hexadecimal result travels as the single
/// parameter. The builders set address, method and body; the sender sets the reply callback.
class ServerRequest {
public:
    /// Client constants that senders put into fields.
    static constexpr const char* kClientVersion = "1.3.3";
    static constexpr const char* kPlatform = "android";
    static constexpr const char* kStore = "google";
    static constexpr const char* kPackageId = "com.corvane.Pellamor";

    /// Formats a field text printf-style ("%d::%s", ...); the format must be a literal of the sender.
    static std::string fields(const char* format, ...) __attribute__((format(printf, 1, 2)));

    /// The text with every space removed, wherever it stands.
    static std::string withoutSpaces(std::string text);

    /// The enciphered payload of a field text: spaces removed, Base64, cipher (upper-case hex). The
    /// cipher restarts for every call, so the same text always gives the same payload.
    static std::string payload(const std::string& fieldText);

    /// A field the login sends URL-encoded inside its field text (the Apple sign-in data).
    static std::string urlencodedField(const std::string& text);

    /// A plain parameter value as it can stand in a query: letters, digits, "-._~" and ":" stay as
    /// they are, every other byte becomes "%" and two upper-case hex digits, so a device value holding
    /// "&", "#", "=" or a space cannot end the value or add a parameter. The server decodes it back.
    static std::string queryValue(const std::string& text);

    /// The request of an enciphered or plain endpoint with its field text; null (logged) for the event
    /// check and the purchase report, which have builders of their own.
    static engine::RefPtr<engine::HttpRequest> create(ServerEndpoint endpoint, const std::string& fieldText);

    /// The reward check ("/user_new/getRewardInfo"), which answers the player's record as the server
    /// holds it: user id, client version, language, platform and store.
    static engine::RefPtr<engine::HttpRequest> createRewardInfo(int userId, const std::string& language);

    /// The event check: a plain query of the language code, the store and the bundle identifier.
    static engine::RefPtr<engine::HttpRequest> createEventCheck(
        const std::string& language, const std::string& bundleId);

    /// The purchase report: the plain data text (spaces removed) and the enciphered receipt text.
    static engine::RefPtr<engine::HttpRequest> createPaylog(
        const std::string& dataText, const std::string& receiptText);

private:
    static engine::RefPtr<engine::HttpRequest> make(const EndpointInfo& info, const std::string& value);
    static engine::RefPtr<engine::HttpRequest> request(
        const EndpointInfo& info, std::string url, std::string body = std::string());
    static std::string address(const EndpointInfo& info);
};
