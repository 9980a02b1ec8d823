// The numbers of every record held to what the calculations can evaluate. A value out of
// that range does not fail in the formulas: it overflows to an infinity, turns into a NaN and
// ends as a zero movement or a zero strain that looks like a result. Whatever path put the
// value in the model (a table, a dialog, automation, a file), it is refused here, before the
// analysis, with the record and the value named.
#include "groundelcal/model/GroundelData.h"
#include "support/numbers/UsableNumber.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <string>

namespace
{

using Helmid::Util::IsUsableNumber;

// The same words as the dialogs' own negative-value refusal.
constexpr const char* kMustNotBeNegative = "%s must not be negative.";

// Gathers the refusals for one record after another. Record must be called before a record's
// values are passed in, since the name it stores stays in force until the next call; without it a
// refusal would be put down to the previous record. A refusal never stops the checking, so one
// pass reports every bad value.
class CValueCheck
{
public:
    explicit CValueCheck(std::vector<std::string>& messages) : m_messages(messages) {}

    // The record whose values follow: "Tunnel", 2 names them "Tunnel 2's ...".
    void Record(const std::string& kind, int number) { m_owner = fmt::format("{} {}'s ", kind, number); }

    // The one test that all the other checks lead to. Sign is not judged here, so levels,
    // coordinates and distances below zero pass as long as they are finite and within the limit.
    void Value(const std::string& field, double value)
    {
        if (!IsUsableNumber(value))
        {
            // The offending value is quoted because the limit applies to its size in either
            // direction, so a huge negative number gets this same message.
            m_messages.push_back(fmt::format("{}{} of {} is out of range: the analysis takes only finite numbers "
                                             "no larger than {} in size.",
                                             m_owner, field, Shown(value), Helmid::Util::kLargestUsableNumberText));
            m_found = true;
        }
    }

    // A size that cannot be negative: a negative one would enter the formulas squared or as
    // an area and give the results of its absolute value without a word.
    void Size(const std::string& field, double value)
    {
        // Runs first so that NaN and infinities are caught: NaN compares false with everything and
        // would slip through the sign test below.
        Value(field, value);
        // Zero passes. A negative infinity fails both tests and gets two messages, while NaN gets
        // only the range message.
        if (value < 0)
        {
            // The owner and field go in as the argument, not as part of the format string, so a
            // percent sign in them would be printed as it stands. For tunnel 2 with a diameter of
            // -3 the text is "Tunnel 2's Diameter must not be negative."
            m_messages.push_back(fmt::sprintf(kMustNotBeNegative, m_owner + field));
            m_found = true;
        }
    }

    // Each coordinate is tested by itself, so a point with two bad coordinates gives two messages,
    // such as "End Point 1 X" and "End Point 1 Z".
    void Point(const std::string& field, const Vec3<double>& p)
    {
        Value(field + " X", p.x);
        Value(field + " Y", p.y);
        Value(field + " Z", p.z);
    }

    // For plan points, which have no level: the argument's type picks this overload, and no Z is
    // ever named in a message.
    void Point(const std::string& field, const Vec2<double>& p)
    {
        Value(field + " X", p.x);
        Value(field + " Y", p.y);
    }

    bool Found() const { return m_found; }

private:
    // NaN is spelled out here so that it reads the same whatever its sign bit; the format would
    // give "NAN" or "-NAN". Other values get up to six significant digits, so 1e300 shows as
    // "1E+300" and an infinity as "INF".
    static std::string Shown(double value)
    {
        return std::isnan(value) ? std::string("NaN") : fmt::format("{:G}", value);
    }

    // Held by reference, so the caller's list must outlive this object. Messages are only
    // appended, and whatever the list held before stays in front.
    std::vector<std::string>& m_messages;
    // Ends with a space, ready for the field name to follow directly.
    std::string m_owner;
    // Kept apart from the list because the list may already hold messages from elsewhere, so its
    // being non-empty would prove nothing about this check.
    bool m_found = false;
};

// Shared by specific and generic buildings; the caller must have named the building with Record
// already. The height is not checked here and serves only to fetch the beam values.
void PropertiesValues(CValueCheck& check, const CBuildingDamageProperties& p, double height)
{
    check.Size("Vertical Displacement Limit Sensitivity", p.GetEndVDispSensitivity());
    check.Size("Poisson's Ratio", p.GetPoissonsRatio());
    check.Value("E/G", p.GetEOverG());
    for (int i = 1; i <= p.NumberOfVerticalOffsets(); ++i)
    {
        check.Value(fmt::format("Vertical Offset {}", i), p.GetVerticalOffset(i));
    }
    // With default properties the beam values are not fetched or tested at all, so nothing stored
    // for them can cause a refusal.
    if (!p.GetDefaultProperties())
    {
        using Tarvex::GeoGlobal::Hogging;
        using Tarvex::GeoGlobal::Sagging;
        // Each beam value is fetched for hogging and for sagging, and the mode is part of the
        // field name so that the user can tell which one was refused.
        check.Size("2nd Moment of Area (hogging)", p.GetI(Hogging, height));
        check.Size("2nd Moment of Area (sagging)", p.GetI(Sagging, height));
        check.Size("Distance of Bending Strain from N.A. (hogging)", p.GetStrainFromNA(Hogging, height));
        check.Size("Distance of Bending Strain from N.A. (sagging)", p.GetStrainFromNA(Sagging, height));
        check.Size("Distance of N.A. from Edge of Beam in Tension (hogging)", p.GetNAFromTensionEdge(Hogging, height));
        check.Size("Distance of N.A. from Edge of Beam in Tension (sagging)", p.GetNAFromTensionEdge(Sagging, height));
    }
}

} // namespace

// True means that at least one value was refused, not that the model is fit to run. The model is
// left unchanged, and the messages come in the order of the loops below.
bool GroundelData::UnusableValueErrors(std::vector<std::string>& messages) const
{
    CValueCheck check(messages);
    // Records are numbered from 1, here and in the loops below, so the index serves both the
    // getter and the message. An empty table adds nothing.
    for (int i = 1; i <= NumTunnels(); ++i)
    {
        const GeoTunnel& t = GetTunnel(i);
        check.Record("Tunnel", i);
        check.Size("Diameter", t.GetDiameter());
        check.Point("End Point 1", Vec3<double>(t.GetXCentreLine1(), t.GetYCentreLine1(), t.GetZCentreLine1()));
        check.Point("End Point 2", Vec3<double>(t.GetXCentreLine2(), t.GetYCentreLine2(), t.GetZCentreLine2()));
        // A Value rather than a Size, so a negative loss is not refused here.
        check.Value("Ground Loss", t.GetPercentLoss());
        // The values the tunnel's choices leave unused may hold anything: they are never read.
        if (t.GetkDerivation(0) == GeoTunnel::K_USER_SPECIFIED)
        {
            check.Value("k", t.Getk(0));
        }
        if (t.GetkDerivation(0) == GeoTunnel::K_SELBY)
        {
            check.Value("Interface Level 1", t.GetSoilInterfaceLevel1());
            check.Value("Interface Level 2", t.GetSoilInterfaceLevel2());
        }
    }
    for (int i = 1; i <= NumMines(); ++i)
    {
        const GeoMine& mine = GetMine(i);
        check.Record("Mine", i);
        // The field names are the wording for the user and can differ from the getters: what
        // GetClosure returns is reported as the seam thickness, and the panel width as the seam
        // width.
        check.Size("Seam Thickness", mine.GetClosure());
        check.Size("Seam Width", mine.GetPanelWidth());
        check.Size("Thickness of Lower Stratum", mine.GetLowerStratumThickness());
        check.Size("Thickness of Upper Stratum", mine.GetUpperStratumThickness());
        check.Value("Lower Angle of Draw", mine.GetLowerAngleOfDraw());
        check.Value("Upper Angle of Draw", mine.GetUpperAngleOfDraw());
        // Mine end points are given in plan only, hence the two-coordinate form.
        check.Point("End Point 1", Vec2<double>(mine.GetXCentreLine1(), mine.GetYCentreLine1()));
        check.Point("End Point 2", Vec2<double>(mine.GetXCentreLine2(), mine.GetYCentreLine2()));
    }
    for (int i = 1; i <= NumPolygonalExcavations(); ++i)
    {
        const CPolygonalExcavation& e = GetPolygonalExcavation(i);
        check.Record("Polygonal Excavation", i);
        check.Value("Surface Level", e.GetSurfaceLevel());
        for (int c = 1; c <= e.NumCoords(); ++c)
        {
            check.Point(fmt::format("Corner {}", c), e.GetCoord(c));
        }
        // Base levels have their own count, so they are walked separately from the corners.
        for (int c = 1; c <= e.NumBaseLevels(); ++c)
        {
            check.Value(fmt::format("Base Level {}", c), e.GetBaseLevel(c));
        }
        // The level counts only when this option is on; otherwise whatever it holds is passed
        // over.
        if (e.GetAllowGMCalcnToLevel())
        {
            check.Value("Level", e.GetAllowGMCalcnToLevelValue());
        }
    }
    for (int i = 1; i <= NumCircularExcavations(); ++i)
    {
        const CCircularExcavation& e = GetCircularExcavation(i);
        check.Record("Circular Excavation", i);
        check.Value("Surface Level", e.GetSurfaceLevel());
        check.Value("Base Level", e.GetBaseLevel());
        check.Size("Diameter", e.GetDiameter());
        check.Point("Centre", e.GetCentre());
        if (e.GetAllowGMCalcnToLevel())
        {
            check.Value("Level", e.GetAllowGMCalcnToLevelValue());
        }
    }
    for (int i = 1; i <= NumDisplacementPoints(); ++i)
    {
        check.Record("Displacement Point", i);
        check.Point("Location", GetDisplacementPoint(i).GetPoint());
    }
    for (int i = 1; i <= NumDisplacementLines(false); ++i)
    {
        check.Record("Displacement Line", i);
        check.Point("Start", GetDisplacementLine(i).GetStart());
        check.Point("End", GetDisplacementLine(i).GetEnd());
    }
    for (int i = 1; i <= NumPolylines(); ++i)
    {
        const Tarvex::Data::CPolylinePlus& p = GetPolyline(i);
        check.Record("Polyline", i);
        // Points are indexed from 0, unlike the records, so k + 1 makes the first one "Point 1" in
        // the message.
        for (int k = 0; k < p.NumPoint(); ++k)
        {
            check.Point(fmt::format("Point {}", k + 1), p.Point(k));
        }
    }
    for (int i = 1; i <= NumDisplacementGrids(); ++i)
    {
        const Tarvex::Data::CDisplacementGrid& g = GetDisplacementGrid(i);
        check.Record("Displacement Grid", i);
        check.Point("Start", g.GetStart());
        check.Point("End", g.GetEnd());
        check.Value("Extrusion Distance", g.GetExtrusionDistance());
    }
    for (int i = 1; i <= NumSpecificBuildings(); ++i)
    {
        const CSpecificBuilding& b = GetSpecificBuilding(i);
        check.Record("Specific Building", i);
        check.Value("Start Distance Along Line", b.GetLineStart());
        check.Value("End Distance Along Line", b.GetLineEnd());
        check.Size("Height", b.GetHeight());
        // A refused height is still passed on. Its own message comes first, ahead of those for
        // values fetched with it.
        PropertiesValues(check, b.GetBuildingDamageProperties(), b.GetHeight());
    }
    for (int i = 1; i <= NumGenericBuildings(); ++i)
    {
        const CGenericBuilding& b = GetGenericBuilding(i);
        check.Record("Generic Building", i);
        check.Value("Transect Interval", b.GetInterval());
        check.Value("Transect Length", b.GetLength());
        // These ratios are numbered from 1, so the index is used in the message unchanged.
        for (int k = 1; k <= b.NumLOverH(); ++k)
        {
            check.Value(fmt::format("L/H value {}", k), b.GetLOverH(k));
        }
        // The 0.0 stands in the height's place and reaches only the beam getters, so it plays no
        // part when the building has default properties.
        PropertiesValues(check, b.GetBuildingDamageProperties(), 0.0);
    }
    for (int i = 1; i <= NumSpecificUtilities(); ++i)
    {
        const CSpecificUtility& u = GetSpecificUtility(i);
        check.Record("Specific Utility", i);
        check.Value("Start Distance Along Line", u.GetLineStart());
        check.Value("End Distance Along Line", u.GetLineEnd());
        check.Value("Pipe Segment Length", u.GetPipeLength());
    }
    for (int i = 1; i <= NumGenericUtilities(); ++i)
    {
        const CGenericUtility& u = GetGenericUtility(i);
        check.Record("Generic Utility", i);
        check.Value("Transect Interval", u.GetInterval());
        check.Value("Transect Length", u.GetLength());
        check.Value("Pipe Segment Length", u.GetPipeLength());
    }
    for (int i = 1; i <= NumUtilityDimensions(); ++i)
    {
        const CUtilityDimension& d = GetUtilityDimension(i);
        check.Record("Utility Dimension", i);
        // Both are Sizes, so zero is accepted and only values below it are refused for their sign.
        check.Size("Internal Diameter", d.GetInternalDiameter());
        check.Size("Wall Thickness", d.GetWallThickness());
    }
    for (int i = 1; i <= NumRailTracks(); ++i)
    {
        const CRailTrack& r = GetRailTrack(i);
        check.Record("Rail Track", i);
        check.Value("Start Distance Along Polyline", r.GetPolylineStart());
        check.Value("End Distance Along Polyline", r.GetPolylineEnd());
        check.Size("Track Width", r.GetWidth());
        check.Value("Assessment Interval", r.GetAssessmentInterval());
    }
    for (int i = 1; i <= NumStageProperties(); ++i)
    {
        const std::vector<double>& values = GetStageProperty(i).GetValues();
        check.Record("Stage Property", i);
        // A plain vector indexed from 0, so values[0] is reported as "Value 1". An empty list
        // brings no message.
        for (std::size_t k = 0; k < values.size(); ++k)
        {
            check.Value(fmt::format("Value {}", k + 1), values[k]);
        }
    }
    return check.Found();
}
