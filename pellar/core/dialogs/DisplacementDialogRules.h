#pragma once

// The logic of the displacement point, line, grid and polyline dialogs and of the grid
// selection, without a window: what the controls show for a record, which rows apply, the
// checks of OK in their order, and the record built from what was entered. Lengths are shown
// in the user's unit; records hold metres.

#include "tvdata/model/DisplacementData.h"
#include "tvdata/model/PolylinePlus.h"
#include "tvutil/units/Unit.h"

#include <string>
#include <utility>
#include <vector>

namespace Tarvex::Data
{
class SinkelGroundelData;
}

namespace Pellar
{

// A resource id as a window id: wx ids stay below 0x8000, so an id at or above it loses its
// top bit.
constexpr int WxControlId(int id)
{
    return id >= 0x8000 ? id - 0x8000 : id;
}

// Dialog templates and control ids.
inline constexpr int kIdDlgDisplacementPoint = 31890;
inline constexpr int kIdDlgDisplacementLine = 31891;
inline constexpr int kIdDlgDisplacementGrid = 31892;
inline constexpr int kIdDlgDisplacementPolyline = 31893;
inline constexpr int kIdDlgGridSelection = 33019;
inline constexpr int kIdDispName = 7016;
inline constexpr int kIdDispGroup = 7014;
inline constexpr int kIdDispX1 = 7006;
inline constexpr int kIdDispY1 = 7005;
inline constexpr int kIdDispZ1 = 7007;
inline constexpr int kIdDispX2 = 7009;
inline constexpr int kIdDispY2 = 7010;
inline constexpr int kIdDispZ2 = 7008;
inline constexpr int kIdDispIntervals = 7011;
inline constexpr int kIdDispInterpolate = WxControlId(33032);
inline constexpr int kIdDispCalculate = 7019;
inline constexpr int kIdDispSurfaceLabel = 7022;
inline constexpr int kIdDispSurface = 7020;
inline constexpr int kIdDispDirection = 7017;
inline constexpr int kIdDispExtrusion = 7024;
inline constexpr int kIdDispExtrusionUnit = 7015;
inline constexpr int kIdDispExtrusionIntervals = 7013;
inline constexpr int kIdDispPolyline = 7023;
inline constexpr int kIdGridSelectionList = WxControlId(33039);

inline constexpr const char* kGeometryCaption = "Geometry";              // string 33001
inline constexpr const char* kSurfaceTypeCaption = "Surface type for tunnels"; // string 32816
inline constexpr const char* kLineIntervalsTooFew = "No. of intervals along line should be at least 1.";
inline constexpr const char* kExtrusionIntervalsTooFew = "No. of intervals along extrusion should be at least 1.";
inline constexpr const char* kIntervalsTooMany = "Please enter a value between 1 and 99999.";
inline constexpr const char* kExtrusionZero = "Extrusion depth must not be zero.";
inline constexpr const char* kNotANumber = "Please enter a number.";
inline constexpr const char* kNotAnInteger = "Please enter an integer.";

enum class EDisplacementKind
{
    Point,
    Line,
    Grid,
    Polyline
};

// What the controls hold: texts of the edit boxes, 0-based positions of the lists (-1: none).
struct SDisplacementFields
{
    std::string name;
    std::string x1, y1, z1, x2, y2, z2;
    std::string intervals;
    std::string extrusion;
    std::string extrusionIntervals;
    int direction = 0;
    int polyline = -1;
    int calculate = 1;   // "No", "Yes"
    int interpolate = 1; // "No", "Yes"
    int surface = 0;
};

// The first check of OK that fails: its message and the control to take the focus.
struct SDisplacementCheck
{
    bool ok = true;
    std::string message;
    int control = 0;
};

class CDisplacementDialogRules
{
public:
    // surfaceVariant: the surface-type choice is offered; mining: surface types and levels do
    // not apply.
    CDisplacementDialogRules(EDisplacementKind kind, const Tarvex::Data::CUnit& units, bool surfaceVariant, bool mining)
        : m_kind(kind), m_units(units), m_surfaceVariant(surfaceVariant), m_mining(mining)
    {
    }

    EDisplacementKind Kind() const { return m_kind; }
    static std::string Title(EDisplacementKind kind);
    // "Geometry [m]".
    std::string GeometryTitle() const;
    // The extrusion distance's unit, plain.
    std::string ExtrusionUnit() const { return m_units.UnitString(Tarvex::dimLength, false); }
    static std::vector<std::string> NoYes() { return {"No", "Yes"}; }
    static std::vector<std::string> SurfaceTypes();
    static std::vector<std::string> Directions();
    // The model's polylines by name, or number when unnamed; "1" alone when there are none.
    static std::vector<std::string> PolylineNames(const std::vector<Tarvex::Data::CPolylinePlus>& polylines);

    // The surface-type row is shown, and the level boxes enabled, unless both flags are set.
    bool SurfaceRowShown() const { return !(m_surfaceVariant && m_mining); }
    bool LevelsEnabled() const { return SurfaceRowShown(); }

    SDisplacementFields FieldsOf(const Tarvex::Data::CDisplacementPoint& p) const;
    SDisplacementFields FieldsOf(const Tarvex::Data::CDisplacementLine& l) const;
    SDisplacementFields FieldsOf(const Tarvex::Data::CDisplacementGrid& g) const;
    // A polyline number beyond the list selects nothing.
    SDisplacementFields FieldsOf(const Tarvex::Data::CDisplacementPolyline& d, int polylineCount) const;

    // The checks of OK, in order.
    SDisplacementCheck Check(const SDisplacementFields& f) const;

    // The given record with what was entered; everything the dialog does not show is kept.
    Tarvex::Data::CDisplacementPoint Point(const Tarvex::Data::CDisplacementPoint& base,
                                           const SDisplacementFields& f) const;
    Tarvex::Data::CDisplacementLine Line(const Tarvex::Data::CDisplacementLine& base,
                                         const SDisplacementFields& f) const;
    Tarvex::Data::CDisplacementGrid Grid(const Tarvex::Data::CDisplacementGrid& base,
                                         const SDisplacementFields& f) const;
    Tarvex::Data::CDisplacementPolyline Polyline(const Tarvex::Data::CDisplacementPolyline& base,
                                                 const SDisplacementFields& f) const;

private:
    // Name, calculate and surface type.
    static SDisplacementFields Common(const Tarvex::Data::CDisplacementData& r);
    std::string Shown(double metres) const;
    void ShowBaseLine(SDisplacementFields& f, const Vec3<double>& start, const Vec3<double>& end,
                      int intervals) const;
    void ReadCommon(Tarvex::Data::CDisplacementData& r, const SDisplacementFields& f) const;
    Vec3<double> ReadPoint(const Vec3<double>& base, const std::string& x, const std::string& y,
                                   const std::string& z) const;

    EDisplacementKind m_kind;
    const Tarvex::Data::CUnit& m_units;
    bool m_surfaceVariant;
    bool m_mining;
};

// The grid selection's entries: "Grid %d : %s" for each shown grid set to be calculated, with
// its 0-based index in the model, then "All" (index -1).
std::vector<std::pair<std::string, int>> GridSelectionEntries(const Tarvex::Data::SinkelGroundelData& model);

} // namespace Pellar
