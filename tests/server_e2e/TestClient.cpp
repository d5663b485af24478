/*
 * Sends GET and POST requests over TLS to a server on this machine, with the fields packed into
 * one enciphered parameter. Both kinds of request build that parameter through payload, and get
 * then goes on through raw, which also takes a ready-made query. When a transfer fails, the caller
 * gets an empty body.
 */
#include "tests/server_e2e/TestClient.h"

#include "protocol/EncryptUtil.h"

#include <httplib.h>

#include <algorithm>

TestClient::TestClient(int port, const std::string& caFile)
    : client_(std::make_unique<httplib::SSLClient>("127.0.0.1", port))
{
    client_->set_ca_cert_path(caFile.c_str());
    client_->enable_server_certificate_verification(true);
    client_->set_read_timeout(10, 0);
}

TestClient::~TestClient() = default;

std::string TestClient::payload(const std::string& fields)
{
    std::string text = fields;
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return EncryptUtil::Encrypt(EncryptUtil::base64_encode(text));
}

std::string TestClient::get(const std::string& path, const std::string& name, const std::string& fields)
{
    return raw(path + "?" + name + "=" + payload(fields));
}

std::string TestClient::post(const std::string& path, const std::string& name, const std::string& fields)
{
    auto response = client_->Post(
        ("/Pellamor" + path).c_str(), name + "=" + payload(fields), "application/x-www-form-urlencoded");
    return response ? response->body : "";
}

std::string TestClient::raw(const std::string& pathAndQuery, int* httpStatus)
{
    auto response = client_->Get(("/Pellamor" + pathAndQuery).c_str());
    // Status 0 marks a request that got no response, which an empty body alone cannot show.
    if (httpStatus) {
        *httpStatus = response ? response->status : 0;
    }
    return response ? response->body : "";
}
