// Cant changes and twists of rail tracks from the settlements of their rail points.
#include "groundelcal/calc/damage/DamageSupport.h"
#include "groundelcal/damage/rail/RailAcceptanceCriteria.h"
#include "groundelcal/model/GroundelData.h"

namespace Tarvex::Damage
{

namespace
{

// The sign follows the order of the rails: displacements of -10 and -4 give -6. Both twist cants
// use the same order, so their difference is consistent.
double Cant(const Data::GeoDispResult& rail1, const Data::GeoDispResult& rail2)
{
    return rail1.GetZdisplacement() - rail2.GetZdisplacement();
}

} // namespace

void AssessRailPoints(std::vector<CRailTrack::SRailResult>& points, double shortBase, double longBase,
                      const CancelledFn& cancelled)
{
    const double bases[2] = {shortBase, longBase};
    for (CRailTrack::SRailResult& point : points)
    {
        // Asked per point, so a point is either assessed in full or left wholly as it was.
        if (cancelled && cancelled())
        {
            continue;
        }
        if (point.m_bCantValid)
        {
            point.m_dCant = Cant(point.m_CantPoints[0], point.m_CantPoints[1]);
        }
        // Index 0 is the short base and 1 the long one, in the flags, points and results alike.
        for (int base = 0; base < 2; ++base)
        {
            if (!point.m_bTwistValid[base])
            {
                continue;
            }
            const double cantA = Cant(point.m_TwistPoints[base][0][0], point.m_TwistPoints[base][0][1]);
            const double cantB = Cant(point.m_TwistPoints[base][1][0], point.m_TwistPoints[base][1][1]);
            point.m_dTwistCant[base][0] = cantA;
            point.m_dTwistCant[base][1] = cantB;
            // Change of cant per length of base: cants of 0.006 and 0.002 over a base of 2 give
            // 0.002.
            point.m_dTwist[base] = (cantA - cantB) / bases[base];
        }
    }
}

bool AssessRailTrack(GroundelData& model, int track, int stage, const CancelledFn& cancelled)
{
    CRailTrack& rail = model.GetRailTrack(track);
    const int criteria = rail.GetCriteria();
    // Criteria numbers are 1-based, and the check must precede the look-up.
    if (criteria < 1 || criteria > model.NumRailAcceptanceCriteria())
    {
        return false;
    }
    const CRailAcceptanceCriteria& limits = model.GetRailAcceptanceCriteria(criteria);
    auto& results = rail.GetResults();
    // A stage without an entry in the results changes nothing, yet the track still counts as
    // assessed. The sign is tested before the cast, which would turn -1 into a huge index.
    if (stage >= 0 && static_cast<std::size_t>(stage) < results.size())
    {
        AssessRailPoints(results[static_cast<std::size_t>(stage)],
                         limits.GetBase(CRailAcceptanceCriteria::TWIST_SHORT),
                         limits.GetBase(CRailAcceptanceCriteria::TWIST_LONG), cancelled);
    }
    return true;
}

} // namespace Tarvex::Damage
