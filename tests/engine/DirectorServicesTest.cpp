#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/testing/ScriptedHttpTransport.h"

#include <gtest/gtest.h>

namespace {

using engine::Director;

// The director is one shared instance, so it is reset on both sides of a test. Services left from
// another test would break the check that none exist yet.
class DirectorServicesTest : public ::testing::Test {
protected:
    void SetUp() override { Director::resetInstance(); }
    void TearDown() override { Director::resetInstance(); }
};

// A reply that arrives between frames is handed to the game at the start of the next frame, on the
// main thread, before the timers of that frame run.
TEST_F(DirectorServicesTest, HttpRepliesAreDeliveredAtTheStartOfTheNextFrame)
{
    auto transport = std::make_unique<engine::ScriptedHttpTransport>();
    // Taken before ownership moves through the client and the services to the director. It stays
    // valid only while they keep the transport.
    engine::ScriptedHttpTransport* script = transport.get();
    auto services = std::make_unique<engine::Services>();
    services->setHttpClient(std::make_unique<engine::HttpClient>(std::move(transport)));
    Director& director = Director::getInstance();
    director.setServices(std::move(services));

    int replies = 0;
    auto request = engine::makeRef<engine::HttpRequest>();
    request->setUrl("https://127.0.0.1/Pellamor/ping");
    request->setCallback([&](engine::HttpClient*, engine::HttpResponse* response) {
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->statusCode(), 200);
        ++replies;
    });
    director.services().httpClient().send(request);

    director.step(1.0 / 60);
    EXPECT_EQ(replies, 0);
    // Succeeds only if the request has already reached the transport, so a failure here ends the
    // test early.
    ASSERT_TRUE(script->reply("/ping", 200, "{}"));
    EXPECT_EQ(replies, 0) << "a reply must wait for the frame";
    director.step(1.0 / 60);
    EXPECT_EQ(replies, 1);
}

TEST_F(DirectorServicesTest, ServicesAreMadeOnFirstUseOnly)
{
    Director& director = Director::getInstance();
    EXPECT_FALSE(director.hasServices());
    director.step(1.0 / 60);
    EXPECT_FALSE(director.hasServices());
    director.services();
    EXPECT_TRUE(director.hasServices());
}

} // namespace
