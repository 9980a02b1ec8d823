/*
 * Three pages copy graphic settings into plain value structs, let the caller edit those, and write
 * them back on apply, converting lengths and contour limits between stored and user's units on the
 * way. A load must come first, because until then the structs hold only their member defaults. The
 * displacements and general pages also adjust their own values while working out which controls
 * are enabled, so the status call belongs after each edit and before comparing or applying. The
 * rest builds the titled element groups, whose callbacks read and write the model directly, and
 * applies numbered flag maps.
 */
#include "groundel/core/dialogs/GraphicsSettingsRules.h"

#include "groundelcal/model/GroundelData.h"
#include "tvdata/model/Settings.h"
#include "tvdata/model/SinkelGroundelData.h"
#include "tvutil/units/Unit.h"
#include "vistane/core/view/DisplacementRules.h"
#include "vistane/core/view/ViewContouring.h"

#include <fmt/printf.h>

#include <cmath>

namespace GraphicsSettings
{

using Tarvex::Data::CGraphicSettings;

namespace
{
// Tells a real edit from the rounding left by converting to the user's unit and back: a gap of
// 0.0000004 counts as equal, one of 0.00001 as changed. A NaN on either side fails the second test
// and so counts as unchanged.
bool Differs(double pageValue, double stored)
{
    return pageValue != stored && std::fabs(pageValue - stored) >= 1e-6;
}
} // namespace

// ---- displacements

CDisplacementsPage::CDisplacementsPage(const Tarvex::Data::SinkelGroundelData& model, CGraphicSettings& settings,
                                       const Tarvex::Data::CUnit& units, std::set<int> resultTypes)
    : m_model(model), m_settings(settings), m_units(units), m_resultTypes(std::move(resultTypes))
{
}

// Factor from the stored unit to the user's unit for the result type now in m_values. Loading
// multiplies by it and storing divides by it, so the result type must be settled before either.
// With a factor of 1000, a stored 0.005 is shown as 5.
double CDisplacementsPage::Conversion() const
{
    return m_units.Conversion(Vistane::ResultDimension(m_values.resultType));
}

void CDisplacementsPage::LoadContouringValues()
{
    const double c = Conversion();
    m_values.interval = m_settings.GetContourInterval() * c;
    m_values.minimum = m_settings.GetMinValueToContour() * c;
    m_values.maximum = m_settings.GetMaxValueToContour() * c;
}

void CDisplacementsPage::GetDocumentData()
{
    m_values.smoothed = m_settings.GetSmoothed() ? 1 : 0;
    m_values.resultType = m_model.ResultsExist(GetRelativeStage()) ? m_settings.GetResultType() : 0;
    // A stored type that this page does not offer falls back to 0, no result. This has to happen
    // before the contouring values are loaded below, since their conversion depends on the type.
    if (m_resultTypes.count(m_values.resultType) == 0)
    {
        m_values.resultType = 0;
    }
    m_values.undeflected = m_settings.GetUndeflected();
    m_values.deflected = m_settings.GetDeflected();
    m_values.displayNodes = m_settings.GetDisplayNodes();
    m_values.displayValues = m_settings.GetDisplayValues();
    m_values.fillPolygons = m_settings.GetFilledPolygons();
    m_values.editContouringValues = m_settings.GetEditContouringValues();
    m_values.contourStyle = m_settings.GetContourStyle();
    LoadContouringValues();
}

// Needs a result type, a non-zero interval, a non-zero range and grids in the tree. The absolute
// values let a negative interval or a reversed range through here; CheckData is what refuses
// those. NaN fails both comparisons.
bool CDisplacementsPage::IsContouringPossible(const STreeGroups& tree) const
{
    return m_values.resultType != 0 && std::fabs(m_values.interval) >= 1e-10 &&
           std::fabs(m_values.maximum - m_values.minimum) >= 1e-10 && tree.grids;
}

// Works in two passes: first it corrects m_values so that no option contradicts another, then it
// derives the enabling from the corrected values. The order of the corrections matters, because
// later ones read what earlier ones cleared.
SDisplacementsEnabling CDisplacementsPage::SetStatusOfControls(bool typeChanged, const STreeGroups& tree,
                                                               std::optional<std::string>* message)
{
    SDisplacementsValues& v = m_values;
    const int t = v.resultType;
    const int s = GetRelativeStage();
    const bool a = tree.points || tree.lines || tree.grids || tree.imported;
    const bool gr = tree.checkedGridWithResults;
    const bool r = m_model.ResultsExist(s);
    // Contouring needs a checked grid with results. The message is set only when a style was
    // actually switched off, so a second call with the same tree leaves it untouched.
    if (!gr && v.contourStyle != 0)
    {
        if (message != nullptr)
        {
            *message = kNoGridsMessage;
        }
        v.contourStyle = 0;
    }
    // Without a result type there is nothing to deflect, label, fill or contour. Clearing
    // deflected here also makes the test further down clear the fill.
    if (t == 0)
    {
        v.deflected = v.displayValues = v.fillPolygons = v.contourStyle = 0;
    }
    else if (t == 10 || t == 11 || t == 12)
    {
        v.fillPolygons = 0;
    }
    // Filled polygons are drawn on the deflected shape, so they cannot stay on without it.
    if (v.deflected == 0)
    {
        v.fillPolygons = 0;
    }
    const bool displacement = Vistane::ResultDimension(t) == Tarvex::dimDisplacement;
    if (!displacement)
    {
        v.deflected = 0;
    }
    // With no points, lines, grids or imported data in the tree, nothing is left to draw, so every
    // drawing option goes off. The result type and contour style are not touched here.
    if (!a)
    {
        v.undeflected = v.deflected = v.displayNodes = v.displayValues = v.fillPolygons = 0;
    }
    // Tests the limits as they stand before the block below replaces them. If editing is dropped
    // here, the choice below takes the path for values that are not edited.
    if (!IsContouringPossible(tree))
    {
        v.editContouringValues = 0;
    }
    // While the user edits the limits, defaults replace them only when the result type changed,
    // since limits for one type mean nothing for another. Without editing, the defaults are taken
    // again on each call, provided a checked grid has results.
    const bool defaults = v.editContouringValues != 0 ? typeChanged : gr;
    if (defaults)
    {
        double lo = 0, hi = 0, step = 0;
        // The range the views contour this type with: the model's own defaults number the
        // types otherwise.
        Vistane::DefaultViewContouring(m_model, tree.shownGrids, t, lo, hi, step);
        // The defaults come in the stored unit, so they are scaled like the values loaded from the
        // settings.
        const double c = Conversion();
        v.minimum = lo * c;
        v.maximum = hi * c;
        v.interval = step * c;
    }
    else if (v.editContouringValues != 0)
    {
        // Edited limits are read back from the settings, not kept from the page.
        // StoreContouringValues must therefore have put them there first, or the previously stored
        // limits reappear.
        LoadContouringValues();
    }
    else
    {
        // With neither edited limits nor a grid to take defaults from, the range is zeroed. Zeros
        // fail IsContouringPossible, so editing cannot be kept on until a range has been loaded
        // again.
        v.interval = v.minimum = v.maximum = 0.0;
    }

    SDisplacementsEnabling e;
    const bool u = v.undeflected != 0, d = v.deflected != 0, c = v.contourStyle != 0;
    // The choice of result asks about stage -1, while the other controls depend on the relative
    // stage through r. It can thus stay enabled when the current stage has no results.
    e.result = m_model.ResultsExist(-1);
    e.undeflected = a;
    e.deflected = r && displacement && a;
    e.nodes = a && (u || d);
    e.values = r && t != 0 && a && (u || d);
    // Uses the deflected flag as corrected above, so a result that is not a displacement disables
    // the fill as well.
    e.fill = d && r && displacement && tree.grids;
    e.styles = t != 0 && gr;
    e.contourLabels = t != 0 && c && gr;
    e.minimumUnitLabel = t != 0 && c;
    e.edits = t != 0 && c && gr && v.editContouringValues != 0;
    e.editCheck = t != 0 && c && gr;
    if (t != 0 && m_model.DisplacementGridResultsExist(s))
    {
        e.unitLabel = m_units.Label(Vistane::ResultDimension(t), false, false);
    }
    return e;
}

// Returns 1 when the page differs from the settings in what is tested here, otherwise 0.
int CDisplacementsPage::CompareData() const
{
    const SDisplacementsValues& v = m_values;
    const CGraphicSettings& g = m_settings;
    if (v.resultType != g.GetResultType() || v.undeflected != g.GetUndeflected() || v.deflected != g.GetDeflected() ||
        v.displayNodes != g.GetDisplayNodes() || v.displayValues != g.GetDisplayValues() ||
        v.fillPolygons != g.GetFilledPolygons() || v.editContouringValues != g.GetEditContouringValues())
    {
        return 1;
    }
    // The limits count only while they are edited. Otherwise SetStatusOfControls fills them from
    // the defaults, and a difference from the settings would not be the user's change.
    if (v.editContouringValues != 0)
    {
        // Compared in the stored unit, so the 1e-6 tolerance means the same whatever unit the user
        // has chosen.
        const double c = Conversion();
        if (Differs(v.interval / c, g.GetContourInterval()) || Differs(v.minimum / c, g.GetMinValueToContour()) ||
            Differs(v.maximum / c, g.GetMaxValueToContour()))
        {
            return 1;
        }
    }
    return v.contourStyle != g.GetContourStyle() ? 1 : 0;
}

bool CDisplacementsPage::ApplySettings()
{
    // A page that was never shown may still hold the struct's defaults, and writing those would
    // overwrite the stored settings.
    if (!shown)
    {
        return false;
    }
    const SDisplacementsValues& v = m_values;
    // The factor belongs to the result type being applied, so the limits must already be in that
    // type's unit.
    const double c = Conversion();
    m_settings.SetResultType(v.resultType);
    m_settings.SetUndeflected(v.undeflected);
    m_settings.SetDeflected(v.deflected);
    m_settings.SetContourInterval(v.interval / c);
    m_settings.SetMinValueToContour(v.minimum / c);
    m_settings.SetMaxValueToContour(v.maximum / c);
    m_settings.SetFilledPolygons(v.fillPolygons);
    m_settings.SetDisplayNodes(v.displayNodes);
    m_settings.SetDisplayValues(v.displayValues);
    m_settings.SetContourStyle(v.contourStyle);
    m_settings.SetEditContouringValues(v.editContouringValues);
    m_settings.SetSmoothed(v.smoothed != 0);
    return true;
}

// The limits are checked only when they will be used: page shown, a result type, a contour style
// and editing all on. A range of 0 to 10 with interval 2 passes; interval 10 is refused, because
// it must be less than the difference.
std::optional<std::string> CDisplacementsPage::CheckData() const
{
    const SDisplacementsValues& v = m_values;
    if (!shown || v.resultType == 0 || v.contourStyle == 0 || v.editContouringValues == 0)
    {
        return std::nullopt;
    }
    // Written so that NaN limits (from a damaged file) fail every test.
    const bool ok = v.interval > 0.0 && v.minimum <= v.maximum && std::fabs(v.maximum - v.minimum) >= 1e-6 &&
                    v.interval < v.maximum - v.minimum;
    if (ok)
    {
        return std::nullopt;
    }
    return std::string(kCheckMessage);
}

// Writes only the three limits and leaves the other settings to ApplySettings. It gives
// SetStatusOfControls the values it reads back while editing is on.
void CDisplacementsPage::StoreContouringValues()
{
    const double c = Conversion();
    m_settings.SetContourInterval(m_values.interval / c);
    m_settings.SetMinValueToContour(m_values.minimum / c);
    m_settings.SetMaxValueToContour(m_values.maximum / c);
}

// ---- general

CGeneralPage::CGeneralPage(CGraphicSettings& settings, const Tarvex::Data::CUnit& units, unsigned modeFlags)
    : m_settings(settings), m_units(units), m_modeFlags(modeFlags)
{
}

void CGeneralPage::GetDocumentData()
{
    const double c = m_units.Conversion(Tarvex::dimLength);
    SGeneralValues& v = m_values;
    v.rotationCentre = m_settings.GetRotationCentre();
    // The centre is held as float in the user's length unit, so precision is lost here.
    // CompareData allows for that.
    v.xCentre = static_cast<float>(m_settings.GetXCentre() * c);
    v.yCentre = static_cast<float>(m_settings.GetYCentre() * c);
    v.lighting = m_settings.GetLighting();
    v.perspective = m_settings.GetPerspective();
    v.legendBackground = m_settings.GetLegendBackGround();
    v.transparent = m_settings.GetTransparent();
    v.ghost = m_settings.GetGhostStatus();
    v.labelBackground = m_settings.GetLabelBackground();
    v.labelStyle = m_settings.GetLabelStyle();
    v.backgroundData = m_settings.GetBackgroundData();
    v.backgroundDataLabels = m_settings.GetBackgroundDataLabels();
}

// Takes the midpoint of the extents, held as x1, x2, y1, y2: 0, 100, 20, 60 gives a centre of 50,
// 40. No conversion is made, so the extents must be given in the user's length unit.
void CGeneralPage::CalculateDrawingCentre()
{
    m_values.xCentre = (m_extents[0] + m_extents[1]) * 0.5f;
    m_values.yCentre = (m_extents[2] + m_extents[3]) * 0.5f;
}

SGeneralEnabling CGeneralPage::SetButtonStatus()
{
    SGeneralEnabling e;
    // Rotation centre 0 means the centre is computed, so the page's x and y are overwritten on
    // each call and their edit boxes stay disabled. With another setting the typed values are
    // kept.
    if (m_values.rotationCentre == 0)
    {
        CalculateDrawingCentre();
    }
    e.centreEdits = m_values.rotationCentre != 0;
    e.transparent = IsTranparencyEnabled();
    e.backgroundData = m_background;
    e.backgroundDataLabels = m_background && m_values.backgroundData != 0;
    return e;
}

int CGeneralPage::CompareData() const
{
    const SGeneralValues& v = m_values;
    const CGraphicSettings& g = m_settings;
    const double c = m_units.Conversion(Tarvex::dimLength);
    // Both sides are narrowed to float, because the page's centre is only a float; against the
    // full stored double, an untouched centre could look changed.
    return v.rotationCentre != g.GetRotationCentre() ||
                   static_cast<float>(v.xCentre / c) != static_cast<float>(g.GetXCentre()) ||
                   static_cast<float>(v.yCentre / c) != static_cast<float>(g.GetYCentre()) ||
                   v.transparent != g.GetTransparent() || v.lighting != g.GetLighting() ||
                   v.perspective != g.GetPerspective() || v.legendBackground != g.GetLegendBackGround() ||
                   v.ghost != g.GetGhostStatus() || v.labelBackground != g.GetLabelBackground() ||
                   v.backgroundData != g.GetBackgroundData() || v.backgroundDataLabels != g.GetBackgroundDataLabels()
               ? 1
               : 0;
}

bool CGeneralPage::ApplySettings()
{
    if (!shown)
    {
        return false;
    }
    const SGeneralValues& v = m_values;
    const double c = m_units.Conversion(Tarvex::dimLength);
    m_settings.SetRotationCentre(v.rotationCentre);
    m_settings.SetXCentre(v.xCentre / c);
    m_settings.SetYCentre(v.yCentre / c);
    m_settings.SetTransparent(v.transparent);
    m_settings.SetLighting(v.lighting);
    m_settings.SetPerspective(v.perspective);
    m_settings.SetLegendBackGround(v.legendBackground);
    m_settings.SetGhostStatus(v.ghost);
    m_settings.SetLabelBackground(v.labelBackground);
    m_settings.SetLabelStyle(v.labelStyle);
    m_settings.SetBackgroundData(v.backgroundData);
    m_settings.SetBackgroundDataLabels(v.backgroundDataLabels);
    return true;
}

// ---- elements

CElementsPage::CElementsPage(CGraphicSettings& settings, const Tarvex::Data::CUnit& units)
    : m_settings(settings), m_units(units)
{
}

void CElementsPage::Load()
{
    m_values.wireFrame = m_settings.GetWireFrame();
    m_values.fill = m_settings.GetBuildingDamageResultsFill();
    m_values.bauble = m_settings.GetBuildingDamageResultsBauble();
    // ToUser here and ToBase in Apply must use the same dimension, or the diameter would drift
    // with every load and apply.
    m_values.baubleDiameter = m_units.ToUser(Tarvex::dimLength, m_settings.GetBuildingDamageResultsBaubleDiameter());
    m_values.combinedSegments = m_settings.GetCombinedSegments();
    m_values.utilityDisplay = m_settings.GetUtilityDamageResultType();
    m_values.railDisplay = m_settings.GetRailDamageResultType();
}

void CElementsPage::Apply()
{
    m_settings.SetWireFrame(m_values.wireFrame);
    m_settings.SetBuildingDamageResultsFill(m_values.fill);
    m_settings.SetBuildingDamageResultsBauble(m_values.bauble);
    m_settings.SetBuildingDamageResultsBaubleDiameter(m_units.ToBase(Tarvex::dimLength, m_values.baubleDiameter));
    m_settings.SetCombinedSegments(m_values.combinedSegments);
    m_settings.SetUtilityDamageResultType(m_values.utilityDisplay);
    m_settings.SetRailDamageResultType(m_values.railDisplay);
}

// The titles asked for must match those in ElementGroups letter for letter, since groups are
// looked up by title. Every control here also needs results.
SElementsEnabling CElementsPage::Enabling(const std::function<bool(const std::string&)>& groupChecked, bool results,
                                          bool combinedSegmentsVisible) const
{
    SElementsEnabling e;
    const bool b = (groupChecked("Specific Buildings") || groupChecked("Generic Buildings")) && results;
    e.fill = e.bauble = b;
    e.diameter = b && m_values.bauble != 0;
    // Combined segments only affect damage drawn as fill or baubles, so one of the two must be on.
    e.combined = b && combinedSegmentsVisible && (m_values.fill != 0 || m_values.bauble != 0);
    e.utility = (groupChecked("Specific Utilities") || groupChecked("Generic Utilities")) && results;
    e.rail = groupChecked("Rail Tracks") && results;
    return e;
}

namespace
{
template <class R> std::string NameOf(const R& record)
{
    return record.GetName();
}

// Numbers items from 1 to num() and passes that number to text. A group without items is dropped,
// so the tree shows no empty heading and callers cannot rely on a group's position in the list.
template <class Num, class Text> void AddGroup(std::vector<SElementGroup>& groups, SElementGroup group, Num num, Text text)
{
    for (int n = 1; n <= num(); ++n)
    {
        group.items.push_back(text(n));
    }
    if (!group.items.empty())
    {
        groups.push_back(std::move(group));
    }
}

// Expands to the four callbacks in the order of SElementGroup's members: shown, labelled,
// setShown, setLabelled. A variable called model must be in scope. It is captured by reference, so
// the groups must not outlive it. The 0-based position is passed on unchanged.
#define GROUNDEL_FLAGS(Kind)                                                                                       \
    [&model](int i) { return model.Get##Kind##Visibility(i); }, [&model](int i) { return model.Get##Kind##Labelling(i); }, \
        [&model](int i, bool b) { model.Set##Kind##Visibility(i, b); },                                            \
        [&model](int i, bool b) { model.Set##Kind##Labelling(i, b); }
} // namespace

std::vector<SElementGroup> ElementGroups(GroundelData& model)
{
    std::vector<SElementGroup> groups;
    // Any problem type other than TUNNEL offers mines alone, and the function returns before the
    // other groups are considered.
    if (model.GetGeneral().GetProblemType() != GeoGroundelGeneral::TUNNEL)
    {
        AddGroup(groups, {"Mines", {}, GROUNDEL_FLAGS(Mine)}, [&] { return model.NumMines(); },
                 [&](int n) { return fmt::sprintf("M%i : ", n) + NameOf(model.GetMine(n)); });
        return groups;
    }
    AddGroup(groups, {"Tunnels", {}, GROUNDEL_FLAGS(Tunnel)}, [&] { return model.NumTunnels(); },
             [&](int n) { return fmt::sprintf("T%i : ", n) + NameOf(model.GetTunnel(n)); });
    AddGroup(groups, {"Polygonal Excavations", {}, GROUNDEL_FLAGS(PolygonalExcavation)},
             [&] { return model.NumPolygonalExcavations(); },
             [&](int n) { return fmt::sprintf("%s%i : ", "PE", n) + NameOf(model.GetPolygonalExcavation(n)); });
    AddGroup(groups, {"Circular Excavations", {}, GROUNDEL_FLAGS(CircularExcavation)},
             [&] { return model.NumCircularExcavations(); },
             [&](int n) { return fmt::sprintf("%s%i : ", "CE", n) + NameOf(model.GetCircularExcavation(n)); });
    AddGroup(groups, {"Specific Buildings", {}, GROUNDEL_FLAGS(SpecificBuilding)},
             [&] { return model.NumSpecificBuildings(); },
             [&](int n) {
                 // The sub-building's name is appended so that parts of one building can be told
                 // apart, as in "B3 : Name/Sub".
                 const auto& b = model.GetSpecificBuilding(n);
                 return fmt::sprintf("B%i : ", n) + NameOf(b) + "/" + b.GetSubBuildingName();
             });
    // Uses the same "B" prefix and its own count from 1, so an item can read much like a specific
    // building's; the group title tells them apart.
    AddGroup(groups, {"Generic Buildings", {}, GROUNDEL_FLAGS(GenericBuilding)},
             [&] { return model.NumGenericBuildings(); },
             [&](int n) { return fmt::sprintf("B%i : ", n) + NameOf(model.GetGenericBuilding(n)); });
    AddGroup(groups, {"Specific Utilities", {}, GROUNDEL_FLAGS(SpecificUtility)},
             [&] { return model.NumSpecificUtilities(); },
             [&](int n) { return fmt::sprintf("U%i : ", n) + NameOf(model.GetSpecificUtility(n)); });
    AddGroup(groups, {"Generic Utilities", {}, GROUNDEL_FLAGS(GenericUtility)},
             [&] { return model.NumGenericUtilities(); },
             [&](int n) { return fmt::sprintf("U%i : ", n) + NameOf(model.GetGenericUtility(n)); });
    AddGroup(groups, {"Rail Tracks", {}, GROUNDEL_FLAGS(RailTrack)}, [&] { return model.NumRailTracks(); },
             [&](int n) {
                 const auto& r = model.GetRailTrack(n);
                 return fmt::sprintf("R%i : ", n) + NameOf(r) + "/" + r.GetSubRailTrackName();
             });
    // Polylines carry their own show and label flags, so the callbacks are written out.
    // GetPolyline counts from 1, hence i + 1 on the 0-based position: position 0 is polyline 1,
    // shown as "P1".
    AddGroup(groups,
             {"Polylines", {},
              [&model](int i) { return model.GetPolyline(i + 1).GetShow(); },
              [&model](int i) { return model.GetPolyline(i + 1).GetLabel(); },
              [&model](int i, bool b) { model.GetPolyline(i + 1).SetShow(b); },
              [&model](int i, bool b) { model.GetPolyline(i + 1).SetLabel(b); }},
             [&] { return model.NumPolylines(); },
             [&](int n) { return fmt::sprintf("P%i : ", n) + NameOf(model.GetPolyline(n)); });
    return groups;
}

#undef GROUNDEL_FLAGS

// Flags take effect only for an unbroken run of keys from 1. With keys 1, 2 and 4, the first two
// are applied, but key 4 meets count 3 and is skipped.
void ApplyNumberedFlags(const std::map<int, bool>& flags, const std::function<void(int, bool)>& set)
{
    int count = 1;
    for (const auto& [number, flag] : flags)
    {
        if (number == count)
        {
            set(number, flag);
        }
        // The count advances for skipped entries too, so it never catches up after a gap: key 5
        // following 4 meets count 4. A key below 1 at the start likewise shifts all later entries
        // out of step.
        ++count;
    }
}

} // namespace GraphicsSettings
