/*
 * Reduces os-release text to one short name for the usage event. The overload without arguments
 * reads the first of the two files that opens and hands its text to the other overload, so the
 * second file is not tried when the first merely lacks an ID.
 */
#include "groundel/core/program/OsRelease.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace Groundel
{

namespace
{
std::string Value(const std::string& line, const std::string& key)
{
    // Searching backwards from position 0 tests the start of the line only, so "VERSION_ID=12"
    // does not count as "ID".
    if (line.rfind(key + "=", 0) != 0)
    {
        return {};
    }
    std::string value;
    for (char c : line.substr(key.size() + 1))
    {
        // The filter also drops the quotes around a value: "12" in quotes becomes 12.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')
        {
            value += c;
        }
    }
    return value;
}
} // namespace

std::string OsEventName(const std::string& osReleaseText)
{
    std::istringstream in(osReleaseText);
    std::string line;
    std::string id;
    std::string version;
    while (std::getline(in, line))
    {
        if (std::string v = Value(line, "ID"); !v.empty())
        {
            id = v;
        }
        if (std::string v = Value(line, "VERSION_ID"); !v.empty())
        {
            version = v;
        }
    }
    if (id.empty())
    {
        return "Not_determined";
    }
    return version.empty() ? id : id + "_" + version;
}

std::string OsEventName()
{
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"})
    {
        std::ifstream in(path);
        if (in)
        {
            std::ostringstream text;
            text << in.rdbuf();
            return OsEventName(text.str());
        }
    }
    return "Not_determined";
}

} // namespace Groundel
