// The model's ground-movement curve lists: the standard curves every model starts with, and
// which excavations use which curve.
#include "groundelcal/model/GroundelData.h"

#include "groundelcal/sources/curves/StandardGMCurves.h"

#include <fmt/printf.h>

#include <algorithm>

using Tarvex::GeoGlobal::EDirection;

// Sets up the horizontal and vertical curve lists and works out which excavations use which curve.
// Usage is not stored with the curve: the listing form of IsGMCurveInUse scans every polygonal
// side and circular excavation, and the yes/no, any-curve and triangulation checks are built on
// that scan. Curves are numbered from 1 here, while excavations hold 0-based positions.
void GroundelData::CreateStandardGMCurves()
{
    std::array<std::vector<CGMCurve>, 2> lists = MakeStandardGMCurves();
    m_GMCurves[Tarvex::GeoGlobal::HORIZONTAL].SetAll(lists[Tarvex::GeoGlobal::HORIZONTAL]);
    m_GMCurves[Tarvex::GeoGlobal::VERTICAL].SetAll(lists[Tarvex::GeoGlobal::VERTICAL]);
}

int GroundelData::NumEditableGMCurves(EDirection d) const
{
    const std::vector<CGMCurve>& curves = GetGMCurves(d);
    return static_cast<int>(
        std::count_if(curves.begin(), curves.end(), [](const CGMCurve& c) { return c.GetEditable(); }));
}

bool GroundelData::IsGMCurveInUse(EDirection d, int i, std::vector<std::string>& users) const
{
    // Emptied first, because the return value is read from this list and old entries would make an
    // unused curve look used.
    users.clear();
    // Curve 3, for example, is matched against a stored position of 2.
    const int position = i - 1;
    for (int b = 1; b <= NumPolygonalExcavations(); ++b)
    {
        const CPolygonalExcavation& e = GetPolygonalExcavation(b);
        for (int side = 1; side <= e.NumExcavationCorners(); ++side)
        {
            if (e.GetExcavationCornerRef(side).GetGMCurve(d) == position)
            {
                // One entry per side, so an excavation using the curve on two sides is listed
                // twice.
                users.push_back(fmt::sprintf("XP%i : %s (Side %i)", b, e.GetName(), side));
            }
        }
    }
    for (int c = 1; c <= NumCircularExcavations(); ++c)
    {
        const CCircularExcavation& e = GetCircularExcavation(c);
        if (e.GetGMCurve(d) == position)
        {
            users.push_back(fmt::sprintf("XC%i : ", c) + e.GetName());
        }
    }
    return !users.empty();
}

bool GroundelData::IsGMCurveInUse(EDirection d, int i) const
{
    std::vector<std::string> users;
    return IsGMCurveInUse(d, i, users);
}

bool GroundelData::AnyGMCurvesInUse(EDirection d) const
{
    for (int i = 1; i <= NumGMCurves(d); ++i)
    {
        if (IsGMCurveInUse(d, i))
        {
            return true;
        }
    }
    return false;
}

bool GroundelData::IsGMCurveTriangulationNeeded() const
{
    for (EDirection d : {Tarvex::GeoGlobal::HORIZONTAL, Tarvex::GeoGlobal::VERTICAL})
    {
        for (int i = 1; i <= NumGMCurves(d); ++i)
        {
            const CGMCurve& curve = GetGMCurve(d, i);
            // The usage test comes last because it walks all excavations; the two cheap tests
            // spare that scan for curves that cannot matter.
            if (!curve.GetSurfaceOnly() && curve.GetInterpolationMethod() == CGMCurve::LINEAR &&
                IsGMCurveInUse(d, i))
            {
                return true;
            }
        }
    }
    return false;
}
