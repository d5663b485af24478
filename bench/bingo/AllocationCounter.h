#pragma once

#include <cstdint>

/// Every allocation the program makes through the C allocator (malloc, calloc, realloc, the aligned
/// forms; operator new comes through them), counted so a benchmark can report allocations per frame.
/// glibc's own allocator does the work underneath.
namespace allocations {

/// Allocations since the program started.
std::uint64_t count();

} // namespace allocations
