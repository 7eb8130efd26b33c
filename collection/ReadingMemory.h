#pragma once

#include <cstddef>
#include <memory_resource>
#include <vector>

// Memory a return's reading lays its titles and their texts in, piece after piece, in slabs of
// 2 MB that the list keeps from one reading to the next until it is destroyed.
//
// A reading of thousands of titles writes tens of megabytes it did not hold before. Taken from
// the C library's heap, that memory went back to the system when the titles were let go, or
// not, depending on where the heap's top lay, and every page the system gave again cost a fault
// on the next reading: a reading of 100,000 titles took three times as long a title as one of
// 1,000. Kept slabs cost nothing the next time; on the first, the system is asked for huge
// pages (one fault and one clearing for 2 MB instead of 512 faults), where it gives them.
//
// As a standard memory resource it serves the containers of a reading (the file's line index,
// the list of titles): what a container lets go stays taken until reset, so a container must
// let go of its storage before the memory is reset under it.
class ReadingMemory : public std::pmr::memory_resource
{
public:
    ReadingMemory() = default;
    ReadingMemory(const ReadingMemory &) = delete;
    ReadingMemory &operator=(const ReadingMemory &) = delete;
    ~ReadingMemory() override;

    // Room for `size` bytes aligned to `align` (a power of two of at most 64) where the next
    // piece goes, without taking it: the caller may write less and take only what it wrote.
    std::byte *room(std::size_t size, std::size_t align)
    {
        if (m_current < m_slabs.size()) {
            const std::size_t at = (m_used + align - 1) & ~(align - 1);
            if (at + size <= m_slabs[m_current].size) {
                m_used = at;
                return m_slabs[m_current].data + at;
            }
        }
        return roomInNextSlab(size);
    }
    // Takes `size` bytes of the room `room` gave last.
    void take(std::size_t size) { m_used += size; }
    // Room and take at once.
    std::byte *piece(std::size_t size, std::size_t align)
    {
        std::byte *at = room(size, align);
        take(size);
        return at;
    }
    // Bytes every list of the process holds in its slabs now (the C library's heap figures do
    // not see them).
    static std::size_t heldByAll();

    // Every piece let go at once (their objects must be destroyed first); the slabs stay for the
    // next reading.
    void reset();

private:
    void *do_allocate(std::size_t size, std::size_t align) override { return piece(size, align); }
    void do_deallocate(void *, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource &other) const noexcept override
    {
        return this == &other;
    }

    struct Slab
    {
        std::byte *data;
        std::size_t size;
    };
    static Slab newSlab(std::size_t atLeast);
    // Room for `size` bytes at the start of the next kept slab that holds them, or of a new one.
    std::byte *roomInNextSlab(std::size_t size);

    std::vector<Slab> m_slabs;
    std::size_t m_current = 0; // slab the pieces go into; m_slabs.size() when none yet
    std::size_t m_used = 0;    // bytes of it in use
};
