/*
 * Describes a rectangular mine panel by its centre line, width, closure and the two strata above
 * it, and derives the panel's outline at several levels up to the ground surface. The extent
 * getters all go through one helper that compares the four corners at a level, so the geometry
 * lives in the corner calculation alone. Read and Write handle a nested JSON form and a flat
 * sequential form; in the latter the order of the values is the only thing that identifies them,
 * so both methods must change together.
 */
#include "groundelcal/sources/Mine.h"

#include "groundelcal/sources/SourceNames.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;

using namespace Groundel::RecordIo;

namespace
{

Vec3<double> UnitOrZero(const Vec3<double>& v)
{
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Too short a vector gives zero instead of a division by almost nothing. A centre line with
    // coincident ends therefore gets no direction, and its four corners fall on one point in plan.
    if (len < std::numeric_limits<double>::epsilon())
    {
        return {};
    }
    return {v.x / len, v.y / len, v.z / len};
}

} // namespace

GeoMine::GeoMine()
{
    // Empty leaves the show and label flags alone, so they are set here; calling Empty later on a
    // mine keeps the flags it has.
    Empty();
    m_Show = true;
    m_Label = false;
}

void GeoMine::Empty()
{
    m_name = "Mine #";
    m_Closure = m_PanelWidth = 0.0;
    m_LowerStratumThickness = m_UpperStratumThickness = 0.0;
    m_LowerAngleOfDraw = m_UpperAngleOfDraw = 0.0;
    m_XCentreLine1 = m_XCentreLine2 = 0.0;
    m_YCentreLine1 = m_YCentreLine2 = 0.0;
}

Vec3<double> GeoMine::GetCornerCoords(EMineLevel level, int corner) const
{
    const Vec3<double> p1(m_XCentreLine1, m_YCentreLine1, 0.0);
    const Vec3<double> p2(m_XCentreLine2, m_YCentreLine2, 0.0);
    const Vec3<double> d(p2.x - p1.x, p2.y - p1.y, 0.0);
    const Vec3<double> dHat = UnitOrZero(d);
    // d x (0, 0, 1)
    const Vec3<double> nHat = UnitOrZero(Vec3<double>(d.y, -d.x, 0.0));
    // For a centre line from (0, 0) to (100, 0) and a width of 20, nHat is (0, -1) and corners 1
    // to 4 before widening are (0, 10), (100, 10), (100, -10) and (0, -10).
    const double halfWidth = m_PanelWidth / 2.0;
    const double h = m_LowerStratumThickness + m_UpperStratumThickness;

    // Signs of the along and across directions of each corner: 1 (-,-), 2 (+,-), 3 (+,+), 4 (-,+).
    double along = -1.0;
    // These starting signs are those of corner 4, which the default case uses for any number other
    // than 1 to 3.
    double across = 1.0;
    Vec3<double> c;
    switch (corner)
    {
    case 1:
        c = p1;
        across = -1.0;
        break;
    case 2:
        c = p2;
        along = 1.0;
        across = -1.0;
        break;
    case 3:
        c = p2;
        along = 1.0;
        break;
    default:
        c = p1;
        break;
    }
    c.x += across * halfWidth * nHat.x;
    c.y += across * halfWidth * nHat.y;
    // Depths are negative, with the ground surface at 0. With a closure of 2 and strata of 30 and
    // 20, the mid-plane lies at -(1 + 50) = -51.
    c.z = -(m_Closure / 2.0 + h);
    if (level == SEAM_MID_PLANE)
    {
        return c;
    }
    // Up by half the closure to the base of the lower stratum, -50 in the same example. A level
    // below LOWER_STRATUM_TOP other than the mid-plane returns this height with the panel's own
    // outline.
    c.z += m_Closure / 2.0;
    const auto widen = [&](double thickness, double angleOfDraw)
    {
        // The angle is in degrees from the vertical: 45 over a thickness of 30 moves the corner 30
        // outwards both along and across, so corner 3 goes from (100, -10) to (130, -40).
        const double o = thickness * std::tan(angleOfDraw * 2.0 * std::numbers::pi / 360.0);
        c.x += along * o * dHat.x + across * o * nHat.x;
        c.y += along * o * dHat.y + across * o * nHat.y;
        c.z += thickness;
    };
    // The level tests build on each other and rely on the enumerators rising with height: the
    // ground surface passes both, so its outline is widened through the lower stratum and then the
    // upper one.
    if (level >= LOWER_STRATUM_TOP)
    {
        widen(m_LowerStratumThickness, m_LowerAngleOfDraw);
    }
    if (level >= GROUND_SURFACE)
    {
        widen(m_UpperStratumThickness, m_UpperAngleOfDraw);
        // The thicknesses already add up to about 0 here; setting it removes the rounding left
        // over.
        c.z = 0.0;
    }
    return c;
}

// The centre line may run in any plan direction, so which corner is outermost is not known
// beforehand and all four are compared. Starting from corner 1 avoids an artificial first limit.
template <class Pick> double GeoMine::Extreme(EMineLevel level, Pick pick, bool max) const
{
    double result = pick(GetCornerCoords(level, 1));
    for (int corner = 2; corner <= 4; ++corner)
    {
        const double v = pick(GetCornerCoords(level, corner));
        result = max ? std::max(result, v) : std::min(result, v);
    }
    return result;
}

double GeoMine::GetXMin(EMineLevel level) const
{
    return Extreme(
        level, [](const Vec3<double>& p) { return p.x; }, false);
}

double GeoMine::GetXMax(EMineLevel level) const
{
    return Extreme(
        level, [](const Vec3<double>& p) { return p.x; }, true);
}

double GeoMine::GetYMin(EMineLevel level) const
{
    return Extreme(
        level, [](const Vec3<double>& p) { return p.y; }, false);
}

double GeoMine::GetYMax(EMineLevel level) const
{
    return Extreme(
        level, [](const Vec3<double>& p) { return p.y; }, true);
}

double GeoMine::GetZMin(EMineLevel level) const
{
    return Extreme(
        level, [](const Vec3<double>& p) { return p.z; }, false);
}

double GeoMine::GetZMax(EMineLevel level) const
{
    return Extreme(
        level, [](const Vec3<double>& p) { return p.z; }, true);
}

void GeoMine::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::Mine::kIdMine);
    file.WriteDouble(Names::Mine::kClosure, m_Closure);
    file.WriteDouble(Names::Mine::kPanelWidth, m_PanelWidth);
    file.WriteDouble(Names::Mine::kLowerStratumThickness, m_LowerStratumThickness);
    file.WriteDouble(Names::Mine::kUpperStratumThickness, m_UpperStratumThickness);
    file.WriteObjectStart(Names::Mine::kIdAnglesOfDraw);
    file.WriteDouble(Names::Mine::kLowerAngleOfDraw, m_LowerAngleOfDraw);
    file.WriteDouble(Names::Mine::kUpperAngleOfDraw, m_UpperAngleOfDraw);
    file.WriteObjectEnd();
    // JSON groups x and y under each end. The flat form puts both x values before both y values,
    // the order in which Read takes them.
    if (file.IsJson())
    {
        file.WriteObjectStart(Names::Source::kIdCentreLine);
        file.WriteObjectStart(Names::Mine::kIdEnd1);
        file.WriteDouble(Names::Source::kXCentreLine, m_XCentreLine1);
        file.WriteDouble(Names::Source::kYCentreLine, m_YCentreLine1);
        file.WriteObjectEnd();
        file.WriteObjectStart(Names::Mine::kIdEnd2);
        file.WriteDouble(Names::Source::kXCentreLine, m_XCentreLine2);
        file.WriteDouble(Names::Source::kYCentreLine, m_YCentreLine2);
        file.WriteObjectEnd();
        file.WriteObjectEnd();
    }
    else
    {
        file.WriteDouble(Names::Source::kXCentreLine, m_XCentreLine1);
        file.WriteDouble(Names::Source::kXCentreLine, m_XCentreLine2);
        file.WriteDouble(Names::Source::kYCentreLine, m_YCentreLine1);
        file.WriteDouble(Names::Source::kYCentreLine, m_YCentreLine2);
    }
    file.WriteString(Names::Source::kName, m_name);
    Groundel::RecordIo::WriteFlag(file, Names::Source::kShow, m_Show);
    Groundel::RecordIo::WriteFlag(file, Names::Source::kLabel, m_Label);
    file.WriteObjectEnd();
}

GeoMine& GeoMine::Read(const CDataFile& file, int version)
{
    using Groundel::RecordIo::ReadStored;
    if (file.IsJson())
    {
        ReadStored(file, Names::Mine::kClosure, m_Closure);
        ReadStored(file, Names::Mine::kPanelWidth, m_PanelWidth);
        ReadStored(file, Names::Mine::kLowerStratumThickness, m_LowerStratumThickness);
        ReadStored(file, Names::Mine::kUpperStratumThickness, m_UpperStratumThickness);
        // An object is finished only if it was selected, so the nesting stays balanced when a
        // group is absent and its values keep what they held.
        if (file.SelectCurrentObject(Names::Mine::kIdAnglesOfDraw))
        {
            ReadStored(file, Names::Mine::kLowerAngleOfDraw, m_LowerAngleOfDraw);
            ReadStored(file, Names::Mine::kUpperAngleOfDraw, m_UpperAngleOfDraw);
            file.FinishCurrentObject();
        }
        if (file.SelectCurrentObject(Names::Source::kIdCentreLine))
        {
            if (file.SelectCurrentObject(Names::Mine::kIdEnd1))
            {
                ReadStored(file, Names::Source::kXCentreLine, m_XCentreLine1);
                ReadStored(file, Names::Source::kYCentreLine, m_YCentreLine1);
                file.FinishCurrentObject();
            }
            if (file.SelectCurrentObject(Names::Mine::kIdEnd2))
            {
                ReadStored(file, Names::Source::kXCentreLine, m_XCentreLine2);
                ReadStored(file, Names::Source::kYCentreLine, m_YCentreLine2);
                file.FinishCurrentObject();
            }
            file.FinishCurrentObject();
        }
        ReadStored(file, Names::Source::kName, m_name);
        ReadStored(file, Names::Source::kShow, m_Show);
        ReadStored(file, Names::Source::kLabel, m_Label);
        return *this;
    }

    // A negative version means that the file's own version applies.
    const int v = version < 0 ? file.Version() : version;
    // The order of this list is the flat file's order and must match Write.
    for (double* p :
         {&m_Closure, &m_PanelWidth, &m_LowerStratumThickness, &m_UpperStratumThickness, &m_LowerAngleOfDraw,
          &m_UpperAngleOfDraw, &m_XCentreLine1, &m_XCentreLine2, &m_YCentreLine1, &m_YCentreLine2})
    {
        // Files before version 4 hold single-precision reals.
        *p = v < 4 ? static_cast<double>(file.ReadFloat()) : file.ReadDouble();
    }
    // Version 1 ends after the ten numbers, version 2 adds the name and version 3 the two flags.
    // What an older file lacks keeps its current value.
    if (v >= 2)
    {
        m_name = file.ReadString();
    }
    if (v >= 3)
    {
        m_Show = file.ReadChar() != 0;
        m_Label = file.ReadChar() != 0;
    }
    return *this;
}
