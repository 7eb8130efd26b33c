/*
 * Counts heap bytes by standing in front of malloc, calloc, realloc and free. The four functions
 * call the C library's own allocator under its __libc_ names and, while g_counting is set, pass
 * the block to add() or remove(). These two keep the bytes now held in g_held and the highest
 * figure reached in g_peak, both atomic because any thread may allocate. start() zeroes the
 * counters before it opens the counting; stop() closes the counting before it reads them.
 */
#include "support/MemoryMeter.h"

#include <algorithm>
#include <atomic>
#include <malloc.h>

// The allocator of the C library under its own names, so that the functions below can stand
// in front of it for the whole process (the shared libraries resolve malloc to these).
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *block, std::size_t size);
void __libc_free(void *block);
}

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long long> g_held{0};
std::atomic<long long> g_peak{0};

// Counts what malloc_usable_size reports rather than the size asked for, since remove() has only
// the pointer to go by and both sides must agree.
inline void add(void *block)
{
    if (!block)
        return;
    const long long now =
        g_held.fetch_add(static_cast<long long>(malloc_usable_size(block)),
                         std::memory_order_relaxed)
        + static_cast<long long>(malloc_usable_size(block));
    long long peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this thread has stored its figure or
    // another has stored one at least as high.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

inline void remove(void *block)
{
    if (block)
        g_held.fetch_sub(static_cast<long long>(malloc_usable_size(block)),
                         std::memory_order_relaxed);
}

} // namespace

extern "C" {

void *malloc(std::size_t size)
{
    void *block = __libc_malloc(size);
    if (g_counting.load(std::memory_order_relaxed))
        add(block);
    return block;
}

void *calloc(std::size_t count, std::size_t size)
{
    void *block = __libc_calloc(count, size);
    if (g_counting.load(std::memory_order_relaxed))
        add(block);
    return block;
}

void *realloc(void *block, std::size_t size)
{
    if (!g_counting.load(std::memory_order_relaxed))
        return __libc_realloc(block, size);
    // The old block is taken off before the call, because its size can't be asked once realloc has
    // freed it.
    remove(block);
    void *moved = __libc_realloc(block, size);
    // A failed realloc leaves the old block alive, so it is counted again; a null answer for size
    // 0 means it was freed.
    add(moved ? moved : (size == 0 ? nullptr : block));
    return moved;
}

void free(void *block)
{
    if (g_counting.load(std::memory_order_relaxed))
        remove(block);
    __libc_free(block);
}

} // extern "C"

namespace MemoryMeter {

void start()
{
    g_held.store(0, std::memory_order_relaxed);
    g_peak.store(0, std::memory_order_relaxed);
    g_counting.store(true, std::memory_order_seq_cst);
}

Figures stop()
{
    g_counting.store(false, std::memory_order_seq_cst);
    Figures f;
    // Freeing blocks that were allocated before start() can bring the count below zero, which
    // would turn into a huge number as std::size_t.
    f.peak = static_cast<std::size_t>(std::max(0LL, g_peak.load()));
    f.held = static_cast<std::size_t>(std::max(0LL, g_held.load()));
    return f;
}

} // namespace MemoryMeter
