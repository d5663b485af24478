#include "LatencySamples.h"

#include <algorithm>
#include <cmath>

void LatencySamples::merge(const LatencySamples& other)
{
    samples_.insert(samples_.end(), other.samples_.begin(), other.samples_.end());
    sorted_ = false;
}

void LatencySamples::sort()
{
    std::sort(samples_.begin(), samples_.end());
    sorted_ = true;
}

double LatencySamples::percentileMillis(double p) const
{
    if (samples_.empty() || !sorted_) {
        return 0;
    }
    // The nearest-rank percentile: the smallest sample with at least p % of the samples at or below it.
    const double rank = std::ceil(p / 100.0 * double(samples_.size()));
    const std::size_t index = std::size_t(std::max(rank, 1.0)) - 1;
    return samples_[std::min(index, samples_.size() - 1)] / 1000.0;
}

double LatencySamples::maxMillis() const
{
    return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end()) / 1000.0;
}
