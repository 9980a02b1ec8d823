/*
 * Works out what the excavation dialogs ask, refuse, store and draw, without touching a window.
 * Curve changes start from StdPartner, whose answer PairCurveChange turns into a question and a
 * partner position; PlanCurveGridChange gathers these for the sides and stores nothing. The checks
 * return a text with a control id and leave showing it to the caller. Corner rows reach display
 * units through LoadCornerRow and go back through SaveCornerRow, which needs the same factors to
 * recognise unchanged values. The sketch keeps state: SetUp has to run before its mapping and size
 * methods, which read the ranges and scales it sets.
 */
#include "groundel/core/dialogs/ExcavationDialogRules.h"

#include "groundel/core/dialogs/JoinIndexList.h"
#include "groundelcal/sources/curves/GMCurve.h"

#include <fmt/printf.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Groundel::Dialogs
{

using Tarvex::GeoGlobal::EDirection;

std::string ReEntrantCornerWarning()
{
    return std::string("This excavation has one or more re-entrant corners. ") +
           "The use of re-entrant corners is permitted but not recommended.\n\nCIRIA C580/C760, on which Groundel's "
           "method for modelling ground movements behind walls of excavations is based, considers only movements for "
           "points lying at right angles behind single walls.  It does not consider how movements should be "
           "calculated within the zone of influence of re-entrant corners, i.e. where movements would be influenced "
           "by two walls adjacent to the re-entrant corner.  By default, Groundel will merely sum the effects from "
           "both walls, making no allowance for interaction or stiffening of the corner. Please refer to help manual "
           "for artificial smoothing options.\n\nRe-entrant corners should be used with caution.  Results in their "
           "vicinity should be validated independently.";
}

// ---- CIRIA pairs

int StdPartner(EDirection d, int position)
{
    if (d == Tarvex::GeoGlobal::VERTICAL)
    {
        // The range is tested before the cast, so a position outside the standard curves never
        // reaches the partner lookups and simply has no partner.
        if (position < 0 || position >= CGMCurve::NUM_STD_VERT_CURVES)
        {
            return -1;
        }
        const auto v = static_cast<CGMCurve::EStdVertCurve>(position);
        return CGMCurve::HasHorzStdPartnerCurve(v) ? CGMCurve::GetHorzStdPartnerCurve(v) : -1;
    }
    if (position < 0 || position >= CGMCurve::NUM_STD_HORZ_CURVES)
    {
        return -1;
    }
    const auto h = static_cast<CGMCurve::EStdHorzCurve>(position);
    return CGMCurve::HasVertStdPartnerCurve(h) ? CGMCurve::GetVertStdPartnerCurve(h) : -1;
}

// A new curve with a standard partner decides the matter: the question is returned and that
// partner taken, whatever storedPartner is. Otherwise the stored curve is looked up from its own
// direction. If it belongs to a pair, the change would split that pair, so the partner falls back
// to 0, no movement. When neither curve has a partner, the stored one stays and nothing is asked.
SCurvePairing PairCurveChange(EDirection changed, int position, int storedPartner)
{
    const EDirection other = changed == Tarvex::GeoGlobal::VERTICAL ? Tarvex::GeoGlobal::HORIZONTAL
                                                                     : Tarvex::GeoGlobal::VERTICAL;
    const char* word = changed == Tarvex::GeoGlobal::VERTICAL ? kWordVertical : kWordHorizontal;
    const char* otherWord = changed == Tarvex::GeoGlobal::VERTICAL ? kWordHorizontal : kWordVertical;
    if (const int partner = StdPartner(changed, position); partner >= 0)
    {
        return {fmt::sprintf(kCiriaToCiria, word, otherWord, otherWord), partner};
    }
    if (StdPartner(other, storedPartner) >= 0)
    {
        return {fmt::sprintf(kCiriaToOther, word, otherWord, otherWord), 0};
    }
    return {std::string(), storedPartner};
}

// Looks from both ends, because either curve may be the one that demands a partner. A user-defined
// vertical curve gives h = -1 and passes the first test, yet a CIRIA horizontal curve beside it
// still fails the second. Two curves without partners pass.
bool BreaksCiriaPair(int vertical, int horizontal)
{
    const int h = StdPartner(Tarvex::GeoGlobal::VERTICAL, vertical);
    const int v = StdPartner(Tarvex::GeoGlobal::HORIZONTAL, horizontal);
    return (h >= 0 && h != horizontal) || (v >= 0 && v != vertical);
}

// Runs over the sides twice: first to find out whether something must be asked, then to list the
// new positions. With 4 sides, row 2 and allRows, the first pass looks at sides 1, 3 and 4, and
// the second lists sides 1 to 4. The excavation is only read, so the caller has to apply the
// result once the user agrees.
SCurveGridChange PlanCurveGridChange(const CPolygonalExcavation& excavation, EDirection changed, int position,
                                     int row, bool allRows)
{
    const EDirection other = changed == Tarvex::GeoGlobal::VERTICAL ? Tarvex::GeoGlobal::HORIZONTAL
                                                                     : Tarvex::GeoGlobal::VERTICAL;
    const int count = excavation.NumExcavationCorners();
    auto stored = [&](int i, EDirection d) {
        // A side without a corner record counts as holding position 0 in both directions.
        return excavation.ExcavationCornerExists(i) ? excavation.GetExcavationCorner(i).GetGMCurve(d) : 0;
    };
    SCurveGridChange change;
    for (int i = allRows ? 1 : row; i <= (allRows ? count : row); ++i)
    {
        // With allRows the starting row neither raises the question nor counts as something to
        // change, which is why a single side leaves considered false.
        if (allRows && i == row)
        {
            continue;
        }
        change.considered = true;
        const auto pairing = PairCurveChange(changed, position, stored(i, other));
        if (!pairing.question.empty())
        {
            change.question = pairing.question;
            // The first side with a question settles the text, so the user is asked once and not
            // once per side.
            break;
        }
    }
    if (!change.considered)
    {
        return change;
    }
    // The sides are listed even when a question is pending. Each partner is worked out afresh,
    // because sides without a pair keep their own stored curve and so may differ.
    for (int i = allRows ? 1 : row; i <= (allRows ? count : row); ++i)
    {
        const int partner = PairCurveChange(changed, position, stored(i, other)).partner;
        const int vertical = changed == Tarvex::GeoGlobal::VERTICAL ? position : partner;
        const int horizontal = changed == Tarvex::GeoGlobal::VERTICAL ? partner : position;
        change.sides.push_back({i, {vertical, horizontal}});
    }
    return change;
}

bool AllSidesHaveCurve(const CPolygonalExcavation& excavation, EDirection d, int position)
{
    // Only stored corner records are compared; with none at all the answer is true.
    for (const auto& corner : excavation.GetExcavationCorners())
    {
        if (corner.GetGMCurve(d) != position)
        {
            return false;
        }
    }
    return true;
}

// ---- names

namespace
{

bool SameName(const std::string& a, const std::string& b)
{
    // The four-iterator form of std::equal also compares lengths, so a name does not match a
    // longer one that begins with it. The casts are needed because std::tolower is undefined for
    // negative char values other than EOF.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

bool NameInUse(const std::vector<std::string>& names, const std::string& name, int except)
{
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // The default except of -1 equals no index, so then the whole list is searched.
        if (static_cast<int>(i) != except && SameName(names[i], name))
        {
            return true;
        }
    }
    return false;
}

// Numbering starts at 2: for "Pit" the proposals are "Copy of Pit", "Copy 2 of Pit", "Copy 3 of
// Pit" and so on until one is free. NameInUse ignores letter case, so "copy of pit" blocks the
// first proposal too.
std::string MakeCopyName(const std::vector<std::string>& names, const std::string& name)
{
    std::string proposal = "Copy of " + name;
    for (int count = 2; NameInUse(names, proposal); ++count)
    {
        proposal = fmt::sprintf("Copy %i of %s", count, name);
    }
    return proposal;
}

// ---- checks

bool IntersectEdges(const Tarvex::Data::CEdge& a, const Tarvex::Data::CEdge& b, double& t1, double& t2)
{
    // Solves a.Start + t1 * u = b.Start + t2 * v with cross products. For a from (0,0) to (4,0)
    // and b from (1,-1) to (1,1) the denominator is 8, t1 = 2 / 8 = 0.25 and t2 = 4 / 8 = 0.5.
    const Vec2<double> u = a.Vector();
    const Vec2<double> v = b.Vector();
    const double denominator = u.x * v.y - u.y * v.x;
    const double scale = u.Length() * v.Length();
    // Dividing the cross product by both lengths gives the sine of the angle, so the tolerance
    // does not depend on how long the walls are. The negated comparison also catches a wall of
    // zero length and lengths that are not numbers. t1 and t2 are left untouched here.
    if (!(scale > 0) || std::abs(denominator) <= 1e-12 * scale)
    {
        return false;
    }
    const Vec2<double> d = b.Start() - a.Start();
    t1 = (d.x * v.y - d.y * v.x) / denominator;
    t2 = (d.x * u.y - d.y * u.x) / denominator;
    return true;
}

std::optional<SCheckFailure> CheckPerimeter(const CPolygonalExcavation& excavation, bool smoothing)
{
    const int n = excavation.NumCoords();
    if (n < 3)
    {
        return SCheckFailure{kPerimeterTooShort, kIdGridFrame};
    }
    if (smoothing)
    {
        const auto& polygon = excavation.GetPolygon();
        for (int i = 0; i < n; ++i)
        {
            // Starting at i + 2 leaves out the neighbouring wall, which shares a corner with wall
            // i, and tests each pair once.
            for (int j = i + 2; j < n; ++j)
            {
                if (i == 0 && j == n - 1)
                {
                    continue; // the first and the last wall share corner 1
                }
                double t1 = 0;
                double t2 = 0;
                // The bounds are strict, so walls that merely touch at an end point do not count
                // as crossing.
                if (IntersectEdges(polygon.Edge(i), polygon.Edge(j), t1, t2) && t1 > 0 && t1 < 1 && t2 > 0 && t2 < 1)
                {
                    // Wall i runs from corner i + 1 to i + 2 in the user's numbering, and the last
                    // wall closes back to corner 1. With 4 corners, i = 1 and j = 3 name
                    // coordinates 2 and 3 against 4 and 1.
                    return SCheckFailure{fmt::sprintf(kWallsCross, i + 1, i + 2, j + 1, j == n - 1 ? 1 : j + 2),
                                         kIdGridFrame};
                }
            }
        }
        return std::nullopt;
    }
    std::vector<int> stiffened;
    if (excavation.GetStiffenedReEntrantCorners(stiffened))
    {
        return SCheckFailure{fmt::sprintf(kStiffenedReEntrant, JoinIndexList(stiffened, ", ", true)), -1};
    }
    return std::nullopt;
}

std::vector<SCheckFailure> CheckLevels(const SLevelValues& values, int surfaceFocus, int levelFocus)
{
    std::vector<SCheckFailure> failures;
    // Written so that a level that is not a number fails too.
    if (!(values.surface >= values.lowestAllowed))
    {
        failures.push_back({kSurfaceBelowBase, surfaceFocus});
    }
    // The level matters only when a surface-only curve is in use and is applied up to a level. A
    // level equal to the surface passes.
    if (values.surfaceOnlyCurve && values.applyToLevel && !(values.level <= values.surface))
    {
        failures.push_back({kSurfaceCurveLevelAbove, levelFocus});
    }
    return failures;
}

std::vector<SCheckFailure> CheckCircularValues(const SLevelValues& values, double diameter)
{
    // The diameter is looked at only once the levels pass, so the two kinds of failure never
    // appear together.
    auto failures = CheckLevels(values, kIdCircSurfaceLevel, kIdCircSurfaceCurveLevel);
    if (!failures.empty())
    {
        return failures;
    }
    if (diameter < 0)
    {
        failures.push_back({kDiameterNegative, -1});
    }
    else if (!(diameter > 0) || !std::isfinite(diameter))
    {
        failures.push_back({kDiameterZero, -1});
    }
    return failures;
}

bool NeedsReEntrantWarning(const CPolygonalExcavation& excavation)
{
    return !excavation.GetPolygon().IsConvex();
}

// ---- corner grid

SCornerFields CornerFields(bool smoothing)
{
    // The braces apply the fixed field numbers 1 to 9 from the struct and set the rest to 0. Only
    // the fields after prevP2 depend on smoothing: without the two fraction columns, the next
    // side's values start at 10 instead of 11.
    SCornerFields f{};
    if (smoothing)
    {
        f.count = 14;
        f.prevFraction = 10;
        f.nextD = 11;
        f.nextP1 = 12;
        f.nextP2 = 13;
        f.nextFraction = 14;
    }
    else
    {
        f.count = 12;
        f.prevFraction = 0;
        f.nextD = 10;
        f.nextP1 = 11;
        f.nextP2 = 12;
        f.nextFraction = 0;
    }
    return f;
}

std::optional<std::string> CornerValueError(ECornerValue kind, double shown)
{
    switch (kind)
    {
    case ECornerValue::kD:
        // Lengths have no upper limit, so infinity needs its own test; the negated comparison
        // catches values that are not numbers.
        if (!(shown >= 0) || !std::isfinite(shown))
        {
            return "d values must not be negative";
        }
        return std::nullopt;
    case ECornerValue::kP1Star:
    case ECornerValue::kP2Star:
    case ECornerValue::kTransitionFraction:
        break;
    }
    // The remaining kinds are checked as percentages, in shown units: 100 passes and 100.5 fails.
    // A value that is not a number fails both comparisons and goes on to the message.
    if (shown >= 0 && shown <= 100)
    {
        return std::nullopt;
    }
    switch (kind)
    {
    case ECornerValue::kP1Star:
        return "p1* values must be between 0% and 100%";
    case ECornerValue::kP2Star:
        return "p2* values must be between 0% and 100%";
    default:
        return "Transition zone fraction values must be between 0% and 100%";
    }
}

namespace
{

CExcavationCorner StoredOrDefault(const CPolygonalExcavation& excavation, int n)
{
    return excavation.ExcavationCornerExists(n) ? excavation.GetExcavationCorner(n) : CExcavationCorner();
}

} // namespace

// Overwrites the eight side values only; the row's coordinates, base level and the arc, stiffened
// and linear flags stay as they are.
void ResetSideValues(SCornerRow& row, const CPolygonalExcavation& excavation, int n, const SCornerFactors& factors)
{
    const CExcavationCorner c = StoredOrDefault(excavation, n);
    row.prevD = c.GetPreviousEdge_d() * factors.length;
    row.prevP1 = c.GetPreviousEdge_p1Star() * factors.fraction;
    row.prevP2 = c.GetPreviousEdge_p2Star() * factors.fraction;
    row.prevFraction = c.GetPreviousEdge_TransitionZoneFraction() * factors.fraction;
    row.nextD = c.GetNextEdge_d() * factors.length;
    row.nextP1 = c.GetNextEdge_p1Star() * factors.fraction;
    row.nextP2 = c.GetNextEdge_p2Star() * factors.fraction;
    row.nextFraction = c.GetNextEdge_TransitionZoneFraction() * factors.fraction;
}

SCornerRow LoadCornerRow(const CPolygonalExcavation& excavation, int n, const SCornerFactors& factors)
{
    SCornerRow row;
    // A row past the end of the outline keeps the 0 coordinates of a new SCornerRow.
    if (excavation.CoordExists(n))
    {
        const auto p = excavation.GetCoord(n);
        row.x = p.x * factors.length;
        row.y = p.y * factors.length;
    }
    row.baseLevel = excavation.BaseLevelExists(n) ? excavation.GetBaseLevel(n) * factors.length : 0.0;
    const CExcavationCorner c = StoredOrDefault(excavation, n);
    row.arc = c.GetArcEnabled();
    row.stiffened = c.GetStiffened();
    row.linear = c.IsLinearStiffening();
    ResetSideValues(row, excavation, n, factors);
    return row;
}

// Each value of the row is compared with what LoadCornerRow would show for the stored one, and
// only a differing value is converted back. With a fraction factor of 100, a stored 0.25 shows as
// 25; if the row still holds 25, 0.25 itself is written, while 30 is stored as 30 / 100.
void SaveCornerRow(CPolygonalExcavation& excavation, int n, const SCornerRow& row, bool smoothing,
                   const SCornerFactors& factors)
{
    if (n < 1)
    {
        return;
    }
    // A value left as the row showed it keeps the stored one bit for bit (a stored 0.0001 m
    // shown in feet and divided back would not): an unchanged row changes nothing.
    const bool had = excavation.CoordExists(n);
    // The old state has to be read in full before the first setter runs, since the setters
    // overwrite what the comparisons need.
    const SCornerRow shown = LoadCornerRow(excavation, n, factors);
    const Vec2<double> oldCoord = had ? excavation.GetCoord(n) : Vec2<double>();
    const double oldBase = excavation.BaseLevelExists(n) ? excavation.GetBaseLevel(n) : 0.0;
    const bool stored = excavation.ExcavationCornerExists(n);
    const CExcavationCorner old = StoredOrDefault(excavation, n);
    const auto keep = [had](double value, double shownValue, double storedValue, double factor)
    { return had && value == shownValue ? storedValue : value / factor; };
    // Corner values depend on whether a corner record existed, not on the coordinate. Without a
    // record the row's values are converted even when they equal the defaults shown.
    const auto keepCorner = [stored](double value, double shownValue, double storedValue, double factor)
    { return stored && value == shownValue ? storedValue : value / factor; };
    excavation.SetCoord(n, Vec2<double>(keep(row.x, shown.x, oldCoord.x, factors.length),
                                        keep(row.y, shown.y, oldCoord.y, factors.length)));
    excavation.SetBaseLevel(n, keep(row.baseLevel, shown.baseLevel, oldBase, factors.length));
    const int vertical = stored ? old.GetGMCurve(Tarvex::GeoGlobal::VERTICAL) : 0;
    const int horizontal = stored ? old.GetGMCurve(Tarvex::GeoGlobal::HORIZONTAL) : 0;
    // With smoothing off the grid has no fraction columns, so the row's fractions are ignored and
    // the stored ones carried over, or 0 without a record.
    const double prevFraction =
        smoothing ? keepCorner(row.prevFraction, shown.prevFraction, old.GetPreviousEdge_TransitionZoneFraction(),
                               factors.fraction)
                  : (stored ? old.GetPreviousEdge_TransitionZoneFraction() : 0.0);
    const double nextFraction =
        smoothing ? keepCorner(row.nextFraction, shown.nextFraction, old.GetNextEdge_TransitionZoneFraction(),
                               factors.fraction)
                  : (stored ? old.GetNextEdge_TransitionZoneFraction() : 0.0);
    // The whole record is replaced, so whatever the row does not hold, such as the two curve
    // positions, must be passed in again or it would be lost.
    excavation.SetExcavationCorner(
        n, CExcavationCorner(row.stiffened, row.linear,
                             keepCorner(row.prevD, shown.prevD, old.GetPreviousEdge_d(), factors.length),
                             keepCorner(row.prevP1, shown.prevP1, old.GetPreviousEdge_p1Star(), factors.fraction),
                             keepCorner(row.prevP2, shown.prevP2, old.GetPreviousEdge_p2Star(), factors.fraction),
                             prevFraction, keepCorner(row.nextD, shown.nextD, old.GetNextEdge_d(), factors.length),
                             keepCorner(row.nextP1, shown.nextP1, old.GetNextEdge_p1Star(), factors.fraction),
                             keepCorner(row.nextP2, shown.nextP2, old.GetNextEdge_p2Star(), factors.fraction),
                             nextFraction, row.arc, vertical, horizontal));
}

// One row number addresses three separate stores, so all three calls belong together; leaving one
// out would shift levels or stiffening onto other corners. For rows 2 to 3 the outline call gets 2
// and 4, the other two get 2 and 3.
void DeleteCornerRows(CPolygonalExcavation& excavation, int first, int last)
{
    excavation.DeleteCoord(first, last + 1);
    excavation.DeleteBaseLevel(first, last);
    excavation.DeleteExcavationCorner(first, last);
}

void InsertCornerRows(CPolygonalExcavation& excavation, int first, int count)
{
    excavation.InsertCoord(first, count);
    excavation.InsertBaseLevel(first, count);
    excavation.InsertExcavationCorner(first, count);
}

// ---- sketch

int ToDeviceInt(double v)
{
    // Far beyond any window, yet safe to add a radius to.
    constexpr double kLimit = 1e9;
    // Needs its own test because std::clamp cannot bring NaN into range, and converting it to int
    // is undefined.
    if (std::isnan(v))
    {
        return 0;
    }
    // The cast drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// Takes the outline's extent, widens it where it is flat, and derives one scale for both axes. A
// 400 x 300 area has 4000 x 3000 logical units; an outline 20 wide and 10 high gives 200 and 300
// units per metre-length of the model, and the smaller, 200, is used so that both directions fit.
void CExcavationSketch::SetUp(int w, int h, const CPolygonalExcavation* excavation)
{
    m_w = 10.0 * w;
    m_h = 10.0 * h;
    if (excavation != nullptr && excavation->NumCoords() > 0)
    {
        m_xmin = excavation->GetXMin();
        m_xmax = excavation->GetXMax();
        m_ymin = excavation->GetYMin();
        m_ymax = excavation->GetYMax();
    }
    else
    {
        m_xmin = 2000;
        m_xmax = -2000;
        m_ymin = 2000;
        m_ymax = -2000;
    }
    constexpr double kTiny = 1e-10;
    // An outline shrunk to one point has no extent to borrow from, so it gets a fixed 800 in each
    // direction. This has to come before the two tests below, which take the missing span from the
    // other axis.
    if (std::abs(m_xmax - m_xmin) < kTiny && std::abs(m_ymax - m_ymin) < kTiny)
    {
        m_xmin -= 400;
        m_xmax += 400;
        m_ymin -= 400;
        m_ymax += 400;
    }
    // An outline with no width gets its height as width, centred on the line: x = 5 with y from 0
    // to 10 becomes x from 0 to 10. Without this the scale below would divide by zero.
    if (std::abs(m_xmax - m_xmin) < kTiny)
    {
        const double half = (m_ymax - m_ymin) / 2;
        m_xmin -= half;
        m_xmax += half;
    }
    if (std::abs(m_ymax - m_ymin) < kTiny)
    {
        const double half = (m_xmax - m_xmin) / 2;
        m_ymin -= half;
        m_ymax += half;
    }
    m_sy = m_h / (m_ymax - m_ymin);
    m_sx = m_w / (m_xmax - m_xmin);
    // The keep-aspect flag is always set.
    m_sx = m_sy = std::min(m_sx, m_sy);
}

// The middle of the extent lands on logical (0, 0), so points left of or below it come out
// negative. With x from 0 to 20 and a scale of 200, x = 0 maps to -2000 and x = 20 to 2000.
SSketchPoint CExcavationSketch::Map(const Vec2<double>& p) const
{
    return {ToDeviceInt((p.x - (m_xmin + m_xmax) / 2) * m_sx), ToDeviceInt((p.y - (m_ymin + m_ymax) / 2) * m_sy)};
}

// One eightieth of the larger drawn dimension: an outline drawn 4000 x 2000 gets max(50, 25) = 50.
// For the empty frame both span and scale are negative, so the product is still positive.
int CExcavationSketch::CornerRadius() const
{
    return std::max(ToDeviceInt((m_xmax - m_xmin) * m_sx / 80), ToDeviceInt((m_ymax - m_ymin) * m_sy / 80));
}

// Half the logical width including the margin: 4000 units give 1.3 * 4000 / 2 = 2600.
int CExcavationSketch::HalfWidth() const
{
    return ToDeviceInt((1 + kMargin) * m_w / 2);
}

int CExcavationSketch::HalfHeight() const
{
    return ToDeviceInt((1 + kMargin) * m_h / 2);
}

std::optional<int> CExcavationSketch::XAxisY() const
{
    // This is where Map would put y = 0. With y from 2 to 12 and a scale of 200 it is -14 * 200 /
    // 2 = -1400, inside a half height of 1950, so the axis is drawn.
    const int ya = ToDeviceInt(-(m_ymin + m_ymax) * m_sy / 2);
    if (ya >= -HalfHeight() && ya <= HalfHeight())
    {
        return ya;
    }
    return std::nullopt;
}

std::optional<int> CExcavationSketch::YAxisX() const
{
    // The same step for x = 0. An outline far from the model's origin puts the axis beyond the
    // frame, and the empty result tells the caller to leave it out.
    const int xa = ToDeviceInt(-(m_xmin + m_xmax) * m_sx / 2);
    if (xa >= -HalfWidth() && xa <= HalfWidth())
    {
        return xa;
    }
    return std::nullopt;
}

} // namespace Groundel::Dialogs
