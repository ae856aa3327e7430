#pragma once
// Counts heap allocations between Start and Stop, to show that per-frame UI and input work is
// allocation-free once warmed up. The plain build counts at malloc (the test binary's operator
// new already ends there); the AddressSanitizer build counts through the sanitizer's hooks.
namespace ui_test {
void StartCountingAllocations();
long StopCountingAllocations();
}  // namespace ui_test
