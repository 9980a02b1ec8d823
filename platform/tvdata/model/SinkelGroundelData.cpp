/*
 * Keeps the points, lines, polylines and grids at which displacements are reported, along with
 * reference polylines, imported displacement sets and background data, and answers questions about
 * their results. Items are numbered from 1, and GetDisplacementData joins the four displacement
 * lists into one run of numbers that loops over mixed items rely on. Results sit inside the items
 * by stage, and imported displacements are added to them by matching coordinates. Displacement
 * polylines refer to reference polylines by number, so deleting a polyline also calls for
 * AdjustPolylineIndicesOfDisplacementPolylines. The error and warning checks append to the
 * caller's messages and return whether they added one.
 */
#include "tvdata/model/SinkelGroundelData.h"

#include "tvutil/units/Unit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/printf.h>

namespace Tarvex
{

namespace GeoGlobal
{

// Replaces the whole unit set, so selections the caller made earlier are lost, including those for
// dimensions not listed here.
void SetGeoUnitDefaults(Data::CUnit& units)
{
    // The reset has to come first; after the selections it would wipe them out.
    units = Data::CUnit();
    units.SetCurSel(dimDisplacement, units.FindUnit(dimDisplacement, "mm"));
    units.SetCurSel(dimForce, units.FindUnit(dimForce, "kN"));
    units.SetCurSel(dimStress, units.FindUnit(dimStress, "kPa"));
    units.SetCurSel(dimMass, units.FindUnit(dimMass, "t"));
    units.SetCurSel(dimAngle, units.FindUnit(dimAngle, "\u00B0"));
}

} // namespace GeoGlobal

namespace Data
{

namespace
{

// Stores item as number n, counting from 1, and grows the list when n lies past its end. With 2
// items and n = 5 the list becomes 5 long, items 3 and 4 are default constructed and item 5 is the
// given one. Numbers below 1 are ignored.
template <class T>
void SetOne(std::vector<T>& list, int n, const T& item)
{
    if (n < 1)
    {
        return;
    }
    if (static_cast<std::size_t>(n) > list.size())
    {
        list.resize(static_cast<std::size_t>(n));
    }
    list[static_cast<std::size_t>(n - 1)] = item;
}

// Puts item before number n and moves later items up by one. Unlike SetOne it never leaves gaps or
// refuses a number: n is clamped, so with 3 items n = 10 appends and n = -4 inserts at the front.
template <class T>
void InsertOne(std::vector<T>& list, int n, const T& item)
{
    const std::size_t pos = std::min(list.size(), static_cast<std::size_t>(std::max(1, n) - 1));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), item);
}

// Deletes items first to last, both counted from 1 and both included. A last of -1 means only the
// item at first, and a last past the end is cut back to the list size. A first outside the list,
// or any other last below first, changes nothing.
template <class T>
void DeleteRange(std::vector<T>& list, int first, int last)
{
    const int count = static_cast<int>(list.size());
    if (first < 1 || first > count)
    {
        return;
    }
    int end = 0;
    if (last == -1)
    {
        end = first;
    }
    else if (last >= first)
    {
        end = std::min(last, count);
    }
    else
    {
        return;
    }
    // An inclusive end counted from 1 equals an exclusive end counted from 0, so only first is
    // shifted. With 5 items, first = 2 and last = 9, end becomes 5 and indices 1 to 4 go, leaving
    // item 1.
    list.erase(list.begin() + (first - 1), list.begin() + end);
}

// With bCalculateOnly the result is a count of flagged items, not a valid upper limit for item
// numbers, because unflagged items may sit between flagged ones.
template <class T>
int CountItems(const std::vector<T>& list, bool bCalculateOnly)
{
    if (!bCalculateOnly)
    {
        return static_cast<int>(list.size());
    }
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const T& t) { return t.GetCalculate(); }));
}

// all: every item has the flag (and there is one); otherwise some item has it.
template <class T, class F>
bool GroupFlag(const std::vector<T>& list, bool all, F flag)
{
    // std::all_of returns true for an empty range, so without this test an empty list would report
    // that all its items have the flag.
    if (list.empty())
    {
        return false;
    }
    if (all)
    {
        return std::all_of(list.begin(), list.end(), flag);
    }
    return std::any_of(list.begin(), list.end(), flag);
}

// Adds each imported displacement lying at the result's position to that result, so several
// imported rows at one place accumulate. All three coordinates must match. Both sides are marked
// as matched, and nothing here clears a mark set earlier.
void MergeInto(GeoDispResult& r, std::vector<CImportedDisplacement>& imported, double tolerance)
{
    for (CImportedDisplacement& d : imported)
    {
        if (SinkelGroundelData::CoordinatesMatch(d.GetXpoint(), r.GetXpoint(), tolerance) &&
            SinkelGroundelData::CoordinatesMatch(d.GetYpoint(), r.GetYpoint(), tolerance) &&
            SinkelGroundelData::CoordinatesMatch(d.GetZpoint(), r.GetZpoint(), tolerance))
        {
            r.SetXdisplacement(r.GetXdisplacement() + d.GetXdisplacement());
            r.SetYdisplacement(r.GetYdisplacement() + d.GetYdisplacement());
            r.SetZdisplacement(r.GetZdisplacement() + d.GetZdisplacement());
            r.SetImportMatch(1);
            d.SetImportMatch(1);
        }
    }
}

// Runs MergeInto over each position of one item for the given stage.
void MergeIntoItem(CDisplacementData& item, int stage, std::vector<CImportedDisplacement>& imported, double tolerance)
{
    for (int i = 0; i < item.NumI(); ++i)
    {
        for (int j = 0; j < item.NumJ(); ++j)
        {
            // Positions with no result for this stage are skipped, so importing adds to calculated
            // results and does not create new ones.
            if (!item.HasResult(stage, i, j))
            {
                continue;
            }
            GeoDispResult r = item.GetResultFromPosition(stage, i, j);
            MergeInto(r, imported, tolerance);
            // r is a local copy, so the sums and the match mark would be lost without writing it
            // back.
            item.SetResult(stage, i, j, r);
        }
    }
}

// Widens the box lo to hi so that it includes p. While any is false the box has no content yet, so
// the first point overwrites both corners and their incoming values don't matter.
void Extend(Vec3<double>& lo, Vec3<double>& hi, const Vec3<double>& p, bool& any)
{
    if (!any)
    {
        lo = hi = p;
        any = true;
        return;
    }
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

} // namespace

SinkelGroundelData::SinkelGroundelData() : BaseEntity(0) {}

SinkelGroundelData::~SinkelGroundelData() = default;

// Clears the data lists and the background but leaves the graphic settings as they are.
void SinkelGroundelData::Empty()
{
    m_points.clear();
    m_lines.clear();
    m_dispPolylines.clear();
    m_grids.clear();
    m_polylines.clear();
    m_importedSets.clear();
    m_background.Empty();
}

int SinkelGroundelData::NumDisplacementPoints(bool b) const
{
    return CountItems(m_points, b);
}
int SinkelGroundelData::NumDisplacementLines(bool b) const
{
    return CountItems(m_lines, b);
}
int SinkelGroundelData::NumDisplacementPolylines(bool b) const
{
    return CountItems(m_dispPolylines, b);
}
int SinkelGroundelData::NumDisplacementGrids(bool b) const
{
    return CountItems(m_grids, b);
}

namespace
{
// Counts items that have both flags; an item set to interpolate but not to be calculated is left
// out.
template <class T>
int CountInterpolating(const std::vector<T>& list)
{
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const T& t)
                                          { return t.GetCalculate() && t.GetInterpolate_Imported_Displacement(); }));
}
} // namespace

int SinkelGroundelData::NumCalculatedDisplacementLinesWithInterpolation() const
{
    return CountInterpolating(m_lines);
}
int SinkelGroundelData::NumCalculatedDisplacementPolylinesWithInterpolation() const
{
    return CountInterpolating(m_dispPolylines);
}

namespace
{
// Adds up result counts. Elements count from 1 and stages from 0, and -1 stands for all of either.
// For element = 2 and stage = -1, only items[1] is visited and its stages are summed; an element
// number outside the list gives 0.
template <class Items>
int CountResults(const Items& items, int stage, int element)
{
    int count = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        if (element != -1 && static_cast<int>(i) + 1 != element)
        {
            continue;
        }
        if (stage != -1)
        {
            count += items[i].NumResults(stage);
            continue;
        }
        for (int s = 0; s < items[i].NumResultStages(); ++s)
        {
            count += items[i].NumResults(s);
        }
    }
    return count;
}
} // namespace

int SinkelGroundelData::NumDisplacementPointResults(int stage, int element) const
{
    return CountResults(m_points, stage, element);
}

int SinkelGroundelData::NumDisplacementLineResults(int stage, int element) const
{
    return CountResults(m_lines, stage, element);
}

int SinkelGroundelData::NumDisplacementPolylineResults(int stage, int element) const
{
    return CountResults(m_dispPolylines, stage, element);
}

int SinkelGroundelData::NumDisplacementGridResults(int stage, int element) const
{
    return CountResults(m_grids, stage, element);
}

// The placeholders are returned unfilled. The form for one element has {0} and {1}, while the form
// for all elements has only {0}.
std::string SinkelGroundelData::GetDisplacementMessageTemplate(bool allElements)
{
    return allElements ? "Displacements between the result points of each {0} are interpolated linearly from "
                         "the results at those points."
                       : "Displacements between the result points of {0} {1} are interpolated linearly from "
                         "the results at those points.";
}

// Pass false to get the upper limit of the numbers GetDisplacementData accepts. With true the
// total can be smaller than that range, and a loop up to it would miss items at the end.
int SinkelGroundelData::NumDisplacementData(bool b) const
{
    return NumDisplacementPoints(b) + NumDisplacementLines(b) + NumDisplacementPolylines(b) + NumDisplacementGrids(b);
}

int SinkelGroundelData::NumSurfaceTypeDisplacements(int surfaceType) const
{
    int n = 0;
    for (int k = 1; k <= NumDisplacementData(false); ++k)
    {
        if (GetDisplacementData(k)->GetSurfaceType() == surfaceType)
        {
            ++n;
        }
    }
    return n;
}

// Looks up an item by its number in the combined run: points, then lines, then displacement
// polylines, then grids. With 3 points and 2 lines, n = 4 gives k = 3, which is past the points;
// taking off 3 leaves 0, the first line. Numbers outside the run give null. The pointer refers
// into a vector, so inserting or deleting items of that kind can invalidate it.
const CDisplacementData* SinkelGroundelData::GetDisplacementData(int n) const
{
    if (n < 1)
    {
        return nullptr;
    }
    std::size_t k = static_cast<std::size_t>(n - 1);
    if (k < m_points.size())
    {
        return &m_points[k];
    }
    // Subtracting the size of the list just passed turns k into an index within the next one, so
    // the lists must be tried in this fixed order.
    k -= m_points.size();
    if (k < m_lines.size())
    {
        return &m_lines[k];
    }
    k -= m_lines.size();
    if (k < m_dispPolylines.size())
    {
        return &m_dispPolylines[k];
    }
    k -= m_dispPolylines.size();
    if (k < m_grids.size())
    {
        return &m_grids[k];
    }
    return nullptr;
}

void SinkelGroundelData::SetDisplacementPoint(int n, const CDisplacementPoint& p)
{
    SetOne(m_points, n, p);
}
void SinkelGroundelData::SetDisplacementLine(int n, const CDisplacementLine& l)
{
    SetOne(m_lines, n, l);
}
void SinkelGroundelData::SetDisplacementPolyline(int n, const CDisplacementPolyline& p)
{
    SetOne(m_dispPolylines, n, p);
}
void SinkelGroundelData::SetDisplacementGrid(int n, const CDisplacementGrid& g)
{
    SetOne(m_grids, n, g);
}
void SinkelGroundelData::InsertDisplacementPoint(int n, const CDisplacementPoint& p)
{
    InsertOne(m_points, n, p);
}
void SinkelGroundelData::InsertDisplacementLine(int n, const CDisplacementLine& l)
{
    InsertOne(m_lines, n, l);
}
void SinkelGroundelData::InsertDisplacementPolyline(int n, const CDisplacementPolyline& p)
{
    InsertOne(m_dispPolylines, n, p);
}
void SinkelGroundelData::InsertDisplacementGrid(int n, const CDisplacementGrid& g)
{
    InsertOne(m_grids, n, g);
}
void SinkelGroundelData::DeleteDisplacementPoint(int first, int last)
{
    DeleteRange(m_points, first, last);
}
void SinkelGroundelData::DeleteDisplacementLine(int first, int last)
{
    DeleteRange(m_lines, first, last);
}
void SinkelGroundelData::DeleteDisplacementPolyline(int first, int last)
{
    DeleteRange(m_dispPolylines, first, last);
}
void SinkelGroundelData::DeleteDisplacementGrid(int first, int last)
{
    DeleteRange(m_grids, first, last);
}

double SinkelGroundelData::GetDisplacementLineLengthInPlan(int line) const
{
    return GetDisplacementLine(line).GetLength(true);
}

// Plan distance between neighbouring result points. A plan length of 12 with 4 intervals gives 3;
// a line without intervals gives 0 instead of a division by zero.
double SinkelGroundelData::GetLineInterval(int line) const
{
    const CDisplacementLine& l = GetDisplacementLine(line);
    return l.GetIntervalsAlongLine() > 0 ? l.GetLength(true) / l.GetIntervalsAlongLine() : 0.0;
}

// A displacement polyline has no geometry of its own here; its length comes from the reference
// polyline it names by number. A number that matches no polyline gives 0.
double SinkelGroundelData::GetDisplacementPolylineLength(int n) const
{
    const int p = GetDisplacementPolyline(n).GetPolyline();
    return (p >= 1 && p <= NumPolylines()) ? GetPolyline(p).Len(false) : 0.0;
}

// Zero intervals give 0, as in GetLineInterval. An undefined reference polyline also gives 0,
// through the length.
double SinkelGroundelData::GetDisplacementPolylineInterval(int n) const
{
    const int intervals = GetDisplacementPolyline(n).GetIntervalsAlongLine();
    return intervals > 0 ? GetDisplacementPolylineLength(n) / intervals : 0.0;
}

// Finds result point i, counted from 0, by walking step * i along the reference polyline. For a
// length of 20 and 4 intervals the step is 5, so i = 3 lies 15 along it.
Vec3<double> SinkelGroundelData::GetDisplacementPolylineLocation(int n, int i) const
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    // Starting from NaN makes a bad reference or index recognisable: IsPointValidForPlotting
    // rejects such a point, whereas zeros would look like a real location.
    Vec3<double> p(none, none, none);
    const CDisplacementPolyline& dp = GetDisplacementPolyline(n);
    const int pl = dp.GetPolyline();
    if (pl < 1 || pl > NumPolylines() || i < 0 || i >= dp.NumI())
    {
        return p;
    }
    const double step = GetDisplacementPolylineInterval(n);
    GetPolyline(pl).PointAt(step * i, p);
    return p;
}

// Projects the plan displacement on the line's direction by a dot product, positive from start
// towards end. For a plan direction (3, 4) and a displacement (1, 2) the result is (3 + 8) / 5 =
// 2.2. Vertical displacement plays no part.
bool SinkelGroundelData::GetDisplacementParallelToLine(const CDisplacementLine& line, const GeoDispResult& r,
                                                       double& out)
{
    const Vec3<double> d = line.GetEnd() - line.GetStart();
    const double len = d.PlanLength();
    // A line with no plan length has no plan direction, and dividing by len would fail. out keeps
    // the caller's value, so the return value must be checked.
    if (len <= 0.0)
    {
        return false;
    }
    out = (d.x * r.GetXdisplacement() + d.y * r.GetYdisplacement()) / len;
    return true;
}

// Checks the line number before fetching the line, then leaves the projection to the overload that
// takes a line.
bool SinkelGroundelData::GetDisplacementParallelToLine(const GeoDispResult& r, int line, double& out) const
{
    if (line < 1 || line > NumDisplacementLines(false))
    {
        return false;
    }
    return GetDisplacementParallelToLine(GetDisplacementLine(line), r, out);
}

// Component across the line in plan, using the direction turned a quarter turn from x towards y,
// which is (-d.y, d.x). With direction (3, 4) and displacement (1, 2) it is (-4 + 6) / 5 = 0.4.
// Swapping the line's start and end flips the sign.
bool SinkelGroundelData::GetDisplacementPerpendicularToLine(const CDisplacementLine& line, const GeoDispResult& r,
                                                            double& out)
{
    const Vec3<double> d = line.GetEnd() - line.GetStart();
    const double len = d.PlanLength();
    if (len <= 0.0)
    {
        return false;
    }
    out = (-d.y * r.GetXdisplacement() + d.x * r.GetYdisplacement()) / len;
    return true;
}

bool SinkelGroundelData::GetDisplacementPerpendicularToLine(const GeoDispResult& r, int line, double& out) const
{
    if (line < 1 || line > NumDisplacementLines(false))
    {
        return false;
    }
    return GetDisplacementPerpendicularToLine(GetDisplacementLine(line), r, out);
}

// A number outside the list also counts as vertical. GetLineAngle relies on this to turn down bad
// numbers before it fetches the line.
bool SinkelGroundelData::IsDisplacementLineVertical(int line) const
{
    if (line < 1 || line > NumDisplacementLines(false))
    {
        return true;
    }
    const CDisplacementLine& l = GetDisplacementLine(line);
    return (l.GetEnd() - l.GetStart()).PlanLength() <= 0.0;
}

// Plan direction from start to end in radians, measured from the x axis towards y, between -pi and
// pi. When it returns false, angle is left untouched.
bool SinkelGroundelData::GetLineAngle(int line, double& angle) const
{
    if (IsDisplacementLineVertical(line))
    {
        return false;
    }
    const CDisplacementLine& l = GetDisplacementLine(line);
    const Vec3<double> d = l.GetEnd() - l.GetStart();
    // atan2 keeps the quadrant and copes with d.x = 0, which a plain atan of d.y / d.x would not.
    angle = std::atan2(d.y, d.x);
    return true;
}

void SinkelGroundelData::SetPolyline(int n, const CPolylinePlus& p)
{
    SetOne(m_polylines, n, p);
}
void SinkelGroundelData::InsertPolyline(int n, const CPolylinePlus& p)
{
    InsertOne(m_polylines, n, p);
}
// Removes only the polylines themselves. Displacement polylines keep their stored numbers until
// AdjustPolylineIndicesOfDisplacementPolylines is run for the same range.
void SinkelGroundelData::DeletePolyline(int first, int last)
{
    DeleteRange(m_polylines, first, last);
}

// Renumbers the references of displacement polylines for the removal of polylines first to last,
// with the same -1 convention as DeleteRange. On return, list holds the numbers of the
// displacement polylines that referred to a removed row. Their stored reference ends up equal to
// first, so only list tells that their polyline is gone. An invalid range leaves list empty.
void SinkelGroundelData::AdjustPolylineIndicesOfDisplacementPolylines(std::vector<int>& list, int first, int last)
{
    list.clear();
    if (last != -1 && last < first)
    {
        return;
    }
    if (last == -1)
    {
        last = first;
    }
    // Rows must be taken from the top down. Removing 2 and 3 with a reference to 5 gives 4, then
    // 3, as it should. Going upwards, a reference to 4 would drop to 3 at row 2 and then be listed
    // wrongly at row 3, while a reference to 3 would drop to 2 and be missed.
    for (int row = last; row >= first; --row)
    {
        for (std::size_t k = 0; k < m_dispPolylines.size(); ++k)
        {
            CDisplacementPolyline& dp = m_dispPolylines[k];
            if (dp.GetPolyline() == row)
            {
                list.push_back(static_cast<int>(k) + 1);
            }
            else if (dp.GetPolyline() > row)
            {
                dp.SetPolyline(dp.GetPolyline() - 1);
            }
        }
    }
    // Entries were gathered row by row, not in item order. If item 1 refers to row 2 and item 2 to
    // row 3, the list reads 2, 1 before sorting. std::unique drops only neighbouring duplicates,
    // so it needs the sorted order as well.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

void SinkelGroundelData::SetImportedDisplacementsSet(int n, const CImportedDisplacementsSet& s)
{
    SetOne(m_importedSets, n, s);
}
void SinkelGroundelData::InsertImportedDisplacementsSet(int n, const CImportedDisplacementsSet& s)
{
    InsertOne(m_importedSets, n, s);
}
void SinkelGroundelData::DeleteImportedDisplacementsSet(int first, int last)
{
    DeleteRange(m_importedSets, first, last);
}

// Compares two coordinates, strictly within the tolerance. A negative tolerance asks for an
// automatic one that grows with the size of the coordinates. NaN matches nothing.
bool SinkelGroundelData::CoordinatesMatch(double a, double b, double tolerance)
{
    // The later test is strict, so with a tolerance of 0 equal values would fail it without this
    // shortcut.
    if (a == b)
    {
        return true;
    }
    // The automatic value is 0.01 % of the mean magnitude, but at least 1e-6 so that it doesn't
    // vanish near the origin. For two coordinates near 1000 it is 2000 * 0.01 / 200 = 0.1, so 1000
    // and 1000.05 match.
    const double tol = tolerance >= 0.0 ? tolerance : std::max(1e-6, (std::fabs(a) + std::fabs(b)) * 0.01 / 200.0);
    return std::fabs(a - b) < tol;
}

// Adds one imported set to the stored results of a stage, across all four kinds of item. The sums
// replace the stored results, so a second call for the same set and stage adds the displacements
// again. A set number outside the list does nothing.
void SinkelGroundelData::AddImportedDisplacementsToResults(int stage, int set, double tolerance)
{
    if (set < 1 || set > NumImportedDisplacementsSets())
    {
        return;
    }
    // The merge marks matched rows in this working copy, which is passed through all the items so
    // that the marks collect.
    std::vector<CImportedDisplacement> imported = GetImportedDisplacementsSet(set).GetDisplacements();
    for (CDisplacementPoint& p : m_points)
    {
        MergeIntoItem(p, stage, imported, tolerance);
    }
    for (CDisplacementLine& l : m_lines)
    {
        MergeIntoItem(l, stage, imported, tolerance);
    }
    for (CDisplacementPolyline& p : m_dispPolylines)
    {
        MergeIntoItem(p, stage, imported, tolerance);
    }
    for (CDisplacementGrid& g : m_grids)
    {
        MergeIntoItem(g, stage, imported, tolerance);
    }
    // Without this the set would not show which of its rows found a result point.
    GetImportedDisplacementsSet(set).SetDisplacements(imported);
}

// Does the same merge for lines only, on lists owned by the caller; the match marks stay in the
// caller's imported list.
void SinkelGroundelData::Add_Imported_Displacements_To_Disp_Lines(int stage,
                                                                   std::vector<CImportedDisplacement>& imported,
                                                                   std::vector<CDisplacementLine>& lines,
                                                                   double tolerance)
{
    for (CDisplacementLine& l : lines)
    {
        MergeIntoItem(l, stage, imported, tolerance);
    }
}

// Asks whether all displacement items are shown or, with all false, whether at least one is. No
// items at all gives false either way.
bool SinkelGroundelData::GetDisplacementDataVisible(bool all) const
{
    if (NumDisplacementData(false) == 0)
    {
        return false;
    }
    for (int k = 1; k <= NumDisplacementData(false); ++k)
    {
        const bool shown = GetDisplacementData(k)->GetShow();
        if (all && !shown)
        {
            return false;
        }
        if (!all && shown)
        {
            return true;
        }
    }
    // Reaching the end means no item settled the question: none was hidden when asking for all, or
    // none was shown when asking for some. In both cases the answer equals all.
    return all;
}

// Works like GetDisplacementDataVisible, but on the label flag.
bool SinkelGroundelData::GetDisplacementDataLabelled(bool all) const
{
    if (NumDisplacementData(false) == 0)
    {
        return false;
    }
    for (int k = 1; k <= NumDisplacementData(false); ++k)
    {
        const bool labelled = GetDisplacementData(k)->GetLabel();
        if (all && !labelled)
        {
            return false;
        }
        if (!all && labelled)
        {
            return true;
        }
    }
    return all;
}

void SinkelGroundelData::SetDisplacementDataVisible(bool b)
{
    for (auto& i : m_points)
        i.SetShow(b);
    for (auto& i : m_lines)
        i.SetShow(b);
    for (auto& i : m_dispPolylines)
        i.SetShow(b);
    for (auto& i : m_grids)
        i.SetShow(b);
}

void SinkelGroundelData::SetDisplacementDataLabelled(bool b)
{
    for (auto& i : m_points)
        i.SetLabel(b);
    for (auto& i : m_lines)
        i.SetLabel(b);
    for (auto& i : m_dispPolylines)
        i.SetLabel(b);
    for (auto& i : m_grids)
        i.SetLabel(b);
}

// With no imported sets this is false even when asking for all, because GroupFlag treats an empty
// list that way.
bool SinkelGroundelData::GetImportedDisplacementsVisible(bool all) const
{
    return GroupFlag(m_importedSets, all, [](const CImportedDisplacementsSet& s) { return s.GetShow(); });
}
void SinkelGroundelData::SetImportedDisplacementsVisible(bool b)
{
    for (auto& s : m_importedSets)
        s.SetShow(b);
}
bool SinkelGroundelData::GetImportedDisplacementsLabelled(bool all) const
{
    return GroupFlag(m_importedSets, all, [](const CImportedDisplacementsSet& s) { return s.GetLabel(); });
}
void SinkelGroundelData::SetImportedDisplacementsLabelled(bool b)
{
    for (auto& s : m_importedSets)
        s.SetLabel(b);
}
bool SinkelGroundelData::GetPolylinesVisible(bool all) const
{
    return GroupFlag(m_polylines, all, [](const CPolylinePlus& p) { return p.GetShow(); });
}
void SinkelGroundelData::SetPolylinesVisible(bool b)
{
    for (auto& p : m_polylines)
        p.SetShow(b);
}
bool SinkelGroundelData::GetPolylinesLabelled(bool all) const
{
    return GroupFlag(m_polylines, all, [](const CPolylinePlus& p) { return p.GetLabel(); });
}
void SinkelGroundelData::SetPolylinesLabelled(bool b)
{
    for (auto& p : m_polylines)
        p.SetLabel(b);
}

// Requires finite coordinates, which filters out the NaN points from
// GetDisplacementPolylineLocation. The stage has no influence.
bool SinkelGroundelData::IsPointValidForPlotting(const Vec3<double>& point, int /*stage*/) const
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// Reference polylines alone do not count as graphical data here, though GetAnythingVisible does
// take them into account.
bool SinkelGroundelData::GraphicalDataExists() const
{
    return NumDisplacementData(false) > 0 || NumImportedDisplacementsSets() > 0 || !m_background.IsEmpty();
}

// Imported sets are not touched, so their match marks from an earlier merge remain.
void SinkelGroundelData::DeleteResults()
{
    for (auto& i : m_points)
        i.DeleteResults();
    for (auto& i : m_lines)
        i.DeleteResults();
    for (auto& i : m_dispPolylines)
        i.DeleteResults();
    for (auto& i : m_grids)
        i.DeleteResults();
}

// Finds the box around the geometry, whether or not items are shown or calculated. Displacement
// polylines are not visited themselves; the reference polylines they follow are all included.
void SinkelGroundelData::GetMinMaxXYZ(Vec3<double>& min, Vec3<double>& max) const
{
    bool any = false;
    for (const auto& p : m_points)
        Extend(min, max, p.GetPoint(), any);
    for (const auto& l : m_lines)
    {
        Extend(min, max, l.GetStart(), any);
        Extend(min, max, l.GetEnd(), any);
    }
    // All four corners are needed, since the two ends of one diagonal need not span the box of a
    // grid that is turned against the axes. The interval counts serve as the indices of the far
    // edges because positions start at 0.
    for (const auto& g : m_grids)
    {
        Extend(min, max, g.GetLocation(0, 0), any);
        Extend(min, max, g.GetLocation(g.GetIntervalsAlongLine(), g.GetIntervalsAlongExtrusion()), any);
        Extend(min, max, g.GetLocation(0, g.GetIntervalsAlongExtrusion()), any);
        Extend(min, max, g.GetLocation(g.GetIntervalsAlongLine(), 0), any);
    }
    for (const auto& pl : m_polylines)
        for (const auto& p : pl.Points())
            Extend(min, max, p, any);
    for (const auto& s : m_importedSets)
        for (const auto& d : s.GetDisplacements())
            Extend(min, max, d.GetPoint(), any);
    // With no geometry the corners were never written, so both are set to the origin to give the
    // caller defined values.
    if (!any)
    {
        min = max = Vec3<double>(0, 0, 0);
    }
}

// Rebuilds the caller's set from scratch. Locations need no calculation and are offered in any
// case, while the other types appear only once some item has results.
void SinkelGroundelData::ResultsTypes(std::set<GeoGlobal::EResultType>& types) const
{
    types.clear();
    types.insert(GeoGlobal::RT_Locations);
    if (ResultsExist(-1))
    {
        for (int t = 1; t <= 5; ++t)
        {
            types.insert(static_cast<GeoGlobal::EResultType>(t));
        }
    }
}

bool SinkelGroundelData::ResultsExist(int stage) const
{
    for (int k = 1; k <= NumDisplacementData(false); ++k)
    {
        if (GetDisplacementData(k)->ResultsExist(stage))
        {
            return true;
        }
    }
    return false;
}

// Asks the same as ResultsExist, but of grids only.
bool SinkelGroundelData::DisplacementGridResultsExist(int stage) const
{
    for (int g = 1; g <= NumDisplacementGrids(); ++g)
    {
        if (GetDisplacementGrid(g).ResultsExist(stage))
        {
            return true;
        }
    }
    return false;
}

// Picks one quantity by EResultType. DisplayedResultValue takes its own codes and covers other
// quantities: the principal strain is available only here and the resultant only there, so the
// codes of the two must not be mixed. Unknown types give NaN, which DefaultGridContouringValues
// filters out.
double SinkelGroundelData::ResultValue(const GeoDispResult& result, int resultType)
{
    switch (resultType)
    {
    case GeoGlobal::RT_XDisplacement: return result.GetXdisplacement();
    case GeoGlobal::RT_YDisplacement: return result.GetYdisplacement();
    case GeoGlobal::RT_ZDisplacement: return result.GetZdisplacement();
    case GeoGlobal::RT_HorizontalDisplacement: return std::hypot(result.GetXdisplacement(), result.GetYdisplacement());
    case GeoGlobal::RT_PrincipalStrains: return result.GetMajorPrincipalStrain();
    default: return std::numeric_limits<double>::quiet_NaN();
    }
}

// Codes 1 to 5 are the resultant, the horizontal resultant and the x, y and z components. For a
// displacement (3, 4, 12) code 1 gives 13 and code 2 gives 5. Other codes give NaN.
double SinkelGroundelData::DisplayedResultValue(const GeoDispResult& r, int resultType)
{
    const double dx = r.GetXdisplacement();
    const double dy = r.GetYdisplacement();
    const double dz = r.GetZdisplacement();
    switch (resultType)
    {
    case 1: return std::sqrt(dx * dx + dy * dy + dz * dz);
    case 2: return std::hypot(dx, dy);
    case 3: return dx;
    case 4: return dy;
    case 5: return dz;
    default: return std::numeric_limits<double>::quiet_NaN();
    }
}

// Finds the range of a displayed quantity over the chosen kinds of item. resultType uses the codes
// of DisplayedResultValue, and a negative stage covers all stages of each item. When nothing was
// found, min and max keep the caller's values.
bool SinkelGroundelData::GetMinMaxResultsValues(int resultType, bool bAbsolute, double& min, double& max,
                                                int /*step*/, int pointType, int stage) const
{
    // The limits start inverted, so the first value found replaces both, and limits that are still
    // inverted afterwards show that there was none.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    const auto scan = [&](const CDisplacementData& item) {
        const int first = stage < 0 ? 0 : stage;
        const int last = stage < 0 ? item.NumResultStages() - 1 : stage;
        item.ResultRange(first, last, &DisplayedResultValue, resultType, bAbsolute, lo, hi);
    };
    // Kinds are 1 points, 2 lines, 3 grids and 4 displacement polylines, with 5 for all of them.
    // Grids come before polylines here, unlike in the numbering of GetDisplacementData.
    const auto wants = [&](int kind) { return pointType == kind || pointType == 5; };
    if (wants(1))
        for (const auto& item : m_points)
            scan(item);
    if (wants(2))
        for (const auto& item : m_lines)
            scan(item);
    if (wants(3))
        for (const auto& item : m_grids)
            scan(item);
    if (wants(4))
        for (const auto& item : m_dispPolylines)
            scan(item);
    // Written as a negation so that a NaN limit is refused along with the inverted starting
    // values.
    if (!(lo <= hi))
    {
        return false;
    }
    min = lo;
    max = hi;
    return true;
}

// Suggests contour limits and a round interval from the results of the grids marked as shown. The
// map is keyed by grid number, and step is handed to GetResults to select the results. The outputs
// are zeroed first, so they are 0 when the function returns false.
bool SinkelGroundelData::DefaultGridContouringValues(int resultType, const std::map<int, bool>& shown,
                                                     double& minimum, double& maximum, double& interval,
                                                     int step) const
{
    minimum = maximum = interval = 0.0;
    bool found = false;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const auto& [number, isShown] : shown)
    {
        // The map may hold numbers of grids that don't exist; these are skipped before the grid is
        // fetched.
        if (!isShown || number < 1 || number > NumDisplacementGrids())
        {
            continue;
        }
        for (const GeoDispResult& r : GetDisplacementGrid(number).GetResults(step))
        {
            const double v = ResultValue(r, resultType);
            if (std::isfinite(v))
            {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                found = true;
            }
        }
    }
    if (!found)
    {
        return false;
    }
    minimum = lo;
    maximum = hi;
    const double range = hi - lo;
    // When all values are equal, log10 of 0 would give no usable power. The interval then stays 0
    // while the function still returns true, so a caller must not divide by it unchecked.
    if (range > 0.0 && std::isfinite(range))
    {
        // 1, 2 or 5 times a power of ten, the first giving at most ten bands.
        const double raw = range / 10.0;
        // For a range of 37, raw is 3.7 and power is 1; 1 and 2 are too small, so the interval is
        // 5 and gives 7.4 bands. For a range of 0.8, raw is 0.08 and power 0.01; 0.05 is too
        // small, so it becomes 0.1 with 8 bands.
        const double power = std::pow(10.0, std::floor(std::log10(raw)));
        // Covers the case where rounding leaves even ten times power just below raw and the loop
        // picks nothing.
        interval = power * 10.0;
        for (double m : {1.0, 2.0, 5.0, 10.0})
        {
            if (power * m >= raw)
            {
                interval = power * m;
                break;
            }
        }
    }
    return true;
}

// An empty set is reported as a warning by its number; existing messages are kept.
bool SinkelGroundelData::ImportedDisplacementSetWarnings(std::vector<std::string>& messages) const
{
    bool found = false;
    for (int s = 1; s <= NumImportedDisplacementsSets(); ++s)
    {
        if (GetImportedDisplacementsSet(s).NumDisplacements() == 0)
        {
            messages.push_back(fmt::sprintf("Imported displacement set %i holds no displacements.", s));
            found = true;
        }
    }
    return found;
}

// Background counts through the graphic setting alone, whereas GraphicalDataExists looks at
// whether background data is present.
bool SinkelGroundelData::GetAnythingVisible() const
{
    return GetDisplacementDataVisible(false) || GetImportedDisplacementsVisible(false) ||
           m_graphicSettings.GetBackgroundData() != 0 || GetPolylinesVisible(false);
}

bool SinkelGroundelData::GetAnythingLabelled() const
{
    return GetDisplacementDataLabelled(false);
}

// Points are checked even when they are not set to be calculated, unlike the other three kinds,
// whose checks skip such items.
bool SinkelGroundelData::DisplacementPointErrors(std::vector<std::string>& messages) const
{
    bool found = false;
    for (int i = 1; i <= NumDisplacementPoints(false); ++i)
    {
        const Vec3<double>& p = GetDisplacementPoint(i).GetPoint();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        {
            messages.push_back(fmt::sprintf("Displacement Point %i has an undefined coordinate.", i));
            found = true;
        }
    }
    return found;
}

// The two tests are independent, so one line can produce two messages. The length test uses
// GetLength(false), not the plan length that GetLineInterval divides.
bool SinkelGroundelData::DisplacementLineErrors(std::vector<std::string>& messages) const
{
    bool found = false;
    for (int i = 1; i <= NumDisplacementLines(false); ++i)
    {
        const CDisplacementLine& l = GetDisplacementLine(i);
        if (!l.GetCalculate())
        {
            continue;
        }
        if (l.GetIntervalsAlongLine() < 1)
        {
            messages.push_back(fmt::sprintf("Displacement Line %i must have at least one interval.", i));
            found = true;
        }
        if (l.GetLength(false) < 0.001)
        {
            messages.push_back(fmt::sprintf("Displacement Line %i has no length.", i));
            found = true;
        }
    }
    return found;
}

bool SinkelGroundelData::DisplacementPolylineErrors(std::vector<std::string>& messages) const
{
    bool found = false;
    for (int i = 1; i <= NumDisplacementPolylines(false); ++i)
    {
        const CDisplacementPolyline& p = GetDisplacementPolyline(i);
        if (!p.GetCalculate())
        {
            continue;
        }
        const int pl = p.GetPolyline();
        // The number is tested before the polyline is fetched, so the point count is only read
        // from a polyline that exists. A reference yields at most one of these two messages.
        if (pl < 1 || pl > NumPolylines())
        {
            messages.push_back(fmt::sprintf(
                "Displacement Polyline %i refers to Polyline %i.  This polyline has not been defined.", i, pl));
            found = true;
        }
        else if (GetPolyline(pl).NumPoint() < 2)
        {
            messages.push_back(
                fmt::sprintf("Displacement Polyline %i refers to Polyline %i.  This polyline is incomplete.", i, pl));
            found = true;
        }
        if (p.GetIntervalsAlongLine() < 1)
        {
            messages.push_back(fmt::sprintf("Displacement Polyline %i must have at least one interval.", i));
            found = true;
        }
    }
    return found;
}

bool SinkelGroundelData::DisplacementGridErrors(std::vector<std::string>& messages) const
{
    bool found = false;
    for (int i = 1; i <= NumDisplacementGrids(false); ++i)
    {
        const CDisplacementGrid& g = GetDisplacementGrid(i);
        if (!g.GetCalculate())
        {
            continue;
        }
        if (g.GetIntervalsAlongLine() < 1 || g.GetIntervalsAlongExtrusion() < 1)
        {
            messages.push_back(fmt::sprintf("Displacement Grid %i must have at least one interval each way.", i));
            found = true;
        }
        // The extrusion distance may be negative, hence the absolute value: -5 passes, while
        // 0.0005 is reported. The start to end length has the same 0.001 limit.
        if ((g.GetEnd() - g.GetStart()).Length() < 0.001 || std::fabs(g.GetExtrusionDistance()) < 0.001)
        {
            messages.push_back(fmt::sprintf("Displacement Grid %i has no extent.", i));
            found = true;
        }
    }
    return found;
}

namespace
{

// Reports items whose calculation is switched off, the same ones that the line, polyline and grid
// error checks pass over. kind becomes part of the message, followed by the item number counted
// from 1.
template <class List>
bool NotCalculatedWarnings(const List& list, const char* kind, std::vector<std::string>& messages)
{
    bool found = false;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (!list[i].GetCalculate())
        {
            messages.push_back(fmt::sprintf("Displacements will not be calculated for %s %i.", kind,
                                            static_cast<int>(i) + 1));
            found = true;
        }
    }
    return found;
}

} // namespace

bool SinkelGroundelData::DisplacementPointWarnings(std::vector<std::string>& messages) const
{
    return NotCalculatedWarnings(m_points, "Displacement Point", messages);
}
bool SinkelGroundelData::DisplacementLineWarnings(std::vector<std::string>& messages) const
{
    return NotCalculatedWarnings(m_lines, "Displacement Line", messages);
}
bool SinkelGroundelData::DisplacementPolylineWarnings(std::vector<std::string>& messages) const
{
    return NotCalculatedWarnings(m_dispPolylines, "Displacement Polyline", messages);
}
bool SinkelGroundelData::DisplacementGridWarnings(std::vector<std::string>& messages) const
{
    return NotCalculatedWarnings(m_grids, "Displacement Grid", messages);
}

// Rotates plane strain components, given as two direct strains and a shear, to axes turned by
// angle radians from x towards y. Mode 1 takes and returns tensor shear, mode 2 engineering shear;
// any other mode copies the input unrotated. The return value is 0 in each case.
int SinkelGroundelData::tun26_(const int& mode, const double& angle, const double* in, double* out)
{
    // The inputs are read before anything is written, so in and out may be the same array.
    const double exx = in[0];
    const double eyy = in[1];
    const double shear = in[2];
    if (mode != 1 && mode != 2)
    {
        out[0] = exx;
        out[1] = eyy;
        out[2] = shear;
        return 0;
    }
    // Tensor shear strain for the rotation; engineering shear is twice it.
    const double exy = mode == 2 ? 0.5 * shear : shear;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // For exx = eyy = 0, an engineering shear of 0.002 and a turn of 45 degrees, exy is 0.001,
    // which gives rxx = 0.001, ryy = -0.001 and no shear. The sum rxx + ryy always equals exx +
    // eyy, which is a handy check when changing the signs.
    const double rxx = exx * c * c + eyy * s * s + 2.0 * exy * s * c;
    const double ryy = exx * s * s + eyy * c * c - 2.0 * exy * s * c;
    const double rxy = (eyy - exx) * s * c + exy * (c * c - s * s);
    out[0] = rxx;
    out[1] = ryy;
    // Mode 2 halved the shear on the way in, so it is doubled again to return the same kind of
    // shear the caller supplied.
    out[2] = mode == 2 ? 2.0 * rxy : rxy;
    return 0;
}

} // namespace Data
} // namespace Tarvex
