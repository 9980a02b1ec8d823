/*
 * Moves chosen groups of input data between two GroundelData objects, either exchanging them or
 * copying them one way. A bit mask picks the groups, and both operations run through one member
 * template that pairs the same data in the two objects and hands each pair to a small function
 * object. A separate query turns the same mask into a list of module numbers. The two sets of
 * groups are written out by hand, so data added to a group has to be considered in both.
 */
#include "groundelcal/model/GroundelData.h"

#include <utility>

namespace
{
struct SSwap
{
    template <class T> void operator()(T& a, T& b) const
    {
        using std::swap;
        // Unqualified, so that a type's own swap is found by argument lookup, with std::swap as
        // the fallback.
        swap(a, b);
    }
};
struct SAssign
{
    // Leaves `b` as it was. AssignInputParts depends on this when it casts away const.
    template <class T> void operator()(T& a, T& b) const { a = b; }
};
} // namespace

void GroundelData::SwapInputParts(GroundelData& other, unsigned parts)
{
    EachInputPart(other, parts, SSwap{});
}

void GroundelData::AssignInputParts(const GroundelData& other, unsigned parts)
{
    // Only read from `other`.
    EachInputPart(const_cast<GroundelData&>(other), parts, SAssign{});
}

// Groups are tested independently, so PART_RECORDS | PART_GM_CURVES handles both and a mask of 0
// touches nothing. The `swap` argument may also be a one-way assignment, so `other` must stay the
// second argument of each call.
template <class F> void GroundelData::EachInputPart(GroundelData& other, unsigned parts, F swap)
{
    if (parts & PART_BACKGROUND)
    {
        swap(GetDXFData(), other.GetDXFData());
    }
    if (parts & PART_IMPORTED_DISPLACEMENTS)
    {
        swap(GetImportedDisplacementsSets(), other.GetImportedDisplacementsSets());
    }
    if (parts & PART_DAMAGE_CATEGORY_STRAINS)
    {
        swap(m_DamageCategoryStrains, other.m_DamageCategoryStrains);
    }
    if (parts & PART_SPECIFICATION)
    {
        swap(m_General, other.m_General);
        swap(m_ReEntrantCornerOptions, other.m_ReEntrantCornerOptions);
        swap(m_UtilityCalcOptions, other.m_UtilityCalcOptions);
    }
    if (parts & PART_GM_CURVES)
    {
        swap(m_GMCurves, other.m_GMCurves);
    }
    if (parts & PART_RECORDS)
    {
        swap(GetPolylines(), other.GetPolylines());
        swap(GetDisplacementPoints(), other.GetDisplacementPoints());
        swap(GetDisplacementLines(), other.GetDisplacementLines());
        swap(GetDisplacementPolylines(), other.GetDisplacementPolylines());
        swap(GetDisplacementGrids(), other.GetDisplacementGrids());
        swap(m_Stages, other.m_Stages);
        swap(m_StageProperties, other.m_StageProperties);
        swap(m_RailTracks, other.m_RailTracks);
        swap(m_RailAcceptanceCriteria, other.m_RailAcceptanceCriteria);
        swap(m_Tunnels, other.m_Tunnels);
        swap(m_Mines, other.m_Mines);
        swap(m_PolygonalExcavations, other.m_PolygonalExcavations);
        swap(m_CircularExcavations, other.m_CircularExcavations);
        swap(m_SpecificBuildings, other.m_SpecificBuildings);
        swap(m_GenericBuildings, other.m_GenericBuildings);
        swap(m_UtilityDimensions, other.m_UtilityDimensions);
        swap(m_AcceptanceCriteria, other.m_AcceptanceCriteria);
        swap(m_SpecificUtilities, other.m_SpecificUtilities);
        swap(m_GenericUtilities, other.m_GenericUtilities);
    }
}

// The result follows the order of the tests below, and is empty for a mask of 0. One part can give
// several modules: PART_GM_CURVES alone gives two, horizontal before vertical.
std::vector<int> GroundelData::ModulesOfInputParts(unsigned parts)
{
    std::vector<int> modules;
    if (parts & PART_SPECIFICATION)
    {
        modules.insert(modules.end(), {MOD_SPECIFICATION, MOD_UTILITY_STRAIN_CALCULATION_OPTIONS});
    }
    if (parts & PART_RECORDS)
    {
        modules.insert(modules.end(),
                       {MOD_POLYLINES, MOD_DISPLACEMENT_DATA, MOD_DISPLACEMENT_POINTS, MOD_DISPLACEMENT_LINES,
                        MOD_DISPLACEMENT_POLYLINES, MOD_DISPLACEMENT_GRIDS, MOD_TUNNELS, MOD_MINES,
                        MOD_POLYGONAL_EXCAVATIONS, MOD_CIRCULAR_EXCAVATIONS, MOD_SPECIFIC_BUILDINGS,
                        MOD_GENERIC_BUILDINGS, MOD_UTILITY_DIMENSIONS, MOD_ACCEPTANCE_CRITERIA,
                        MOD_SPECIFIC_UTILITIES, MOD_GENERIC_UTILITIES, MOD_RAIL_ACCEPTANCE_CRITERIA, MOD_RAIL_TRACKS,
                        MOD_STAGES, MOD_STAGE_PROPERTIES});
    }
    if (parts & PART_IMPORTED_DISPLACEMENTS)
    {
        modules.push_back(MOD_IMPORTED_DISPLACEMENTS);
    }
    if (parts & PART_BACKGROUND)
    {
        modules.push_back(MOD_BACKGROUND_DATA);
    }
    if (parts & PART_GM_CURVES)
    {
        modules.insert(modules.end(), {MOD_HORIZONTAL_GM_CURVES, MOD_VERTICAL_GM_CURVES});
    }
    if (parts & PART_DAMAGE_CATEGORY_STRAINS)
    {
        modules.push_back(MOD_DAMAGE_CATEGORY_STRAINS);
    }
    return modules;
}
