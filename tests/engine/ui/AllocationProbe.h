#pragma once
// The older spelling of the shared allocation probe (tests/support/probe), for tests written
// against it: counts the calling thread's heap allocations between Start and Stop.
#include "support/probe/AllocationProbe.h"

namespace ui_test {
inline long& CountingFrom() {
    static long from = 0;
    return from;
}
inline void StartCountingAllocations() { CountingFrom() = probe::ThreadAllocations(); }
inline long StopCountingAllocations() { return probe::ThreadAllocations() - CountingFrom(); }
}  // namespace ui_test
