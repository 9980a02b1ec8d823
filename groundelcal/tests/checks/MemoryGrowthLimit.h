#pragma once
// A child process (a death test) whose memory may grow by only 64 MB from here: what sizes
// stores from a hostile count then ends it with kOutOfMemoryExit instead of exhausting the
// machine that runs the tests.

#if defined(__SANITIZE_ADDRESS__)
#define GROUNDEL_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GROUNDEL_TEST_UNDER_ASAN 1
#endif
#endif
#if GROUNDEL_TEST_UNDER_ASAN
#include <atomic>
// The sanitizer runtime's allocation hooks (its headers do not declare them everywhere).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
#endif

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace memory_test
{

constexpr int kOutOfMemoryExit = 9;
// The limit did not bind, so the child could prove nothing.
constexpr int kLimitIneffectiveExit = 10;

#if !GROUNDEL_TEST_UNDER_ASAN
// Virtual memory the process has mapped now, in bytes.
inline rlim_t MappedBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
    {
        if (key == "VmSize:")
        {
            rlim_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}
#endif

#if GROUNDEL_TEST_UNDER_ASAN
// Bytes the child has asked for since the hook went in; opening, checking and refusing the model
// ask for a few megabytes in all, sizing the grid for gigabytes at once.
inline std::atomic<std::size_t> g_allocated{0};
constexpr std::size_t kAllocationBudget = std::size_t{64} << 20;
inline void CountAllocation(const volatile void*, std::size_t size)
{
    if (g_allocated.fetch_add(size, std::memory_order_relaxed) + size > kAllocationBudget)
        std::_Exit(kOutOfMemoryExit);
}
inline void CountNothing(const volatile void*) {} // the runtime takes the two hooks together
#endif

// In the child process: lets its address space grow by only 64 MB beyond what is mapped now
// (under the sanitizer: its allocations by 64 MB), so that sizing anything from a hostile count
// ends it with kOutOfMemoryExit.
inline void LimitMemoryGrowth()
{
#if GROUNDEL_TEST_UNDER_ASAN
    // The sanitizer reserves its heap as address space up front and ends the process when an
    // allocation fails, so an address-space limit proves nothing here: its allocation hook
    // counts what is asked for instead, and ends the child as running out would.
    if (!__sanitizer_install_malloc_and_free_hooks(CountAllocation, CountNothing))
        std::_Exit(kLimitIneffectiveExit);
#else
    const rlim_t room = MappedBytes() + (rlim_t{64} << 20);
    const rlimit limit{room, room};
    ::setrlimit(RLIMIT_AS, &limit);
    try
    {
        // The limit binds: 128 MB cannot be had.
        std::vector<char> probe(std::size_t{128} << 20, 'x');
        volatile char last = probe.back();
        static_cast<void>(last);
        std::_Exit(kLimitIneffectiveExit);
    }
    catch (const std::bad_alloc&)
    {
    }
#endif
}

} // namespace memory_test
