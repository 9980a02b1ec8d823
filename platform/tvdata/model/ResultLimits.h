#pragma once

// How many result points a model may ask this computer to hold. A result point is one stored
// result (a GeoDispResult) at one location and one stage index. The limit follows the
// computer's physical memory, so a model that is fine on a large workstation is refused on a
// small laptop rather than exhausting it; the analysis checks, the readers of stored results
// and the windows that edit counts all ask here.

#include <cstdint>
#include <optional>
#include <string>

namespace Tarvex::Data
{

// The number of result points this computer can hold: a share of its physical memory divided
// by the bytes one stored point takes.
std::uint64_t MaxResultPoints();

// The limit for a given amount of memory (the rule behind MaxResultPoints).
std::uint64_t ResultPointsForMemory(std::uint64_t physicalBytes);

// a * b, or the largest value where the product would not fit.
std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b);
std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b);

// A count as users read large figures: two significant digits in exponent form ("4.2e9");
// below 1000 the plain number.
std::string FormatResultPoints(std::uint64_t count);

// "<what> would need <count> result points; the limit on this computer is <limit>."
std::string ResultPointsMessage(const std::string& what, std::uint64_t count);

// The largest data file that a model this computer can hold may take: the results are nearly
// all of a large file, so the limit is the result-point limit times the most bytes one stored
// point takes in that form (in the older layout of one record per point, with its labels), and
// room for everything else a model holds. A larger file is refused before any of it is read.
std::uint64_t MaxModelFileBytes(bool json);

// Sizes as users read them: "812 bytes", "4.0 KB", "8.0 GB" (powers of 1024).
std::string FormatFileSize(std::uint64_t bytes);

// Replaces the computer's limit while it lives (tests; a smaller limit for a batch run).
class CResultPointLimitOverride
{
public:
    explicit CResultPointLimitOverride(std::uint64_t limit);
    ~CResultPointLimitOverride();
    CResultPointLimitOverride(const CResultPointLimitOverride&) = delete;
    CResultPointLimitOverride& operator=(const CResultPointLimitOverride&) = delete;

private:
    std::optional<std::uint64_t> m_previous;
};

} // namespace Tarvex::Data
