#include "tvdata/model/ResultMemory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <new>

namespace Tarvex::Data::ResultMemory
{

namespace
{

constexpr std::size_t kHugePage = 2 * 1024 * 1024;
constexpr std::size_t kRegion = 16 * kHugePage;
// Each block starts a cache line after its header, which names the block's region.
constexpr std::size_t kHeader = 64;

struct SRegion
{
    // Blocks not yet released, and one more while a thread still carves blocks from it.
    std::atomic<std::size_t> live{1};
    std::size_t size = 0;
    std::size_t used = 0;
};
static_assert(sizeof(SRegion) <= kHeader);

std::size_t RoundUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

// A region of `size` bytes (a multiple of the huge page) starting on a huge-page boundary, so
// that the system can back all of it with huge pages.
SRegion* NewRegion(std::size_t size)
{
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
    {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start)
    {
        munmap(mapped, aligned - start);
    }
    const std::size_t tail = start + size + kHugePage - (aligned + size);
    if (tail > 0)
    {
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    }
    void* base = reinterpret_cast<void*>(aligned);
    // Only advice: without huge pages the region works as it is.
    madvise(base, size, MADV_HUGEPAGE);
    auto* region = new (base) SRegion;
    region->size = size;
    region->used = kHeader;
    return region;
}

void Drop(SRegion* region) noexcept
{
    if (region->live.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        const std::size_t size = region->size;
        region->~SRegion();
        munmap(region, size);
    }
}

// The region a thread carves its blocks from; given up when the thread ends.
struct SCurrent
{
    SRegion* region = nullptr;
    ~SCurrent()
    {
        if (region)
        {
            Drop(region);
        }
    }
};

thread_local SCurrent t_current;

void*& HeaderOf(void* block)
{
    return *reinterpret_cast<void**>(static_cast<char*>(block) - kHeader);
}

} // namespace

void* Allocate(std::size_t bytes)
{
    if (bytes < kLargeBlock)
    {
        return ::operator new(bytes);
    }
    if (bytes > static_cast<std::size_t>(-1) / 2)
    {
        throw std::bad_alloc();
    }
    const std::size_t need = kHeader + RoundUp(bytes, kHeader);
    if (need > kRegion - kHeader)
    {
        // A block of its own, released with it.
        SRegion* own = NewRegion(RoundUp(kHeader + need, kHugePage));
        void* block = reinterpret_cast<char*>(own) + kHeader + kHeader;
        HeaderOf(block) = own;
        return block;
    }
    SCurrent& current = t_current;
    if (!current.region || current.region->used + need > current.region->size)
    {
        SRegion* fresh = NewRegion(kRegion);
        if (current.region)
        {
            Drop(current.region);
        }
        current.region = fresh;
    }
    SRegion* region = current.region;
    void* block = reinterpret_cast<char*>(region) + region->used + kHeader;
    region->used += need;
    region->live.fetch_add(1, std::memory_order_relaxed);
    HeaderOf(block) = region;
    return block;
}

void Release(void* block, std::size_t bytes) noexcept
{
    if (!block)
    {
        return;
    }
    if (bytes < kLargeBlock)
    {
        ::operator delete(block);
        return;
    }
    Drop(static_cast<SRegion*>(HeaderOf(block)));
}

} // namespace Tarvex::Data::ResultMemory
