#include "AllocationProbe.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Plain static TLS in the executable: safe to touch from inside malloc.
thread_local long allocations = 0;     // every malloc, calloc, realloc (operator new included)
[[maybe_unused]] thread_local long newAllocations = 0;  // operator new alone: our C++ code and the libraries'
inline void Count() { ++allocations; }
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
const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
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
void* realloc(void* p, std::size_t size) noexcept {
    Count();
    return __libc_realloc(p, size);
}
void free(void* p) noexcept { __libc_free(p); }
}

// operator new goes on to malloc, so it is counted there too; delete is the library's (free).
void* operator new(std::size_t size) {
    ++newAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++newAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }

#endif

namespace probe {

long ThreadAllocations() { return allocations; }
#if defined(DESTINY_PROBE_ASAN)
// The sanitizer owns operator new; its hook sees every allocation, made through new or not.
long ThreadNewAllocations() { return allocations; }
#else
long ThreadNewAllocations() { return newAllocations; }
#endif

}  // namespace probe
