// The building summaries of the text report: for one stage and every building (a group of
// specific buildings sharing a name), the segment that is critical for each of five damage
// parameters.

#include "groundel/core/export/ExportTexts.h"
#include "groundel/core/export/ExporterBDA.h"
#include "groundelcal/damage/buildings/BuildingSummary.h"
#include "groundelcal/model/GroundelData.h"

#include <array>
#include <cmath>

namespace Groundel::Export
{
namespace
{
// Running maximum for one damage parameter together with where it was found. The three location
// fields change together, so building == -1 alone tells that nothing was found.
struct SCritical
{
    double maximum = 0.0;
    int building = -1;
    int offset = -1;
    int segment = -1;

    // Only a value strictly above the running maximum moves the location: ties keep the
    // earlier one, and a value of 0 or less never becomes critical.
    void Offer(double value, int b, int o, int s)
    {
        if (value > maximum)
        {
            maximum = value;
            building = b;
            offset = o;
            segment = s;
        }
    }
};
} // namespace

// Appends one summary per building group, in group order, without clearing what the caller's list
// already holds. A group that cannot be evaluated still gets an entry, with a log text in place of
// critical segments.
void CExporterBDA::CollectBuildingSummaries(int stage, std::vector<GroundelBuildingSummary>& summaries,
                                            std::string& log)
{
    if (m_pDoc == nullptr || m_pDoc->data == nullptr)
    {
        return;
    }
    // The exporter keeps the document it was given: the summaries describe that model.
    m_groups.clear();
    GroupBuildings(log);
    const GroundelData& data = *m_pDoc->data;
    for (const BuildingGroup& group : m_groups)
    {
        GroundelBuildingSummary summary;
        summary.SetBuildingName(group.m_strName);
        bool invalid = false;
        for (const SubBuildingEntry& entry : group.m_subBuildings)
        {
            // The messages are thrown away here; only the yes or no answer is used. One invalid
            // sub-building is enough to reject the whole group.
            std::vector<std::string> messages;
            if (!data.ValidSpecificBuilding(entry.m_iBuilding, false, messages))
            {
                invalid = true;
                break;
            }
        }
        if (invalid)
        {
            summary.SetLog("Invalid Building - see list of warnings in Text Output.");
            summaries.push_back(std::move(summary));
            continue;
        }

        // One slot per parameter, made anew for each group so that no maximum carries over from
        // the building before.
        std::array<SCritical, GroundelBuildingSummary::NumParameters> critical;
        std::size_t withoutResults = 0;
        for (const SubBuildingEntry& entry : group.m_subBuildings)
        {
            const int b = entry.m_iBuilding;
            const CSpecificBuilding& building = data.GetSpecificBuilding(b);
            if (!building.BuildingDamageResultExists(stage, false))
            {
                // A sub-building without results for this stage is passed over but counted; the
                // others still give the group its critical segments.
                ++withoutResults;
                continue;
            }
            const int offsets = building.GetBuildingDamageProperties().NumberOfVerticalOffsets();
            // Offsets count from 0 but segments from 1, and the number of segments is asked for
            // each offset separately.
            for (int o = 0; o < offsets; ++o)
            {
                for (int s = 1; s <= building.NumBuildingDamageResults(stage, false, o); ++s)
                {
                    const CBuildingDamageResult& r = building.GetBuildingDamageResult(stage, false, o, s);
                    // Compared by size whatever the sign: a slope of -0.003 outranks one of 0.002.
                    critical[GroundelBuildingSummary::MaxSlope].Offer(std::fabs(r.GetMaxGradientOfVDispCurve()), b, o, s);
                    critical[GroundelBuildingSummary::MaxSettlement].Offer(std::fabs(r.GetMaxSettlement()), b, o, s);
                    critical[GroundelBuildingSummary::MaxTensileStrain].Offer(r.GetMaxTensileStrain(), b, o, s);
                    // Radius is the inverse of curvature, so the smallest radius is found as the
                    // largest curvature: 0.002 means a radius of 500, against 1000 for 0.001.
                    // Hogging and sagging are kept apart, and a segment that is neither enters
                    // neither contest.
                    if (r.GetCurvature() == Tarvex::GeoGlobal::Hogging)
                    {
                        critical[GroundelBuildingSummary::MinRadiusOfCurvatureHogging].Offer(
                            std::fabs(r.GetMaxCurvature()), b, o, s);
                    }
                    else if (r.GetCurvature() == Tarvex::GeoGlobal::Sagging)
                    {
                        critical[GroundelBuildingSummary::MinRadiusOfCurvatureSagging].Offer(
                            std::fabs(r.GetMaxCurvature()), b, o, s);
                    }
                }
            }
        }
        // True only when no sub-building had results, so a group with some results is still
        // evaluated.
        if (withoutResults == group.m_subBuildings.size())
        {
            summary.SetLog(ExportText(3850));
            summaries.push_back(std::move(summary));
            continue;
        }
        for (int p = 0; p < GroundelBuildingSummary::NumParameters; ++p)
        {
            CCriticalSegmentInformation info;
            // A slot with no location, for example hogging where every segment sags, leaves info
            // at its defaults, and it is still stored so that each parameter has an entry.
            const SCritical& c = critical[static_cast<std::size_t>(p)];
            if (c.building != -1)
            {
                const CSpecificBuilding& building = data.GetSpecificBuilding(c.building);
                // The result is fetched again by its location, so info describes that one segment
                // in full; only the parameter p is at its maximum there, the other values just
                // belong to the same segment.
                const CBuildingDamageResult& r = building.GetBuildingDamageResult(stage, false, c.offset, c.segment);
                info.SetMaxSettlement(std::fabs(r.GetMaxSettlement()));
                info.SetMaxSlope(std::fabs(r.GetMaxGradientOfVDispCurve()));
                info.SetMaxTensileStrain(r.GetMaxTensileStrain());
                info.SetCriticalVerticalOffset(c.offset);
                info.SetCriticalSegment(c.segment);
                info.SetCriticalSubBuilding(building.GetSubBuildingName());
                info.SetStart(r.GetStart());
                info.SetEnd(r.GetEnd());
                info.SetCriticalCurvature(r.GetCurvatureAsString());
                // Stored with its sign, although the ranking above used the absolute value.
                info.SetMaxCurvature(r.GetMaxCurvature());
                info.SetDamageCategory(r.GetDamageCategory());
            }
            summary.SetCriticalSegInfo(info, static_cast<GroundelBuildingSummary::EParameters>(p));
        }
        summaries.push_back(std::move(summary));
    }
}

} // namespace Groundel::Export
