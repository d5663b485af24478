#pragma once

#include <cstdint>
#include <vector>

// Every latency of a run in microseconds (a run of a few hundred thousand requests keeps them all),
// so percentiles are exact rather than read from buckets.
class LatencySamples {
public:
    void add(std::uint32_t micros) { samples_.push_back(micros); }
    void merge(const LatencySamples& other);
    std::size_t size() const { return samples_.size(); }

    // Sorts once; the percentile queries below need it.
    void sort();
    // p in 0..100; 0 when there are no samples.
    double percentileMillis(double p) const;
    double maxMillis() const;

private:
    std::vector<std::uint32_t> samples_;
    bool sorted_ = false;
};
