/*
 * Lists the commands of the 3D view and works out, per command id, whether it is enabled, whether
 * it is checked and what pressing it changes. No button state is kept: Enabled and Checked read
 * the model and its graphic settings afresh, and Execute writes to those same places, so the next
 * query reflects the press. Execute offers the id to the show and label commands, then damage
 * results, then result display, and finally the component buttons. Contours and deflected shape
 * share one result type, one contour style and the deflected and undeflected flags, so choosing
 * one display changes the other.
 */
#include "groundel/core/view3d/Commands3D.h"

#include "groundelcal/model/GroundelData.h"

#include <algorithm>
#include <iterator>
#include <utility>

using Tarvex::Data::CGraphicSettings;

namespace Groundel::View3D
{

namespace
{

// Label groups, by the order the "Labels" button tests them; circular excavations last, as
// the button sets them without testing them.
enum ELabelButtonGroup : int
{
    kLPolylines,
    kLTunnels,
    kLPolygonal,
    kLSpecificBuildings,
    kLGenericBuildings,
    kLSpecificUtilities,
    kLGenericUtilities,
    kLRailTracks,
    kLDisplacementData,
    kLImported,
    // Has to stay last: it is the upper bound for group numbers in AnyLabelled and SetLabelled and
    // fixes the size of kLabelFlags.
    kLCircular,
};

template <class Records>
bool AnyShow(const Records& records)
{
    return std::any_of(records.begin(), records.end(), [](const auto& r) { return r.GetShow(); });
}

template <class Records>
void SetShow(Records& records, bool show)
{
    for (auto& r : records)
    {
        r.SetShow(show);
    }
}

// Component buttons: id -> result type.
struct SComponent
{
    int line;
    int filled;
    int shape;
    // Value for SetResultType; 0 stands for no component in the checks below.
    int type;
};
// One row per component, in the order of the button texts. The rows are not in type order: the
// first, horizontal, has type 2 and the second, resultant, type 1. Id 33272 is in the filled
// column of the third row, so it means filled contours of X, type 3.
constexpr SComponent kComponents[] = {{33260, 33270, 33280, 2},
                                      {33261, 33271, 33281, 1},
                                      {33262, 33272, 33282, 3},
                                      {33263, 33273, 33283, 4},
                                      {33264, 33274, 33284, 5}};

} // namespace

int GroupCount(const GroundelData& m, EDisplacementGroup g)
{
    switch (g)
    {
    case EDisplacementGroup::Points: return m.NumDisplacementPoints(false);
    case EDisplacementGroup::Lines: return m.NumDisplacementLines(false);
    case EDisplacementGroup::Polylines: return m.NumDisplacementPolylines(false);
    case EDisplacementGroup::Grids: return m.NumDisplacementGrids(false);
    }
    return 0;
}

// One shown record is enough, so a partly shown group counts as shown and an empty group as
// hidden.
bool GroupShown(const GroundelData& m, EDisplacementGroup g)
{
    const auto any = [](int n, auto&& show)
    {
        for (int i = 1; i <= n; ++i)
        {
            if (show(i))
            {
                return true;
            }
        }
        return false;
    };
    switch (g)
    {
    case EDisplacementGroup::Points:
        return any(m.NumDisplacementPoints(false), [&](int i) { return m.GetDisplacementPoint(i).GetShow(); });
    case EDisplacementGroup::Lines:
        return any(m.NumDisplacementLines(false), [&](int i) { return m.GetDisplacementLine(i).GetShow(); });
    case EDisplacementGroup::Polylines:
        return any(m.NumDisplacementPolylines(false), [&](int i) { return m.GetDisplacementPolyline(i).GetShow(); });
    case EDisplacementGroup::Grids:
        return any(m.NumDisplacementGrids(false), [&](int i) { return m.GetDisplacementGrid(i).GetShow(); });
    }
    return false;
}

// Writes every record of the group, also those already in the wanted state, so a partly shown
// group becomes uniform. An empty group is left as it is.
void SetGroupShown(GroundelData& m, EDisplacementGroup g, bool show)
{
    const int n = GroupCount(m, g);
    for (int i = 1; i <= n; ++i)
    {
        switch (g)
        {
        case EDisplacementGroup::Points: m.GetDisplacementPoint(i).SetShow(show); break;
        case EDisplacementGroup::Lines: m.GetDisplacementLine(i).SetShow(show); break;
        case EDisplacementGroup::Polylines: m.GetDisplacementPolyline(i).SetShow(show); break;
        case EDisplacementGroup::Grids: m.GetDisplacementGrid(i).SetShow(show); break;
        }
    }
}

namespace
{

// Each contour or shape button is followed on the ribbon by its five component buttons, in
// the components' order (horizontal, resultant, X, Y, Z).
std::vector<SCommand3D> WithComponentButtons(std::vector<SCommand3D> commands)
{
    // Texts pair with kComponents by position; the assertion compares only the lengths, so a
    // reordering has to be made in both.
    constexpr const char* kComponentTexts[] = {"Horizontal", "Resultant", "X", "Y", "Z"};
    static_assert(std::size(kComponentTexts) == std::size(kComponents));
    constexpr std::pair<int, int SComponent::*> kGroups[] = {
        {33181, &SComponent::line}, {33182, &SComponent::filled}, {33183, &SComponent::shape}};
    for (const auto& group : kGroups)
    {
        const auto button = group.first;
        const auto member = group.second;
        std::vector<SCommand3D> components;
        for (std::size_t k = 0; k < std::size(kComponents); ++k)
        {
            components.push_back({kComponents[k].*member, kComponentTexts[k], "", ""});
        }
        // Searched anew for each group, because the previous insertion moves the entries. The
        // parent button has to be in the list, as the insertion point is one past it.
        const auto at =
            std::find_if(commands.begin(), commands.end(), [button](const SCommand3D& c) { return c.id == button; });
        commands.insert(at + 1, components.begin(), components.end());
    }
    return commands;
}

} // namespace

// Built on the first call and kept unchanged from then on, so the returned reference stays valid.
// The two contour entries and the shape entry get their component buttons spliced in directly
// behind them.
const std::vector<SCommand3D>& Commands3D()
{
    static const std::vector<SCommand3D> commands = WithComponentButtons({
        {33170, "Tunnels", "Toggle display of all tunnels", "Tunnels"},
        {33171, "Excavations", "Toggle display of all excavations", "Excavations"},
        {33172, "Buildings", "Toggle display of all buildings", "Buildings"},
        {33200, "Specific", "", ""},
        {33201, "Generic", "", ""},
        {33173, "Utilities", "Toggle display of all utlities", "Utilities"},
        {33210, "Specific", "", ""},
        {33211, "Generic", "", ""},
        {33309, "Railtracks", "Toggle display of all rail tracks", "Rail Tracks"},
        {33174, "Displacement Data", "Toggle display of all displacement data", "Displacement Data"},
        {33220, "Points", "Toggle display of all displacement points", "Displacement Points"},
        {33221, "Lines", "Toggle display of all displacement lines", "Displacement Lines"},
        {33222, "Polylines", "Toggle display of all displacement polylines", "Displacement Polylines"},
        {33223, "Grids", "Toggle display of all displacement grids", "Displacement Grids"},
        {33169, "Polylines", "Toggle display of all polylines", "Polylines"},
        {33178, "Labels", "Toggle display of labels", "Labels"},
        {33229, "Polyline", "", ""},
        {33230, "Tunnels", "", ""},
        {33231, "Excavations", "", ""},
        {33232, "Buildings", "", ""},
        {33233, "Utilities", "", ""},
        {33320, "Railtracks", "", ""},
        {33234, "Displacement Data", "", ""},
        {33360, "", "", ""},
        {33179, "Buildings", "Toggle display of building results", "Building Results"},
        {33350, "Fill", "Fill building outlines with results' colours", ""},
        {33351, "Bauble", "Adorn buildings with coloured results' baubles", ""},
        {33241, "Combined Segments", "Show results for combined segments", ""},
        {33180, "Utilities", "Toggle display of utility results (default tension strain)",
         "Utility Results (default tension strain)"},
        {33250, "Rotation", "", ""},
        {33251, "Pullout", "", ""},
        {33252, "Strain: Tension", "", ""},
        {33253, "Strain: Compression", "", ""},
        {33255, "Radius Of Curvature", "", ""},
        {33310, "Railtrack", "Toggle display of rail results (default cant)", "Rail Results (default cant)"},
        {33315, "Cant", "", ""},
        {33316, "Twist(Short Base)", "", ""},
        {33317, "Twist(Long Base)", "", ""},
        {33181, "Line Contours", "Toggle display of line contours (default Z displacement)",
         "Line Contours (default Z displacement)"},
        {33182, "Filled Contours", "Toggle display of filled contours (default Z displacement)",
         "Filled Contours (default Z displacement)"},
        {33183, "Deflected Shape", "Toggle display of deflected shape (default Z displacement)",
         "Deflected Shape (default Z displacement)"},
        {33184, "Annotate", "Toggle display of results values", "Results Values"},
        {33191, "Wireframe", "Toggle wire frame view", "Wire Frame"},
        {33192, "", "Toggle node marks", "Nodes"},
        {33193, "Transparency", "Toggle transparency", "Transparency"},
        {33194, "Lighting", "Toggle lighting", "Lighting"},
    });
    return commands;
}

// Searches by id, since display texts such as Tunnels and Buildings occur more than once. The
// pointer refers into the static list and must not be freed; an unknown id gives null.
const SCommand3D* FindCommand3D(int id)
{
    for (const SCommand3D& c : Commands3D())
    {
        if (c.id == id)
        {
            return &c;
        }
    }
    return nullptr;
}

bool C3DCommandState::Results(int stage) const
{
    return m_model.ResultsExist(stage);
}

bool C3DCommandState::Buildings() const
{
    return m_model.GetSpecificBuildingsVisible(false) || m_model.GetGenericBuildingsVisible(false);
}

bool C3DCommandState::Utilities() const
{
    return m_model.GetSpecificUtilitiesVisible(false) || m_model.GetGenericUtilitiesVisible(false);
}

bool C3DCommandState::DisplacementData() const
{
    return m_model.GetDisplacementDataVisible(false);
}

bool C3DCommandState::Grids() const
{
    return GroupShown(m_model, EDisplacementGroup::Grids);
}

bool C3DCommandState::Anything() const
{
    return m_model.GetAnythingVisible();
}

namespace
{

// The show-label flag of each label group, read and written on the model.
struct SLabelFlag
{
    // The getter takes a bool, which AnyLabelled passes as false, and the setter takes the new
    // state. Holding them as member pointers lets a group number pick its pair by index.
    bool (GroundelData::*get)(bool) const;
    void (GroundelData::*set)(bool);
};
constexpr SLabelFlag kLabelFlags[] = {
    {&GroundelData::GetPolylinesLabelled, &GroundelData::SetPolylinesLabelled},
    {&GroundelData::GetTunnelsLabelled, &GroundelData::SetTunnelsLabelled},
    {&GroundelData::GetPolygonalExcavationsLabelled, &GroundelData::SetPolygonalExcavationsLabelled},
    {&GroundelData::GetSpecificBuildingsLabelled, &GroundelData::SetSpecificBuildingsLabelled},
    {&GroundelData::GetGenericBuildingsLabelled, &GroundelData::SetGenericBuildingsLabelled},
    {&GroundelData::GetSpecificUtilitiesLabelled, &GroundelData::SetSpecificUtilitiesLabelled},
    {&GroundelData::GetGenericUtilitiesLabelled, &GroundelData::SetGenericUtilitiesLabelled},
    {&GroundelData::GetRailTracksLabelled, &GroundelData::SetRailTracksLabelled},
    {&GroundelData::GetDisplacementDataLabelled, &GroundelData::SetDisplacementDataLabelled},
    {&GroundelData::GetImportedDisplacementsLabelled, &GroundelData::SetImportedDisplacementsLabelled},
    {&GroundelData::GetCircularExcavationsLabelled, &GroundelData::SetCircularExcavationsLabelled},
};
// Only the length is checked: 11 entries, as kLCircular is 10. Two swapped rows would still
// compile and make one button act on another group's labels.
static_assert(std::size(kLabelFlags) == kLCircular + 1, "one flag per label group, in the groups' order");

} // namespace

// One labelled group is enough. Numbers outside the table are skipped before they can index it,
// and an empty list gives false.
bool C3DCommandState::AnyLabelled(const std::vector<int>& groups) const
{
    return std::any_of(groups.begin(), groups.end(),
                       [this](int g) { return g >= 0 && g <= kLCircular && (m_model.*kLabelFlags[g].get)(false); });
}

void C3DCommandState::SetLabelled(const std::vector<int>& groups, bool on)
{
    for (const int g : groups)
    {
        if (g >= 0 && g <= kLCircular)
        {
            (m_model.*kLabelFlags[g].set)(on);
        }
    }
}

namespace
{

// Gives the groups whose labels decide whether a label button counts as on. Except for 33178, the
// button sets exactly these groups too. The lists are static, so the returned references outlive
// the call; an id that is no label button gets the empty list.
const std::vector<int>& LabelTestGroups(int id)
{
    // Leaves out kLCircular, which ExecuteShowOrLabel adds only for setting.
    static const std::vector<int> all = {kLPolylines,         kLTunnels,          kLPolygonal,
                                         kLSpecificBuildings, kLGenericBuildings, kLSpecificUtilities,
                                         kLGenericUtilities,  kLRailTracks,       kLDisplacementData,
                                         kLImported};
    static const std::vector<int> polylines = {kLPolylines}, tunnels = {kLTunnels},
                                  excavations = {kLPolygonal, kLCircular},
                                  buildings = {kLSpecificBuildings, kLGenericBuildings},
                                  utilities = {kLSpecificUtilities, kLGenericUtilities}, rail = {kLRailTracks},
                                  data = {kLDisplacementData}, imported = {kLImported}, none = {};
    switch (id)
    {
    case 33178: return all;
    case 33229: return polylines;
    case 33230: return tunnels;
    case 33231: return excavations;
    case 33232: return buildings;
    case 33233: return utilities;
    case 33320: return rail;
    case 33234: return data;
    case 33360: return imported;
    default: return none;
    }
}

// The row alone does not say which display was meant, so callers compare the id with its line,
// filled and shape fields. Null means the id is no component button.
const SComponent* ComponentOf(int id)
{
    for (const SComponent& c : kComponents)
    {
        if (c.line == id || c.filled == id || c.shape == id)
        {
            return &c;
        }
    }
    return nullptr;
}

} // namespace

// The buttons that show or hide a kind of record ask whether records exist, not whether they are
// visible, so that a hidden kind can be shown again. The result buttons also need something
// visible. Component ids fall out of the switch to the table lookup, and an unknown id is
// disabled.
bool C3DCommandState::Enabled(int id) const
{
    const GroundelData& m = m_model;
    const CGraphicSettings& s = m.GetGraphicSettings();
    const int t = s.GetResultType();
    const auto shownGroup = [&](EDisplacementGroup g) { return GroupShown(m, g); };
    // Visibility and results are paired within each utility kind: visible specific utilities do
    // not count when only the generic ones have results.
    const bool p = (m.GetSpecificUtilitiesVisible(false) && m.SpecificUtilityPulloutAndRotationsExist(-1, -1)) ||
                   (m.GetGenericUtilitiesVisible(false) && m.GenericUtilityPulloutAndRotationsExist(-1, -1));
    const bool strains = (m.GetSpecificUtilitiesVisible(false) && m.SpecificUtilityStrainsExist(-1, -1)) ||
                         (m.GetGenericUtilitiesVisible(false) && m.GenericUtilityStrainsExist(-1, -1));
    const bool rail = m.GetRailTracksVisible(false) && m.RailDamageResultsExist(-1, -1);
    switch (id)
    {
    case 33170: return m.NumTunnels() > 0;
    case 33171: return m.NumPolygonalExcavations() > 0 || m.NumCircularExcavations() > 0;
    case 33172: return m.NumSpecificBuildings() > 0 || m.NumGenericBuildings() > 0;
    case 33200: return m.NumSpecificBuildings() > 0;
    case 33201: return m.NumGenericBuildings() > 0;
    case 33173: return m.NumSpecificUtilities() > 0 || m.NumGenericUtilities() > 0;
    case 33210: return m.NumSpecificUtilities() > 0;
    case 33211: return m.NumGenericUtilities() > 0;
    case 33309: return m.NumRailTracks() > 0;
    case 33174: return m.NumDisplacementData(false) > 0;
    case 33220: return GroupCount(m, EDisplacementGroup::Points) > 0;
    case 33221: return GroupCount(m, EDisplacementGroup::Lines) > 0;
    case 33222: return GroupCount(m, EDisplacementGroup::Polylines) > 0;
    case 33223: return GroupCount(m, EDisplacementGroup::Grids) > 0;
    case 33169: return m.NumPolylines() > 0;
    case 33178: return Anything();
    case 33229: return m.NumPolylines() > 0;
    case 33230: return m.NumTunnels() > 0;
    case 33231: return m.GetPolygonalExcavationsVisible(false) || m.GetCircularExcavationsVisible(false);
    case 33232: return Buildings();
    case 33233: return Utilities();
    case 33320: return m.GetRailTracksVisible(false);
    case 33234: return DisplacementData();
    case 33360: return m.GetImportedDisplacementsVisible(false);
    // Building results are asked for m_stage, where the utility and displacement buttons pass -1
    // instead.
    case 33179:
    case 33350:
    case 33351: return Buildings() && Results(m_stage);
    case 33241:
        return m.GetSpecificBuildingsWithCombinedSegmentsVisible(false) ||
               m.GetGenericBuildingsWithCombinedSegmentsVisible(false);
    case 33180: return Utilities() && Results(-1);
    case 33250:
    case 33251: return p;
    case 33252:
    case 33253:
    case 33255: return strains;
    case 33310:
    case 33315:
    case 33316:
    case 33317: return rail;
    case 33181:
    case 33182: return m.DisplacementGridResultsExist(-1) && Grids();
    case 33183:
        // Each group's results count only while that same group is shown, so point results with
        // just the lines shown leave the button disabled.
        return (m.NumDisplacementPointResults(-1, -1) > 0 && shownGroup(EDisplacementGroup::Points)) ||
               (m.NumDisplacementLineResults(-1, -1) > 0 && shownGroup(EDisplacementGroup::Lines)) ||
               (m.NumDisplacementPolylineResults(-1, -1) > 0 && shownGroup(EDisplacementGroup::Polylines)) ||
               (m.DisplacementGridResultsExist(-1) && Grids());
    case 33184: return DisplacementData() && Results(-1) && t != 0;
    case 33191:
    case 33193:
    case 33194: return Anything();
    case 33192: return DisplacementData();
    default: break;
    }
    if (const SComponent* c = ComponentOf(id))
    {
        // A shape button needs visible displacement data of some kind, a contour button
        // specifically a shown grid.
        return id == c->shape ? DisplacementData() && Results(-1) : Results(-1) && Grids();
    }
    return false;
}

// Derives the pressed state from the model and settings without changing them. Several toggles in
// Execute make a similar test before choosing a direction, so a change to a condition here usually
// has to be weighed there as well.
bool C3DCommandState::Checked(int id) const
{
    const GroundelData& m = m_model;
    const CGraphicSettings& s = m.GetGraphicSettings();
    const int t = s.GetResultType();
    const int c = s.GetContourStyle();
    const int k = s.GetUtilityDamageResultType();
    const int r = s.GetRailDamageResultType();
    const bool fillOrBauble = s.GetBuildingDamageResultsFill() || s.GetBuildingDamageResultsBauble();
    const bool rail = m.GetRailTracksVisible(false) && m.RailDamageResultsExist(-1, -1);
    switch (id)
    {
    case 33170: return m.GetTunnelsVisible(false);
    case 33171: return m.GetPolygonalExcavationsVisible(false) || m.GetCircularExcavationsVisible(false);
    case 33172: return Buildings();
    case 33200: return m.GetSpecificBuildingsVisible(false);
    case 33201: return m.GetGenericBuildingsVisible(false);
    case 33173: return Utilities();
    case 33210: return m.GetSpecificUtilitiesVisible(false);
    case 33211: return m.GetGenericUtilitiesVisible(false);
    case 33309: return m.GetRailTracksVisible(false);
    // ExecuteShowOrLabel and the 33183 case below use this answer too. It reads the records' own
    // show flags instead of calling DisplacementData.
    case 33174:
        return GroupShown(m, EDisplacementGroup::Points) || GroupShown(m, EDisplacementGroup::Lines) ||
               GroupShown(m, EDisplacementGroup::Polylines) || Grids();
    case 33220: return GroupShown(m, EDisplacementGroup::Points);
    case 33221: return GroupShown(m, EDisplacementGroup::Lines);
    case 33222: return GroupShown(m, EDisplacementGroup::Polylines);
    case 33223: return Grids();
    case 33169: return m.GetPolylinesVisible(false);
    case 33178:
    case 33229:
    case 33230:
    case 33231:
    case 33232:
    case 33233:
    case 33320:
    case 33234:
    case 33360: return AnyLabelled(LabelTestGroups(id));
    // Fill and bauble are independent flags; either one checks this parent button while buildings
    // are visible and have results for the stage.
    case 33179: return fillOrBauble && Buildings() && Results(m_stage);
    case 33350: return s.GetBuildingDamageResultsFill() && Buildings() && Results(m_stage);
    case 33351: return s.GetBuildingDamageResultsBauble() && Buildings() && Results(m_stage);
    case 33241: return fillOrBauble && s.GetCombinedSegments();
    case 33180: return Utilities() && k != 0 && Results(-1);
    // The stored kind alone is not enough: hiding the utilities does not reset it, and Enabled
    // then takes the check mark away. With kind 3 stored, only 33252 of these five can be checked.
    case 33250: return k == 1 && Enabled(33250);
    case 33251: return k == 2 && Enabled(33251);
    case 33252: return k == 3 && Enabled(33252);
    case 33253: return k == 4 && Enabled(33253);
    case 33255: return k == 5 && Enabled(33255);
    case 33310: return r >= 1 && r <= 3 && m.GetRailTracksVisible(false) && m.RailDamageResultsExist(m_stage, -1);
    case 33315: return r == 1 && rail;
    case 33316: return r == 2 && rail;
    case 33317: return r == 3 && rail;
    case 33181: return Results(-1) && c == 2 && t != 0;
    case 33182: return Results(-1) && Grids() && c == 1 && t != 0;
    case 33183:
        // Checked by the shape shown, whichever shown group the results belong to.
        return s.GetDeflected() && Results(-1) && Checked(33174);
    case 33184: return Enabled(33184) && s.GetDisplayValues();
    case 33191: return Anything() && s.GetWireFrame();
    case 33192: return DisplacementData() && s.GetDisplayNodes();
    case 33193: return Anything() && s.GetTransparent();
    // Not tied to anything being visible, so the check mark stays when Enabled turns the button
    // off.
    case 33194: return s.GetLighting() != 0;
    default: break;
    }
    if (const SComponent* comp = ComponentOf(id))
    {
        if (id == comp->shape)
        {
            return s.GetDeflected() && t == comp->type;
        }
        // Style 2 is line contours and style 1 filled contours. For id 33272 the row's type is 3,
        // so it is checked at result type 3 and style 1, given results and a shown grid.
        return Results(-1) && Grids() && c == (id == comp->line ? 2 : 1) && t == comp->type;
    }
    return false;
}

// Sets each of the shared display settings, so the outcome does not depend on which contours or
// shape were shown before.
void C3DCommandState::LineContours(int component)
{
    CGraphicSettings& s = m_model.GetGraphicSettings();
    s.SetResultType(component);
    s.SetContourStyle(2);
    s.SetDeflected(0);
    s.SetUndeflected(1);
    s.SetDisplayNodes(0);
}

void C3DCommandState::FilledContours(int component)
{
    CGraphicSettings& s = m_model.GetGraphicSettings();
    s.SetResultType(component);
    s.SetContourStyle(1);
    s.SetDeflected(0);
    // Type 2, horizontal, leaves the undeflected flag as it was. Pressing 33270 after line
    // contours keeps it at 1, while 33274, type 5, clears it.
    if (component != 2)
    {
        s.SetUndeflected(0);
    }
    s.SetDisplayNodes(0);
}

// Style 0 ends any contours, and both contour methods clear the deflected flag in turn, so the two
// displays replace each other. Unlike those methods, this one leaves the node marks as they were.
void C3DCommandState::DeflectedShape(int component)
{
    CGraphicSettings& s = m_model.GetGraphicSettings();
    s.SetDeflected(1);
    s.SetUndeflected(0);
    s.SetResultType(component);
    s.SetContourStyle(0);
}

// The handlers run until one returns true, and each returns false for an id it does not know
// without changing anything. Enabled is not consulted, so a caller that wants disabled buttons to
// do nothing has to ask it first.
void C3DCommandState::Execute(int id)
{
    if (!ExecuteShowOrLabel(id) && !ExecuteDamageResults(id) && !ExecuteResultDisplay(id))
    {
        ExecuteComponent(id);
    }
}

// The parent buttons take one reading before writing to their parts. With specific buildings shown
// and generic ones hidden, 33172 hides both, and the next press shows both.
bool C3DCommandState::ExecuteShowOrLabel(int id)
{
    GroundelData& m = m_model;
    CGraphicSettings& s = m.GetGraphicSettings();
    switch (id)
    {
    case 33170: m.SetTunnelsVisible(!m.GetTunnelsVisible(false)); return true;
    case 33171:
    {
        const bool v = m.GetPolygonalExcavationsVisible(false) || m.GetCircularExcavationsVisible(false);
        m.SetPolygonalExcavationsVisible(!v);
        m.SetCircularExcavationsVisible(!v);
        return true;
    }
    case 33172:
    {
        const bool v = Buildings();
        m.SetSpecificBuildingsVisible(!v);
        m.SetGenericBuildingsVisible(!v);
        return true;
    }
    case 33200: m.SetSpecificBuildingsVisible(!m.GetSpecificBuildingsVisible(false)); return true;
    case 33201: m.SetGenericBuildingsVisible(!m.GetGenericBuildingsVisible(false)); return true;
    case 33173:
    {
        const bool v = Utilities();
        m.SetSpecificUtilitiesVisible(!v);
        m.SetGenericUtilitiesVisible(!v);
        return true;
    }
    case 33210: m.SetSpecificUtilitiesVisible(!m.GetSpecificUtilitiesVisible(false)); return true;
    case 33211: m.SetGenericUtilitiesVisible(!m.GetGenericUtilitiesVisible(false)); return true;
    case 33309: m.SetRailTracksVisible(!m.GetRailTracksVisible(false)); return true;
    case 33174:
    {
        // Read once before the loop: after the first group is written, Checked(33174) could answer
        // differently and the groups would end up in different states.
        const bool v = Checked(33174);
        for (const auto g : {EDisplacementGroup::Points, EDisplacementGroup::Lines, EDisplacementGroup::Polylines,
                             EDisplacementGroup::Grids})
        {
            SetGroupShown(m, g, !v);
        }
        return true;
    }
    case 33220: SetGroupShown(m, EDisplacementGroup::Points, !GroupShown(m, EDisplacementGroup::Points)); return true;
    case 33221: SetGroupShown(m, EDisplacementGroup::Lines, !GroupShown(m, EDisplacementGroup::Lines)); return true;
    case 33222:
        SetGroupShown(m, EDisplacementGroup::Polylines, !GroupShown(m, EDisplacementGroup::Polylines));
        return true;
    case 33223:
    {
        const bool v = Grids();
        SetGroupShown(m, EDisplacementGroup::Grids, !v);
        // Showing the grids also turns the undeflected display on; hiding them leaves that flag
        // alone.
        if (!v)
        {
            s.SetUndeflected(1);
        }
        return true;
    }
    case 33169: m.SetPolylinesVisible(!m.GetPolylinesVisible(false)); return true;
    case 33178:
    {
        // A copy, since the circular group is added for the setting and the shared static list
        // must stay without it. Circular excavation labels on their own therefore count as off,
        // and the press turns all labels on.
        std::vector<int> set = LabelTestGroups(id);
        const bool v = AnyLabelled(set);
        set.push_back(kLCircular);
        SetLabelled(set, !v);
        return true;
    }
    case 33229:
    case 33230:
    case 33231:
    case 33232:
    case 33233:
    case 33320:
    case 33234:
    // The argument is worked out before SetLabelled writes, so all groups of the button get the
    // same state. For 33231, one labelled excavation kind is enough to clear both.
    case 33360: SetLabelled(LabelTestGroups(id), !AnyLabelled(LabelTestGroups(id))); return true;
    default: return false;
    }
}

// Utility and rail kinds each sit in a single setting, so choosing one kind replaces the other.
// Building fill and bauble are separate flags and may both be on.
bool C3DCommandState::ExecuteDamageResults(int id)
{
    CGraphicSettings& s = m_model.GetGraphicSettings();
    // With 3 current, pressing 3 gives 0, which is off, and pressing 4 gives 4.
    const auto toggleKind = [](int current, int value) { return current == value ? 0 : value; };
    switch (id)
    {
    case 33179:
    case 33241:
        if (s.GetBuildingDamageResultsFill() || s.GetBuildingDamageResultsBauble())
        {
            // Either flag counts as on and both are cleared; the next press brings back the fill
            // alone, even if baubles were shown before.
            s.SetBuildingDamageResultsFill(0);
            s.SetBuildingDamageResultsBauble(0);
        }
        else
        {
            s.SetBuildingDamageResultsFill(1);
            if (id == 33241)
            {
                // The flag stays set when the results are switched off. Checked(33241) still turns
                // false then, as it also needs fill or bauble.
                s.SetCombinedSegments(1);
            }
        }
        return true;
    case 33350: s.SetBuildingDamageResultsFill(s.GetBuildingDamageResultsFill() ? 0 : 1); return true;
    case 33351: s.SetBuildingDamageResultsBauble(s.GetBuildingDamageResultsBauble() ? 0 : 1); return true;
    // Any kind that is on is switched off; from off, the start is kind 3, tension strain.
    case 33180: s.SetUtilityDamageResultType(s.GetUtilityDamageResultType() == 0 ? 3 : 0); return true;
    case 33250: s.SetUtilityDamageResultType(toggleKind(s.GetUtilityDamageResultType(), 1)); return true;
    case 33251: s.SetUtilityDamageResultType(toggleKind(s.GetUtilityDamageResultType(), 2)); return true;
    case 33252: s.SetUtilityDamageResultType(toggleKind(s.GetUtilityDamageResultType(), 3)); return true;
    case 33253: s.SetUtilityDamageResultType(toggleKind(s.GetUtilityDamageResultType(), 4)); return true;
    case 33255: s.SetUtilityDamageResultType(toggleKind(s.GetUtilityDamageResultType(), 5)); return true;
    case 33310: s.SetRailDamageResultType(s.GetRailDamageResultType() == 0 ? 1 : 0); return true;
    case 33315: s.SetRailDamageResultType(toggleKind(s.GetRailDamageResultType(), 1)); return true;
    case 33316: s.SetRailDamageResultType(toggleKind(s.GetRailDamageResultType(), 2)); return true;
    case 33317: s.SetRailDamageResultType(toggleKind(s.GetRailDamageResultType(), 3)); return true;
    default: return false;
    }
}

bool C3DCommandState::ExecuteResultDisplay(int id)
{
    CGraphicSettings& s = m_model.GetGraphicSettings();
    const int t = s.GetResultType();
    const int c = s.GetContourStyle();
    switch (id)
    {
    case 33181:
        if (Results(-1) && Grids() && c == 2 && t != 0)
        {
            // Only the style is cleared and the result type is kept, so 33184 can stay enabled.
            // The next press starts with type 5 again, even if X was shown before.
            s.SetContourStyle(0);
        }
        else
        {
            LineContours(5);
        }
        return true;
    case 33182:
        if (Results(-1) && Grids() && c == 1 && t != 0)
        {
            s.SetContourStyle(0);
            s.SetUndeflected(1);
        }
        else
        {
            FilledContours(5);
            s.SetUndeflected(0);
        }
        return true;
    case 33183:
        if (Results(-1) && s.GetDeflected())
        {
            s.SetDeflected(0);
            // The undeflected display comes back only while displacement data is visible. The
            // result type is kept.
            if (DisplacementData())
            {
                s.SetUndeflected(1);
            }
        }
        else
        {
            DeflectedShape(5);
        }
        return true;
    case 33184: s.SetDisplayValues(s.GetDisplayValues() ? 0 : 1); return true;
    case 33191: s.SetWireFrame(s.GetWireFrame() ? 0 : 1); return true;
    case 33192: s.SetDisplayNodes(s.GetDisplayNodes() ? 0 : 1); return true;
    case 33193: s.SetTransparent(s.GetTransparent() ? 0 : 1); return true;
    case 33194: s.SetLighting(s.GetLighting() ? 0 : 1); return true;
    default: return false;
    }
}

// Pressing the component already on display turns that display off, and pressing another switches
// over to it. With X lines shown, type 3 and style 2, id 33261 goes to LineContours(1), while
// 33262 switches off.
void C3DCommandState::ExecuteComponent(int id)
{
    CGraphicSettings& s = m_model.GetGraphicSettings();
    const int t = s.GetResultType();
    const int c = s.GetContourStyle();
    const SComponent* comp = ComponentOf(id);
    if (!comp)
    {
        return;
    }
    if (id == comp->line)
    {
        if (t == comp->type && c == 2)
        {
            // Unlike the parent button 33181, this drops the result type as well, so 33184 is
            // disabled until a component is chosen again.
            s.SetResultType(0);
            s.SetContourStyle(0);
        }
        else
        {
            LineContours(comp->type);
        }
    }
    else if (id == comp->filled)
    {
        if (t == comp->type && c == 1)
        {
            s.SetResultType(0);
            s.SetContourStyle(0);
            s.SetUndeflected(1);
        }
        else
        {
            FilledContours(comp->type);
        }
    }
    else if (Results(-1) && s.GetDeflected() && t == comp->type)
    {
        // Only a shape id gets this far, because the lookup matched one of three columns and the
        // other two are handled above. The result type is kept, unlike in the contour branches.
        s.SetDeflected(0);
        if (DisplacementData())
        {
            s.SetUndeflected(1);
        }
    }
    else
    {
        DeflectedShape(comp->type);
    }
}

} // namespace Groundel::View3D
