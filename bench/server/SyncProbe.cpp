// The disk's own sync latency while a load run goes on: writes 4 KiB and syncs it (fdatasync) every
// 5 ms in a file of the given folder, and prints the percentiles on one line. A server's p99 that
// follows a slow disk (SQLite's and PostgreSQL's commits wait for the same syncs) shows beside it.
//   pellamor_sync_probe FOLDER SECONDS
#include "LatencySamples.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr auto kInterval = std::chrono::milliseconds(5);
constexpr std::size_t kBlock = 4096;
constexpr int kBlocksKept = 256; // the file stays at 1 MiB: rewritten in turn, as a log is

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pellamor_sync_probe FOLDER SECONDS\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/sync-probe.bin";
    const double seconds = std::atof(argv[2]);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        std::perror(path.c_str());
        return 1;
    }
    std::array<char, kBlock> block {};
    LatencySamples samples;
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto due = Clock::now();
    for (int i = 0; Clock::now() < end; ++i) {
        block[0] = static_cast<char>(i);
        const auto began = Clock::now();
        const off_t at = static_cast<off_t>(i % kBlocksKept) * static_cast<off_t>(kBlock);
        if (::pwrite(fd, block.data(), block.size(), at) != static_cast<ssize_t>(block.size())
            || ::fdatasync(fd) != 0) {
            std::perror(path.c_str());
            ::close(fd);
            return 1;
        }
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began);
        samples.add(static_cast<std::uint32_t>(took.count()));
        due += kInterval;
        std::this_thread::sleep_until(due);
    }
    ::close(fd);
    ::unlink(path.c_str());
    samples.sort();
    std::printf("disk sync in the same window (4 KiB + fdatasync every 5 ms, %zu syncs): p50 %.2f ms, "
                "p99 %.2f ms, p99.9 %.2f ms, max %.2f ms\n",
        samples.size(), samples.percentileMillis(50), samples.percentileMillis(99),
        samples.percentileMillis(99.9), samples.maxMillis());
    return 0;
}
