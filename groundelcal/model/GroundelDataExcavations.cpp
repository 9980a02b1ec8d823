// The model's queries over its polygonal and circular excavations.
#include "groundelcal/model/GroundelData.h"

#include <algorithm>
#include <utility>

using Tarvex::GeoGlobal::EDirection;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

// Answers queries about excavations by shape, point, stage and curve, and renumbers their curve
// references when a curve list changes. Shape-based calls branch to the polygonal or circular
// accessors and give zero, null or false for other shapes. Excavation, stage and corner numbers
// count from 1, but the curve positions held by excavations and the re-entrant corner indices
// count from 0, so several methods add 1 before a lookup.
int GroundelData::NumExcavations(CExcavation::EShape shape) const
{
    switch (shape)
    {
    case CExcavation::POLYGONAL:
        return NumPolygonalExcavations();
    case CExcavation::CIRCULAR:
        return NumCircularExcavations();
    default:
        return 0;
    }
}

const CExcavation* GroundelData::GetExcavation(CExcavation::EShape shape, int i) const
{
    switch (shape)
    {
    case CExcavation::POLYGONAL:
        return GetPolygonalExcavationPtr(i);
    case CExcavation::CIRCULAR:
        return GetCircularExcavationPtr(i);
    default:
        return nullptr;
    }
}

CExcavation* GroundelData::GetExcavation(CExcavation::EShape shape, int i)
{
    // Casting const away is sound because this overload runs only on a non-const model; as_const
    // picks the const overload, without which the call would recurse forever.
    return const_cast<CExcavation*>(std::as_const(*this).GetExcavation(shape, i));
}

bool GroundelData::IsPointInAnyExcavationOfAnyStage(const Vec3<double>& point) const
{
    const auto inside = [&point](const auto& e) { return e.IsPointInExcavation(point); };
    return std::any_of(GetPolygonalExcavations().begin(), GetPolygonalExcavations().end(), inside) ||
           std::any_of(GetCircularExcavations().begin(), GetCircularExcavations().end(), inside);
}

// Unlike the any-stage version, an excavation counts only if it belongs to stage k, which is
// tested before the geometry.
bool GroundelData::IsPointInAnyExcavation(const Vec3<double>& point, int k) const
{
    for (int i = 1; i <= NumPolygonalExcavations(); ++i)
    {
        if (IsPolygonalExcavationInStage(i, k) && GetPolygonalExcavation(i).IsPointInExcavation(point))
        {
            return true;
        }
    }
    for (int i = 1; i <= NumCircularExcavations(); ++i)
    {
        if (IsCircularExcavationInStage(i, k) && GetCircularExcavation(i).IsPointInExcavation(point))
        {
            return true;
        }
    }
    return false;
}

bool GroundelData::IsAnyPolygonalExcavationCornerStiffened() const
{
    for (const CPolygonalExcavation& e : GetPolygonalExcavations())
    {
        for (const CExcavationCorner& corner : e.GetExcavationCorners())
        {
            if (corner.GetStiffened())
            {
                return true;
            }
        }
    }
    return false;
}

bool GroundelData::IsThereAnyCurveWith_SurfaceMovementsOnly(CExcavation::EShape shape, int i) const
{
    switch (shape)
    {
    case CExcavation::POLYGONAL:
        return IsThereAnyCurveWith_SurfaceMovementsOnly(GetPolygonalExcavation(i));
    case CExcavation::CIRCULAR:
        return IsThereAnyCurveWith_SurfaceMovementsOnly(GetCircularExcavation(i));
    default:
        return false;
    }
}

namespace
{

// Whether the curve at a 0-based position of a direction exists and is surface-only.
bool IsSurfaceOnly(const GroundelData& model, EDirection d, int position)
{
    // The existence test must come first, so that a position without a curve gives false instead
    // of reaching the lookup. Position 0 checks curve 1.
    return model.GMCurveExists(d, position + 1) && model.GetGMCurve(d, position + 1).GetSurfaceOnly();
}

} // namespace

// One surface-only curve on one side, in either direction, is enough.
bool GroundelData::IsThereAnyCurveWith_SurfaceMovementsOnly(const CPolygonalExcavation& excavation) const
{
    for (const CExcavationCorner& corner : excavation.GetExcavationCorners())
    {
        if (IsSurfaceOnly(*this, VERTICAL, corner.GetGMCurve(VERTICAL)) ||
            IsSurfaceOnly(*this, HORIZONTAL, corner.GetGMCurve(HORIZONTAL)))
        {
            return true;
        }
    }
    return false;
}

bool GroundelData::IsThereAnyCurveWith_SurfaceMovementsOnly(const CCircularExcavation& excavation) const
{
    return IsSurfaceOnly(*this, VERTICAL, excavation.GetGMCurve(VERTICAL)) ||
           IsSurfaceOnly(*this, HORIZONTAL, excavation.GetGMCurve(HORIZONTAL));
}

bool GroundelData::IsSmoothingOptionRelevantForStage(int a) const
{
    // The range test guards the stage lookup below; a stage number of 0 or one past the last
    // record gives false.
    if (!Smoothing() || a < 1 || a > NumStageRecords())
    {
        return false;
    }
    const Tarvex::Data::CBasicList& list = m_Stages.Get(a).GetPolygonalExcavations();
    if (list.IsEmpty())
    {
        return false;
    }
    // The stage's list is expanded into excavation numbers, with the current excavation count
    // passed along.
    return IsSmoothingOptionRelevantForExcavationList(list.Numbers(NumPolygonalExcavations()));
}

bool GroundelData::IsSmoothingOptionRelevantForExcavationList(std::vector<int> excavations) const
{
    for (int number : excavations)
    {
        // Numbers without an excavation are skipped, so a stale entry does not end the search.
        if (!PolygonalExcavationExists(number))
        {
            continue;
        }
        const CPolygonalExcavation& e = GetPolygonalExcavation(number);
        std::vector<int> reEntrant;
        e.GetReEntrantCorners(reEntrant);
        for (int v : reEntrant)
        {
            // Re-entrant indices are 0-based: index 0 refers to corner 1. An outline vertex may
            // have no corner record yet, and such a vertex is passed over.
            if (!e.ExcavationCornerExists(v + 1))
            {
                continue;
            }
            const CExcavationCorner& corner = e.GetExcavationCornerRef(v + 1);
            // A transition zone on either adjoining edge suffices; with both fractions at zero the
            // corner does not count.
            if (corner.GetPreviousEdge_TransitionZoneFraction() > 0.0 ||
                corner.GetNextEdge_TransitionZoneFraction() > 0.0)
            {
                return true;
            }
        }
    }
    return false;
}

// Takes the surviving curves keyed by their old 0-based positions. Keys 0, 2 and 5 become 0, 1 and
// 2, so a side on 5 moves to 2 and a side on the removed 3 falls back to 0. Run it once per
// renumbering: a second pass with the same map would send that 2 on to 1.
void GroundelData::AdjustGMCurveIndicesOfExcavations(const std::map<int, CGMCurve>& curves, EDirection d)
{
    // Old position -> new position: the keys' ranks. A curve that went leaves its users on
    // the first standard curve, which moves nothing.
    std::map<int, int> moved;
    for (const auto& [oldPosition, curve] : curves)
    {
        // The map iterates in ascending key order, and the size is read before the insertion, so
        // the first key gets 0 and the order of the curves is kept.
        moved.emplace(oldPosition, static_cast<int>(moved.size()));
    }
    const auto newPosition = [&moved](int position)
    {
        const auto it = moved.find(position);
        return it == moved.end() ? 0 : it->second;
    };
    for (int b = 1; b <= NumPolygonalExcavations(); ++b)
    {
        // Works on a copy, so the changes reach the model only through the set call after the side
        // loop.
        CPolygonalExcavation e = GetPolygonalExcavation(b);
        // Every side gets its corner; corners beyond the outline are kept right as well.
        const int sides = std::max(e.NumCoords(), e.NumExcavationCorners());
        for (int side = 1; side <= sides; ++side)
        {
            CExcavationCorner corner =
                e.ExcavationCornerExists(side) ? e.GetExcavationCorner(side) : CExcavationCorner();
            // Only direction d is remapped; the other direction's list has its own numbering and
            // needs its own call. A newly made corner passes through the same mapping.
            corner.SetGMCurve(d, newPosition(corner.GetGMCurve(d)));
            e.SetExcavationCorner(side, corner);
        }
        SetPolygonalExcavation(b, e);
    }
    for (int c = 1; c <= NumCircularExcavations(); ++c)
    {
        CCircularExcavation e = GetCircularExcavation(c);
        e.SetGMCurve(d, newPosition(e.GetGMCurve(d)));
        SetCircularExcavation(c, e);
    }
}
