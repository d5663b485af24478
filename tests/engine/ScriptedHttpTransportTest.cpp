/*
 * Checks a transport that answers HTTP requests only when a test tells it to, or through a
 * responder function. Requests go through a real client, wait in the transport until they get a
 * reply or a failure, and reach their callbacks only when the client dispatches replies. The
 * callbacks copy each response into a list that the tests read.
 */
#include "engine/testing/ScriptedHttpTransport.h"

#include "TestLogCapture.h"
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::RefPtr;
using engine::ScriptedHttpTransport;

struct Seen {
    long status;
    std::string body;
    std::string error;
};

class ScriptedHttpTransportTest : public ::testing::Test {
protected:
    ScriptedHttpTransportTest()
    {
        auto owned = std::make_unique<ScriptedHttpTransport>();
        // The client takes ownership, so this plain pointer is valid only as long as the client
        // lives.
        transport = owned.get();
        client = std::make_unique<HttpClient>(std::move(owned));
    }

    RefPtr<HttpRequest> send(const std::string& url)
    {
        RefPtr<HttpRequest> request = engine::makeRef<HttpRequest>();
        request->setUrl(url);
        request->setCallback([this](HttpClient*, HttpResponse* response) {
            seen.push_back({ response->statusCode(), response->body(), response->errorText() });
        });
        client->send(request);
        return request;
    }

    ScriptedHttpTransport* transport = nullptr;
    std::unique_ptr<HttpClient> client;
    std::vector<Seen> seen;
};

TEST_F(ScriptedHttpTransportTest, RepliesComeWhenTheTestSaysOrNever)
{
    send("https://server/Pellamor/user_new/loginUser?loginInfo=AB");
    RefPtr<HttpRequest> never = send("https://server/Pellamor/notice/checkEvent?lang=en");
    client->dispatchReplies();
    EXPECT_TRUE(seen.empty());
    ASSERT_EQ(transport->waiting().size(), 2u);

    // A reply is matched by a piece of the URL. No waiting request contains this one, so the call
    // returns false and nothing is answered.
    EXPECT_FALSE(transport->reply("/user_new/finishGame", 200, "{}"));
    EXPECT_TRUE(transport->reply("/user_new/loginUser", 500, "down"));
    EXPECT_TRUE(seen.empty()); // delivered by the next frame only
    client->dispatchReplies();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].status, 500);
    EXPECT_EQ(seen[0].body, "down");

    never->detach();
    enginetest::TestLogCapture log;
    EXPECT_TRUE(transport->fail("checkEvent", "timed out"));
    // The failure of the detached request still counts as one dispatched reply, but its callback
    // does not run, so the list stays at one entry.
    EXPECT_EQ(client->dispatchReplies(), 1);
    EXPECT_EQ(seen.size(), 1u);
    // Only the test's own reference is left: the client and transport have let the finished
    // request go.
    EXPECT_EQ(never->referenceCount(), 1u);
    EXPECT_EQ(transport->sent().size(), 2u);
}

TEST_F(ScriptedHttpTransportTest, ResponderAnswersAsRequestsAreSent)
{
    transport->setResponder(
        [](const engine::HttpTransfer& transfer) -> std::optional<ScriptedHttpTransport::Answer> {
            if (transfer.url.find("getInbox") != std::string::npos) {
                // An empty answer leaves the request waiting, so one callback runs and one request
                // remains.
                return std::nullopt;
            }
            return ScriptedHttpTransport::Answer { 200, "{\"result_packet\":{\"status\":0}}" };
        });
    send("https://server/Pellamor/user_new/getRewardInfo?rewardInfo=1");
    send("https://server/Pellamor/user_new/getInbox?inboxInfo=2");
    client->dispatchReplies();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].status, 200);
    EXPECT_EQ(transport->waiting().size(), 1u);
}

} // namespace
