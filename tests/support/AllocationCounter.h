#pragma once
// Counts every heap allocation of the test program that includes this
// header, by replacing the global operator new. Include it from exactly one
// source file of a program of its own (a folder under tests/ with one .cpp),
// so that the other tests keep the ordinary allocator.
//
//     long before = g_allocations.load();
//     ... frames in steady state ...
//     EXPECT_EQ(g_allocations.load() - before, 0);
#include <atomic>
#include <cstdlib>
#include <new>

// operator new below hands out malloc memory, so free is the matching release.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocations{0};
// The largest single allocation asked for (a test sets it to 0 first).
std::atomic<std::size_t> g_largest_allocation{0};
// Also usable as a library's own allocator hooks, so its allocations count too.
[[maybe_unused]] void* CountedAlloc(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t seen = g_largest_allocation.load(std::memory_order_relaxed);
    while (n > seen && !g_largest_allocation.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
    }
    return std::malloc(n ? n : 1);
}
[[maybe_unused]] void CountedFree(void* p) { std::free(p); }
} // namespace

// Every plain form is replaced, so that no allocation escapes the count and
// every release goes back to the allocator that made it (the sanitizer build
// checks that).
void* operator new(std::size_t n) {
    if (void* p = CountedAlloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return CountedAlloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return CountedAlloc(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
