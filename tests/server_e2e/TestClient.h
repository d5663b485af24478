#pragma once

#include <memory>
#include <string>

namespace httplib {
class SSLClient;
}

/// An HTTPS client for the server under test that builds requests as the game does: fields joined
/// with "::", spaces removed, Base64, then enciphered with the protocol library's EncryptUtil.
class TestClient {
public:
    TestClient(int port, const std::string& caFile);
    ~TestClient();
    /// The enciphered parameter for a field text.
    static std::string payload(const std::string& fields);
    /// GET base + path + "?" + name + "=" + payload(fields); the reply body ("" on transport failure).
    std::string get(const std::string& path, const std::string& name, const std::string& fields);
    /// POST base + path with the body name + "=" + payload(fields).
    std::string post(const std::string& path, const std::string& name, const std::string& fields);
    /// GET base + pathAndQuery exactly as given.
    std::string raw(const std::string& pathAndQuery, int* httpStatus = nullptr);

private:
    std::unique_ptr<httplib::SSLClient> client_;
};
