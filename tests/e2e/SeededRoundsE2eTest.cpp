// Rounds played honestly by tapping, against a server whose clock follows the game's virtual
// clock: every card count, hotels from the first to the last, a new seed each round. The server
// holds each report to what its seed and its time allowed, and none of these is clamped.

#include "RoundFlowFixture.h"

#include <gtest/gtest.h>

namespace {

class SeededRoundsE2e : public RoundFlowFixture {
protected:
    SeededRoundsE2e()
    {
        serverClockFollows = true;
        tweakServer = [](ServerConfig& config) {
            config.newAccount.chips = 100000; // enough for every round and card change
            for (HotelSettings& hotel : config.hotels) {
                hotel.unlockLevel = 1;
            }
        };
    }
};

TEST_F(SeededRoundsE2e, HonestRoundsOfEveryCardCountSettleUnclamped)
{
    const int userId = logIn("device-seeded-rounds");
    ASSERT_GE(userId, 1);
    int played = 0;
    for (int theme : { 0, 2, 5, 9 }) {
        for (int cards = 1; cards <= 4; ++cards) {
            SCOPED_TRACE("hotel " + std::to_string(theme + 1) + ", " + std::to_string(cards) + " cards");
            playRoundUpToTheReport(theme, cards);
            ASSERT_FALSE(HasFatalFailure());
            const std::int64_t coinsBefore = account("coins", userId);
            const std::optional<Tallies> sent = sendReport();
            ASSERT_TRUE(sent);
            settle();
            ++played;
            ASSERT_EQ(server->scalar("SELECT COUNT(*) FROM reports"), played);
            EXPECT_EQ(server->scalar("SELECT COUNT(*) FROM audit WHERE kind = 'report_clamped'"), 0)
                << server->database().text("SELECT detail FROM audit WHERE kind = 'report_clamped'");
            EXPECT_EQ(account("coins", userId), coinsBefore + sent->coins);
        }
    }
    // Each round was dealt its own seed.
    EXPECT_EQ(server->scalar("SELECT COUNT(DISTINCT seed) FROM rounds"), played);
}

} // namespace
