#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace assetgen {

/// Runs `work(i)` for every i below `count` on a few threads; returns when all are done. Each index
/// runs once; the work must not share unguarded state between indices.
template <typename Work> void parallelFor(size_t count, Work&& work)
{
    const size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), 8);
    std::atomic<size_t> next { 0 };
    const auto drain = [&] {
        for (size_t i = next++; i < count; i = next++) {
            work(i);
        }
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < std::min(threads, count); ++t) {
        pool.emplace_back(drain);
    }
    drain();
    for (std::thread& t : pool) {
        t.join();
    }
}

} // namespace assetgen
