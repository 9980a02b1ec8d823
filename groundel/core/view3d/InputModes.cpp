/*
 * Holds the state machine of graphical input: a command id changes the cursor mode, the element
 * mode or the remembered kinds, and the returned effect tells the window what to redraw or reset.
 * Command dispatches the ids that need only this state, while switching input on or off goes
 * through ToggleInput, which needs a host for questions and frame updates. Update reads the same
 * state, plus the model's entity counts, to enable and check the commands, and changes nothing.
 * Pressing the command of the current entity mode again leads back to rotating.
 */
#include "groundel/core/view3d/InputModes.h"

#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include <algorithm>

namespace Groundel::View3D
{

namespace Cmd = InputCommand;

// The table is built once, on the first call, and lives until the program ends, so references and
// pointers into it stay valid. The context menu commands, such as kEdit and kDelete, have no row.
const std::vector<SInputCommandText>& InputCommandTexts()
{
    static const std::vector<SInputCommandText> texts = {
        {Cmd::kToggle, "ID_SHOW_GRID", "Input/Output", "Toggle between Input and Output modes\nInput/Output"},
        {Cmd::kDefineGrid, "ID_DEFINE_CURRENT_GRID", "DefineGrid", "Define a grid\nDefine grid"},
        {Cmd::kSnap, "ID_GRID_SNAP", "Snap", "Snap to grid points\nSnap"},
        {Cmd::kRotate, "ID_ROTATE_MODE", "Rotate", "Rotate mode\nRotate"},
        {Cmd::kSelectMode, "ID_SELECT_MODE", "Select", "Select an Element\nSelect"},
        {Cmd::kTunnel, "ID_ADD_TUNNEL", "Tunnel", "Add a tunnel\nAdd tunnel"},
        {Cmd::kExcavation, "ID_ADD_EXCAVATION", "Excavation", "Add an excavation\nAdd excavation"},
        {Cmd::kPolygonal, "ID_ADD_POLYGONAL_EXCAVATION", "Polygonal", "Add a polygonal excavation\nPolygonal excavation"},
        {Cmd::kCircular, "ID_ADD_CIRCULAR_EXCAVATION", "Circular", "Add a circular excavation\nCircular excavation"},
        {Cmd::kBuilding, "ID_ADD_BUILDING", "Building", "Add a building\nAdd building"},
        {Cmd::kBuildingRibbon, "ID_BUTTON2", "Building", "Add a building\nAdd building"},
        {Cmd::kSpecificBuilding, "ID_SPECIFIC_BUILDING", "Specific", "Add a specific building\nAdd specific building"},
        {Cmd::kGenericBuilding, "ID_GENERIC_BUILDING", "General", "Add a generic building\nAdd generic building"},
        {Cmd::kUtility, "ID_ADD_UTILITY", "Utility", "Add a utility\nAdd utility"},
        {Cmd::kSpecificUtility, "ID_SPECIFIC_UTILITY", "Specific", ""},
        {Cmd::kGenericUtility, "ID_GENERIC_UTILITY", "Generic", ""},
        {Cmd::kRailTrack, "ID_INPUT_RAIL_TRACK", "Railtrack", "Add a rail track\nAdd rail track"},
        {Cmd::kRailTrackRibbon, "ID_ADD_RAILTRACK", "Railtrack", "Add a rail track\nAdd rail track"},
        {Cmd::kDisplacement, "ID_ADD_DISPLACEMENT_ENTITY", "Displacement Grid", "Add a displacement entity\nAdd displacement entity"},
        {Cmd::kDisplacementPoint, "ID_ADD_DISP_POINT", "Point", "Displacement point"},
        {Cmd::kDisplacementLine, "ID_ADD_DISP_LINE", "Line", "Displacement line"},
        {Cmd::kDisplacementGrid, "ID_ADD_DISP_GRID", "Grid", "Displacement Grid"},
        {Cmd::kDisplacementPolyline, "ID_ADD_DISP_POLYLINE", "Polyline", "Displacement polyline"},
        {Cmd::kPolyline, "ID_ADD_POLYLINE", "&Polyline", "Add a polyline\nAdd polyline"},
    };
    return texts;
}

// Returns a pointer into the static table, which the caller must not free, or null for an id
// without a row.
const SInputCommandText* FindInputCommand(int id)
{
    const auto& texts = InputCommandTexts();
    const auto found = std::find_if(texts.begin(), texts.end(), [id](const SInputCommandText& t) { return t.id == id; });
    return found == texts.end() ? nullptr : &*found;
}

// Lists the split buttons but not the kinds beneath them: kExcavation is here, kPolygonal and
// kCircular are not.
const std::vector<int>& InputToolBarButtons()
{
    static const std::vector<int> buttons = {Cmd::kToggle, Cmd::kDefineGrid, Cmd::kSnap,      Cmd::kTunnel,   Cmd::kExcavation, Cmd::kBuilding,
                                             Cmd::kUtility, Cmd::kRailTrack,  Cmd::kDisplacement, Cmd::kPolyline, Cmd::kSelectMode, Cmd::kRotate};
    return buttons;
}

namespace
{

// Common effect of a mode change: the display lists are rebuilt and the window is invalidated.
// `reset` also asks for the elements to be reset.
SModeEffect Redraw(bool reset, bool erase)
{
    SModeEffect e;
    e.handled = true;
    e.resetElements = reset;
    e.rebuild = true;
    e.invalidate = true;
    e.erase = erase;
    return e;
}

// Command scans these pairs for ids with one fixed mode. The split buttons have no row because
// their mode depends on m_last.
struct SModeOfCommand
{
    int id;
    int mode;
};

// The entity mode each single command enters.
constexpr SModeOfCommand kModes[] = {
    {Cmd::kTunnel, kModeTunnel},
    {Cmd::kPolygonal, kModePolygonalExcavation},
    {Cmd::kCircular, kModeCircularExcavation},
    {Cmd::kSpecificBuilding, kModeSpecificBuilding},
    {Cmd::kGenericBuilding, kModeGenericBuilding},
    {Cmd::kSpecificUtility, kModeSpecificUtility},
    {Cmd::kGenericUtility, kModeGenericUtility},
    {Cmd::kDisplacementLine, kModeDisplacementLine},
    {Cmd::kDisplacementPoint, kModeDisplacementPoint},
    {Cmd::kDisplacementGrid, kModeDisplacementGrid},
    {Cmd::kDisplacementPolyline, kModeDisplacementPolyline},
    {Cmd::kPolyline, kModePolyline},
    {Cmd::kRailTrack, kModeRailTrack},
    {Cmd::kRailTrackRibbon, kModeRailTrack},
};

} // namespace

void CInputModeState::Reset()
{
    m_bGraphicInput = false;
    m_bSnapToGrid = false;
    m_iCursorMode = kModeRotate;
    m_iElementMode = kElementNone;
    // Of the remembered kinds only the excavation goes back to polygonal; building, utility and
    // displacement keep their values.
    m_last.excavation = 1;
}

SModeEffect CInputModeState::ToggleInput(IInputToggleHost& host)
{
    // The question comes up only when a stage other than 0 is shown, whichever way input is being
    // switched. Any answer but OK returns before anything has changed, with the command handled
    // and no redraw asked for.
    if (host.ShownStage() != 0 &&
        Tarvex::TvWin::MessageBox(kBaseModelOnlyQuestion, Tarvex::TvWin::kOkCancel) != Tarvex::TvWin::kAnswerOk)
    {
        return SModeEffect{.handled = true};
    }
    // The question below runs a modal loop whose update events copy the window's flags into
    // this state, so the new flag is kept aside until the question is answered.
    const bool on = !m_bGraphicInput;
    // The tool bar takes the new mode before the results question, so a refusal has to switch it
    // back.
    host.SetToolBarInputMode(on);
    if (on)
    {
        host.LogUsage(kInputUsageEvent);
        if (!host.ConfirmResultsInvalidation())
        {
            // Written explicitly because the update events of the modal loop may have copied the
            // tool bar's "on" into this field in the meantime.
            m_bGraphicInput = false;
            host.SetToolBarInputMode(false);
            return SModeEffect{.handled = true};
        }
    }
    // From here the switch is final: the state is set first, then the document's flag, and only
    // then does the host enter the base model or release the stage choice.
    m_bGraphicInput = on;
    host.SetDocumentInput(m_bGraphicInput);
    SModeEffect effect = Redraw(false, true);
    if (m_bGraphicInput)
    {
        host.EnterBaseModel();
    }
    else
    {
        // Leaving input drops any entity mode and resets the elements. Switching on leaves both
        // modes as they are.
        m_iCursorMode = kModeRotate;
        m_iElementMode = kElementNone;
        effect.resetElements = true;
        host.EnableStageSelection(true);
    }
    return effect;
}

// The neutral state within input: it leaves m_bGraphicInput alone, so input stays on. ModeCommand
// and SplitCommand return through here when their mode is already active.
SModeEffect CInputModeState::Rotate()
{
    m_iCursorMode = kModeRotate;
    m_iElementMode = kElementNone;
    return Redraw(true, true);
}

SModeEffect CInputModeState::Select()
{
    // Unlike the entity commands, a second press does not go back to rotating; select mode is
    // simply entered again.
    m_iCursorMode = kModeSelect;
    m_iElementMode = kElementSelecting;
    SModeEffect effect = Redraw(true, true);
    // Asks the window to drop what the last hover test found, so select mode starts without an old
    // hit.
    effect.emptyHover = true;
    return effect;
}

SModeEffect CInputModeState::Snap()
{
    // Neither the modes nor the elements are touched, so snapping can be flipped in the middle of
    // an entry.
    m_bSnapToGrid = !m_bSnapToGrid;
    SModeEffect effect;
    effect.handled = true;
    effect.rebuild = true;
    return effect;
}

// Makes no host call and returns no effect, so bringing the tool bar, the document and the display
// into line is up to the caller. Snapping and the remembered kinds survive.
void CInputModeState::AnalysisStarted()
{
    m_bGraphicInput = false;
    m_iCursorMode = kModeRotate;
    m_iElementMode = kElementNone;
}

SModeEffect CInputModeState::ModeCommand(int id, int mode)
{
    // A second press of the same command leaves the mode. From rotating, kCircular sets
    // m_last.excavation to 2 and enters mode 8; pressed again it returns to rotating, and the
    // remembered 2 stays for the split button.
    if (m_iCursorMode == mode)
    {
        return Rotate();
    }
    // Stays true only for the kinds under a split button. They alone change m_last, so only they
    // report kindsChanged; a tunnel, polyline or rail track does not.
    bool subItem = true;
    switch (id)
    {
    case Cmd::kPolygonal: m_last.excavation = 1; break;
    case Cmd::kCircular: m_last.excavation = 2; break;
    case Cmd::kSpecificBuilding: m_last.building = 0; break;
    case Cmd::kGenericBuilding: m_last.building = 1; break;
    case Cmd::kSpecificUtility: m_last.utility = 0; break;
    case Cmd::kGenericUtility: m_last.utility = 1; break;
    // The remembered displacement numbers are not the cursor modes: a line is kind 2 but mode 3, a
    // point kind 1 but mode 4. SplitCommand translates them back, so the two places must change
    // together.
    case Cmd::kDisplacementLine: m_last.displacement = 2; break;
    case Cmd::kDisplacementPoint: m_last.displacement = 1; break;
    case Cmd::kDisplacementGrid: m_last.displacement = 3; break;
    case Cmd::kDisplacementPolyline: m_last.displacement = 4; break;
    default: subItem = false; break;
    }
    m_iCursorMode = mode;
    m_iElementMode = kElementEntering;
    SModeEffect effect = Redraw(true, true);
    effect.kindsChanged = subItem;
    return effect;
}

// `modes` collects every mode that belongs to the button, and `chosen` is the one that m_last
// selects. Only Command calls this, with the ids of the split buttons.
SModeEffect CInputModeState::SplitCommand(int id)
{
    std::vector<int> modes;
    int chosen = 0;
    switch (id)
    {
    case Cmd::kExcavation:
        modes = {kModePolygonalExcavation, kModeCircularExcavation};
        chosen = m_last.excavation == 1 ? kModePolygonalExcavation : kModeCircularExcavation;
        break;
    case Cmd::kBuilding:
    case Cmd::kBuildingRibbon:
        modes = {kModeSpecificBuilding, kModeGenericBuilding};
        chosen = m_last.building != 0 ? kModeGenericBuilding : kModeSpecificBuilding;
        break;
    case Cmd::kUtility:
        modes = {kModeSpecificUtility, kModeGenericUtility};
        chosen = m_last.utility != 0 ? kModeGenericUtility : kModeSpecificUtility;
        break;
    // Of the ids Command passes on, only kDisplacement gets here.
    default:
        modes = {kModeDisplacementLine, kModeDisplacementPoint, kModeDisplacementGrid, kModeDisplacementPolyline};
        // Indexed by the remembered kind, 1 to 4, so kind 2 gives the line mode. Entry 0 only
        // fills the gap, since the range check below sends any other value to the grid mode.
        constexpr int kByKind[] = {kModeDisplacementGrid, kModeDisplacementPoint, kModeDisplacementLine,
                                   kModeDisplacementGrid, kModeDisplacementPolyline};
        chosen = m_last.displacement >= 1 && m_last.displacement <= 4 ? kByKind[m_last.displacement]
                                                                     : kModeDisplacementGrid;
        break;
    }
    // Any mode of the family counts as active, not just the chosen one: during a circular
    // excavation the excavation button returns to rotating whatever m_last holds.
    if (std::find(modes.begin(), modes.end(), m_iCursorMode) != modes.end())
    {
        return Rotate();
    }
    // m_last is read but not changed here, so the effect leaves kindsChanged false.
    m_iElementMode = kElementEntering;
    m_iCursorMode = chosen;
    return Redraw(true, true);
}

// The fixed commands and split buttons are settled first; any other id is looked up in kModes.
SModeEffect CInputModeState::Command(int id)
{
    switch (id)
    {
    case Cmd::kRotate: return Rotate();
    case Cmd::kSelectMode: return Select();
    case Cmd::kSnap: return Snap();
    case Cmd::kExcavation:
    case Cmd::kBuilding:
    case Cmd::kBuildingRibbon:
    case Cmd::kUtility:
    case Cmd::kDisplacement: return SplitCommand(id);
    default: break;
    }
    for (const SModeOfCommand& m : kModes)
    {
        if (m.id == id)
        {
            return ModeCommand(id, m.mode);
        }
    }
    // An id without a rule here, kToggle and kDefineGrid among them, comes back with handled false
    // and the state unchanged.
    return {};
}

SCommandUpdate CInputModeState::Update(int id, const GroundelData* model, bool analysisRunning) const
{
    SCommandUpdate u;
    // Most entity commands need a model, input switched on and no analysis running.
    const bool usable = model && m_bGraphicInput && !analysisRunning;
    // A disabled command keeps `checked` empty, which means "no check state" rather than
    // "unchecked".
    const auto rule = [&u](bool enabled, bool checked)
    {
        u.enabled = enabled;
        if (enabled)
        {
            u.checked = checked;
        }
    };
    const bool entering = m_iElementMode == kElementEntering;
    const auto mode = [this](std::initializer_list<int> modes)
    { return std::find(modes.begin(), modes.end(), m_iCursorMode) != modes.end(); };
    const bool lines = model && model->NumDisplacementLines(false) > 0;
    const bool polylines = model && model->NumPolylines() > 0;
    // Utilities need at least one dimension record and one acceptance criterion in the model
    // before they can be entered.
    const bool utilityData = model && model->NumUtilityDimensions() > 0 && model->NumAcceptanceCriteria() > 0;
    switch (id)
    {
    // Does not ask for m_bGraphicInput, since this is the command that switches it on.
    case Cmd::kToggle: rule(model && !analysisRunning, m_bGraphicInput); break;
    // Sets `enabled` directly, so this command never gets a check state.
    case Cmd::kDefineGrid: u.enabled = usable; break;
    case Cmd::kSnap: rule(usable, m_bSnapToGrid); break;
    case Cmd::kRotate: rule(usable, m_bGraphicInput && m_iElementMode == kElementNone); break;
    case Cmd::kSelectMode:
    {
        // Select mode is offered only when the model holds at least one entity of the kinds
        // counted here.
        const bool any = model && (model->NumTunnels() > 0 || model->NumExcavations() > 0 ||
                                   model->NumSpecificBuildings() > 0 || model->NumSpecificUtilities() > 0 ||
                                   model->NumPolylines() > 0 || model->NumDisplacementPoints(false) > 0 ||
                                   model->NumDisplacementLines(false) > 0 || model->NumDisplacementPolylines(false) > 0 ||
                                   model->NumDisplacementGrids(false) > 0);
        rule(usable && any, m_iElementMode == kElementSelecting);
        break;
    }
    case Cmd::kTunnel: rule(m_bGraphicInput, mode({kModeTunnel}) && entering); break;
    case Cmd::kRailTrack:
    case Cmd::kRailTrackRibbon: rule(m_bGraphicInput, mode({kModeRailTrack}) && entering); break;
    case Cmd::kExcavation: rule(usable, mode({kModePolygonalExcavation, kModeCircularExcavation})); break;
    // The kinds under a split button are checked by m_last, not by the current mode, so the menu
    // shows what the button will enter next even while rotating.
    case Cmd::kPolygonal: rule(usable, m_last.excavation == 1); break;
    case Cmd::kCircular: rule(usable, m_last.excavation == 2); break;
    case Cmd::kBuilding:
    case Cmd::kBuildingRibbon:
        // One usable kind is enough for the split button. With polylines but no displacement lines
        // the button and the generic building are enabled, while the specific building is not.
        rule(usable && (lines || polylines), mode({kModeSpecificBuilding, kModeGenericBuilding}) && entering);
        break;
    case Cmd::kSpecificBuilding: rule(usable && lines, m_last.building == 0); break;
    case Cmd::kGenericBuilding: rule(usable && polylines, m_last.building == 1); break;
    case Cmd::kUtility:
        // The same split as for buildings, with the utility data required on top: lines allow the
        // specific kind, polylines the generic one.
        rule(usable && (lines || polylines) && utilityData,
             mode({kModeSpecificUtility, kModeGenericUtility}) && entering);
        break;
    case Cmd::kSpecificUtility: rule(usable && lines && utilityData, m_last.utility == 0); break;
    case Cmd::kGenericUtility: rule(usable && polylines && utilityData, m_last.utility == 1); break;
    case Cmd::kDisplacement:
        rule(usable, mode({kModeDisplacementLine, kModeDisplacementPoint, kModeDisplacementGrid,
                           kModeDisplacementPolyline}));
        break;
    case Cmd::kDisplacementPoint: rule(usable, m_last.displacement == 1); break;
    case Cmd::kDisplacementLine: rule(usable, m_last.displacement == 2); break;
    case Cmd::kDisplacementGrid: rule(usable, m_last.displacement == 3); break;
    case Cmd::kDisplacementPolyline: rule(usable, m_last.displacement == 4); break;
    case Cmd::kPolyline: rule(usable, mode({kModePolyline}) && entering); break;
    // An id without a rule stays disabled and has no check state.
    default: break;
    }
    return u;
}

} // namespace Groundel::View3D
