#pragma once

// Reading what the regression batch wrote: whole files, and one section of a file's log.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace RegressionTests
{

inline constexpr const char* kFailText = "<font color=\"red\">FAIL<font color=\"black\">";

inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The log from the section's heading up to the next heading; empty when it has none.
inline std::string Section(const std::string& log, const std::string& heading)
{
    const std::size_t start = log.find("<h2>" + heading + "</h2>");
    if (start == std::string::npos)
    {
        return {};
    }
    const std::size_t end = log.find("<h2>", start + 4);
    return log.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace RegressionTests
