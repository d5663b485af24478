/*
 * Pins down how reward tallies behave and how their numbers are stored as enciphered text. The
 * first tests take single integers through convertToEncString and convertToDecInteger. The rest
 * change a RewardData by kind, then read each tally back as a number or as its stored text.
 * Changes accumulate until initRewardData, so a test that reuses one object has to reset it
 * between values.
 */
#include "protocol/RewardData.h"
#include "protocol/EncipheredInteger.h"
#include "protocol/EncryptUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

std::vector<RewardDataType> allKinds()
{
    std::vector<RewardDataType> kinds;
    // Kinds are numbered from 1, so the loop includes kTallyCount itself and 0 stays outside the
    // valid range.
    for (int k = 1; k <= RewardData::kTallyCount; ++k)
        kinds.push_back(static_cast<RewardDataType>(k));
    return kinds;
}

TEST(EncipheredIntegerTest, RoundTripsEveryIntAndIsNeverThePlainNumber)
{
    for (const int value : { INT_MIN, -1, 0, 1, 42, INT_MAX }) {
        const std::string stored = convertToEncString(value);
        EXPECT_EQ(convertToDecInteger(stored), value);
        EXPECT_NE(stored, std::to_string(value));
        // The length is the same for "0" and for the eleven characters of INT_MIN, so it does not
        // reveal how large the number is.
        EXPECT_EQ(stored.size(), 32u) << stored;
        EXPECT_EQ(EncryptUtil::Decrypt(stored), std::to_string(value));
    }
}

TEST(EncipheredIntegerTest, TextsWithoutALeadingIntegerGiveZero)
{
    EXPECT_EQ(convertToDecInteger(""), 0);
    EXPECT_EQ(convertToDecInteger("not hex at all"), 0);
    EXPECT_EQ(convertToDecInteger(EncryptUtil::Encrypt("x12")), 0);
    // Leading blanks and trailing text are tolerated: " 12 chips" reads as 12, while "x12" has no
    // digits at the front and gives 0.
    EXPECT_EQ(convertToDecInteger(EncryptUtil::Encrypt(" 12 chips")), 12);
}

TEST(RewardDataTest, StartsAndResetsAtZero)
{
    RewardData tallies;
    for (const RewardDataType kind : allKinds())
        EXPECT_EQ(tallies.getRewardData(kind), 0);
    for (const RewardDataType kind : allKinds())
        tallies.setRewardChange(kind, static_cast<int>(kind) * 3);
    // COST is kind 13, so its change was 13 * 3 = 39.
    EXPECT_EQ(tallies.getRewardData(RewardDataType::COST), 39);
    tallies.initRewardData();
    for (const RewardDataType kind : allKinds())
        EXPECT_EQ(tallies.getRewardData(kind), 0);
}

TEST(RewardDataTest, ChangesAddUpPerKindAndSaturateAtTheIntLimits)
{
    RewardData tallies;
    tallies.setRewardChange(RewardDataType::COIN, 5);
    tallies.setRewardChange(RewardDataType::COIN, -2);
    tallies.setRewardChange(RewardDataType::COST, -4);
    EXPECT_EQ(tallies.getRewardData(RewardDataType::COIN), 3);
    EXPECT_EQ(tallies.getRewardData(RewardDataType::COST), -4);
    EXPECT_EQ(tallies.getRewardData(RewardDataType::CHIP), 0);

    tallies.setRewardChange(RewardDataType::XP, INT_MAX);
    // One more than INT_MAX has to stay at INT_MAX; wrapping round would turn the largest gain
    // into a loss.
    tallies.setRewardChange(RewardDataType::XP, 1);
    EXPECT_EQ(tallies.getRewardData(RewardDataType::XP), INT_MAX);
    tallies.setRewardChange(RewardDataType::CHIP_CHANGED, INT_MIN);
    tallies.setRewardChange(RewardDataType::CHIP_CHANGED, -1);
    EXPECT_EQ(tallies.getRewardData(RewardDataType::CHIP_CHANGED), INT_MIN);
}

TEST(RewardDataTest, KindsOutsideTheThirteenChangeNothing)
{
    RewardData tallies;
    tallies.setRewardChange(RewardDataType::KEYS, 2);
    // Holds copies of the stored texts, so later changes to the tallies cannot alter what they are
    // compared with.
    std::vector<std::string> before;
    for (const RewardDataType kind : allKinds())
        before.push_back(tallies.storedForm(kind));
    for (const int kind : { 0, 14, -1 }) {
        tallies.setRewardChange(static_cast<RewardDataType>(kind), 100);
        EXPECT_EQ(tallies.getRewardData(static_cast<RewardDataType>(kind)), 0);
    }
    // The snapshot is indexed from 0 and the kinds from 1, hence the minus one.
    for (const RewardDataType kind : allKinds())
        EXPECT_EQ(tallies.storedForm(kind), before[static_cast<size_t>(kind) - 1]);
    EXPECT_EQ(tallies.getRewardData(RewardDataType::KEYS), 2);
}

TEST(RewardDataTest, StoredFormIsTheEncipheredDecimalText)
{
    RewardData tallies;
    for (const int delta : { INT_MIN, -1, 1, INT_MAX }) {
        // Without this reset the second pass would add -1 to INT_MIN and stay at the limit instead
        // of storing -1.
        tallies.initRewardData();
        tallies.setRewardChange(RewardDataType::CHEST, delta);
        const std::string& stored = tallies.storedForm(RewardDataType::CHEST);
        // Comparing two separate encipherings works only because the same number gives the same
        // text each time.
        EXPECT_EQ(stored, convertToEncString(delta));
        EXPECT_NE(stored, std::to_string(delta));
    }
    // A tally that was never changed is enciphered as well, so its zero is not kept as a bare "0".
    EXPECT_NE(tallies.storedForm(RewardDataType::XP), "0");
}

} // namespace
