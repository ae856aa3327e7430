#pragma once
// Counts heap allocations made by this process (the benchmark binary replaces operator new).
#include <cstddef>

namespace bench {
std::size_t AllocationCount();
}
