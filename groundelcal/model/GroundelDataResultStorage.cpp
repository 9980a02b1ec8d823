// What an analysis would store, counted before anything is sized, so that a model asking for
// more than this computer can hold is refused with a message instead of exhausting memory.
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/TransectLayout.h"
#include "tvdata/model/ResultLimits.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using Tarvex::Data::SaturatingProduct;
using Tarvex::Data::SaturatingSum;

namespace
{

using Visit = std::function<void(const std::string& what, std::uint64_t points)>;

std::uint64_t Count(int n)
{
    return n > 0 ? static_cast<std::uint64_t>(n) : 0;
}

std::uint64_t Product(std::initializer_list<std::uint64_t> factors)
{
    std::uint64_t product = 1;
    for (const std::uint64_t factor : factors)
    {
        product = SaturatingProduct(product, factor);
    }
    return product;
}

// Points a rail track assesses along its stretch; 0 where the interval gives none.
std::uint64_t RailAssessmentPoints(const CRailTrack& track)
{
    const double interval = track.GetAssessmentInterval();
    const double ratio = track.GetLength() / interval;
    if (!(interval > 0.0) || !(ratio >= 0.0))
    {
        return 0;
    }
    if (!std::isfinite(ratio) || ratio >= 1.8e19)
    {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(std::floor(ratio)) + 1;
}

// Transects laid along model polyline `polyline` (from 1) at `interval`, counted in full.
std::uint64_t TransectsAlong(const GroundelData& model, int polyline, double interval)
{
    if (polyline < 1 || polyline > model.NumPolylines())
    {
        return 0;
    }
    return GroundelModel::TransectsNeeded(model.GetPolyline(polyline).Len(false), interval);
}

// A transect holds its stores even where it has no points to fill them.
std::uint64_t TransectStores(std::uint64_t transects, std::initializer_list<std::uint64_t> perTransect)
{
    std::uint64_t points = transects;
    for (const std::uint64_t factor : perTransect)
    {
        points = SaturatingProduct(points, factor);
    }
    return std::max(transects, points);
}

// Every result points that an analysis sizes stores for, which each record holds per stage
// index: displacement items at each of their locations; specific buildings a horizontal and
// one vertical result per offset at each location of their line; specific utilities one at
// each location of their line or polyline; generic buildings and utilities at each point of
// each transect (buildings again per offset); rail tracks ten (cant and twist points) at each
// assessment point.
void VisitResultStores(const GroundelData& model, std::uint64_t stages, const Visit& visit)
{
    const auto items = [&](const char* kind, int count, const auto& get)
    {
        for (int i = 1; i <= count; ++i)
        {
            const Tarvex::Data::CDisplacementData& item = get(i);
            if (item.GetCalculate())
            {
                visit(fmt::sprintf("%s %i", kind, i), Product({item.NumResultLocations(), stages}));
            }
        }
    };
    items("Displacement Point", model.NumDisplacementPoints(false),
          [&](int i) -> const Tarvex::Data::CDisplacementData& { return model.GetDisplacementPoint(i); });
    items("Displacement Line", model.NumDisplacementLines(false),
          [&](int i) -> const Tarvex::Data::CDisplacementData& { return model.GetDisplacementLine(i); });
    items("Displacement Polyline", model.NumDisplacementPolylines(false),
          [&](int i) -> const Tarvex::Data::CDisplacementData& { return model.GetDisplacementPolyline(i); });
    items("Displacement Grid", model.NumDisplacementGrids(false),
          [&](int i) -> const Tarvex::Data::CDisplacementData& { return model.GetDisplacementGrid(i); });

    const auto lineLocations = [&](int line) -> std::uint64_t
    {
        return line >= 1 && line <= model.NumDisplacementLines(false)
                   ? model.GetDisplacementLine(line).NumResultLocations()
                   : 0;
    };
    const auto polylineLocations = [&](int polyline) -> std::uint64_t
    {
        return polyline >= 1 && polyline <= model.NumDisplacementPolylines(false)
                   ? model.GetDisplacementPolyline(polyline).NumResultLocations()
                   : 0;
    };
    for (int i = 1; i <= model.NumSpecificBuildings(); ++i)
    {
        const CSpecificBuilding& b = model.GetSpecificBuilding(i);
        const std::uint64_t kinds = 1 + Count(b.GetBuildingDamageProperties().NumberOfVerticalOffsets());
        visit(fmt::sprintf("Specific Building %i", i), Product({lineLocations(b.GetLine()), stages, kinds}));
    }
    for (int i = 1; i <= model.NumSpecificUtilities(); ++i)
    {
        const CSpecificUtility& u = model.GetSpecificUtility(i);
        const std::uint64_t locations = u.GetDisplacementLine() >= 1
                                            ? lineLocations(u.GetDisplacementLine())
                                            : polylineLocations(u.GetDisplacementPolyline());
        visit(fmt::sprintf("Specific Utility %i", i), Product({locations, stages}));
    }
    for (int i = 1; i <= model.NumGenericBuildings(); ++i)
    {
        visit(fmt::sprintf("Generic Building %i", i), model.GenericBuildingResultPoints(i));
    }
    for (int i = 1; i <= model.NumGenericUtilities(); ++i)
    {
        visit(fmt::sprintf("Generic Utility %i", i), model.GenericUtilityResultPoints(i));
    }
    for (int i = 1; i <= model.NumRailTracks(); ++i)
    {
        visit(fmt::sprintf("Rail Track %i", i),
              Product({RailAssessmentPoints(model.GetRailTrack(i)), stages, 10}));
    }
}

} // namespace

std::uint64_t GroundelData::GenericBuildingResultPoints(int building) const
{
    const CGenericBuilding& b = GetGenericBuilding(building);
    // One offset at least: the analysis gives a building without any an offset of 0.
    const std::uint64_t kinds =
        1 + std::max<std::uint64_t>(1, Count(b.GetBuildingDamageProperties().NumberOfVerticalOffsets()));
    return TransectStores(TransectsAlong(*this, b.GetPolyline(), b.GetInterval()),
                          {Count(b.GetDispPoints()), Count(NumAnalysisStageIndices()), kinds});
}

std::uint64_t GroundelData::GenericUtilityResultPoints(int utility) const
{
    const CGenericUtility& u = GetGenericUtility(utility);
    return TransectStores(TransectsAlong(*this, u.GetPolyline(), u.GetInterval()),
                          {Count(u.GetDispPoints()), Count(NumAnalysisStageIndices())});
}

bool GroundelData::ResultStorageFits() const
{
    return ResultPointsNeeded() <= Tarvex::Data::MaxResultPoints();
}

std::uint64_t GroundelData::ResultPointsNeeded() const
{
    std::uint64_t total = 0;
    VisitResultStores(*this, Count(NumAnalysisStageIndices()),
                      [&](const std::string&, std::uint64_t points)
                      { total = SaturatingSum(total, points); });
    return total;
}

bool GroundelData::ResultStorageErrors(std::vector<std::string>& messages) const
{
    const std::uint64_t limit = Tarvex::Data::MaxResultPoints();
    std::uint64_t total = 0;
    bool found = false;
    VisitResultStores(*this, Count(NumAnalysisStageIndices()),
                      [&](const std::string& what, std::uint64_t points)
                      {
                          total = SaturatingSum(total, points);
                          if (points > limit)
                          {
                              messages.push_back(Tarvex::Data::ResultPointsMessage(what, points));
                              found = true;
                          }
                      });
    if (!found && total > limit)
    {
        messages.push_back(Tarvex::Data::ResultPointsMessage("The analysis", total));
        found = true;
    }
    return found;
}
