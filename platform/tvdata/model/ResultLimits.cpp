#include "tvdata/model/ResultLimits.h"

#include "tvdata/model/GeoDispResult.h"

#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <iterator>
#include <limits>
#include <unistd.h>
#include <vector>

namespace Tarvex::Data
{

namespace
{

// Results share memory with the model, the views and the system: they may take half of it.
constexpr std::uint64_t kShareDivisor = 2;
// One stored point with the bookkeeping of the nested stores around it.
constexpr std::uint64_t kBytesPerPoint = sizeof(GeoDispResult) + sizeof(std::vector<GeoDispResult>) / 2;
// Where the memory cannot be asked for, a modest machine is assumed.
constexpr std::uint64_t kFallbackMemory = std::uint64_t{4} << 30;

// Bytes one stored result point may take in a file: in binary 9 tagged doubles, 3 tagged ints,
// a record end and the point's name (the layout of one record per point); in JSON the same
// values as text with their member names and the writer's indentation.
constexpr std::uint64_t kBinaryBytesPerPoint = 160;
constexpr std::uint64_t kJsonBytesPerPoint = 640;
// Everything a model holds besides its results (polylines of ten million corners, imported
// displacement sets), with room to spare.
constexpr std::uint64_t kBinaryInputBytes = std::uint64_t{1} << 30;
constexpr std::uint64_t kJsonInputBytes = std::uint64_t{4} << 30;

constexpr std::uint64_t kNoOverride = 0;
std::atomic<std::uint64_t> g_override{kNoOverride};

std::uint64_t PhysicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return kFallbackMemory;
    return SaturatingProduct(static_cast<std::uint64_t>(pages), static_cast<std::uint64_t>(pageSize));
}

} // namespace

std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b)
{
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
        return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b)
{
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}

std::uint64_t ResultPointsForMemory(std::uint64_t physicalBytes)
{
    return physicalBytes / kShareDivisor / kBytesPerPoint;
}

std::uint64_t MaxResultPoints()
{
    const std::uint64_t forced = g_override.load();
    if (forced != kNoOverride)
        return forced;
    static const std::uint64_t limit = ResultPointsForMemory(PhysicalMemory());
    return limit;
}

std::string FormatResultPoints(std::uint64_t count)
{
    if (count < 1000)
        return std::to_string(count);
    int exponent = static_cast<int>(std::floor(std::log10(static_cast<double>(count))));
    double mantissa = static_cast<double>(count) / std::pow(10.0, exponent);
    mantissa = std::round(mantissa * 10.0) / 10.0;
    if (mantissa >= 10.0)
    {
        mantissa /= 10.0;
        ++exponent;
    }
    return fmt::format("{:.1f}e{}", mantissa, exponent);
}

std::string ResultPointsMessage(const std::string& what, std::uint64_t count)
{
    return fmt::format("{} would need {} result points; the limit on this computer is {}.", what,
                       FormatResultPoints(count), FormatResultPoints(MaxResultPoints()));
}

std::uint64_t MaxModelFileBytes(bool json)
{
    return SaturatingSum(json ? kJsonInputBytes : kBinaryInputBytes,
                         SaturatingProduct(MaxResultPoints(), json ? kJsonBytesPerPoint : kBinaryBytesPerPoint));
}

std::string FormatFileSize(std::uint64_t bytes)
{
    if (bytes < 1024)
        return fmt::format("{} bytes", bytes);
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    while (value >= 1024.0 && unit + 1 < std::size(kUnits))
    {
        value /= 1024.0;
        ++unit;
    }
    return fmt::format("{:.1f} {}", value, kUnits[unit]);
}

CResultPointLimitOverride::CResultPointLimitOverride(std::uint64_t limit)
{
    const std::uint64_t before = g_override.exchange(limit == kNoOverride ? 1 : limit);
    if (before != kNoOverride)
        m_previous = before;
}

CResultPointLimitOverride::~CResultPointLimitOverride()
{
    g_override.store(m_previous.value_or(kNoOverride));
}

} // namespace Tarvex::Data
