#pragma once

// The private temporary folder that the file benchmarks save into; their main removes it.
#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::filesystem::path& BenchFolder()
{
    static const std::filesystem::path folder = []
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "groundel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}
