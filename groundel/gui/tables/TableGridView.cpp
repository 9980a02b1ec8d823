/*
 * Shows headless tables as document tabs of the main window. In OnCreate a view builds a chain in
 * which each part refers to the one before it: the seam that leads to the document, the table
 * engine over the seam, and the grid over the engine. Opening runs from a menu command to a slot
 * number and from the slot to a registered template, whose new view then makes its own table.
 * RegisterTableTemplates has to run before OpenTableView can find anything. The template list and
 * the callbacks for the explorers and help are static, so all documents share them.
 */
#include "groundel/gui/tables/TableGridView.h"
#include "tvwin/TabChildFrame.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/base/GroundelView.h"
#include "groundel/core/outputs/Availability.h"
#include "tvwin/Help.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/tables/Table3DPolylines.h"
#include "groundel/core/tables/TableDamageCategoryStrains.h"
#include "groundel/core/tables/TableGenericBuildings.h"
#include "groundel/core/tables/TableRailAcceptanceCriteria.h"
#include "groundel/core/tables/TableRailTracks.h"
#include "groundel/core/tables/TableSpecificBuildings.h"
#include "groundel/core/tables/TableStageProperties.h"
#include "groundel/core/tables/TableStages.h"
#include "groundel/core/tables/TableTunnels.h"
#include "groundel/core/tables/TableMines.h"
#include "groundel/core/tables/TableAcceptanceCriteria.h"
#include "groundel/core/tables/TableGenericUtilities.h"
#include "groundel/core/tables/TableSpecificUtilities.h"
#include "groundel/core/tables/TableUtilitiesDimensions.h"
#include "groundel/gui/tables/BackgroundTableView.h"
#include "groundel/gui/tables/DisplacementTableViews.h"
#include "groundel/gui/tables/ImportedDisplacementsView.h"
#include "groundel/gui/tables/SpecificBuildingsView.h"
#include "groundel/gui/tables/TableGrid.h"
#include "tvwin/Hint.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/sizer.h>

// These macros supply the run-time class info that CLASSINFO hands to the templates below. A
// template creates its view through the default constructor, with no document at hand, which is
// why the table is made in OnCreate and not in a constructor.
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTable3DPolylinesView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableStagesView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableStagePropertiesView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableRailAcceptanceCriteriaView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableRailTracksView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableTunnelsView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableMinesView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableGenericBuildingsView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableDamageCategoryStrainsView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableUtilitiesDimensionsView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableAcceptanceCriteriaView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableSpecificUtilitiesView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(Groundel::Tables::CTableGenericUtilitiesView, wxView);

namespace Groundel::Tables
{

namespace
{

using CChildFrame = Tarvex::TvWin::CDocTabFrame;

// Ties a slot number to the template that opens its view. The pointer does not own: a
// wxDocTemplate registers itself with its wxDocManager, which deletes it.
struct STableTemplate
{
    int slot;
    wxDocTemplate* docTemplate;
};

// A local static, so the list is constructed on first use and does not depend on the order in
// which other statics are initialised.
std::vector<STableTemplate>& Templates()
{
    static std::vector<STableTemplate> templates;
    return templates;
}

} // namespace

// ---- the seam

GroundelData& CGroundelTableDocument::Model()
{
    return m_doc.Data();
}

const Tarvex::Data::CUnit& CGroundelTableDocument::Units() const
{
    return m_doc.Files().Units();
}

Tarvex::CUndoRedoManager& CGroundelTableDocument::UndoLog()
{
    return m_doc.UndoManager();
}

bool CGroundelTableDocument::AnalysisRunning() const
{
    return m_doc.AnalysisRunning();
}

bool CGroundelTableDocument::ResultsExist() const
{
    return AnyResultsExist(m_doc.Data());
}

bool CGroundelTableDocument::ConfirmResultsInvalidation(bool ask)
{
    return m_doc.ConfirmResultsInvalidation(ask);
}

void CGroundelTableDocument::DeleteResultsAndCloseViews()
{
    m_doc.DeleteResultsAndCloseViews();
}

bool CGroundelTableDocument::ConfirmStageReferences(int moduleId, int mode, int first, int last)
{
    return m_doc.Files().ConfirmStageReferences(moduleId, mode, first, last);
}

// Returned by reference so that other code can assign the callback. It starts empty, and
// RefreshInputExplorer does nothing until one is set; OutputExplorerRefresh works the same way.
std::function<void(int)>& CGroundelTableDocument::InputExplorerRefresh()
{
    static std::function<void(int)> f;
    return f;
}

std::function<void(int)>& CGroundelTableDocument::OutputExplorerRefresh()
{
    static std::function<void(int)> f;
    return f;
}

// Unlike the two explorer callbacks this one starts with a working default, so help opens with no
// setup. It can still be replaced or emptied, hence the test in ShowHelp.
std::function<void(int)>& CGroundelTableDocument::Help()
{
    static std::function<void(int)> f = [](int id) { Tarvex::Help::ShowContextHelp(id); };
    return f;
}

void CGroundelTableDocument::RefreshInputExplorer(int moduleId)
{
    if (InputExplorerRefresh())
    {
        InputExplorerRefresh()(moduleId);
    }
}

void CGroundelTableDocument::RefreshOutputExplorer(int code)
{
    if (OutputExplorerRefresh())
    {
        OutputExplorerRefresh()(code);
    }
}

// The table knows itself only as an opaque sender, while wxDocument skips a wxView. When the
// sender is this seam's table it is translated to the table's view, which is then left out of the
// update. With a null or foreign sender the null view goes on instead, and this view is told as
// well.
void CGroundelTableDocument::UpdateAllViews(const void* sender, long hint)
{
    // The hint lives on the stack: a view has to read the code during the call, as
    // CTableGridView::OnUpdate does, and must not keep the pointer.
    Tarvex::TvWin::CHint object(hint);
    static_cast<wxDocument&>(m_doc).UpdateAllViews(sender != nullptr && sender == m_table ? &m_view : nullptr, &object);
}

void CGroundelTableDocument::SetModifiedFlag(bool modified)
{
    m_doc.Modify(modified);
}

void CGroundelTableDocument::ShowHelp(int contextId)
{
    if (Help())
    {
        Help()(contextId);
    }
}

// ---- the view

bool CTableGridView::OnCreate(wxDocument* doc, long flags)
{
    // Both casts are checked before the base OnCreate runs and before anything is built. On false,
    // CreateView discards the new view and returns null, so OpenTableView returns null too.
    auto* groundelDoc = dynamic_cast<CGroundelDoc*>(doc);
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    if (!groundelDoc || !parent || !wxView::OnCreate(doc, flags))
    {
        return false;
    }
    // The table takes the seam in its constructor, and the seam needs the table's address to
    // recognise it as a sender, so the link is closed in a second step by SetTable. The table is
    // regenerated before the frame and the grid are made over it.
    m_seam = std::make_unique<CGroundelTableDocument>(*groundelDoc, *this);
    m_table = MakeTable(*m_seam);
    m_seam->SetTable(m_table.get());
    m_table->RegenerateTableView();
    auto* frame = new CChildFrame(doc, this, parent, wxID_ANY, wxString::FromUTF8(m_table->Title()));
    // The callbacks below capture this plain pointer, which is valid only while m_table holds the
    // same table. Replacing the table later would mean binding them again.
    CGroundelTableView* table = m_table.get();
    m_grid = new CTableGrid(frame, *m_table, [table] { table->OnWizard(); }, [table] { table->OnHelp(); });
    Tarvex::Help::BindHelpKey(*frame, [table] { table->OnHelp(); });
    m_grid->SetWizardEnabledRule([table] { return table->IsWizardEnabled(); });
    // The ribbon's and tool bar's Wizard reach the tab in front through its view, as Ctrl+W
    // and the context menu reach the grid.
    constexpr int kWizard = Cmd::WxId(Groundel::Cmd::kTableWizard);
    // The order of the conditions matters: FinishEdit comes last because it acts, handing the open
    // editor's text to the engine. If the field check refuses that text, the wizard does not start
    // and the editor stays open.
    Bind(wxEVT_MENU,
         [this](wxCommandEvent&) {
             if (m_grid && m_table && m_table->IsWizardEnabled() && m_grid->FinishEdit())
             {
                 m_table->OnWizard();
             }
         },
         kWizard);
    // wxWidgets sends update events again and again, so the handler only asks the table for its
    // state and leaves the open editor alone.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_table && m_table->IsWizardEnabled()); }, kWizard);
    // The ribbon's edit commands do what the grid's keys and menu do; the grid cuts nothing, so
    // Cut stays with the frame, which shows it disabled.
    const auto edit = [this](int command, std::function<void(CTableGrid&)> run, std::function<bool(CTableGrid&)> can) {
        // `run` is captured by copy because the handler outlives this call of `edit`; a reference
        // to the parameter would dangle once `edit` returns. The same goes for `can` below.
        Bind(wxEVT_MENU,
             [this, run](wxCommandEvent&) {
                 if (m_grid && m_table)
                     run(*m_grid);
             },
             Cmd::WxId(command));
        Bind(wxEVT_UPDATE_UI, [this, can](wxUpdateUIEvent& e) { e.Enable(m_grid && m_table && can(*m_grid)); },
             Cmd::WxId(command));
    };
    // Copy and Select All change no data, so they stay enabled on a table that cannot be edited;
    // Paste asks IsEditable.
    const auto always = [](CTableGrid&) { return true; };
    edit(Groundel::Cmd::kEditCopy, [](CTableGrid& grid) { grid.CopyToClipboard(); }, always);
    edit(Groundel::Cmd::kEditSelectAll, [](CTableGrid& grid) { grid.SelectAll(); }, always);
    edit(Groundel::Cmd::kEditPaste,
         [](CTableGrid& grid) {
             // The open editor's text is handed over first, so the paste meets a table that
             // already holds it. A refused field cancels the paste.
             if (grid.FinishEdit())
                 grid.PasteFromClipboard();
         },
         [](CTableGrid& grid) { return grid.Core().IsEditable(); });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 with wxEXPAND lets the grid fill the tab in both directions.
    sizer->Add(m_grid, 1, wxEXPAND);
    frame->SetSizer(sizer);
    // CloseView reaches the tab through GetFrame, so it does nothing before this point.
    SetFrame(frame);
    groundelDoc->Views().Add(this);
    frame->Show();
    frame->Layout();
    return true;
}

// A change made by this view's own table is not played back to it. The view can be in the
// document's list before OnCreate has made the table, hence the test of m_table. A null sender
// differs from `this` and is passed on.
void CTableGridView::OnUpdate(wxView* sender, wxObject* hint)
{
    if (m_table && sender != this)
    {
        m_table->OnUpdate(sender, Tarvex::TvWin::CHint::CodeOf(hint));
    }
}

// The grid is a child of the frame and can outlive the view, whereas m_table is destroyed as soon
// as this body ends. Detaching has to happen here, while the table still exists.
CTableGridView::~CTableGridView()
{
    if (m_grid)
    {
        m_grid->Detach();
    }
}

// Returning false keeps the tab open with the refused entry still in the grid.
bool CTableGridView::OnClose(bool deleteWindow)
{
    // The row being typed is stored (or refused with its message) before the table goes.
    if (!CommitEdits())
    {
        return false;
    }
    return CloseDocumentTabView(*this, *this, deleteWindow);
}

// True also when the grid or the table has not been made: there is nothing to commit, and a
// half-built view must not block closing.
bool CTableGridView::CommitEdits()
{
    return !m_grid || !m_table || m_grid->CommitEdits();
}

std::string CTableGridView::ViewTitle() const
{
    return m_table ? m_table->Title() : std::string();
}

// Close sends the frame a close event, which can be refused, so the tab may still be open when
// this returns.
void CTableGridView::CloseView()
{
    if (GetFrame())
    {
        GetFrame()->Close();
    }
}

std::unique_ptr<CGroundelTableView> CTable3DPolylinesView::MakeTable(ITableDocument& doc)
{
    return std::make_unique<CTable3DPolylines>(doc);
}

// The table's class name serves twice: as the type to construct and, through #Table, as the text
// SlotOfView looks up. For CTableMines the slot is SlotOfView("CTableMines"). Renaming a class
// here changes that text, so the strings in kTableCommands and RegisterTableTemplates must change
// with it.
#define GROUNDEL_TABLE_VIEW_BODY(Name, Table)                                                                \
    int Name::TemplateSlot() const { return SlotOfView(#Table); }                                            \
    std::unique_ptr<CGroundelTableView> Name::MakeTable(ITableDocument& doc) { return std::make_unique<Table>(doc); }
GROUNDEL_TABLE_VIEW_BODY(CTableStagesView, CTableStages)
GROUNDEL_TABLE_VIEW_BODY(CTableStagePropertiesView, CTableStageProperties)
GROUNDEL_TABLE_VIEW_BODY(CTableRailAcceptanceCriteriaView, CTableRailAcceptanceCriteria)
GROUNDEL_TABLE_VIEW_BODY(CTableRailTracksView, CTableRailTracks)
GROUNDEL_TABLE_VIEW_BODY(CTableTunnelsView, CTableTunnels)
GROUNDEL_TABLE_VIEW_BODY(CTableMinesView, CTableMines)
GROUNDEL_TABLE_VIEW_BODY(CTableGenericBuildingsView, CTableGenericBuildings)
GROUNDEL_TABLE_VIEW_BODY(CTableDamageCategoryStrainsView, CTableDamageCategoryStrains)
GROUNDEL_TABLE_VIEW_BODY(CTableUtilitiesDimensionsView, CTableUtilitiesDimensions)
GROUNDEL_TABLE_VIEW_BODY(CTableAcceptanceCriteriaView, CTableAcceptanceCriteria)
GROUNDEL_TABLE_VIEW_BODY(CTableSpecificUtilitiesView, CTableSpecificUtilities)
GROUNDEL_TABLE_VIEW_BODY(CTableGenericUtilitiesView, CTableGenericUtilities)
#undef GROUNDEL_TABLE_VIEW_BODY

namespace
{

// The command is stored already converted by Cmd::WxId, so it can be compared directly with the id
// of a wxWidgets event.
struct STableCommand
{
    int command;
    const char* viewClass;
};
// A table opened by command needs an entry here and a template in RegisterTableTemplates under the
// same class name, since the slot derived from that name is the only link between them. Polylines
// has no entry, so TableSlotOfCommand does not lead to it.
constexpr STableCommand kTableCommands[] = {{Cmd::WxId(Groundel::Cmd::kDataStages), "CTableStages"},
                                            {Cmd::WxId(Groundel::Cmd::kDataStageProperties), "CTableStageProperties"},
                                            {Cmd::WxId(Groundel::Cmd::kDataRailAcceptanceCriteria), "CTableRailAcceptanceCriteria"},
                                            {Cmd::WxId(Groundel::Cmd::kDataRailTracks), "CTableRailTracks"},
                                            {Cmd::WxId(Groundel::Cmd::kDataTunnels), "CTableTunnels"},
                                            {Cmd::WxId(Groundel::Cmd::kDataMines), "CTableMines"},
                                            {Cmd::WxId(Groundel::Cmd::kDataSpecificBuildings), "CTableSpecificBuildings"},
                                            {Cmd::WxId(Groundel::Cmd::kDataGenericBuildings), "CTableGenericBuildings"},
                                            {Cmd::WxId(Groundel::Cmd::kDataDamageCategoryStrains), "CTableDamageCategoryStrains"},
                                            {Cmd::WxId(Groundel::Cmd::kDataUtilityDimensions), "CTableUtilitiesDimensions"},
                                            {Cmd::WxId(Groundel::Cmd::kDataAcceptanceCriteria), "CTableAcceptanceCriteria"},
                                            {Cmd::WxId(Groundel::Cmd::kDataSpecificUtilities), "CTableSpecificUtilities"},
                                            {Cmd::WxId(Groundel::Cmd::kDataGenericUtilities), "CTableGenericUtilities"},
                                            {Cmd::WxId(Groundel::Cmd::kDataBackgroundData), "CTableBackgroundData"},
                                            {Cmd::WxId(Groundel::Cmd::kDataImportedDisplacements), "CTableImportedDisplacements"}};

} // namespace

// Takes the wxWidgets id, not the plain Cmd value, and gives 0 for an id that is not in the list.
int TableSlotOfCommand(int wxId)
{
    for (const STableCommand& c : kTableCommands)
    {
        if (c.command == wxId)
        {
            return SlotOfView(c.viewClass);
        }
    }
    return 0;
}

// Built once on the first call, in the order of kTableCommands. The reference stays valid for
// later calls, so callers can loop over it without a copy.
const std::vector<int>& TableCommands()
{
    static const std::vector<int> commands = [] {
        std::vector<int> ids;
        for (const STableCommand& c : kTableCommands)
        {
            ids.push_back(c.command);
        }
        return ids;
    }();
    return commands;
}

void RegisterTableTemplates(wxDocManager& manager)
{
    // Registering again starts from an empty list; otherwise OpenTableView, which takes the first
    // match, would keep finding the templates of the earlier call. Clearing drops only the
    // pointers.
    Templates().clear();
    // Polylines is registered under the literal slot 4 rather than through SlotOfView.
    // wxTEMPLATE_INVISIBLE keeps the template out of the choices wxWidgets offers the user for new
    // and opened files; it is reached by slot alone.
    Templates().push_back({4, new wxDocTemplate(&manager, "Polylines", "", "", "", "Groundel.Table", "Polylines",
                                                CLASSINFO(CGroundelDoc), CLASSINFO(CTable3DPolylinesView),
                                                wxTEMPLATE_INVISIBLE)});
    const struct
    {
        const char* viewClass;
        const char* title;
        wxClassInfo* info;
    } tables[] = {{"CTableStages", "Stages", CLASSINFO(CTableStagesView)},
                  {"CTableStageProperties", "Stage Properties", CLASSINFO(CTableStagePropertiesView)},
                  {"CTableRailAcceptanceCriteria", "Rail Acceptance Criteria", CLASSINFO(CTableRailAcceptanceCriteriaView)},
                  {"CTableRailTracks", "Rail Tracks", CLASSINFO(CTableRailTracksView)},
                  {"CTableTunnels", "Tunnels", CLASSINFO(CTableTunnelsView)},
                  {"CTableMines", "Mine Data", CLASSINFO(CTableMinesView)},
                  {"CTableSpecificBuildings", "Specific Buildings", CLASSINFO(CTableSpecificBuildingsView)},
                  {"CTableGenericBuildings", "Generic Buildings", CLASSINFO(CTableGenericBuildingsView)},
                  {"CTableDamageCategoryStrains", "Damage Category Strains", CLASSINFO(CTableDamageCategoryStrainsView)},
                  {"CTableUtilitiesDimensions", "Utility Dimensions", CLASSINFO(CTableUtilitiesDimensionsView)},
                  {"CTableAcceptanceCriteria", "Acceptance Criteria/Parameters", CLASSINFO(CTableAcceptanceCriteriaView)},
                  {"CTableSpecificUtilities", "Specific Utilities", CLASSINFO(CTableSpecificUtilitiesView)},
                  {"CTableGenericUtilities", "Generic Utilities", CLASSINFO(CTableGenericUtilitiesView)},
                  {"CTableBackgroundData", "Background Data", CLASSINFO(CTableBackgroundDataView)},
                  {"CTableImportedDisplacements", "Imported Displacements", CLASSINFO(CTableImportedDisplacementsView)}};
    for (const auto& t : tables)
    {
        // The title is used both as the template's description and as its view type name. The slot
        // comes from the same lookup that TableSlotOfCommand uses, so command and template meet:
        // kDataMines gives "CTableMines", and its slot finds the "Mine Data" template.
        Templates().push_back({SlotOfView(t.viewClass),
                               new wxDocTemplate(&manager, t.title, "", "", "", "Groundel.Table", t.title,
                                                 CLASSINFO(CGroundelDoc), t.info, wxTEMPLATE_INVISIBLE)});
    }
    // The displacement tables arrive as ready pairs of slot and template and join the same list,
    // so OpenTableView treats them like the others.
    for (const auto& [slot, docTemplate] : MakeDisplacementTableTemplates(manager))
    {
        Templates().push_back({slot, docTemplate});
    }
}

// Adds a view to the existing document; no new document is created. Each call makes another view
// and does not look for one already open on that slot, so a caller wanting a single tab has to
// check first. Null means that no template has the slot or that the view's OnCreate failed.
wxView* OpenTableView(wxDocument& doc, int slot)
{
    for (const STableTemplate& t : Templates())
    {
        if (t.slot == slot)
        {
            return t.docTemplate->CreateView(&doc, wxDOC_NEW);
        }
    }
    return nullptr;
}

} // namespace Groundel::Tables
