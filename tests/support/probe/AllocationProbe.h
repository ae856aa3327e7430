#pragma once
// Counts the heap allocations a thread makes (malloc, calloc, realloc, and so every operator
// new), for the tests and benchmarks that hold a steady frame to allocating nothing. Linked into
// a binary it replaces the C library's allocation entry points (they forward to the library's
// own); under AddressSanitizer it counts through the sanitizer's hooks instead.
//
//     probe::AllocationScope scope;
//     engine.Tick(dt);
//     EXPECT_EQ(scope.made(), 0);
namespace probe {

// Allocations made so far by the calling thread. Other threads (an audio worker, a loader)
// never count against the thread being measured.
long ThreadAllocations();
// Those of them made through operator new: what C++ code allocates, leaving out what a C
// library (the GL driver) mallocs on its own.
long ThreadNewAllocations();

class AllocationScope {
public:
    AllocationScope() : start_(ThreadAllocations()), startNew_(ThreadNewAllocations()) {}
    long made() const { return ThreadAllocations() - start_; }
    long madeByNew() const { return ThreadNewAllocations() - startNew_; }

private:
    long start_, startNew_;
};

}  // namespace probe
