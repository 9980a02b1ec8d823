// Runs saved inputs through a fuzz target's entry point in the ordinary build: every file
// named, and every file below every folder named, in a stable order. The corpora and the
// regression inputs that fuzzing found thus guard each test run without clang or libFuzzer.
// Anything that escapes an input (an exception, a crash) ends the run with that input named.

#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define GROUNDEL_REPLAY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GROUNDEL_REPLAY_ASAN 1
#endif
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(int argc, char** argv, bool& missing)
{
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        const fs::path arg(argv[i]);
        if (fs::is_regular_file(arg))
            inputs.push_back(arg);
        else if (fs::is_directory(arg))
        {
            for (const auto& entry : fs::recursive_directory_iterator(arg))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        }
        else
        {
            std::cerr << "replay: " << arg << " does not exist\n";
            missing = true;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

// A reader that sizes memory by a number read from its input shows as an allocation failure
// here rather than as a machine brought to a halt. Address sanitizer builds reserve far more
// address space than they use and keep their own allocation limit.
void LimitAddressSpace()
{
#ifndef GROUNDEL_REPLAY_ASAN
    constexpr rlim_t limit = rlim_t(8) << 30;
    rlimit current{};
    if (getrlimit(RLIMIT_AS, &current) == 0 && (current.rlim_cur == RLIM_INFINITY || current.rlim_cur > limit))
    {
        current.rlim_cur = limit;
        setrlimit(RLIMIT_AS, &current);
    }
#endif
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: " << argv[0] << " <input file or folder>...\n";
        return 2;
    }
    LimitAddressSpace();
    bool missing = false;
    const auto inputs = Inputs(argc, argv, missing);
    for (const auto& input : inputs)
    {
        std::ifstream in(input, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try
        {
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        }
        catch (const std::exception& e)
        {
            std::cerr << "replay: " << input << ": escaped: " << e.what() << '\n';
            return 1;
        }
        catch (...)
        {
            std::cerr << "replay: " << input << ": escaped: an exception of unknown type\n";
            return 1;
        }
    }
    std::cout << "replay: " << inputs.size() << " inputs read\n";
    return missing || inputs.empty() ? 1 : 0;
}
