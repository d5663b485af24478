/*
 * Reads 32 bits from a device file, opening and closing it on each call, and falls back to
 * std::random_device when the open or read fails.
 */
#include "engine/core/UrandomEntropySource.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace engine {

UrandomEntropySource::UrandomEntropySource(std::string devicePath)
    : devicePath_(std::move(devicePath))
{
}

std::uint32_t UrandomEntropySource::read32()
{
    std::uint32_t value = 0;
    const int fd = ::open(devicePath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ssize_t n = 0;
        // A signal can interrupt the read before any byte arrives; only that case is retried.
        do {
            n = ::read(fd, &value, sizeof value);
        } while (n < 0 && errno == EINTR);
        ::close(fd);
        // A short read counts as failure, so a partly filled value is never returned.
        if (n == static_cast<ssize_t>(sizeof value)) {
            return value;
        }
    }
    if (!reportedFailure_) {
        reportedFailure_ = true;
        Log::print("EntropySource: cannot read %s; using the library's random device", devicePath_.c_str());
    }
    std::random_device device;
    return device();
}

} // namespace engine
