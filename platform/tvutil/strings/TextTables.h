/*
 * Holds constant text tables of two kinds. In the plain arrays the position is the only link
 * between a text and its value, so inserting or moving an entry changes the text shown for the
 * values after it. The module table instead stores a key beside each text, so its order has no
 * meaning as long as keys and texts stay unique. ModuleDescription and ModuleKey search that one
 * table in opposite directions, so a new entry there serves both.
 */
#pragma once

#include <array>
#include <string>

// The fixed vocabulary shared by the records, the data file and the program: display texts
// of enumerations (indexed by the enumeration's value) and the descriptions that name the
// data-file modules. Read-only; safe from any thread.
namespace Tarvex::Strings
{

// After entry 0 come six C580 curves and then the same six for C760, so adding 6 gives the
// counterpart: 5 is the high stiffness wall of Fig. 2.11(a) and 11 that of Fig. 6.15(a).
inline constexpr std::array<const char*, 13> kStdHorzGMCurveNames = {
    "No horizontal ground movement",
    "Inst. of contiguous bored pile wall in stiff clay (CIRIA C580 Fig. 2.8(a))",
    "Inst. of secant bored pile wall in stiff clay (CIRIA C580 Fig. 2.8(a))",
    "Inst. of planar diaphragm wall in stiff clay (CIRIA C580 Fig. 2.9(a))",
    "Inst. of counterfort diaphragm wall in stiff clay (CIRIA C580 Fig. 2.9(a))",
    "Exc. in front of high stiffness wall in stiff clay (CIRIA C580 Fig. 2.11(a))",
    "Exc. in front of low stiffness wall in stiff clay (CIRIA C580 Fig. 2.11(a))",
    "Inst. of contiguous bored pile wall in stiff clay (CIRIA C760 Fig. 6.8(a))",
    "Inst. of secant bored pile wall in stiff clay (CIRIA C760 Fig. 6.8(a))",
    "Inst. of planar diaphragm wall in stiff clay (CIRIA C760 Fig. 6.9(a))",
    "Inst. of counterfort diaphragm wall in stiff clay (CIRIA C760 Fig. 6.9(a))",
    "Exc. in front of high stiffness wall in stiff clay (CIRIA C760 Fig. 6.15(a))",
    "Exc. in front of low stiffness wall in stiff clay (CIRIA C760 Fig. 6.15(a))",
};

// Indices agree with the horizontal table only from 0 to 6. The sand curve at 7 pushes the C760
// group up by one: the contiguous bored pile wall is 8 here but 7 there, so an index must never be
// carried from one table to the other.
inline constexpr std::array<const char*, 16> kStdVertGMCurveNames = {
    "No vertical ground movement",
    "Inst. of contiguous bored pile wall in stiff clay (CIRIA C580 Fig. 2.8(b))",
    "Inst. of secant bored pile wall in stiff clay (CIRIA C580 Fig. 2.8(b))",
    "Inst. of planar diaphragm wall in stiff clay (CIRIA C580 Fig. 2.9(b))",
    "Inst. of counterfort diaphragm wall in stiff clay (CIRIA C580 Fig. 2.9(b))",
    "Exc. in front of high stiffness wall in stiff clay (CIRIA C580 Fig. 2.11(b))",
    "Exc. in front of low stiffness wall in stiff clay (CIRIA C580 Fig. 2.11(b))",
    "Exc. in front of wall in sand (CIRIA C580 Fig. 2.12)",
    "Inst. of contiguous bored pile wall in stiff clay (CIRIA C760 Fig. 6.8(b))",
    "Inst. of secant bored pile wall in stiff clay (CIRIA C760 Fig. 6.8(b))",
    "Inst. of planar diaphragm wall in stiff clay (CIRIA C760 Fig. 6.9(b))",
    "Inst. of counterfort diaphragm wall in stiff clay (CIRIA C760 Fig. 6.9(b))",
    "Exc. in front of high stiffness wall in stiff clay (CIRIA C760 Fig. 6.15(b))",
    "Exc. in front of low stiffness wall in stiff clay (CIRIA C760 Fig. 6.15(b))",
    "Exc. in front of wall in clay (CIRIA C760 Fig. 6.15(c))",
    "Exc. in front of wall in sand (CIRIA C760 Fig. 6.16)",
};

// Indexing with [] makes no range check, so a value read from outside must be known to be 0 or 1
// first.
inline constexpr std::array<const char*, 2> kInterpolationMethodStrings = {
    "Linear Interpolation",
    "Polynomial Interpolation",
};

inline constexpr std::array<const char*, 2> kDirectionStrings = {
    "Horizontal",
    "Vertical",
};

inline constexpr std::array<const char*, 3> kRailCriteriaTitles = {
    "Cant",
    "Twist (short base)",
    "Twist (long base)",
};

// Entry 0 means no choice, so a zero-initialised value shows as "Not used".
inline constexpr std::array<const char*, 3> kSoilTypeStrings = {
    "Not used",
    "Cohesive",
    "Granular",
};

// The user-specified entry is 4, not the last one, so code must not take the end of the table for
// it.
inline constexpr std::array<const char*, 6> kKDerivationStrings = {
    "Not used",
    "O'Reilly and New",
    "Boscardin",
    "Mair et al.",
    "User-specified k",
    "Selby",
};

// Unlike the table above, 0 is a real method here. "Mair et al." stands in both, at 3 above and at
// 0 here, so the text alone does not tell which table it came from.
inline constexpr std::array<const char*, 3> kSubSurfaceMethodStrings = {
    "Mair et al.",
    "New and Bowers",
    "Harris and Alvarado",
};

inline constexpr std::array<const char*, 2> kUtilityTypeStrings = {
    "Jointed",
    "Continuous",
};

// An aggregate, so the table can be built at compile time from brace pairs. The text is a pointer
// to a string literal, which lives as long as the program and is not owned.
struct SModuleDescription
{
    // Keys run from 10 to 202290 with gaps, so they are searched for and never used as an index.
    // No entry may use 0, because ModuleKey returns it for an unknown description.
    int key;
    const char* description;
};

// Every data-file module's description with the record key of the module.
inline constexpr std::array<SModuleDescription, 35> kModuleDescriptions = {{
    {202170, "Acceptance Criteria"},
    {200080, "Background Data Circle"},
    {200050, "Background Data Line"},
    {200070, "Background Data LWPolyline"},
    {200060, "Background Data Polyline"},
    {202140, "Circular Excavations"},
    {202080, "Damage Category Strains"},
    {200014, "Displacement Grids"},
    {200012, "Displacement Lines"},
    {200011, "Displacement Points"},
    {200013, "Displacement Polylines"},
    {202200, "Generic Buildings"},
    {202210, "Generic Utilities"},
    {202110, "Graphic Settings"},
    {202150, "Grids"},
    {10, "File history"},
    {202050, "Horizontal Ground Movement Curves"},
    {202120, "Imported Displacements"},
    {202280, "Imported Displacements Sets"},
    {202020, "Mine Seams"},
    {202001, "Parameters"},
    {202130, "Polygonal Excavations"},
    {202220, "Polylines"},
    {202260, "Rail Acceptance Criteria"},
    {202270, "Rail Track"},
    {202290, "ReEntrantCornerOptions"},
    {202100, "Results"},
    {202070, "Specific Buildings"},
    {202180, "Specific Utilities"},
    {202250, "Stage Properties"},
    {202240, "Stages"},
    {202010, "Tunnels"},
    {202230, "Utility Calculation Options"},
    {202160, "Utility Dimensions"},
    {202040, "Vertical Ground Movement Curves"},
}};

// The description of the module of a record key; empty for a key without a module.
std::string ModuleDescription(int key);
// The record key of the module with that description (exact comparison); 0 when none.
int ModuleKey(const std::string& description);

} // namespace Tarvex::Strings
