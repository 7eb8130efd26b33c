#include "collection/ReadingMemory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <new>

namespace {

constexpr std::size_t kSlab = std::size_t(2) << 20; // a huge page of x86-64 and arm64

std::atomic<std::size_t> g_held{0};

// `step` a power of two.
std::size_t roundUp(std::size_t value, std::size_t step)
{
    return (value + step - 1) & ~(step - 1);
}

} // namespace

ReadingMemory::~ReadingMemory()
{
    for (const Slab &slab : m_slabs) {
        ::munmap(slab.data, slab.size);
        g_held -= slab.size;
    }
}

std::size_t ReadingMemory::heldByAll()
{
    return g_held.load(std::memory_order_relaxed);
}

ReadingMemory::Slab ReadingMemory::newSlab(std::size_t atLeast)
{
    const std::size_t size = roundUp(atLeast, kSlab);
    // Mapped with a slab's worth more and cut to a slab's boundary, where a huge page can lie.
    void *mapped = ::mmap(nullptr, size + kSlab, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    auto *start = static_cast<std::byte *>(mapped);
    auto *aligned = reinterpret_cast<std::byte *>(
        roundUp(reinterpret_cast<std::uintptr_t>(start), kSlab));
    if (aligned != start)
        ::munmap(start, std::size_t(aligned - start));
    if (std::size_t after = std::size_t(start + size + kSlab - (aligned + size)))
        ::munmap(aligned + size, after);
    // Only a wish: a system without huge pages for the program gives ordinary ones.
    ::madvise(aligned, size, MADV_HUGEPAGE);
    g_held += size;
    return {aligned, size};
}

std::byte *ReadingMemory::roomInNextSlab(std::size_t size)
{
    if (m_current < m_slabs.size())
        ++m_current;
    // A kept slab too small for the piece is passed over for this reading.
    while (m_current < m_slabs.size() && m_slabs[m_current].size < size)
        ++m_current;
    if (m_current == m_slabs.size()) {
        m_slabs.reserve(m_slabs.size() + 1); // never a slab mapped and out of the list
        m_slabs.push_back(newSlab(size));
    }
    m_used = 0;
    return m_slabs[m_current].data;
}

void ReadingMemory::reset()
{
    m_current = 0;
    m_used = 0;
}
