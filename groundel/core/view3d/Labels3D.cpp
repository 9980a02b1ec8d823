/*
 * Builds the texts and anchor points of the 3D view's labels, one group of entities at a time.
 * LabelsOf walks the records of a group, skips those that are hidden, unlabelled or without usable
 * geometry, works out an anchor and hands it to one shared lambda, which makes the text with
 * LabelText. LabelGroupShown answers for a group as a whole; LabelsOf does not consult it, so a
 * caller that wants hidden groups left out has to ask first. The stage affects tunnels and
 * excavations only.
 */
#include "groundel/core/view3d/Labels3D.h"

#include "groundel/core/view3d/SceneRules.h"
#include "groundelcal/model/GroundelData.h"

#include <fmt/format.h>

namespace Groundel::View3D
{

// For number form "T3" and name "Main", mode 0 gives "Main", mode 1 "T3" and any other value "T3 :
// Main".
std::string LabelText(int mode, const std::string& numberForm, const std::string& name)
{
    switch (mode)
    {
    case 0: return name;
    case 1: return numberForm;
    default: return numberForm + " : " + name;
    }
}

// Without a default case a compiler can warn when a new group is not handled; the final return
// covers values outside the enumeration.
bool LabelGroupShown(const GroundelData& m, ELabelGroup group)
{
    switch (group)
    {
    case ELabelGroup::PolygonalExcavations: return m.ArePolygonalExcavationsVisible();
    case ELabelGroup::CircularExcavations: return m.AreCircularExcavationsVisible();
    case ELabelGroup::SpecificBuildings: return m.AreSpecificBuildingsVisible();
    case ELabelGroup::Tunnels: return m.AreTunnelsVisible();
    case ELabelGroup::Mines: return m.AreMinesVisible();
    case ELabelGroup::SpecificUtilities: return m.AreSpecificUtilitiesVisible();
    case ELabelGroup::RailTracks: return m.AreRailTracksVisible();
    case ELabelGroup::Polylines: return m.GetPolylinesVisible(false);
    }
    return false;
}

// Records are numbered from 1, but the visibility and labelling flags are asked for by position
// from 0, hence i and i - 1 side by side: record 1 goes with flag 0. Polylines carry these flags
// themselves.
std::vector<SLabel3D> LabelsOf(const GroundelData& m, ELabelGroup group, int stage, int mode)
{
    std::vector<SLabel3D> out;
    const auto add = [&](const std::string& numberForm, const std::string& name, const Vec3<double>& anchor)
    {
        // An anchor that fails Finite costs only its own label; the rest of the group still gets
        // theirs.
        if (Finite(anchor))
        {
            out.push_back({LabelText(mode, numberForm, name), anchor});
        }
    };
    const auto number = [](int n) { return fmt::format("{}", n); };
    switch (group)
    {
    case ELabelGroup::Tunnels:
        for (int i = 1; i <= m.NumTunnels(); ++i)
        {
            if (!m.GetTunnelVisibility(i - 1) || !m.IsTunnelInStage(i, stage) || !m.GetTunnelLabelling(i - 1))
            {
                continue;
            }
            const GeoTunnel& t = m.GetTunnel(i);
            const float d = static_cast<float>(m.GetStageDependentProperty(stage, 0, i, 0, -1));
            // The coordinates are narrowed to float before they are added, so large ones are
            // rounded; computing in double would shift such labels slightly.
            const float x = (static_cast<float>(t.GetXCentreLine1()) + static_cast<float>(t.GetXCentreLine2())) / 2.0f;
            const float y = (static_cast<float>(t.GetYCentreLine1()) + static_cast<float>(t.GetYCentreLine2())) / 2.0f;
            // Half of d above the middle of the centre line: ends at -20 and -22 with d = 6 give
            // -21 + 3 = -18.
            const float z =
                (static_cast<float>(t.GetZCentreLine1()) + static_cast<float>(t.GetZCentreLine2())) / 2.0f + d / 2.0f;
            add("T" + number(i), t.GetName(), {x, y, z});
        }
        break;
    case ELabelGroup::Mines:
        for (int i = 1; i <= m.NumMines(); ++i)
        {
            if (!m.GetMineVisibility(i - 1) || !m.GetMineLabelling(i - 1))
            {
                continue;
            }
            const GeoMine& mine = m.GetMine(i);
            const auto l = GeoMine::GROUND_SURFACE;
            // The middle of the mine's extents at the ground surface, on each axis: an x range of
            // 100 to 300 gives 200.
            add("M" + number(i), mine.GetName(),
                {(mine.GetXMin(l) + mine.GetXMax(l)) / 2.0, (mine.GetYMin(l) + mine.GetYMax(l)) / 2.0,
                 (mine.GetZMin(l) + mine.GetZMax(l)) / 2.0});
        }
        break;
    case ELabelGroup::PolygonalExcavations:
        for (int i = 1; i <= m.NumPolygonalExcavations(); ++i)
        {
            const CPolygonalExcavation& e = m.GetPolygonalExcavation(i);
            // The coordinate count is tested before the centroid is asked for, so an excavation
            // without corners gets no label.
            if (m.GetPolygonalExcavationVisibility(i - 1) && m.IsPolygonalExcavationInStage(i, stage) &&
                m.GetPolygonalExcavationLabelling(i - 1) && e.NumCoords() > 0)
            {
                const Vec2<double> c = e.GetCentroid();
                add(e.GetPrefix() + number(i), e.GetName(), {c.x, c.y, e.GetSurfaceLevel()});
            }
        }
        break;
    case ELabelGroup::CircularExcavations:
        for (int i = 1; i <= m.NumCircularExcavations(); ++i)
        {
            const CCircularExcavation& e = m.GetCircularExcavation(i);
            if (m.GetCircularExcavationVisibility(i - 1) && m.IsCircularExcavationInStage(i, stage) &&
                m.GetCircularExcavationLabelling(i - 1))
            {
                const Vec2<double> c = e.GetCentroid();
                add(e.GetPrefix() + number(i), e.GetName(), {c.x, c.y, e.GetSurfaceLevel()});
            }
        }
        break;
    case ELabelGroup::SpecificBuildings:
        for (int i = 1; i <= m.NumSpecificBuildings(); ++i)
        {
            Vec3<double> a, e, ar, er;
            // The extent call comes last, so it runs only for buildings that are to be labelled;
            // when it fails, the four points are not used.
            if (!m.GetSpecificBuildingVisibility(i - 1) || !m.GetSpecificBuildingLabelling(i - 1) ||
                !m.GetSpecificBuildingExtent(i, a, e, ar, er))
            {
                continue;
            }
            const double h = ar.z - a.z;
            const double along = (e - a).Length();
            // A zero length gives ratio 0 instead of a division by zero, and so the plain quarter
            // below.
            const double ratio = along > 0.0 ? (ar - a).Length() / along : 0.0;
            // The gap above the top is a quarter of the height, cut down once the ratio passes 1.
            // With a length of 10 and ar 20 straight above a, the ratio is 2, g is 0.125 and the
            // label sits at 22.5 above a.z; at a height of 8 it sits at 10.
            const double g = ratio < 1.0 ? 0.25 : 0.25 / ratio;
            const CSpecificBuilding& b = m.GetSpecificBuilding(i);
            add("B" + number(i), b.GetName() + "/" + b.GetSubBuildingName(),
                {(a.x + er.x) / 2.0, (a.y + er.y) / 2.0, a.z + h * (1.0 + g)});
        }
        break;
    case ELabelGroup::SpecificUtilities:
        for (int i = 1; i <= m.NumSpecificUtilities(); ++i)
        {
            const CSpecificUtility& u = m.GetSpecificUtility(i);
            const bool polyline = u.GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_POLYLINE;
            // The data type decides which list the number refers to, and the count must come from
            // the same list. A utility whose number lies outside 1 to count is skipped before its
            // start and end are asked for.
            const int along = polyline ? u.GetDisplacementPolyline() : u.GetDisplacementLine();
            const int count = polyline ? m.NumDisplacementPolylines(false) : m.NumDisplacementLines(false);
            if (!m.GetSpecificUtilityVisibility(i - 1) || !m.GetSpecificUtilityLabelling(i - 1) || along < 1 ||
                along > count)
            {
                continue;
            }
            const Vec3<double> s = m.GetSpecificUtilityStart(i);
            const Vec3<double> e = m.GetSpecificUtilityEnd(i);
            const int dimension = u.GetDimension();
            // A dimension number outside the table falls back to 0.02, so the utility still gets
            // its label, half of that above its middle.
            const double diameter = dimension >= 1 && dimension <= m.NumUtilityDimensions()
                                        ? m.GetUtilityDimension(dimension).GetDiameter()
                                        : 0.02;
            add(number(i), u.GetName(), {(s.x + e.x) / 2.0, (s.y + e.y) / 2.0, (s.z + e.z) / 2.0 + diameter / 2.0});
        }
        break;
    case ELabelGroup::RailTracks:
        for (int i = 1; i <= m.NumRailTracks(); ++i)
        {
            const CRailTrack& t = m.GetRailTrack(i);
            // The polyline reference is checked before the track's start is asked for, so a track
            // without a valid polyline has no label.
            if (m.GetRailTrackVisibility(i - 1) && m.GetRailTrackLabelling(i - 1) && t.GetPolyline() >= 1 &&
                t.GetPolyline() <= m.NumPolylines())
            {
                add(number(i), t.GetName(), m.GetRailTrackStart(i));
            }
        }
        break;
    case ELabelGroup::Polylines:
        for (int i = 1; i <= m.NumPolylines(); ++i)
        {
            const Tarvex::Data::CPolylinePlus& p = m.GetPolyline(i);
            // Two points are needed although only the first serves as the anchor: a polyline of a
            // single point gets no label.
            if (p.GetShow() && p.GetLabel() && p.NumPoint() >= 2)
            {
                add(number(i), p.GetName(), p.Point(0));
            }
        }
        break;
    }
    return out;
}

} // namespace Groundel::View3D
