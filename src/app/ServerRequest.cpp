/*
 * Turns field texts into ready HTTP requests, with the endpoint's index row deciding the address,
 * the method and how the text is written. A one-parameter call goes through create, which encodes
 * the text, and make, which places it in the URL or the body. The event check and the purchase
 * report carry several parameters, so they write their own query. All of them end in request,
 * which sets up the object but does not send it.
 */
#include "app/ServerRequest.h"

#include "app/ServerUrl.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "protocol/EncryptUtil.h"

#include <algorithm>
#include <cstdarg>

std::string ServerRequest::fields(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = engine::formatV(format, args);
    va_end(args);
    return text;
}

std::string ServerRequest::withoutSpaces(std::string text)
{
    // remove moves the kept characters to the front and erase cuts off the rest, so "a b c"
    // becomes "abc". Only the space character goes; tabs and line breaks stay.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

std::string ServerRequest::payload(const std::string& fieldText)
{
    // The spaces have to go before Base64, because afterwards they are part of the encoded groups
    // and can no longer be found.
    return EncryptUtil::Encrypt(EncryptUtil::base64_encode(withoutSpaces(fieldText)));
}

std::string ServerRequest::urlencodedField(const std::string& text)
{
    return EncryptUtil::urlencode(text);
}

std::string ServerRequest::queryValue(const std::string& text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed, and a negative value would index kDigits out of range below.
        // As unsigned, byte 0xE9 gives digits 14 and 9, written "%E9", and a space (0x20) gives
        // "%20".
        const auto byte = static_cast<unsigned char>(c);
        const bool keep = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
            || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~'
            || byte == ':';
        if (keep) {
            out += c;
        } else {
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
        }
    }
    return out;
}

engine::RefPtr<engine::HttpRequest> ServerRequest::create(
    ServerEndpoint endpoint, const std::string& fieldText)
{
    const EndpointInfo& info = EndpointInfo::of(endpoint);
    switch (info.form) {
    case PayloadForm::Enciphered:
        return make(info, payload(fieldText));
    case PayloadForm::Plain:
        // Sent as the server reads it: no space removal, no Base64, no cipher.
        return make(info, queryValue(fieldText));
    case PayloadForm::Query:
    case PayloadForm::Paylog:
        break;
    }
    // Reached only by the two forms that need more than one parameter. The path is a string_view,
    // which need not end in a zero byte, so its length is passed along for "%.*s".
    engine::Log::print(
        "ServerRequest: %.*s has its own builder", static_cast<int>(info.path.size()), info.path.data());
    return nullptr;
}

engine::RefPtr<engine::HttpRequest> ServerRequest::createRewardInfo(int userId, const std::string& language)
{
    // The order of the fields is part of the call: user 42 with language "en" gives
    // "42::1.3.3::en::android::google".
    return create(ServerEndpoint::GetRewardInfo,
        fields("%d::%s::%s::%s::%s", userId, kClientVersion, language.c_str(), kPlatform, kStore));
}

engine::RefPtr<engine::HttpRequest> ServerRequest::createEventCheck(
    const std::string& language, const std::string& bundleId)
{
    const EndpointInfo& info = EndpointInfo::of(ServerEndpoint::CheckEvent);
    return request(info,
        address(info) + "?lang=" + queryValue(language) + "&platform=" + queryValue(kStore)
            + "&bundle_id=" + queryValue(bundleId));
}

engine::RefPtr<engine::HttpRequest> ServerRequest::createPaylog(
    const std::string& dataText, const std::string& receiptText)
{
    const EndpointInfo& info = EndpointInfo::of(ServerEndpoint::SetPaylog);
    // Only the data text is escaped; the receipt payload is hexadecimal and holds nothing a query
    // could misread.
    return request(info,
        address(info) + "?data=" + queryValue(withoutSpaces(dataText)) + "&receipt=" + payload(receiptText));
}

engine::RefPtr<engine::HttpRequest> ServerRequest::make(const EndpointInfo& info, const std::string& value)
{
    const std::string parameter = std::string(info.parameter) + "=" + value;
    // A POST carries "name=value" in its body and leaves the URL bare; any other method appends it
    // to the URL and sends an empty body.
    if (info.method == engine::HttpMethod::Post) {
        return request(info, address(info), parameter);
    }
    return request(info, address(info) + "?" + parameter);
}

engine::RefPtr<engine::HttpRequest> ServerRequest::request(
    const EndpointInfo& info, std::string url, std::string body)
{
    auto built = engine::makeRef<engine::HttpRequest>();
    built->setMethod(info.method);
    built->setUrl(std::move(url));
    built->setBody(std::move(body));
    return built;
}

std::string ServerRequest::address(const EndpointInfo& info)
{
    // The base address has no trailing "/", so the path brings its own leading one.
    return ServerUrl::get() + std::string(info.path);
}
