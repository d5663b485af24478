/*
 * Puts a counting step in front of glibc's allocator: each allocating call adds one to a shared
 * atomic total, then forwards to glibc, so two readings differ by the calls made between them on
 * all threads.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace {

// Constant-initialised, so it is ready for allocations made by other files' static constructors.
std::atomic<std::uint64_t> counted { 0 };

// Must not allocate itself, or it would re-enter malloc without end.
void note()
{
    counted.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

std::uint64_t allocations::count()
{
    return counted.load(std::memory_order_relaxed);
}

// The program's own definitions take the place of the C library's; glibc keeps its allocator under
// these names.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);

void* malloc(std::size_t size)
{
    note();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    note();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size)
{
    // Counts one per call, even when the block is resized in place.
    note();
    return __libc_realloc(pointer, size);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    note();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    note();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    note();
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : ENOMEM;
}

// Not counted, so the total never falls when memory is released.
void free(void* pointer)
{
    __libc_free(pointer);
}
}
