#pragma once

#include "tests/server_e2e/ServerHarness.h"
#include "tests/server_e2e/TestClient.h"
#include "tests/server_e2e/TestReply.h"

#include <httplib.h>

#include <memory>
#include <string>

/// A device: its own connection and the session cookie its login set, sent back as the game does.
class SessionDevice {
public:
    SessionDevice(ServerHarness& server, std::string id)
        : client_("127.0.0.1", server.clientPort())
        , id_(std::move(id))
    {
        client_.set_ca_cert_path(server.caFile().c_str());
        client_.enable_server_certificate_verification(true);
    }

    /// A guest login, or a Facebook login with a token.
    std::unique_ptr<ResponsePacket> login(const std::string& facebookToken = "")
    {
        return get("/user_new/loginUser", "loginInfo",
            id_ + "::Pixel7::14::en::com.corvane.Pellamor::1.3.3::" + facebookToken + "::sdk=34::");
    }

    /// A GET of a whole target below "/Pellamor" (its query written by the caller) with the cookie.
    std::unique_ptr<ResponsePacket> raw(const std::string& target)
    {
        httplib::Headers headers;
        if (!cookie_.empty()) {
            headers.emplace("Cookie", cookie_);
        }
        auto reply = client_.Get(("/Pellamor" + target).c_str(), headers);
        return reply ? parseReply(reply->body) : nullptr;
    }

    /// An enciphered GET with the device's session cookie, if it has one.
    std::unique_ptr<ResponsePacket> get(
        const std::string& path, const std::string& name, const std::string& fields)
    {
        httplib::Headers headers;
        if (!cookie_.empty()) {
            headers.emplace("Cookie", cookie_);
        }
        auto reply = client_.Get(
            ("/Pellamor" + path + "?" + name + "=" + TestClient::payload(fields)).c_str(), headers);
        if (!reply) {
            return nullptr;
        }
        if (reply->has_header("Set-Cookie")) {
            setCookie = reply->get_header_value("Set-Cookie");
            cookie_ = setCookie.substr(0, setCookie.find(';'));
        }
        return parseReply(reply->body);
    }

    /// Sends another device's cookie from now on (a stolen or shared session).
    void useCookieOf(const SessionDevice& other) { cookie_ = other.cookie_; }
    /// Forgets the cookie (a client that never logged in).
    void forgetCookie() { cookie_.clear(); }

    std::string setCookie;

private:
    httplib::SSLClient client_;
    std::string id_;
    std::string cookie_;
};
