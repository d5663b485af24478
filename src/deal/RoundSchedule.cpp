/*
 * Converts between step numbers and times on two regular grids that both start at kFirstStep, 3300
 * ms in.
 */
#include "deal/RoundSchedule.h"

namespace {

constexpr RoundSchedule::Time kFirstStep = RoundSchedule::kStartDelay + RoundSchedule::kFirstStepDelay;

} // namespace

RoundSchedule::Time RoundSchedule::callTime(int k)
{
    return kFirstStep + kCallInterval * k;
}

int RoundSchedule::callsDueBy(Time t)
{
    if (t < kFirstStep) {
        return 0;
    }
    // The + 1 counts run 0, due at kFirstStep itself: t = 8300 gives 5000 / 5000 + 1 = 2.
    const long long runs = (t - kFirstStep) / kCallInterval + 1;
    return runs > kCallRuns ? kCallRuns : static_cast<int>(runs);
}

RoundSchedule::Time RoundSchedule::tickTime(long long k)
{
    return kFirstStep + kTickInterval * k;
}

long long RoundSchedule::ticksDueBy(Time t)
{
    if (t < kFirstStep) {
        return 0;
    }
    return (t - kFirstStep) / kTickInterval + 1;
}
