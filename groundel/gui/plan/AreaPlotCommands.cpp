// The plan view's commands: the ribbon's and menus' enabling, the value dialogs and the
// templates of its look.
#include "groundel/gui/plan/AreaPlot.h"
#include "groundel/gui/plan/AreaPlotParts.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/base/GroundelView.h"
#include "groundel/gui/base/StageFrame.h"
#include "groundel/core/program/AppServices.h"
#include "groundel/core/analysis/BackgroundJob.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/gui/charts/ViewGroundelResultsChart.h"
#include "groundel/gui/dialogs/ChartChoiceDialogs.h"
#include "groundel/gui/plan/PlanDialogs.h"
#include "groundel/core/plan/PlanContourBuild.h"
#include "groundel/core/plan/PlanTemplate.h"
#include "groundel/core/plan/PlanVectors.h"
#include "groundel/gui/view3d/input/ProgramCursors.h"
#include "groundelcal/model/GroundelData.h"
#include "pellar/core/plot/Elements.h"
#include "pellar/core/plot/PlotCommands.h"
#include "tvdata/model/Spectrum.h"
#include "tvutil/units/Unit.h"
#include "tvwin/Help.h"
#include "tvwin/Hint.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/core/PromptService.h"
#include "vistane/core/view/DisplacementRules.h"

#include <fmt/printf.h>
#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

using namespace Groundel::Plan;
using namespace Groundel::Plan::Drawing;

// Commands -------------------------------------------------------------------------------

Groundel::Plan::SPlanModelFacts AreaPlot::Facts(bool lockHeld)
{
    // Without a document the caller gets the facts exactly as the struct initialises them, so this
    // method can be called before a document is attached.
    SPlanModelFacts f;
    CGroundelDoc* doc = Doc();
    if (!doc)
        return f;
    const GroundelData& d = doc->Data();
    // One stage is read once and used for every result query below, so all the result facts
    // describe the same stage.
    const int stage = ResultStage();
    std::unique_lock<std::mutex> lock;
    // A caller that already holds the results lock passes true, because a std::mutex must not be
    // locked twice by one thread. Otherwise the lock taken here is held until the function
    // returns, which covers all the reads below.
    if (!lockHeld)
        lock = doc->TryLockResults();
    const bool readable = lockHeld || lock.owns_lock();
    // The order of the operands matters: when the lock was not obtained, ResultsExist is not
    // called at all and the fact is false.
    f.resultsAtStage = readable && d.ResultsExist(stage);
    f.strainsValid = d.ValidStrains();
    f.grids = d.NumDisplacementGrids();
    f.lines = d.NumDisplacementLines();
    f.points = d.NumDisplacementPoints();
    f.displacementPolylines = d.NumDisplacementPolylines();
    f.importedSets = d.NumImportedDisplacementsSets();
    // Tunnels and mines count as one kind here, so 2 tunnels and 1 mine give 3.
    f.tunnels = d.NumTunnels() + d.NumMines();
    f.excavations = d.NumExcavations();
    f.specificBuildings = d.NumSpecificBuildings();
    f.genericBuildings = d.NumGenericBuildings();
    f.specificUtilities = d.NumSpecificUtilities();
    f.genericUtilities = d.NumGenericUtilities();
    f.railTracks = d.NumRailTracks();
    f.polylines = d.NumPolylines();
    // The counts above are filled in whether or not the lock was obtained, but these queries look
    // at results and need it. When it is held elsewhere, the four facts keep their initial values
    // until a later call succeeds.
    if (readable)
    {
        f.specificUtilityResults =
            d.SpecificUtilityResultsExist(stage, -1, Tarvex::Data::CGraphicSettings::UDR_All);
        f.genericUtilityResults = d.GenericUtilityResultsExist(stage, -1);
        f.genericBuildingDamageResults = d.GenericBuildingDamageResultsExist(stage, -1, false);
        f.railResults = d.RailResultsExist(stage);
    }
    return f;
}

// Ties each command number to its handler, with WxId turning the number into the id that wxWidgets
// sees. The commands in the table get both an action and an enabling handler; the font
// percentages, the custom font and printing get only an action.
void AreaPlot::BindPlanCommands()
{
    using Tarvex::PlotCmd::WxId;
    // The Custom Font entry of the view's font menu, as the report's view names it too.
    constexpr int kCustomFontCommand = 33046;
    static const int ids[] = {31695, 31668, 31669, 31670, 31672, 31664, 31753, 1112,  32838, 32839, 31682,
                              32840, 32829, 33327, 33312, 31665, 31741, 31671, 31699, 31701, 31714, 31802,
                              31689, 31726, 31727, 31728, 31732, 31734, 31735, 33022, 31725, 31733, 31707,
                              31708, 31709};
    for (int id : ids)
    {
        // The number is captured by value, since the handler runs long after the loop variable is
        // gone.
        Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { OnCommand(id); }, WxId(id));
        Bind(wxEVT_UPDATE_UI,
             [this, id](wxUpdateUIEvent& ui) {
                 // The state is worked out afresh at each update event, so enabling follows the
                 // model without anyone having to announce a change. It also means that Facts runs
                 // often and should stay cheap.
                 const SCommandState state = CommandState(id);
                 ui.Enable(state.enabled);
                 // Ribbon toggles ask without saying they are checkable; a plain menu item
                 // must not be checked.
                 if (ui.IsCheckable() || dynamic_cast<wxRibbonButtonBar*>(ui.GetEventObject()))
                     ui.Check(state.checked);
             },
             WxId(id));
    }
    // These nine consecutive ids must stay in step with the nine entries of the percentage table
    // in OnQuickFontPercent.
    for (int id = 33030; id <= 33038; ++id)
        Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { OnQuickFontPercent(id); }, WxId(id));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCustomFont(); }, WxId(kCustomFontCommand));
    // The main frame's Quick Font list sends the chosen percent, 0 for Custom.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& e) {
            if (e.GetInt() <= 0)
            {
                OnCustomFont();
                return;
            }
            SetCondensedFontPcent(e.GetInt());
            SetFontComboBoxSelection();
            Invalidate();
        },
        WxId(Groundel::Cmd::kQuickFont));
    // Printing is counted before the plot's own print command takes it; the plot always prints
    // on a calculation sheet.
    Bind(wxEVT_MENU,
         [](wxCommandEvent& e) {
             // Skip lets the event travel on to the next handler. Without it the event would end
             // here, counted but not printed.
             Tarvex::TvWin::LogEvent("print::2D");
             Tarvex::TvWin::LogEvent("print_calc_sheet::2D");
             e.Skip();
         },
         WxId(Groundel::Cmd::kFilePrint));
}

Groundel::Plan::SCommandState AreaPlot::CommandState(int id)
{
    return CPlanCommands::Update(m_state, id, Facts());
}

void AreaPlot::OnCommand(int id)
{
    // These five run their own dialog or reset and ask for a repaint themselves where one is
    // needed, so they return before the general path below.
    switch (id)
    {
    case 31725: OnSetContourInterval(); return;
    case 31733: OnSetScaleFactor(); return;
    case 31707: OnSaveTemplate(); return;
    case 31708: OnLoadTemplate(); return;
    case 31709: OnResetDefaults(); return;
    default: break;
    }
    if (!CPlanCommands::Handles(id))
        return;
    CGroundelDoc* doc = Doc();
    // Four of the switches live in the document and not in m_state. They are copied out, handed to
    // Apply by pointer and written back afterwards. The braces fill them by position, so their
    // order has to match the struct's fields.
    SPlanDocumentFlags flags;
    if (doc)
        flags = {doc->m_bPlanSpecificBuildings, doc->m_bPlanGenericBuildings, doc->m_bPlanSpecificUtilities,
                 doc->m_bPlanGenericUtilities};
    // With no document, Apply gets a null pointer for the flags and a grid count of 0, and can
    // still change m_state.
    CPlanCommands::Apply(m_state, id, doc ? &flags : nullptr, doc ? doc->Data().NumDisplacementGrids() : 0);
    if (doc)
    {
        doc->m_bPlanSpecificBuildings = flags.specificBuildings;
        doc->m_bPlanGenericBuildings = flags.genericBuildings;
        doc->m_bPlanSpecificUtilities = flags.specificUtilities;
        doc->m_bPlanGenericUtilities = flags.genericUtilities;
    }
    Invalidate();
}

void AreaPlot::OnQuickFontPercent(int id)
{
    static const int percents[] = {50, 60, 70, 80, 100, 120, 150, 175, 200};
    // The check keeps the index within 0 to 8. For example, 33036 gives index 6 and so 150
    // percent.
    if (id < 33030 || id > 33038)
        return;
    SetCondensedFontPcent(percents[id - 33030]);
    SetFontComboBoxSelection();
    Invalidate();
}

void AreaPlot::OnSetContourInterval()
{
    CGroundelDoc* doc = Doc();
    if (!doc)
        return;
    const EResult r = m_state.Result();
    // Vertical and horizontal results are lengths, so their interval is asked in the chart's
    // displacement unit; the other results are asked in percent.
    const std::string label = r == EResult::Vertical || r == EResult::Horizontal
                                  ? "Interval " + doc->ChartUnits().UnitString(kDisplacement, true)
                                  : std::string("Interval [%]");
    // The dialog refuses what the contours cannot use, so one question is enough.
    float value = static_cast<float>(m_dInterval);
    // The dialog opens with the interval now in use and changes value in place. Cancelling returns
    // before anything is stored.
    if (!IntervalDialogRunner()(label, "", value))
        return;
    // The stored interval is part of the key that Contours compares, so a new value makes the next
    // paint trace again. m_dInterval is not set here; it takes the interval the trace really used.
    m_state.storedInterval = value;
    Invalidate();
}

void AreaPlot::OnSetScaleFactor()
{
    CGroundelDoc* doc = Doc();
    if (!doc)
        return;
    // The unit follows the kind of result shown: a displacement unit for the horizontal result,
    // otherwise percent.
    const std::string unit =
        m_state.horizontalResult ? doc->ChartUnits().Label(kDisplacement, false, false) : std::string("%");
    float value = static_cast<float>(m_dVectorScale);
    if (!ScaleDialogRunner()("Scale  1:", unit, value))
        return;
    // As with the interval, the answer goes into the stored setting, while m_dVectorScale only
    // supplied the dialog's starting value.
    m_state.storedVectorScale = value;
    Invalidate();
}

void AreaPlot::OnResetDefaults()
{
    // The state, the look and the level warning are reset first, so that OnInitialUpdate sets the
    // view up from the defaults and not from the old settings.
    ResetPlanView(m_state, m_look, m_levelWarning);
    OnInitialUpdate();
    Invalidate();
}

void AreaPlot::OnSaveTemplate()
{
    Tarvex::TvWin::SFileRequest request;
    request.save = true;
    request.fileName = "file1.vmt";
    request.defaultExtension = "vmt";
    request.filter = kTemplateFilter;
    request.overwritePrompt = true;
    const auto path = Tarvex::TvWin::Prompts().FileDialog(request);
    if (!path)
        return;
    // A template is made from m_state and m_look alone, so the four building and utility switches
    // held by the document are not passed to it. A failed write is reported and leaves the view as
    // it was.
    if (!WriteTemplateFile(*path, TemplateOf(m_state, m_look)))
        Tarvex::TvWin::MessageBox(kTemplateWriteError);
}

void AreaPlot::OnLoadTemplate()
{
    Tarvex::TvWin::SFileRequest request;
    request.fileName = "*.vmt";
    request.defaultExtension = "vmt";
    request.filter = kTemplateFilter;
    request.mustExist = true;
    const auto path = Tarvex::TvWin::Prompts().FileDialog(request);
    if (!path)
        return;
    // All or nothing: a file that is not one whole, sound template changes nothing.
    const auto t = ReadTemplateFile(*path);
    if (!t)
    {
        Tarvex::TvWin::MessageBox(kTemplateReadError);
        return;
    }
    // State and look are replaced together, and the repaint then compares contour keys as usual:
    // contours are traced again only if the template changed something in the key, such as the
    // result type or the interval.
    ApplyTemplate(*t, m_state, m_look);
    Invalidate();
}
