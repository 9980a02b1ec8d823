#include "groundelcal/sources/StoredValues.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>

namespace RecordIO
{

void ReadJsonNumbers(const CDataFile& file, double* values, std::size_t count)
{
    const auto& array = file.GetCurrentRJObject();
    if (!array.is_array())
    {
        return;
    }
    for (std::size_t i = 0; i < count && i < array.size(); ++i)
    {
        Tarvex::FileIO::JsonValueMemberToDouble(values[i], array[i]);
    }
}

bool ParseWholeNumber(std::string_view text, double& value)
{
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
    {
        ++start;
    }
    text.remove_prefix(start);
    // A leading plus is a number to the C library; from_chars takes only a minus.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
        {
            return false;
        }
    }
    if (text.empty())
    {
        return false;
    }
    double parsed = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (r.ec == std::errc::invalid_argument || r.ptr != text.data() + text.size())
    {
        return false;
    }
    // Out of range: the C library gives the saturated value; from_chars leaves `parsed` alone.
    if (r.ec == std::errc::result_out_of_range)
    {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace RecordIO
