#include "../app/ScreenTestSupport.h"

#include "app/ScreenRegistry.h"
#include "app/ServerUrl.h"
#include "bingo/TutorialScene.h"
#include "data/StaticVars.h"
#include "engine/ui/Label.h"
#include "host/NativeHelper.h"
#include "profile/UserData.h"
#include "protocol/EncryptUtil.h"
#include "protocol/ProtocolLog.h"
#include "protocol/RewardDataType.h"

#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

namespace {

// Undoes the sender's steps in reverse, decrypting first and then decoding the base64. The value
// is cut at the last '=', so the encrypted text must not contain one itself; a url without '=' is
// decoded whole, since npos + 1 is 0.
std::string sentFields(const std::string& url)
{
    return EncryptUtil::base64_decode(EncryptUtil::Decrypt(url.substr(url.rfind('=') + 1)));
}

// The tutorial on a headless stage, with a player and a lobby that only names itself.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProtocolLog::setSink([](const std::string&) {});
        ServerUrl::set("https://game.test/Pellamor");
        UserData::resetInstance();
        // The later tests count on these: 1000 coins plus the 100 won in the tutorial make the
        // 1100 of the accepted reply, and 7 leads the finish fields.
        UserData::getInstance()->playerData.userId = 7;
        UserData::getInstance()->playerData.coins = 1000;
        UserData::getInstance()->initRewardData();
        // An accepted finish moves this to 3; after an unsuccessful one it must still be 2.
        StaticVars::tutorialState = 2;
        // The reset comes first, since it would otherwise undo the lobby set on the next line.
        ScreenRegistry::reset();
        ScreenRegistry::scenes().lobby = [] {
            auto scene = engine::Scene::create();
            scene->setName("lobby");
            return scene;
        };
        auto scene = TutorialScene::scene();
        ASSERT_NE(scene, nullptr);
        tutorial = static_cast<TutorialScene*>(scene->getChildren().front().get());
        harness.driver.runScene(scene);
        harness.driver.advance(0.6);
    }

    void TearDown() override { ServerUrl::reset(); }

    // The result tells about the tap, not about the daub: a cell that isn't enabled stays as it
    // was, so tests read the cell's status.
    bool tapCell(int index)
    {
        return harness.driver.tap("TutorialScene/content/cards/card/cell" + std::to_string(index));
    }

    // The number must already be called when this starts. The advance comes last because the next
    // daub begins by checking the next number. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    void daub(int index, int number)
    {
        ASSERT_EQ(tutorial->currentNumber(), number);
        tapCell(index);
        EXPECT_EQ(tutorial->card()->cell(index)->getStatus(), CellStatusType::Confirmed);
        harness.driver.advance(0.3);
    }

    std::string popupText() const { return tutorial->popupText()->getText(); }

    // Collects the fields of each finish request sent so far, in sending order, so comparing with
    // a one-element list also proves that no second one left.
    std::vector<std::string> finishRequests() const
    {
        std::vector<std::string> fields;
        for (const auto& transfer : harness.transport->sent()) {
            if (transfer.url.find("/user_new/finishGame?finishInfo=") != std::string::npos) {
                fields.push_back(sentFields(transfer.url));
            }
        }
        return fields;
    }

    // Plays every step up to the completion board.
    void playToTheEnd()
    {
        ASSERT_TRUE(harness.driver.tap("patternsBoard/Continue"));
        // Cells count down the columns, five to a column: cell 8 is column 1, row 3, so its number
        // 16 lies in 16-30, and cell 15 opens column 3 with 56, within 46-60.
        for (auto [cell, number] : { std::pair { 2, 3 }, { 8, 16 }, { 15, 56 } }) {
            daub(cell, number);
        }
        ASSERT_TRUE(harness.driver.tap(tutorial->powerButton()));
        harness.driver.advance(0.3);
        ASSERT_TRUE(harness.driver.tap(tutorial->card()->changeButton()));
        harness.driver.advance(0.7);
        ASSERT_TRUE(harness.driver.tap(tutorial->card()->bingoButton()));
        // The completion board comes about two seconds after the bingo, so this wait must stay
        // above that.
        harness.driver.advance(2.1);
        ASSERT_NE(harness.driver.find("completedBoard/Continue"), nullptr);
    }

    screentest::ScreenHarness harness;
    // The scene holds the tutorial, so this pointer is good only while that scene lives; SetUp
    // sets it anew, and no test uses it after the switch to the lobby.
    TutorialScene* tutorial = nullptr;
};

TEST_F(TutorialTest, EveryStepWaitsForWhatItTeaches)
{
    ASSERT_NE(harness.driver.find("patternsBoard"), nullptr);
    EXPECT_EQ(harness.driver.find("patternsBoard")->getTag(), TutorialScene::kPatternsBoardTag);
    ASSERT_TRUE(harness.driver.tap("patternsBoard/Continue"));
    EXPECT_EQ(harness.driver.find("patternsBoard"), nullptr);
    EXPECT_EQ(popupText(), "Daub on the numbers\nas they are called.");

    // Cells not enabled, or enabled before their number is called, do nothing.
    tapCell(0);
    EXPECT_EQ(tutorial->card()->cell(0)->getStatus(), CellStatusType::Undaubed);
    // Each daub adds 33.4 and the sum is not capped, so the third reads 100.2.
    const float meter[] = { 33.4f, 66.8f, 100.2f };
    int k = 0;
    for (auto [cell, number] : { std::pair { 2, 3 }, { 8, 16 }, { 15, 56 } }) {
        daub(cell, number);
        EXPECT_NEAR(tutorial->meterValue(), meter[k++], 1e-4);
    }
    EXPECT_EQ(UserData::getInstance()->getRewardData(RewardDataType::COIN), TutorialCard::kCoinsOnCell);
    EXPECT_EQ(tutorial->itemReady(), static_cast<int>(ItemType::SingleCell));
    EXPECT_EQ(tutorial->powerButton()->getTitle(), "Single Cell");
    // -1 means that no number is being called: the tutorial waits for the power item.
    EXPECT_EQ(tutorial->currentNumber(), -1);
    tapCell(23); // enabled, but 64 is not called yet
    EXPECT_EQ(tutorial->card()->cell(23)->getStatus(), CellStatusType::Undaubed);
    EXPECT_EQ(tutorial->step(), 5);

    // Using the item does three things at once: it frees cell 24, calls 64 and empties the button,
    // which is then disabled until another item would come.
    ASSERT_TRUE(harness.driver.tap(tutorial->powerButton()));
    EXPECT_EQ(tutorial->card()->cell(24)->getStatus(), CellStatusType::Free);
    EXPECT_EQ(tutorial->currentNumber(), 64);
    EXPECT_EQ(tutorial->itemReady(), 0);
    EXPECT_FALSE(tutorial->powerButton()->isEnabled());
    EXPECT_EQ(tutorial->powerButton()->getTitle(), "POWER ITEM");
    // 64 is called now, but the step waits for the card change: the early cell does not skip it.
    tapCell(23);
    EXPECT_EQ(tutorial->step(), 6);

    // The first card has no bingo; the change deals the second with the diagonal marked.
    ASSERT_TRUE(harness.driver.tap(tutorial->card()->changeButton()));
    harness.driver.advance(0.7);
    for (int cell = 0; cell < kCardCells; ++cell) {
        const int number = TutorialCard::secondNumbers()[cell / 5][cell % 5];
        EXPECT_EQ(tutorial->card()->cell(cell)->getNumber(), number) << cell;
        // With five cells to a column, the diagonal is every sixth cell: 0, 6, 12, 18 and 24. Cell
        // 12 is the free centre, which counts as marked too.
        const bool diagonal = cell % 6 == 0;
        EXPECT_EQ(isMarked(tutorial->card()->cell(cell)->getStatus()), diagonal) << cell;
    }
    EXPECT_EQ(popupText(), "You have a Bingo!\nTap BINGO to win this round!");
    ASSERT_TRUE(harness.driver.tap(tutorial->card()->bingoButton()));
    EXPECT_TRUE(tutorial->card()->hasBingo());
    EXPECT_NE(tutorial->card()->childWithTag(TutorialCard::kBingoStampTag), nullptr);
    EXPECT_FALSE(tutorial->popup()->isVisible());
    // Together with the 0.2 below, this brackets the delay: no board at 1.9 seconds, a board at
    // 2.1.
    harness.driver.advance(1.9);
    EXPECT_EQ(harness.driver.find("completedBoard"), nullptr);
    harness.driver.advance(0.2);
    ASSERT_NE(harness.driver.find("completedBoard"), nullptr);
    EXPECT_EQ(harness.driver.find("completedBoard")->getTag(), TutorialScene::kCompletedBoardTag);
}

TEST_F(TutorialTest, OneFinishRequestAndAnAcceptedReplyMarksTheTutorialDone)
{
    playToTheEnd();
    ASSERT_TRUE(harness.driver.tap("completedBoard/Continue"));
    // The result is not checked, because the button may no longer take a tap; what counts is that
    // the list below still has one entry.
    harness.driver.tap("completedBoard/Continue");
    // The third field is the 100 coins from the daubed cell; apart from the player id, the others
    // are 0.
    EXPECT_EQ(finishRequests(), std::vector<std::string> { "7::0::100::0::0::0::0::0::0::0::0::0::0" });
    ASSERT_TRUE(harness.transport->reply("finishGame", 200,
        R"({"result_packet":{"status":0},"user_packet":{"user_id":"7","coins":"1100","level":"1"}})"));
    harness.driver.advance(0.1);
    EXPECT_TRUE(harness.store().getBool("didTutorial", false));
    EXPECT_EQ(StaticVars::tutorialState, 3);
    // The balance comes from the reply, and the tally goes back to 0, so the 100 coins are not
    // left to be booked again.
    EXPECT_EQ(UserData::getInstance()->playerData.coins, 1100);
    EXPECT_EQ(UserData::getInstance()->getRewardData(RewardDataType::COIN), 0);
    EXPECT_EQ(harness.driver.scene()->getName(), "lobby");
}

TEST_F(TutorialTest, AnUnsuccessfulFinishLeavesTheTutorialUndoneAndGoesToTheLobby)
{
    struct Case {
        long status;
        const char* body;
        const char* logged;
    };
    // One case for each way to fail: an error status, a body that can't be read, a refusal, and an
    // accepted status with a user id of 0.
    const Case cases[] = {
        { 500, "", "Error 500 in request" },
        { 200, "nonsense", "Error in response" },
        { 200, R"({"result_packet":{"status":1}})", "Error in response" },
        { 200, R"({"result_packet":{"status":0},"user_packet":{"user_id":"0"}})", "Invalid user_packet" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // gtest has already run SetUp once, so each pass closes that one before opening its own,
        // and the last is left for gtest to close.
        TearDown();
        SetUp();
        playToTheEnd();
        ASSERT_TRUE(harness.driver.tap("completedBoard/Continue"));
        ASSERT_TRUE(harness.transport->reply("finishGame", c.status, c.body));
        harness.driver.advance(0.1);
        EXPECT_FALSE(harness.store().getBool("didTutorial", false));
        EXPECT_EQ(StaticVars::tutorialState, 2);
        EXPECT_TRUE(harness.logContains(c.logged));
        // Failure doesn't hold the player back: the lobby follows here as well, with the tutorial
        // still marked as undone.
        EXPECT_EQ(harness.driver.scene()->getName(), "lobby");
    }
}

} // namespace

namespace {

TEST(TutorialCards, EachCardHoldsEveryNumberOnceInItsColumnsRange)
{
    for (const CardNumbers* card : { &TutorialCard::firstNumbers(), &TutorialCard::secondNumbers() }) {
        std::set<int> seen;
        for (int column = 0; column < kCardSide; ++column) {
            for (int row = 0; row < kCardSide; ++row) {
                const int number = (*card)[std::size_t(column)][std::size_t(row)];
                // The centre holds 0, which is outside its column's range of 31-45, so it skips
                // the checks below.
                if (column == 2 && row == 2) {
                    EXPECT_EQ(number, 0) << "the free centre";
                    continue;
                }
                EXPECT_TRUE(seen.insert(number).second) << number << " twice";
                // Each column spans 15 numbers: column 0 holds 1-15 and column 4 holds 61-75.
                EXPECT_GE(number, column * 15 + 1) << number;
                EXPECT_LE(number, column * 15 + 15) << number;
            }
        }
    }
}

} // namespace
