/*
 * Edits the points of a curve and the numbered curve slots of a graph. Curves and background
 * curves share the same three slot templates, so both follow the same index rules. Storing leaves
 * the other curves' numbers alone, while deleting slots renumbers those behind them.
 */
#include "tvdata/graph/GraphData.h"

#include <algorithm>
#include <cmath>

namespace Tarvex::Data
{

namespace
{
// The end is clamped to the list: with 5 slots, first 3 and count 4 erase slots 3 and 4. A count
// of 0 erases nothing.
template <class T>
void EraseSlots(std::vector<std::optional<T>>& slots, int first, int count)
{
    const int size = static_cast<int>(slots.size());
    if (first < 0 || first >= size)
    {
        return;
    }
    const int last = count < 0 ? size : std::min(size, first + count);
    slots.erase(slots.begin() + first, slots.begin() + last);
}

// Slots added on the way stay empty: storing at index 4 in a list of 2 leaves slots 2 and 3
// without a value.
template <class T>
void StoreSlot(std::vector<std::optional<T>>& slots, int index, const T& value)
{
    if (index < 0)
    {
        return;
    }
    if (index >= static_cast<int>(slots.size()))
    {
        slots.resize(static_cast<std::size_t>(index) + 1);
    }
    slots[static_cast<std::size_t>(index)] = value;
}

// The pointer refers to the element inside the vector, so it must not be kept across a store that
// grows the list or a deletion.
template <class T>
const T* SlotAt(const std::vector<std::optional<T>>& slots, int index)
{
    if (index < 0 || index >= static_cast<int>(slots.size()) || !slots[static_cast<std::size_t>(index)])
    {
        return nullptr;
    }
    return &*slots[static_cast<std::size_t>(index)];
}
} // namespace

// Unlike the slot deletion, a negative count removes nothing here rather than everything to the
// end.
void CCurveData::DeletePoint(int first, int count)
{
    const int size = NumPoint();
    if (first < 0 || first >= size || count <= 0)
    {
        return;
    }
    const int last = std::min(size, first + count);
    m_points.erase(m_points.begin() + first, m_points.begin() + last);
}

void CCurveData::Sort()
{
    // Points without abscissa go last, so the order stays a strict weak one.
    std::stable_sort(m_points.begin(), m_points.end(),
                     [](const SPoint& a, const SPoint& b)
                     {
                         // Two NaN abscissae compare as equivalent, so the stable sort keeps them
                         // in their order.
                         if (std::isnan(a.x))
                         {
                             return false;
                         }
                         return std::isnan(b.x) || a.x < b.x;
                     });
}

void CGraphData::SetCurve(int index, const CCurveData& curve)
{
    StoreSlot(m_curves, index, curve);
}

const CCurveData* CGraphData::Curve(int index) const
{
    return SlotAt(m_curves, index);
}

void CGraphData::DeleteCurve(int first, int count)
{
    EraseSlots(m_curves, first, count);
}

void CGraphData::SetBkCurve(int index, const CBkCurve& curve)
{
    StoreSlot(m_bkCurves, index, curve);
}

const CBkCurve* CGraphData::BkCurve(int index) const
{
    return SlotAt(m_bkCurves, index);
}

void CGraphData::DeleteBkCurve(int first, int count)
{
    EraseSlots(m_bkCurves, first, count);
}

} // namespace Tarvex::Data
