/*
 * Keeps a polygonal outline together with two lists that run parallel to it, one base level and
 * one corner per vertex, and stores all three. Vertices, levels and corners are numbered from 1 in
 * the interface and from 0 in the polygon and vectors, so the methods shift by one. Inserting or
 * deleting in one list leaves the other two alone; a caller has to repeat the edit on each. Read
 * picks one of three layouts, JSON, current binary or old binary, and then lengthens short lists
 * to match the outline.
 */
#include "groundelcal/sources/excavations/PolygonalExcavation.h"

#include "groundelcal/sources/SourceNames.h"
#include "groundelcal/sources/excavations/LegacyGMCurves.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;

namespace
{


// Removes `first` to `last` (1-based, inclusive; last -1 for `first` alone, cut at the end).
template <class T> void DeleteInclusive(std::vector<T>& list, int first, int last)
{
    // A `first` outside the list deletes nothing, whereas a `last` beyond the end is cut back to
    // it.
    const int count = static_cast<int>(list.size());
    if (first < 1 || first > count)
    {
        return;
    }
    // Has to be resolved before the next test, which would reject -1 as smaller than `first`.
    if (last == -1)
    {
        last = first;
    }
    if (last < first)
    {
        return;
    }
    last = std::min(last, count);
    // The erased range excludes its end, so `last` needs no shift: 2 to 3 gives offsets 1 to 3,
    // two elements.
    list.erase(list.begin() + (first - 1), list.begin() + last);
}

// Inserts n copies in front of 1-based position i. The position is clamped rather than refused:
// with 4 elements, i = 9 becomes 5 and appends, and i = 0 inserts at the front.
template <class T> void InsertBefore(std::vector<T>& list, int i, int n, const T& value)
{
    if (n <= 0)
    {
        return;
    }
    const int at = std::clamp(i, 1, static_cast<int>(list.size()) + 1) - 1;
    list.insert(list.begin() + at, static_cast<std::size_t>(n), value);
}

// Writes the 1-based element i, lengthening the list when needed. Setting element 5 of a list of 2
// fills 3 and 4 with `filler`; a position below 1 is ignored.
template <class T> void SetGrowing(std::vector<T>& list, int i, const T& value, const T& filler)
{
    if (i < 1)
    {
        return;
    }
    if (static_cast<int>(list.size()) < i)
    {
        list.resize(static_cast<std::size_t>(i), filler);
    }
    list[static_cast<std::size_t>(i - 1)] = value;
}

// Calls `readElement` with each element of the array member `arrayId` of the current object.
template <class ReadElement>
void ForEachElement(const CDataFile& file, Tarvex::JsonNameID arrayId, ReadElement readElement)
{
    // An absent array counts as an empty one. FinishCurrentArray belongs to a successful
    // selection, so this path leaves without it.
    if (!file.SelectValueArray(arrayId))
    {
        return;
    }
    // Taken before the loop because `readElement` may make an element the current object; it must
    // finish that object itself before returning.
    const Tarvex::FileIO::JsonValue& elements = file.GetCurrentRJObject();
    for (const Tarvex::FileIO::JsonValue& element : elements)
    {
        readElement(element);
    }
    file.FinishCurrentArray();
}

} // namespace

CPolygonalExcavation::CPolygonalExcavation() = default;

CPolygonalExcavation::~CPolygonalExcavation() = default;

void CPolygonalExcavation::Empty()
{
    m_polygon.Empty();
    m_baseLevels.clear();
}

// ---- extent and levels

std::pair<Vec2<double>, Vec2<double>> CPolygonalExcavation::Extent() const
{
    // Nothing is cached, so the four getters below follow each change of the outline.
    std::pair<Vec2<double>, Vec2<double>> extent;
    m_polygon.MinMax(extent.first, extent.second);
    return extent;
}

double CPolygonalExcavation::GetXMin() const
{
    return Extent().first.x;
}
double CPolygonalExcavation::GetXMax() const
{
    return Extent().second.x;
}
double CPolygonalExcavation::GetYMin() const
{
    return Extent().first.y;
}
double CPolygonalExcavation::GetYMax() const
{
    return Extent().second.y;
}

// The deepest level of the excavation. An empty list gives 0.0, which a caller cannot tell from a
// real level of 0.
double CPolygonalExcavation::GetMinBaseLevel() const
{
    return m_baseLevels.empty() ? 0.0 : *std::min_element(m_baseLevels.begin(), m_baseLevels.end());
}

double CPolygonalExcavation::GetMaxBaseLevel() const
{
    return m_baseLevels.empty() ? 0.0 : *std::max_element(m_baseLevels.begin(), m_baseLevels.end());
}

// Tests the plan position against the outline and then the height against one level for the whole
// area. There is no upper limit, so a point above the surface level but over the outline is inside
// too. A disabled excavation contains no point.
bool CPolygonalExcavation::IsPointInExcavation(const Vec3<double>& point) const
{
    if (!IsEnabled())
    {
        return false;
    }
    // Not inside when on an edge: PointInside without the boundary tests that first.
    if (!m_polygon.PointInside(point.Plan(), false))
    {
        return false;
    }
    // With base levels -5 and -8, a point at -7 is inside wherever it lies within the outline; a
    // point exactly at -8 is not.
    return point.z > GetMinBaseLevel();
}

// ---- vertices

Vec2<double> CPolygonalExcavation::GetCoord(int i) const
{
    if (!CoordExists(i))
    {
        throw std::out_of_range("no such excavation vertex");
    }
    return m_polygon.Point(i - 1);
}

void CPolygonalExcavation::SetCoord(int i, const Vec2<double>& point)
{
    m_polygon.SetPoint(i - 1, point);
}

// Changes the outline only; the matching levels and corners need InsertBaseLevel and
// InsertExcavationCorner.
void CPolygonalExcavation::InsertCoord(int i, int n)
{
    m_polygon.InsertPoint(i - 1, n);
}

// `end` is exclusive here, unlike `last` in DeleteBaseLevel and DeleteExcavationCorner: (2, 4)
// removes vertices 2 and 3, but levels 2, 3 and 4. With -1 only `first` goes, and any other `end`
// not above `first` removes nothing.
void CPolygonalExcavation::DeleteCoord(int first, int end)
{
    if (!CoordExists(first))
    {
        return;
    }
    if (end == -1)
    {
        m_polygon.DeletePoint(first - 1, 1);
    }
    else if (end > first)
    {
        m_polygon.DeletePoint(first - 1, end - first);
    }
}

// ---- base levels

double CPolygonalExcavation::GetBaseLevel(int i) const
{
    // A number outside the list throws std::out_of_range; 0 does too, since -1 turns into a huge
    // unsigned index.
    return m_baseLevels.at(static_cast<std::size_t>(i - 1));
}

void CPolygonalExcavation::SetBaseLevel(int i, double level)
{
    SetGrowing(m_baseLevels, i, level, 0.0);
}

// The type of the second argument picks the overload: (2, 3) inserts three levels of 0.0 before
// level 2, while (2, 3.0) inserts one level of 3.0.
void CPolygonalExcavation::InsertBaseLevel(int i, int n)
{
    InsertBefore(m_baseLevels, i, n, 0.0);
}

void CPolygonalExcavation::InsertBaseLevel(int i, double level)
{
    InsertBefore(m_baseLevels, i, 1, level);
}

void CPolygonalExcavation::DeleteBaseLevel(int first, int last)
{
    DeleteInclusive(m_baseLevels, first, last);
}

// ---- corners

CExcavationCorner CPolygonalExcavation::GetExcavationCorner(int i) const
{
    return GetExcavationCornerRef(i);
}

// The reference points into the vector, so inserting, deleting or growing corners can invalidate
// it; GetExcavationCorner returns a copy instead.
const CExcavationCorner& CPolygonalExcavation::GetExcavationCornerRef(int i) const
{
    return m_corners.at(static_cast<std::size_t>(i - 1));
}

// Corners skipped over when the list grows are default ones, whose curves cause no movement.
void CPolygonalExcavation::SetExcavationCorner(int i, const CExcavationCorner& corner)
{
    SetGrowing(m_corners, i, corner, CExcavationCorner());
}

void CPolygonalExcavation::InsertExcavationCorner(int i, int n)
{
    InsertBefore(m_corners, i, n, CExcavationCorner());
}

void CPolygonalExcavation::InsertExcavationCorner(int i, const CExcavationCorner& corner)
{
    InsertBefore(m_corners, i, 1, corner);
}

void CPolygonalExcavation::DeleteExcavationCorner(int first, int last)
{
    DeleteInclusive(m_corners, first, last);
}

// ---- outline queries

void CPolygonalExcavation::NumberClockwise()
{
    // An outline that is already clockwise keeps its numbering; otherwise the order is reversed in
    // place.
    if (m_polygon.IsClockwise())
    {
        return;
    }
    const int n = NumCoords();
    // Five vertices give the pairs 0-4 and 1-3, and the middle one is swapped with itself.
    for (int j = 0; j < (n + 1) / 2; ++j)
    {
        const int k = n - 1 - j;
        std::swap(m_polygon.Point(j), m_polygon.Point(k));
        // k is never smaller than j, so this one test keeps both indices inside a level list that
        // is shorter than the outline.
        if (k < NumBaseLevels())
        {
            std::swap(m_baseLevels[static_cast<std::size_t>(j)], m_baseLevels[static_cast<std::size_t>(k)]);
        }
    }
}

// Replaces the contents of `corners` with the polygon's own 0-based positions and returns whether
// there are any.
bool CPolygonalExcavation::GetReEntrantCorners(std::vector<int>& corners) const
{
    corners = m_polygon.ReEntrantCorners();
    return !corners.empty();
}

bool CPolygonalExcavation::GetStiffenedReEntrantCorners(std::vector<int>& corners) const
{
    corners.clear();
    for (int v : m_polygon.ReEntrantCorners())
    {
        // The polygon's position v is 0-based and the corner number v + 1, which is also what the
        // caller gets. The existence test comes first because the corner list can be shorter than
        // the outline.
        if (ExcavationCornerExists(v + 1) && m_corners[static_cast<std::size_t>(v)].GetStiffened())
        {
            corners.push_back(v + 1);
        }
    }
    return !corners.empty();
}

// The angle in degrees on the outer side of the vertex where side a ends and side b starts.
// Clockwise, a = (0, 1) followed by b = (1, 0) is a convex corner: phi is 90 and the result 270.
// Turning the other way, a = (1, 0) and b = (0, 1), gives phi = -90 and the result 90. Sides in
// one line give 180 by either branch.
double CPolygonalExcavation::calcExteriorAngle(const Vec2<double>& a, const Vec2<double>& b, bool clockwise)
{
    // Turned round so that both directions start at the vertex.
    const Vec2<double> reversed = -a;
    // Both arguments scale with the two lengths alike, so the sides need not be unit vectors.
    const double phi = std::atan2(reversed.Cross(b), reversed.Dot(b)) * 180.0 / std::numbers::pi;
    if ((phi < 0.0 && clockwise) || (phi > 0.0 && !clockwise))
    {
        return std::fabs(phi);
    }
    return 360.0 - std::fabs(phi);
}

// ---- storage

void CPolygonalExcavation::Write(CDataFile& file) const
{
    // Each count stands in front of its array because the binary reader relies on it to know how
    // many values follow. ReadJsonLists and ReadBinaryLists expect the same order.
    file.WriteObjectStart(Names::PolygonalExcavation::kObjectId);
    CExcavation::Write(file);
    file.WriteInt(m_iVer);
    file.WriteInt(NumCoords());
    file.WriteArrayStart(Names::PolygonalExcavation::kVerticesArrayId);
    for (const Vec2<double>& p : m_polygon.Points())
    {
        file.WriteObjectStart();
        file.WriteDouble(Names::PolygonalExcavation::kXLabel, p.x);
        file.WriteDouble(Names::PolygonalExcavation::kYLabel, p.y);
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
    file.WriteInt(NumBaseLevels());
    file.WriteArrayStart(Names::PolygonalExcavation::kBaseLevelsArrayId);
    for (double level : m_baseLevels)
    {
        file.WriteDouble(level);
    }
    file.WriteArrayEnd();
    file.WriteInt(NumExcavationCorners());
    file.WriteArrayStart(Names::PolygonalExcavation::kCornersArrayId);
    for (const CExcavationCorner& corner : m_corners)
    {
        corner.Write(file);
    }
    file.WriteArrayEnd();
    file.WriteObjectEnd();
}

CPolygonalExcavation& CPolygonalExcavation::Read(const CDataFile& file, int version)
{
    // Old binary records have a layout of their own; JSON takes the other branch whatever its
    // version.
    if (file.IsBinary() && version <= 4)
    {
        ReadOldStyleExcavation(file, version);
    }
    else
    {
        ReadSharedPart(file, version);
        file.ReadInt(); // the record's own version: the module's decides
        if (file.IsJson())
        {
            file.ReadInt(); // the vertex count: the array decides
            ReadJsonLists(file, version);
        }
        else
        {
            ReadBinaryLists(file, version);
        }
    }
    // Has to follow the reading, as it needs the vertex count, the stored levels and the surface
    // level.
    MatchListsToOutline();
    Tarvex::FileIO::ReadToElementEnd(file);
    return *this;
}

void CPolygonalExcavation::ReadJsonLists(const CDataFile& file, int version)
{
    // Counts from 0 because the polygon, unlike SetCoord, takes 0-based positions.
    int vertex = 0;
    ForEachElement(file, Names::PolygonalExcavation::kVerticesArrayId,
                   [&](const Tarvex::FileIO::JsonValue& element)
                   {
                       file.SetCurrentRJObject(element);
                       const double x = file.ReadDouble(Names::PolygonalExcavation::kXLabel);
                       const double y = file.ReadDouble(Names::PolygonalExcavation::kYLabel);
                       file.FinishCurrentObject();
                       m_polygon.SetPoint(vertex++, Vec2<double>(x, y));
                   });
    file.ReadInt(); // the level count: the array decides
    ForEachElement(file, Names::PolygonalExcavation::kBaseLevelsArrayId,
                   [&](const Tarvex::FileIO::JsonValue& element)
                   {
                       double level = 0.0;
                       // Levels are plain numbers in the array, not objects, so no current object
                       // is set or finished here.
                       m_baseLevels.push_back(Tarvex::FileIO::JsonValueMemberToDouble(level, element));
                   });
    file.ReadInt(); // the corner count: the array decides
    ForEachElement(file, Names::PolygonalExcavation::kCornersArrayId,
                   [&](const Tarvex::FileIO::JsonValue& element)
                   {
                       file.SetCurrentRJObject(element);
                       // A new corner for each element, so that no setting carries over from the
                       // one before.
                       CExcavationCorner corner;
                       corner.Read(file, version);
                       file.FinishCurrentObject();
                       m_corners.push_back(corner);
                   });
}

void CPolygonalExcavation::ReadBinaryLists(const CDataFile& file, int version)
{
    const int vertices = file.ReadCount();
    for (int i = 0; i < vertices; ++i)
    {
        const double x = file.ReadDouble();
        const double y = file.ReadDouble();
        m_polygon.AddPoint(Vec2<double>(x, y));
    }
    const int levels = file.ReadCount();
    for (int i = 0; i < levels; ++i)
    {
        m_baseLevels.push_back(file.ReadDouble());
    }
    const int corners = file.ReadCount();
    for (int i = 0; i < corners; ++i)
    {
        // A corner that cannot be read whole keeps what was read of it; the rest of the
        // record still follows.
        CExcavationCorner corner;
        // The corner is added even after a failure, so later corners keep their numbers.
        try
        {
            corner.Read(file, version);
        }
        catch (const Tarvex::FileIO::CDataFileException&)
        {
        }
        // Only version 5 gets here with this true, since older binary records go to
        // ReadOldStyleExcavation. Its corners hold no curves of their own and take the pair kept
        // for the whole excavation.
        if (version < 6)
        {
            corner.SetGMCurve(Tarvex::GeoGlobal::VERTICAL, GetLegacyGMCurve(Tarvex::GeoGlobal::VERTICAL));
            corner.SetGMCurve(Tarvex::GeoGlobal::HORIZONTAL, GetLegacyGMCurve(Tarvex::GeoGlobal::HORIZONTAL));
        }
        m_corners.push_back(corner);
    }
}

// Reads binary records up to version 4. Version 1 starts with an extra integer; versions 1 and 2
// hold one base level for the whole excavation; version 3 adds the contribution and a list of
// levels; version 4 adds the corners.
CPolygonalExcavation& CPolygonalExcavation::ReadOldStyleExcavation(const CDataFile& file, int version)
{
    if (version < 2)
    {
        file.ReadInt();
    }
    SetName(file.ReadString());
    const int vertices = file.ReadCount();
    for (int i = 0; i < vertices; ++i)
    {
        const double x = file.ReadDouble();
        const double y = file.ReadDouble();
        m_polygon.AddPoint(Vec2<double>(x, y));
    }
    SetSurfaceLevel(file.ReadDouble());
    if (version < 3)
    {
        // The single level is repeated for each vertex.
        m_baseLevels.assign(static_cast<std::size_t>(vertices), file.ReadDouble());
    }
    int vertical = 0;
    int horizontal = 0;
    // Positions are brought to the current lists once, here: a stored vertical 9 becomes 17 and a
    // horizontal 7 becomes 13.
    ReadGMCurvePositions(file, EGMCurveLists::BeforeC760, vertical, horizontal);
    SetLegacyGMCurves(vertical, horizontal);
    SetEnabled(file.ReadChar() != 0);
    if (version > 2)
    {
        SetContribution(file.ReadInt() == POSITIVE ? POSITIVE : NEGATIVE);
        // One level per vertex is used; a record that stores fewer keeps what it stores.
        const int stored = file.ReadCount();
        // Surplus levels are still read, because the corners come after them. With 4 vertices and
        // 6 stored levels, the last two are read and dropped.
        for (int i = 0; i < stored; ++i)
        {
            const double level = file.ReadDouble();
            if (i < vertices)
            {
                m_baseLevels.push_back(level);
            }
        }
    }
    if (version < 4)
    {
        // No corners are stored before version 4, so each level gets a default one.
        m_corners.resize(m_baseLevels.size());
    }
    else
    {
        const int corners = file.ReadCount();
        for (int i = 0; i < corners; ++i)
        {
            CExcavationCorner corner;
            corner.Read(file, version);
            m_corners.push_back(corner);
        }
    }
    // These versions have one pair of curves for the whole excavation, so each corner receives the
    // same pair. Corners that MatchListsToOutline adds later keep the default curves.
    for (CExcavationCorner& corner : m_corners)
    {
        corner.SetGMCurve(Tarvex::GeoGlobal::VERTICAL, GetLegacyGMCurve(Tarvex::GeoGlobal::VERTICAL));
        corner.SetGMCurve(Tarvex::GeoGlobal::HORIZONTAL, GetLegacyGMCurve(Tarvex::GeoGlobal::HORIZONTAL));
    }
    return *this;
}

// Every side needs its corner and every vertex its base level; a file that holds fewer gets
// the defaults the movements would otherwise read past the lists for: default corners
// (no-movement curves) and the last base level (the surface level when there is none).
void CPolygonalExcavation::MatchListsToOutline()
{
    // Lists only grow here; one that is longer than the outline stays as it is.
    const std::size_t n = static_cast<std::size_t>(NumCoords());
    if (m_corners.size() < n)
    {
        m_corners.resize(n);
    }
    if (m_baseLevels.size() < n)
    {
        // Five vertices with levels 10 and 8 end up with 10, 8, 8, 8, 8. The test for an empty
        // list guards back(), which needs at least one element.
        m_baseLevels.resize(n, m_baseLevels.empty() ? GetSurfaceLevel() : m_baseLevels.back());
    }
}
