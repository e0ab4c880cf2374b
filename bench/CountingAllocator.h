#pragma once
// Counts every heap allocation of the program, for benchmarks that report allocations per frame.
// Include it in one source file of a benchmark program: it replaces the global operator new.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> allocations{0};
} // namespace bench

// Out of line, so the compiler never pairs an inlined free() with operator new.
[[gnu::noinline]] void* operator new(std::size_t size) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
