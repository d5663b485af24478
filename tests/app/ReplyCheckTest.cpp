/*
 * Sends requests over a scripted transport and checks two records of each answer: the calls the
 * screen received, in order, and the lines that reached the log. The first two tests go through
 * sendAndAnswer, which sends, scripts one answer and dispatches it. The last two hand a response
 * built on the spot straight to ReplyCheck::check. Both records pile up across sends, so a test
 * that sends repeatedly clears the events in between.
 */
#include "RequestTestSupport.h"

#include "app/ProtocolLogBridge.h"
#include "app/ReplyCheck.h"
#include "app/RequestSender.h"
#include "app/ServerRequest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kValidReply
    = R"({"result_packet":{"status":0},"user_packet":{"user_id":"12","coins":"30"}})";
// Its status is 0, so it fails only where a player is required. With no coins field the handler
// reads 0, hence "success 0" below.
const std::string kNoUserReply = R"({"result_packet":{"status":0},"user_packet":{"user_id":"0"}})";

class ReplyCheckTest : public apptest::RequestFixture {
protected:
    // Sends a round start with the common handling and answers it (no status: the transfer fails).
    void sendAndAnswer(const ReplyPolicy& policy, std::optional<long> status, const std::string& body,
        AfterSuccess after = AfterSuccess::StopIndicator)
    {
        auto request = ServerRequest::create(ServerEndpoint::GetGameInfo, "12::3::2::abc");
        // A failed ASSERT leaves only this helper, not the calling test, whose own event checks
        // still run.
        ASSERT_TRUE(
            RequestSender(*client, screen).send(request, policy, [this, after](ResponsePacket& packet) {
                screen.events.push_back("success " + std::to_string(packet.playerData.coins));
                return after;
            }));
        ASSERT_TRUE(status ? transport->reply("getGameInfo", *status, body)
                           : transport->fail("getGameInfo", "refused"));
        // Exactly one reply must come out: the one scripted just above.
        EXPECT_EQ(client->dispatchReplies(), 1);
    }
};

struct FailureCase {
    const char* name;
    std::optional<long> status;
    std::string body;
    bool requireUser;
    std::vector<std::string>
        logLines; // expected, in order: a body that reaches the parser can add "Invalid data"
};

// The status decides before the body: 302 fails although its body is valid. A failed transfer
// counts as status 0, and a missing result_packet reads as status -1. "no player" expects no line
// because needingUser() is called there without asking for one.
const std::vector<FailureCase> kFailures = {
    { "server error", 500, "<html>oops</html>", false, { "Error 500 in request" } },
    { "no reply at all", std::nullopt, "", false, { "Error 0 in request" } },
    { "redirect", 302, kValidReply, false, { "Error 302 in request" } },
    { "not JSON", 200, "<html>oops</html>", false,
        { "protocol: Invalid data", "Error in response from /Pellamor/user_new/getGameInfo: not a reply document" } },
    { "no result_packet", 200, R"({"user_packet":{"user_id":"12"}})", false, { "Error in response from /Pellamor/user_new/getGameInfo: status -1" } },
    { "refused", 200, R"({"result_packet":{"status":3,"message":"no"}})", false,
        { "Error in response from /Pellamor/user_new/getGameInfo: status 3 (no)" } },
    { "no player", 200, kNoUserReply, true, {} },
};

TEST_F(ReplyCheckTest, FailuresLogTheirCauseAndStopTheIndicatorSilentlyOrWithTheConnectionAlert)
{
    for (const bool alerted : { false, true }) {
        for (const FailureCase& c : kFailures) {
            SCOPED_TRACE(std::string(c.name) + (alerted ? ", alerted" : ", silent"));
            // One fixture serves all 14 runs (7 cases, silent then alerted), so leftovers from the
            // previous run would break the exact comparisons below.
            screen.events.clear();
            logged.clear();
            // The alert callback holds a reference to this counter and stays in screen.alertOkay
            // after the pass ends, so it may only be called within the same pass.
            int okayTaps = 0;
            ReplyPolicy policy
                = alerted ? ReplyPolicy::alerted([&okayTaps] { ++okayTaps; }) : ReplyPolicy::silent();
            if (c.requireUser) {
                policy = policy.needingUser();
            }
            sendAndAnswer(policy, c.status, c.body);

            const std::vector<std::string> expected = alerted
                ? std::vector<std::string> { "start", "alert", "stop" }
                : std::vector<std::string> { "start", "stop" };
            EXPECT_EQ(screen.events, expected);
            std::vector<std::string> lines;
            for (const std::string& line : logged) {
                // rfind from position 0 is a prefix test. The client's own lines are dropped, so
                // the table lists only what the reply handling and the parser log.
                if (line.rfind("HttpClient:", 0) != 0) {
                    lines.push_back(line);
                }
            }
            EXPECT_EQ(lines, c.logLines);
            if (alerted) {
                // FakeScreen joins title, message, icon and tap behaviour with bars; "stays" means
                // closeOnTap was false.
                EXPECT_EQ(screen.alertText,
                    "Connection Error!|Internet connection is constantly\nrequired to play this "
                    "game.|icon|stays");
                ASSERT_TRUE(screen.alertOkay);
                screen.alertOkay();
                EXPECT_EQ(okayTaps, 1) << "the alert button runs the handler's own callback";
            }
        }
    }
}

TEST_F(ReplyCheckTest, SuccessRunsTheHandlerThenStopsTheIndicatorUnlessTheHandlerKeepsIt)
{
    sendAndAnswer(ReplyPolicy::alerted([] {}).needingUser(true), 200, kValidReply);
    EXPECT_EQ(screen.events, (std::vector<std::string> { "start", "success 30", "stop" }));

    screen.events.clear();
    sendAndAnswer(ReplyPolicy::silent(), 200, kValidReply, AfterSuccess::KeepIndicator);
    // No "stop" here: after KeepIndicator the handler is the one who must end the indicator.
    EXPECT_EQ(screen.events, (std::vector<std::string> { "start", "success 30" }));

    // Without the player check a record with user id 0 is still a usable reply.
    screen.events.clear();
    sendAndAnswer(ReplyPolicy::silent(), 200, kNoUserReply);
    EXPECT_EQ(screen.events, (std::vector<std::string> { "start", "success 0", "stop" }));
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(ReplyCheckTest, ThePlayerCheckLogsInvalidUserPacketOnlyWhenAsked)
{
    for (const bool logIt : { false, true }) {
        logged.clear();
        engine::HttpResponse response(nullptr, true, 200, kNoUserReply, "");
        const ReplyCheck::Result result = ReplyCheck::check(&response, true, logIt);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.failure, ReplyFailure::InvalidUser);
        EXPECT_EQ(result.packet, nullptr);
        EXPECT_EQ(wasLogged("Invalid user_packet"), logIt);
    }
    // A null response is reported like a failed transfer, with status 0, rather than being
    // dereferenced.
    const ReplyCheck::Result missing = ReplyCheck::check(nullptr, false, false);
    EXPECT_EQ(missing.failure, ReplyFailure::Request);
    EXPECT_EQ(missing.statusCode, 0);
    EXPECT_TRUE(wasLogged("Error 0 in request"));
}

TEST_F(ReplyCheckTest, WithTheBridgeInstalledAnUnreadableReplyLogsInvalidDataInTheEngineLog)
{
    // The bridge takes over from the fixture's protocol sink, so "Invalid data" arrives without
    // the "protocol: " prefix seen in the failure table.
    ProtocolLogBridge::install();
    engine::HttpResponse response(nullptr, true, 200, "not json", "");
    EXPECT_FALSE(ReplyCheck::check(&response, false, false));
    ProtocolLogBridge::uninstall();
    EXPECT_EQ(logged, (std::vector<std::string> { "Invalid data", "Error in response: not a reply document" }));
}

} // namespace
