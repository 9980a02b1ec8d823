#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Tarvex::Data::detail
{

// Editing of a list of vertices shared by polygons and polylines.

// Replaces element i; i equal to the size appends. False for any other index.
template <class P>
bool SetPointAt(std::vector<P>& points, int i, const P& p)
{
    const int n = static_cast<int>(points.size());
    if (i >= 0 && i < n)
    {
        points[static_cast<std::size_t>(i)] = p;
        return true;
    }
    if (i == n)
    {
        points.push_back(p);
        return true;
    }
    return false;
}

// Inserts `count` copies of p before element `pos` (clamped into the list).
template <class P>
void InsertPoints(std::vector<P>& points, int pos, int count, const P& p)
{
    if (count <= 0)
    {
        return;
    }
    pos = std::clamp(pos, 0, static_cast<int>(points.size()));
    points.insert(points.begin() + pos, static_cast<std::size_t>(count), p);
}

// Removes `count` elements from `pos`; -1 removes to the end. Out-of-range parts are ignored.
template <class P>
void DeletePoints(std::vector<P>& points, int pos, int count)
{
    const int n = static_cast<int>(points.size());
    if (pos < 0 || pos >= n)
    {
        return;
    }
    const int end = (count < 0) ? n : std::min(n, pos + count);
    if (end > pos)
    {
        points.erase(points.begin() + pos, points.begin() + end);
    }
}

} // namespace Tarvex::Data::detail
