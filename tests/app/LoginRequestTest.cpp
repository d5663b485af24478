#include "app/LoginRequest.h"
#include "app/ServerRequest.h"
#include "protocol/EncryptUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The field text a login request carries, read back from its address the way the server reads it.
std::string fieldTextSent(const engine::RefPtr<engine::HttpRequest>& request)
{
    const std::string marker = "/user_new/loginUser?loginInfo=";
    const std::size_t at = request ? request->url().find(marker) : std::string::npos;
    if (at == std::string::npos) {
        return "<no login address>";
    }
    return EncryptUtil::base64_decode(EncryptUtil::Decrypt(request->url().substr(at + marker.size())));
}

TEST(LoginRequestTest, FieldsTravelInOrderWithTheVersionAndTheAppleDataEncoded)
{
    struct Case {
        const char* name;
        LoginRequest::Device device;
        std::string reachesServer;
    };
    const std::vector<Case> cases = {
        // A guest: the token (7th) and the Apple data (9th) stay empty, so "::" follows "::" there.
        { "guest", { "dev-1", "Pixel 7", "14", "en", "com.corvane.Pellamor", "", "sdk=34 abi=arm64", "" },
            "dev-1::Pixel7::14::en::com.corvane.Pellamor::1.3.3::::sdk=34abi=arm64::" },
        // The Apple data is encoded before the blanks go, so its blank survives as "+".
        { "facebook and apple", { "d", "m", "1", "de", "b", "fb-token", "i", "J Doe&x" },
            "d::m::1::de::b::1.3.3::fb-token::i::J+Doe%26x" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::RefPtr<engine::HttpRequest> request = LoginRequest::create(c.device);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->method(), engine::HttpMethod::Get);
        EXPECT_EQ(fieldTextSent(request), c.reachesServer);
        EXPECT_EQ(ServerRequest::withoutSpaces(LoginRequest::fields(c.device)), c.reachesServer);
    }
}

} // namespace
