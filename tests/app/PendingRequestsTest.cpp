/*
 * Ties the life of a sent request to the screen that sent it and to the HTTP client that carries
 * it. The tests send through RequestSender and, where a reply matters, script one on the transport
 * by a part of the address and then call dispatchReplies to deliver it. The screen's pending list
 * decides whether a callback may still run, while the client keeps the request itself alive until
 * its reply is dispatched. Unowned requests bypass the screen altogether.
 */
#include "RequestTestSupport.h"

#include "app/RequestSender.h"
#include "app/ServerRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A request that reports its own destruction.
class TrackedRequest : public engine::HttpRequest {
public:
    explicit TrackedRequest(bool& destroyed)
        : destroyed_(destroyed)
    {
    }
    ~TrackedRequest() override { destroyed_ = true; }

private:
    // Refers to a local of the test, so the last reference to the request must go before the test
    // body ends; the fixture's client is destroyed later than that.
    bool& destroyed_;
};

engine::RefPtr<engine::HttpRequest> trackedRequest(bool& destroyed, const std::string& url)
{
    auto request = engine::makeRef<TrackedRequest>(destroyed);
    request->setUrl(url);
    return request;
}

class PendingRequestsTest : public apptest::RequestFixture { };

TEST_F(PendingRequestsTest, AReplyAfterDetachingCallsNothingAndTheRequestIsFreedWhenTheClientLetsGo)
{
    bool destroyed = false;
    // Serves as a probe: the callback's copy raises the use count, so a count back at 1 proves
    // that the callback itself was destroyed, not just skipped.
    auto captured = std::make_shared<int>(0);
    int calls = 0;
    ASSERT_TRUE(RequestSender(*client, screen)
                    .send(trackedRequest(destroyed, "https://game.test/a"),
                        [&calls, captured](engine::HttpClient*, engine::HttpResponse*) { ++calls; }));
    EXPECT_EQ(screen.pending.size(), 1u);

    screen.pending.detachAll();
    EXPECT_TRUE(screen.pending.empty());
    EXPECT_EQ(captured.use_count(), 1) << "the callback and what it holds are gone at once";
    EXPECT_FALSE(destroyed) << "the HTTP client still holds the request on the way";

    ASSERT_TRUE(transport->reply("/a", 200, "{}"));
    // Detaching does not cancel the transfer: the reply still counts as one dispatched, though no
    // callback runs, and dispatching it drops the client's last reference.
    EXPECT_EQ(client->dispatchReplies(), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(client->pendingCount(), 0u);
}

TEST_F(PendingRequestsTest, AScreenDestroyedWithoutLeavingTheStageIsNotCalledBackEither)
{
    int calls = 0;
    {
        // Lives in an inner block so that its pending list is destroyed while the fixture's client
        // still has the request on the way.
        apptest::FakeScreen shortLived;
        RequestSender(*client, shortLived)
            .send(ServerRequest::create(ServerEndpoint::GetInbox, "fb"), ReplyPolicy::alerted([] {}),
                [&calls](ResponsePacket&) {
                    ++calls;
                    return AfterSuccess::StopIndicator;
                });
    }
    // Status 0 matters here: a refused reply would skip the success handler and leave `calls` at 0
    // whatever became of the screen.
    ASSERT_TRUE(transport->reply("getInbox", 200, R"({"result_packet":{"status":0}})"));
    client->dispatchReplies();
    EXPECT_EQ(calls, 0);
}

TEST_F(PendingRequestsTest, FinishedRequestsDoNotPileUpOnALongLivedScreen)
{
    for (int i = 0; i < 3; ++i) {
        RequestSender(*client, screen)
            .send(ServerRequest::create(ServerEndpoint::ResetBonusTime, "12"),
                [](engine::HttpClient*, engine::HttpResponse*) {});
        ASSERT_TRUE(transport->reply("resetBonusTime", 200, "{}"));
        client->dispatchReplies();
    }
    // All three were answered, yet the last stays listed: a finished request goes only once a
    // later one is sent. The two sends below therefore end at 2, not 3.
    EXPECT_EQ(screen.pending.size(), 1u);
    // One still on the way stays listed beside the newest.
    RequestSender(*client, screen)
        .send(ServerRequest::create(ServerEndpoint::GetInbox, "fb"),
            [](engine::HttpClient*, engine::HttpResponse*) {});
    RequestSender(*client, screen)
        .send(ServerRequest::create(ServerEndpoint::SendGift, "a::b::gift"),
            [](engine::HttpClient*, engine::HttpResponse*) {});
    EXPECT_EQ(screen.pending.size(), 2u);
}

TEST_F(PendingRequestsTest, TheIndicatorShowsBeforeTheTransferStartsUnlessTheSenderGoesWithoutIt)
{
    // No count in this test reaches 99, so the check for 0 also fails if the indicator never
    // starts.
    size_t sentWhenShown = 99;
    screen.onStart = [&] {
        sentWhenShown = transport->sent().size();
    };
    RequestSender(*client, screen)
        .send(ServerRequest::create(ServerEndpoint::GetGameInfo, "1::2::3::x"),
            [](engine::HttpClient*, engine::HttpResponse*) {});
    EXPECT_EQ(sentWhenShown, 0u);

    screen.events.clear();
    RequestSender(*client, screen)
        .send(
            ServerRequest::create(ServerEndpoint::FinishGame, "1::0::100"),
            [](engine::HttpClient*, engine::HttpResponse*) {}, Indicator::None);
    EXPECT_TRUE(screen.events.empty());
    EXPECT_EQ(transport->sent().size(), 2u);
    // Going without the indicator changes nothing else: the request is still listed with the
    // screen.
    EXPECT_EQ(screen.pending.size(), 2u);
}

TEST_F(PendingRequestsTest, UnownedRequestsAreQueuedOrSentAndOnlyTheClientHoldsThem)
{
    int replies = 0;
    auto onReply = [&replies](engine::HttpClient*, engine::HttpResponse* response) {
        replies += response && response->statusCode() == 500 ? 1 : 0;
    };
    auto token
        = ServerRequest::create(ServerEndpoint::SetNotificationToken, "dev::aid::::com.corvane.Pellamor::en");
    engine::HttpRequest* raw = token.get();
    ASSERT_TRUE(RequestSender::sendUnowned(*client, std::move(token), onReply, Dispatch::Queue));
    // `token` was moved from, so the raw pointer is valid only through the client's reference, the
    // single one left.
    EXPECT_EQ(raw->referenceCount(), 1u);
    ASSERT_TRUE(RequestSender::sendUnowned(
        *client, ServerRequest::createPaylog("google::1::p", "r"), onReply, Dispatch::Now));

    ASSERT_EQ(transport->sent().size(), 2u);
    EXPECT_TRUE(transport->sent()[0].queued);
    EXPECT_FALSE(transport->sent()[1].queued);
    EXPECT_TRUE(screen.events.empty());
    ASSERT_TRUE(transport->reply("setNotificationToken", 500, ""));
    ASSERT_TRUE(transport->reply("setPaylog", 500, ""));
    client->dispatchReplies();
    EXPECT_EQ(replies, 2) << "the caller gets the reply whatever it is";
}

} // namespace
