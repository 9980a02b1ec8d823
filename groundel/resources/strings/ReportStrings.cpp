// The program's own texts of the text output report's input sections, added to the string
// resources under their numbers. Texts the libraries already serve under the same number are
// not repeated here; "Utility Name" has no number of its own, since the libraries use 104.
#include "groundel/resources/strings/ReportStrings.h"

#include "tvutil/strings/ServeString.h"

#include <mutex>

namespace Groundel::Resources
{

// Hands out a reference to one table built on the first call and shared by every later one, so
// callers copy nothing and the reference holds until static objects are destroyed at exit. Calling
// this only reads the table; it registers nothing, which is left to RegisterReportStrings().
const std::vector<Tarvex::Strings::SStringResource>& ReportStrings()
{
    // Entries ascend by number without duplicates. The displacement notes carry their own numbers
    // 1 to 7 inside the text, and these do not follow the table order: note 1 is 3874, 2 is 3877,
    // 3 is 281, 4 is 280, 5 is 277, 6 is 3882 and 7 is 282. Patterns must keep their arguments:
    // 3630 to 3635 end in one %s, 3665 takes three floating-point values and 3686 two. With 1.5
    // and 20, 3686 gives "[1.500,20.000]"; the width of 3 never pads, since three decimals already
    // need five characters.
    static const std::vector<Tarvex::Strings::SStringResource> table = {
        {10, "Displacement Data Type"},
        {63, "Utilities"},
        {67, "Utility Dimensions"},
        {71, "Dimension"},
        {72, "Internal Diameter"},
        {73, "Wall Thickness"},
        {120, "Assessment Interval"},
        {137, "Generic Buildings"},
        {138, "Polyline"},
        {141, "L/H Values"},
        {157, "Pipe Segment Length"},
        {216, "Specific Buildings"},
        {226, "Sub-Utility Name"},
        {268, "Surface movement curves which are selected are applied between surface and"},
        {270, "Vertical Offset from Line for Vertical Movement Calculations"},
        {273, "Jointed"},
        {277, "5 - Data point coincident with a displacement calculation point on the transect of a generic utility.  Its displacement has been added before performing utility damage calculations."},
        {280, "4 - Data point coincident with a point on the displacement line used for a utility.  Its displacement has been added before performing utility damage calculations."},
        {281, "3 - Data point coincident with horizontal movement calculation point for a generic building.  Its displacement has been added before performing building damage calculations."},
        {282, "7 - Data point coincident with vertical movement calculation point for a generic building.  Its displacement has been added before performing building damage calculations."},
        {320, "Ground Movement Curve"},
        {321, "Ground Movement Curves"},
        {366, "Displacement Line"},
        {368, "Displacement Points"},
        {370, "Displacement Lines"},
        {371, "Displacement Polylines"},
        {382, "Geometry"},
        {383, "Bending Parameters"},
        {384, "Displacement Grids"},
        {427, "Displacement Polyline"},
        {449, "Track Width"},
        {450, "Rail Track Name"},
        {451, "Sub-Rail Track Name"},
        {452, "Rail Acceptance Criteria"},
        {2465, "Mines"},
        {2481, "Tunnels - Geometry"},
        {2497, "Tunnels - Analysis Parameters"},
        {3320, "Yes"},
        {3321, "No"},
        {3630, "Distance from wall / wall depth or max. excavation depth%s"},
        {3631, "Depth / wall depth or max. excavation depth%s"},
        {3632, "Horizontal movement / wall depth or max. excavation depth%s"},
        {3633, "Distance from wall / wall depth or max. excavation depth%s"},
        {3634, "Depth / wall depth or max. excavation depth%s"},
        {3635, "Settlement / wall depth or max. excavation depth%s"},
        {3651, "Curve Name"},
        {3655, "Polynomial"},
        {3659, "Excavation Name"},
        {3660, "Vertical"},
        {3661, "Horizontal"},
        {3665, "[%3.3f,%3.3f,%3.3f]"},
        {3666, "Coordinates"},
        {3669, "Surface level"},
        {3678, "Centre"},
        {3684, "x Order"},
        {3685, "y Order"},
        {3686, "[%3.3f,%3.3f]"},
        {3687, "Base Level"},
        {3691, "Curve Fitting Method"},
        {3800, "Poisson's Ratio"},
        {3801, "E/G"},
        {3806, "Name"},
        {3807, "Contribution"},
        {3812, "Default Properties"},
        {3813, "Line Length"},
        {3816, "Polyline Length"},
        {3818, "Surface Type for Tunnels"},
        {3827, "Curvature"},
        {3831, "Length"},
        {3832, "Segment"},
        {3833, "Start Distance Along Line"},
        {3834, "End Distance Along Line"},
        {3840, "Start"},
        {3841, "Combined Segment"},
        {3847, "No buildings have segments combined."},
        {3856, "Coeff. of Determination"},
        {3858, "Sub-Building Name"},
        {3870, "Imported Displacements"},
        {3874, "1 - Data point coincident with displacement location. Its displacement has been added to those calculated by Groundel."},
        {3877, "2 - Data point coincident with horizontal movement calculation point for a specific building.  Its displacement has been added before performing building damage calculations."},
        {3882, "6 - Data point coincident with vertical movement calculation point for a specific building.  Its displacement has been added before performing building damage calculations."},
        {4041, "Ref."},
        {4055, "Start Distance Along Polyline"},
        {4057, "End Distance Along Polyline"},
    };
    // Returning the static by reference is sound because it outlives the call; being const, it
    // cannot be resized under a caller.
    return table;
}

// Feeds the whole table to the string registry on the first call and does nothing on later ones,
// so any code that needs these texts can call it without checking first. It must have run before a
// text that only this table supplies is looked up.
void RegisterReportStrings()
{
    // The flag is static so that all calls share it; a local one would register again each time.
    // Callers arriving during the first run wait until it ends, so the table is fully registered
    // when they return. If the run throws, the flag stays unset and the next call starts again
    // from the first entry.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       // Going through ReportStrings() builds the table here if nobody has asked
                       // for it yet.
                       for (const auto& s : ReportStrings())
                       {
                           // All entries go in under the neutral language, so a new row in the
                           // table needs no change here.
                           Tarvex::Strings::RegisterString(Tarvex::Strings::kNeutralLanguage, s.id, s.text);
                       }
                   });
}

} // namespace Groundel::Resources
