// Statistical checks of the number draws: a card column's five rows and the round's call order must
// be uniform. The sources are deterministic streams, so the tests never flicker; the thresholds are
// the chi-square quantiles at the 0.001 level.

#include "FakeSources.h"
#include "deal/CardDealer.h"
#include "deal/NumberCaller.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Chi-square quantiles at 0.999 for the degrees of freedom used below.
constexpr double kChi2Df14 = 36.123;
constexpr double kChi2Df74 = 112.32;

template <std::size_t N> double chiSquare(const std::array<long, N>& counts, double expected)
{
    double sum = 0;
    for (long count : counts) {
        const double d = static_cast<double>(count) - expected;
        sum += d * d / expected;
    }
    return sum;
}

TEST(DrawUniformity, EachNumberOfAColumnIsEquallyLikelyInEachRow)
{
    MixedSource random { 0x1234 };
    MixedSource entropy { 0xBEEF };
    constexpr int kCards = 20000; // five columns each: 100,000 columns
    // counts[column][row][number - 15 * column - 1]
    std::array<std::array<std::array<long, 15>, 5>, 5> counts {};
    for (int card = 0; card < kCards; ++card) {
        const CardNumbers numbers = CardDealer::makeNumbers(random.source(), entropy.source());
        for (int c = 0; c < kCardSide; ++c) {
            for (int r = 0; r < kCardSide; ++r) {
                ++counts[c][r][numbers[c][r] - 15 * c - 1];
            }
        }
    }
    for (int c = 0; c < kCardSide; ++c) {
        for (int r = 0; r < kCardSide; ++r) {
            EXPECT_LT(chiSquare(counts[c][r], kCards / 15.0), kChi2Df14) << "column " << c << " row " << r;
        }
    }
}

TEST(DrawUniformity, CallOrderIsAUniformPermutation)
{
    MixedSource random { 0x5151 };
    MixedSource entropy { 0xC0FFEE };
    constexpr int kRounds = 4000;
    // For a few call positions, how often each number falls there; and where a few numbers fall.
    constexpr std::array<int, 4> kPositions { 0, 1, 37, 74 };
    constexpr std::array<int, 3> kNumbers { 1, 38, 75 };
    std::array<std::array<long, 75>, kPositions.size()> byPosition {};
    std::array<std::array<long, 75>, kNumbers.size()> byNumber {};
    for (int round = 0; round < kRounds; ++round) {
        NumberCaller caller;
        std::vector<int> order;
        while (auto n = caller.callNext(random.source(), entropy.source())) {
            order.push_back(*n);
        }
        ASSERT_EQ(order.size(), 75u);
        for (std::size_t p = 0; p < kPositions.size(); ++p) {
            ++byPosition[p][order[kPositions[p]] - 1];
        }
        for (int position = 0; position < 75; ++position) {
            for (std::size_t k = 0; k < kNumbers.size(); ++k) {
                if (order[position] == kNumbers[k]) {
                    ++byNumber[k][position];
                }
            }
        }
    }
    for (std::size_t p = 0; p < kPositions.size(); ++p) {
        EXPECT_LT(chiSquare(byPosition[p], kRounds / 75.0), kChi2Df74) << "call " << kPositions[p];
    }
    for (std::size_t k = 0; k < kNumbers.size(); ++k) {
        EXPECT_LT(chiSquare(byNumber[k], kRounds / 75.0), kChi2Df74) << "number " << kNumbers[k];
    }
}

} // namespace
