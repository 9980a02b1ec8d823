#pragma once

// A table of the document in a tab of the main frame: a wxView whose frame holds the grid of
// one table, and the document seam over the program's document.

#include "groundel/core/tables/TableViewBase.h"
#include "groundel/gui/tables/TableGrid.h"
#include "tvwin/ViewRegistry.h"

#include <wx/docview.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

class CGroundelDoc;

namespace Groundel::Tables
{



// The table seam over the program's document.
class CGroundelTableDocument : public ITableDocument
{
public:
    CGroundelTableDocument(CGroundelDoc& doc, wxView& view) : m_doc(doc), m_view(view) {}
    void SetTable(const void* table) { m_table = table; }

    GroundelData& Model() override;
    const Tarvex::Data::CUnit& Units() const override;
    Tarvex::CUndoRedoManager& UndoLog() override;
    bool AnalysisRunning() const override;
    bool ResultsExist() const override;
    bool ConfirmResultsInvalidation(bool ask) override;
    void DeleteResultsAndCloseViews() override;
    bool ConfirmStageReferences(int moduleId, int mode, int first, int last) override;
    void RefreshInputExplorer(int moduleId) override;
    void RefreshOutputExplorer(int code) override;
    void UpdateAllViews(const void* sender, long hint) override;
    void SetModifiedFlag(bool modified) override;
    void ShowHelp(int contextId) override;

    // Where the explorers and the help are reached until they are part of the program.
    static std::function<void(int)>& InputExplorerRefresh();
    static std::function<void(int)>& OutputExplorerRefresh();
    static std::function<void(int)>& Help();

private:
    CGroundelDoc& m_doc;
    wxView& m_view;
    const void* m_table = nullptr;
};

class CTableGridView : public wxView, public Tarvex::TvWin::ITarvexView
{
public:
    ~CTableGridView() override;
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;
    std::string ViewTitle() const override;
    void CloseView() override;
    bool CommitEdits() override;

    CGroundelTableView* Table() { return m_table.get(); }
    CTableGrid* Grid() { return m_grid; }

protected:
    virtual std::unique_ptr<CGroundelTableView> MakeTable(ITableDocument& doc) = 0;

private:
    std::unique_ptr<CGroundelTableDocument> m_seam;
    std::unique_ptr<CGroundelTableView> m_table;
    // Weak: the grid may be destroyed before the view or after it.
    wxWeakRef<CTableGrid> m_grid;
};

class CTable3DPolylinesView : public CTableGridView
{
public:
    int TemplateSlot() const override { return 4; }

protected:
    std::unique_ptr<CGroundelTableView> MakeTable(ITableDocument& doc) override;

    wxDECLARE_DYNAMIC_CLASS(CTable3DPolylinesView);
};

// The views of the stage and rail tables, each in its template slot.
#define GROUNDEL_TABLE_VIEW(Name)                                                                            \
    class Name : public CTableGridView                                                                       \
    {                                                                                                        \
    public:                                                                                                  \
        int TemplateSlot() const override;                                                                   \
                                                                                                             \
    protected:                                                                                               \
        std::unique_ptr<CGroundelTableView> MakeTable(ITableDocument& doc) override;                         \
        wxDECLARE_DYNAMIC_CLASS(Name);                                                                       \
    };
GROUNDEL_TABLE_VIEW(CTableStagesView)
GROUNDEL_TABLE_VIEW(CTableStagePropertiesView)
GROUNDEL_TABLE_VIEW(CTableRailAcceptanceCriteriaView)
GROUNDEL_TABLE_VIEW(CTableRailTracksView)
GROUNDEL_TABLE_VIEW(CTableTunnelsView)
GROUNDEL_TABLE_VIEW(CTableMinesView)
GROUNDEL_TABLE_VIEW(CTableGenericBuildingsView)
GROUNDEL_TABLE_VIEW(CTableDamageCategoryStrainsView)
GROUNDEL_TABLE_VIEW(CTableUtilitiesDimensionsView)
GROUNDEL_TABLE_VIEW(CTableAcceptanceCriteriaView)
GROUNDEL_TABLE_VIEW(CTableSpecificUtilitiesView)
GROUNDEL_TABLE_VIEW(CTableGenericUtilitiesView)
#undef GROUNDEL_TABLE_VIEW

// The slot of the table a main-frame command opens (Data menu, input explorer); 0 for a
// command that opens no table built here.
int TableSlotOfCommand(int wxId);
const std::vector<int>& TableCommands();

// The document templates of the tables (resource 241), registered with the manager; the view
// of a template slot, or null when the slot is not a table built here.
void RegisterTableTemplates(wxDocManager& manager);
wxView* OpenTableView(wxDocument& doc, int slot);

} // namespace Groundel::Tables
