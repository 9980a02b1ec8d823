/*
 * Turns displacement records into the texts and list positions of the dialogs, and edited ones
 * back into records. FieldsOf fills the fields, Check finds the first one that OK must refuse, and
 * Point, Line, Grid or Polyline then copies the base record and writes the entries over it. These
 * builders report no errors: a number that does not parse leaves the base value, so Check has to
 * come first if the user is to see a message. Shown makes the length texts and also serves to
 * recognise boxes left untouched, whose stored metres are kept.
 */
#include "pellar/core/dialogs/DisplacementDialogRules.h"

#include "tvdata/model/SinkelGroundelData.h"
#include "tvutil/format/NumFormat.h"
#include "tvwin/core/table/TableView.h"

#include <fmt/printf.h>

#include <cmath>
#include <optional>

namespace Pellar
{

using Tarvex::Data::CDisplacementData;
using Tarvex::Data::CDisplacementGrid;
using Tarvex::Data::CDisplacementLine;
using Tarvex::Data::CDisplacementPoint;
using Tarvex::Data::CDisplacementPolyline;

namespace
{

constexpr int kMaxIntervals = 99999;

// Infinity and NaN count as malformed even where WholeDouble reads them, so neither can reach a
// record.
std::optional<double> ParseNumber(const std::string& text)
{
    double value = 0;
    return Tarvex::WholeDouble(text, value) && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<int> ParseInteger(const std::string& text)
{
    int value = 0;
    return Tarvex::WholeInt(text, value) ? std::optional(value) : std::nullopt;
}

SDisplacementCheck Fail(const std::string& message, int control)
{
    return {false, message, control};
}

// An interval count that must lie in 1 .. 99999.
SDisplacementCheck CheckCount(const std::string& text, const char* tooFew, int control)
{
    const auto count = ParseInteger(text);
    if (!count)
    {
        // A count too large for an int is out of range, not malformed.
        return ParseNumber(text) ? Fail(kIntervalsTooMany, control) : Fail(kNotAnInteger, control);
    }
    if (*count < 1)
    {
        return Fail(tooFew, control);
    }
    if (*count > kMaxIntervals)
    {
        return Fail(kIntervalsTooMany, control);
    }
    // A default result has ok set, so empty braces mean the check passed.
    return {};
}

} // namespace

std::string CDisplacementDialogRules::Title(EDisplacementKind kind)
{
    switch (kind)
    {
    case EDisplacementKind::Point:
        return "Displacement Point";
    case EDisplacementKind::Line:
        return "Displacement Line";
    case EDisplacementKind::Grid:
        return "Displacement Grid";
    default:
        return "Displacement Polyline";
    }
}

std::string CDisplacementDialogRules::GeometryTitle() const
{
    return std::string(kGeometryCaption) + " " + m_units.UnitString(Tarvex::dimLength, true);
}

std::vector<std::string> CDisplacementDialogRules::SurfaceTypes()
{
    return {CDisplacementData::StringifySurfaceType(CDisplacementData::Surface),
            CDisplacementData::StringifySurfaceType(CDisplacementData::SubSurface)};
}

std::vector<std::string> CDisplacementDialogRules::Directions()
{
    return {CDisplacementGrid::StringifyExtrusionDirection(0), CDisplacementGrid::StringifyExtrusionDirection(1),
            CDisplacementGrid::StringifyExtrusionDirection(2)};
}

std::vector<std::string> CDisplacementDialogRules::PolylineNames(const std::vector<Tarvex::Data::CPolylinePlus>& polylines)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < polylines.size(); ++i)
    {
        const std::string& name = polylines[i].GetName();
        names.push_back(name.empty() ? fmt::sprintf("%i", static_cast<int>(i + 1)) : name);
    }
    // FieldsOf also counts at least one listed entry, so polyline number 1 still selects this "1"
    // when the model has no polylines.
    if (names.empty())
    {
        names.push_back("1");
    }
    return names;
}

// ReadPoint and Grid compare the entered text with this one. If units or places changed between
// showing and reading, untouched boxes would look edited and their rounded text would be stored.
// The units are held by reference and must outlive this object.
std::string CDisplacementDialogRules::Shown(double metres) const
{
    return Tarvex::DialogNumberText(metres * m_units.Conversion(Tarvex::dimLength), Tarvex::DialogPlaces());
}

void CDisplacementDialogRules::ShowBaseLine(SDisplacementFields& f, const Vec3<double>& start,
                                            const Vec3<double>& end, int intervals) const
{
    f.x1 = Shown(start.x);
    f.y1 = Shown(start.y);
    f.z1 = Shown(start.z);
    f.x2 = Shown(end.x);
    f.y2 = Shown(end.y);
    f.z2 = Shown(end.z);
    f.intervals = std::to_string(intervals);
}

SDisplacementFields CDisplacementDialogRules::Common(const CDisplacementData& r)
{
    SDisplacementFields f;
    f.name = r.GetName();
    f.calculate = r.GetCalculate() ? 1 : 0;
    f.surface = r.GetSurfaceType() == CDisplacementData::SubSurface ? 1 : 0;
    return f;
}

SDisplacementFields CDisplacementDialogRules::FieldsOf(const CDisplacementPoint& p) const
{
    SDisplacementFields f = Common(p);
    f.x1 = Shown(p.GetPoint().x);
    f.y1 = Shown(p.GetPoint().y);
    f.z1 = Shown(p.GetPoint().z);
    return f;
}

SDisplacementFields CDisplacementDialogRules::FieldsOf(const CDisplacementLine& l) const
{
    SDisplacementFields f = Common(l);
    ShowBaseLine(f, l.GetStart(), l.GetEnd(), l.GetIntervalsAlongLine());
    f.interpolate = l.GetInterpolate_Imported_Displacement() ? 1 : 0;
    return f;
}

SDisplacementFields CDisplacementDialogRules::FieldsOf(const CDisplacementGrid& g) const
{
    SDisplacementFields f = Common(g);
    ShowBaseLine(f, g.GetStart(), g.GetEnd(), g.GetIntervalsAlongLine());
    f.extrusion = Shown(g.GetExtrusionDistance());
    f.extrusionIntervals = std::to_string(g.GetIntervalsAlongExtrusion());
    const int d = g.GetExtrusionDirection();
    // Any direction other than 0 or 1 shows the third entry: a stored 7 gives position 2, and Grid
    // then writes 2.
    f.direction = d == 0 || d == 1 ? d : 2;
    return f;
}

SDisplacementFields CDisplacementDialogRules::FieldsOf(const CDisplacementPolyline& d, int polylineCount) const
{
    SDisplacementFields f = Common(d);
    const int listed = std::max(1, polylineCount);
    // Records number polylines from 1, the list from 0. With three polylines, number 3 gives
    // position 2, while 0 or 4 gives -1, which Polyline later takes as no change.
    f.polyline = d.GetPolyline() >= 1 && d.GetPolyline() <= listed ? d.GetPolyline() - 1 : -1;
    f.intervals = std::to_string(d.GetIntervalsAlongLine());
    f.interpolate = d.GetInterpolate_Imported_Displacement() ? 1 : 0;
    return f;
}

SDisplacementCheck CDisplacementDialogRules::Check(const SDisplacementFields& f) const
{
    std::vector<std::pair<const std::string*, int>> numbers{{&f.x1, kIdDispX1}, {&f.y1, kIdDispY1}};
    // Disabled level boxes are not checked, as the user could not correct them. The order of this
    // list decides which control is reported first.
    if (LevelsEnabled())
    {
        numbers.push_back({&f.z1, kIdDispZ1});
    }
    if (m_kind == EDisplacementKind::Line || m_kind == EDisplacementKind::Grid)
    {
        numbers.insert(numbers.end(), {{&f.x2, kIdDispX2}, {&f.y2, kIdDispY2}});
        if (LevelsEnabled())
        {
            numbers.push_back({&f.z2, kIdDispZ2});
        }
    }
    // A polyline record has no coordinates of its own here, and its FieldsOf leaves these texts
    // unset.
    if (m_kind != EDisplacementKind::Polyline)
    {
        for (const auto& [text, control] : numbers)
        {
            if (!ParseNumber(*text))
            {
                return Fail(kNotANumber, control);
            }
        }
    }
    if (m_kind == EDisplacementKind::Point)
    {
        return {};
    }
    if (SDisplacementCheck c = CheckCount(f.intervals, kLineIntervalsTooFew, kIdDispIntervals); !c.ok)
    {
        return c;
    }
    if (m_kind != EDisplacementKind::Grid)
    {
        return {};
    }
    const auto distance = ParseNumber(f.extrusion);
    if (!distance)
    {
        return Fail(kNotANumber, kIdDispExtrusion);
    }
    // The limit applies to the number as typed, in the user's unit and before conversion. The sign
    // is free: -5 passes, 0.00005 is refused.
    if (std::fabs(*distance) < 0.0001)
    {
        return Fail(kExtrusionZero, kIdDispExtrusion);
    }
    return CheckCount(f.extrusionIntervals, kExtrusionIntervalsTooFew, kIdDispExtrusionIntervals);
}

Vec3<double> CDisplacementDialogRules::ReadPoint(const Vec3<double>& base, const std::string& x,
                                                         const std::string& y, const std::string& z) const
{
    const double factor = m_units.Conversion(Tarvex::dimLength);
    Vec3<double> p = base;
    // Here value still holds the base coordinate. If 12.3456 is shown as "12.35" and left alone,
    // 12.3456 stays; parsing the text would store 12.35 and shift the point on every OK.
    const auto read = [this, factor](const std::string& text, double& value) {
        if (text == Shown(value))
        {
            return; // untouched: the stored value, not its rounded text
        }
        // Division undoes the factor of Shown: at 1000 units per metre, "2500" becomes 2.5. A
        // malformed text or a zero factor keeps the base coordinate.
        if (const auto v = ParseNumber(text); v && factor != 0.0)
        {
            value = *v / factor;
        }
    };
    read(x, p.x);
    read(y, p.y);
    read(z, p.z);
    return p;
}

void CDisplacementDialogRules::ReadCommon(CDisplacementData& r, const SDisplacementFields& f) const
{
    r.SetName(f.name);
    r.SetCalculate(f.calculate == 1);
    // Without the surface variant the record keeps its own surface type, whatever position
    // f.surface holds.
    if (m_surfaceVariant)
    {
        r.SetSurfaceType(f.surface == 1 ? CDisplacementData::SubSurface : CDisplacementData::Surface);
    }
}

CDisplacementPoint CDisplacementDialogRules::Point(const CDisplacementPoint& base, const SDisplacementFields& f) const
{
    CDisplacementPoint p = base;
    ReadCommon(p, f);
    p.SetPoint(ReadPoint(base.GetPoint(), f.x1, f.y1, f.z1));
    return p;
}

CDisplacementLine CDisplacementDialogRules::Line(const CDisplacementLine& base, const SDisplacementFields& f) const
{
    CDisplacementLine l = base;
    ReadCommon(l, f);
    l.SetStart(ReadPoint(base.GetStart(), f.x1, f.y1, f.z1));
    l.SetEnd(ReadPoint(base.GetEnd(), f.x2, f.y2, f.z2));
    // The fallback applies only to a text that is not an integer, which Check refuses beforehand.
    l.SetIntervalsAlongLine(ParseInteger(f.intervals).value_or(base.GetIntervalsAlongLine()));
    l.SetInterpolate_Imported_Displacement(f.interpolate == 1);
    return l;
}

CDisplacementGrid CDisplacementDialogRules::Grid(const CDisplacementGrid& base, const SDisplacementFields& f) const
{
    CDisplacementGrid g = base;
    ReadCommon(g, f);
    g.SetStart(ReadPoint(base.GetStart(), f.x1, f.y1, f.z1));
    g.SetEnd(ReadPoint(base.GetEnd(), f.x2, f.y2, f.z2));
    g.SetIntervalsAlongLine(ParseInteger(f.intervals).value_or(base.GetIntervalsAlongLine()));
    g.SetIntervalsAlongExtrusion(ParseInteger(f.extrusionIntervals).value_or(base.GetIntervalsAlongExtrusion()));
    const double factor = m_units.Conversion(Tarvex::dimLength);
    // As in ReadPoint, an unchanged text keeps the stored distance at full precision.
    if (const auto d = ParseNumber(f.extrusion); d && factor != 0.0 && f.extrusion != Shown(base.GetExtrusionDistance()))
    {
        g.SetExtrusionDistance(*d / factor);
    }
    // A position outside the list, such as -1 for no choice, keeps the direction of the base
    // record.
    if (f.direction >= 0 && f.direction <= 2)
    {
        g.SetExtrusionDirection(f.direction);
    }
    return g;
}

CDisplacementPolyline CDisplacementDialogRules::Polyline(const CDisplacementPolyline& base,
                                                         const SDisplacementFields& f) const
{
    CDisplacementPolyline d = base;
    ReadCommon(d, f);
    // Back to numbering from 1: position 2 stores polyline 3. With -1 the stored number survives,
    // even one beyond the list.
    if (f.polyline >= 0)
    {
        d.SetPolyline(f.polyline + 1);
    }
    d.SetIntervalsAlongLine(ParseInteger(f.intervals).value_or(base.GetIntervalsAlongLine()));
    d.SetInterpolate_Imported_Displacement(f.interpolate == 1);
    return d;
}

std::vector<std::pair<std::string, int>> GridSelectionEntries(const Tarvex::Data::SinkelGroundelData& model)
{
    std::vector<std::pair<std::string, int>> entries;
    // Skipped grids leave gaps instead of renumbering the rest. If grid 2 is hidden, grid 3 still
    // reads "Grid 3" and carries index 2.
    for (int n = 1; n <= model.NumDisplacementGrids(false); ++n)
    {
        const CDisplacementGrid& g = model.GetDisplacementGrid(n);
        if (g.GetShow() && g.GetCalculate())
        {
            entries.emplace_back(fmt::sprintf("Grid %d : %s", n, g.GetName()), n - 1);
        }
    }
    // Added even when no grid qualifies, so the list is never empty.
    entries.emplace_back("All", -1);
    return entries;
}

} // namespace Pellar
