#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

namespace Tarvex::Data
{

// Memory for rows of result points. A large model's results are hundreds of megabytes, filled
// once per analysis run: asking the system for them a small page at a time makes the first run
// of a model several times slower than the next one. Large rows therefore come from regions of
// address space that the system may back with huge pages, carved by each thread for the rows
// it fills (so the pages are first touched by the thread that uses them); a region goes back
// to the system when its last row is released. Small rows come from the ordinary heap.
namespace ResultMemory
{

// Blocks of at least this many bytes come from the regions.
constexpr std::size_t kLargeBlock = 32 * 1024;

// Safe from any thread; a block may be released by another thread than the one that got it.
void* Allocate(std::size_t bytes);
void Release(void* block, std::size_t bytes) noexcept;

} // namespace ResultMemory

// The allocator of the rows: `bytes` is the same at allocation and release, so each block goes
// back where it came from.
template <class T> struct CResultRowAllocator
{
    using value_type = T;

    CResultRowAllocator() = default;
    template <class U> CResultRowAllocator(const CResultRowAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
        {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(ResultMemory::Allocate(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { ResultMemory::Release(block, n * sizeof(T)); }

    // Makes an element of a row whose every byte is written next, without writing it first
    // (for types whose copies are plain copies of bytes). Every other construction is the
    // ordinary one.
    struct SUnset
    {
    };
    template <class U> void construct(U*, SUnset) noexcept
    {
        static_assert(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>);
    }

    template <class U> bool operator==(const CResultRowAllocator<U>&) const noexcept { return true; }
};

} // namespace Tarvex::Data
