// Imported displacements merged into the results of generic buildings, generic utilities and
// rail tracks.
#include "groundelcal/model/GroundelData.h"

#include <cmath>

using Tarvex::Data::CImportedDisplacement;
using Tarvex::Data::GeoDispResult;

namespace
{

// Import-match marks of the assessed elements' result points.
constexpr int kGenericBuildingHorizontal = 4;
// Each mark is a different single bit, so the kinds of element stay distinguishable.
constexpr int kGenericUtility = 16;
constexpr int kGenericBuildingVertical = 64;
constexpr int kRailCant = 128;
// Indexed by the same base number as m_TwistPoints in the merge loop, so the order of the two
// entries matters.
constexpr int kRailTwist[2] = {256, 512}; // short base, long base

// A fixed matching distance (metres), not the preferences' tolerance: these result points
// are laid by the model itself, so an imported point either sits on one or not.
constexpr double kMatch = 0.001;

// Each axis is compared on its own. A point 0.0009 off in x, y and z still matches, although it is
// about 0.0016 away in a straight line.
bool Matches(const CImportedDisplacement& d, const GeoDispResult& r)
{
    return std::fabs(d.GetXpoint() - r.GetXpoint()) < kMatch &&
           std::fabs(d.GetYpoint() - r.GetYpoint()) < kMatch &&
           std::fabs(d.GetZpoint() - r.GetZpoint()) < kMatch;
}

// Adds d to r and marks both when they match.
void Merge(CImportedDisplacement& d, GeoDispResult& r, int mark)
{
    if (!Matches(d, r))
        return;
    // Displacements are added, not replaced: 3 imported onto 2 gives 5. Merging the same set into
    // the same stage again would therefore add it a second time.
    r.SetXdisplacement(d.GetXdisplacement() + r.GetXdisplacement());
    r.SetYdisplacement(d.GetYdisplacement() + r.GetYdisplacement());
    r.SetZdisplacement(d.GetZdisplacement() + r.GetZdisplacement());
    r.SetImportMatch(mark);
    d.SetImportMatch(mark);
}

} // namespace

void GroundelData::AddImportedDisplacementsToUtilsBuildsRails(int stage, int set)
{
    // A working copy, since Merge marks the imported points as it goes.
    std::vector<CImportedDisplacement> imported = GetImportedDisplacementsSet(set).GetDisplacements();
    for (CImportedDisplacement& d : imported)
    {
        // There is no stop after a match, so one imported point may add to several results. With a
        // vertical offset of 0, for instance, the raised point coincides with the plain one and
        // both receive the displacement.
        for (CGenericBuilding& building : GetGenericBuildings())
        {
            const int offsets = building.GetBuildingDamageProperties().NumberOfVerticalOffsets();
            for (int t = 1; t <= building.NumTransects(); ++t)
            {
                CBuildingTransect& transect = building.GetTransect(t);
                for (int o = 0; o < offsets; ++o)
                {
                    for (int p = 1; p <= transect.NumVerticalMovementResults(stage, o); ++p)
                        Merge(d, transect.GetVerticalMovementResult(stage, o, p), kGenericBuildingVertical);
                }
                for (int p = 1; p <= transect.NumberOfPoints(stage); ++p)
                    Merge(d, transect.GetHorizontalMovementResult(stage, p), kGenericBuildingHorizontal);
            }
        }
        for (CGenericUtility& utility : GetGenericUtilities())
        {
            for (int t = 1; t <= utility.NumTransects(); ++t)
            {
                CUtilityTransect& transect = utility.GetTransect(t);
                for (int p = 1; p <= transect.NumHorizontalMovementResults(stage); ++p)
                    Merge(d, transect.GetHorizontalMovementResult(stage, p), kGenericUtility);
            }
        }
        for (CRailTrack& track : GetRailTracks())
        {
            // The track's results are indexed directly by stage, so a track without that stage is
            // skipped. The negative test must come before the cast, which would turn -1 into a
            // huge index.
            if (stage < 0 || stage >= static_cast<int>(track.GetResults().size()))
                continue;
            for (CRailTrack::SRailResult& r : track.GetResults()[static_cast<std::size_t>(stage)])
            {
                for (GeoDispResult& point : r.m_CantPoints)
                    Merge(d, point, kRailCant);
                for (int base = 0; base < 2; ++base)
                {
                    for (auto& end : r.m_TwistPoints[base])
                    {
                        for (GeoDispResult& point : end)
                            Merge(d, point, kRailTwist[base]);
                    }
                }
            }
        }
    }
    // Writes the marks back to the model. Without this they would be lost with the copy, although
    // the displacements were already added.
    GetImportedDisplacementsSet(set).SetDisplacements(imported);
}
