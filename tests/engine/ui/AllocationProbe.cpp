/*
 * Counts heap allocations made on any thread between StartCountingAllocations and
 * StopCountingAllocations. Under AddressSanitizer a hook reports them; otherwise malloc, calloc
 * and realloc are replaced by versions that count and then forward to glibc. Both routes end in
 * Count, which adds to a shared atomic total while the flag is up.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
// Runs inside the allocator, so it must not allocate or it would call itself.
inline void Count() {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define DESTINY_PROBE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DESTINY_PROBE_ASAN 1
#endif
#endif

#if defined(DESTINY_PROBE_ASAN)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, std::size_t) { Count(); }
void OnFree(const volatile void*) {}
void InstallHooks() {
    // The static installs the hooks once, however often counting starts.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    (void)installed;
}
}  // namespace

#else

// Forwarding to the C library's own entry points keeps one allocator for everything.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
    Count();
    return __libc_calloc(n, size);
}
// Each call counts as one allocation, even if the block stays in place.
void* realloc(void* p, std::size_t size) noexcept {
    Count();
    return __libc_realloc(p, size);
}
void free(void* p) noexcept { __libc_free(p); }
}

namespace {
void InstallHooks() {}
}  // namespace

#endif

namespace ui_test {

void StartCountingAllocations() {
    InstallHooks();
    // Zeroed before the flag goes up, so no counted allocation is wiped.
    allocations.store(0);
    counting.store(true);
}

long StopCountingAllocations() {
    counting.store(false);
    return allocations.load();
}

}  // namespace ui_test
