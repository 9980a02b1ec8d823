/*
 * Collects the points picked while a record is drawn, the plan position in a polygon and the level
 * in a parallel vector. Adding, removing, inserting and clearing change both together, so one
 * index means the same pick in each. The line and polygon elements build their resets and
 * deletions on these shared steps, and the polygon also tests that its outline stays convex.
 */
#include "vistane/core/elements/InputElements.h"

#include "tvwin/core/PromptService.h"

#include <cmath>
#include <limits>

namespace Tarvex
{

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

CGridElement::CGridElement()
    : m_first(kNaN, kNaN, kNaN), m_second(kNaN, kNaN, kNaN), m_third(kNaN, kNaN, kNaN), m_fourth(kNaN, kNaN, kNaN)
{
}

bool CPickedPoints::AddPoint(const Vec3<double>& p, bool toggle)
{
    // Only x and y are looked up: a pick above an earlier one counts as the same point whatever
    // its level.
    const int found = m_points.PointExist(Vec2<double>(p.x, p.y));
    if (found < 0)
    {
        m_points.AddPoint(Vec2<double>(p.x, p.y));
        m_levels.push_back(p.z);
        return true;
    }
    if (toggle)
    {
        RemoveAt(found);
        return true;
    }
    TvWin::MessageBox("This point already exists.", TvWin::kOk);
    return false;
}

bool CPickedPoints::Point(int i, Vec3<double>& out) const
{
    if (i < 0 || i >= NumPoint())
    {
        return false;
    }
    out = Point3D(i);
    return true;
}

// Does not check the index; Point above does so before calling it.
Vec3<double> CPickedPoints::Point3D(int i) const
{
    const Vec2<double>& p = m_points.Point(i);
    return {p.x, p.y, m_levels[static_cast<std::size_t>(i)]};
}

void CPickedPoints::Clear()
{
    m_points.Empty();
    m_levels.clear();
}

void CPickedPoints::RemoveAt(int i)
{
    m_points.DeletePoint(i, 1);
    m_levels.erase(m_levels.begin() + i);
}

void CPickedPoints::InsertAt(int i, const Vec2<double>& p, double level)
{
    m_points.InsertPoint(i, 1);
    m_points.SetPoint(i, p);
    m_levels.insert(m_levels.begin() + i, level);
}

// The end points start as NaN, so they cannot be mistaken for a real position before they are set.
CMultipleLinesElement::CMultipleLinesElement()
    : m_startV(kNaN, kNaN, kNaN), m_endV(kNaN, kNaN, kNaN)
{
}

void CMultipleLinesElement::Default()
{
    ClearFlags();
    Clear();
}

void CMultipleLinesElement::DeletePoint(int i)
{
    if (i >= 0 && i < NumPoint())
    {
        RemoveAt(i);
    }
}

CPoint CMultipleLinesElement::Point(int i) const
{
    const Vec2<double>& p = m_points.Point(i);
    // The casts cut toward zero: 12.9 becomes 12.
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

void CPolygonalElement::Default()
{
    ClearFlags();
    Clear();
}

void CPolygonalElement::DeletePoint(int i)
{
    if (i < 0 || i >= NumPoint())
    {
        return;
    }
    // Vertex and level are copied because RemoveAt drops the originals, and a refusal needs both
    // to restore the vertex at its old index.
    const Vec2<double> vertex = m_points.Point(i);
    const double level = m_levels[static_cast<std::size_t>(i)];
    RemoveAt(i);
    // Convexity is tested on the outline that is left, so the vertex has to go first.
    if (m_points.IsConvex())
    {
        return;
    }
    InsertAt(i, vertex, level);
    TvWin::MessageBox(" Point cannot be deleted as it leads to a re-entrant corner ", TvWin::kOk);
}

void CPolygonalElement::RemovePoint(int i)
{
    if (i >= 0 && i < static_cast<int>(m_values.size()))
    {
        m_values.erase(m_values.begin() + i);
    }
}

std::vector<double> CPolygonalElement::GetBaseLevelVector() const
{
    std::vector<double> base;
    base.reserve(m_levels.size());
    for (double level : m_levels)
    {
        base.push_back(level - 10.0);
    }
    return base;
}

} // namespace Tarvex
