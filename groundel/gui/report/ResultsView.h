#pragma once

// The text output report's window: the rich-text view of the report that CResultsReport
// builds, in the drop-list frame (results) or a plain title frame (input), with its commands:
// print, preview, export, grid view, stripes, fully populated fields and font scales.

#include "groundel/core/ids/Commands.h"
#include "groundel/core/report/ResultsReport.h"
#include "pellar/gui/frames/ViewMultiDroplist.h"
#include "tvwin/ViewRegistry.h"

class CGroundelDoc;
class wxDialog;

class CResultsView : public CViewMultiDroplistReport, public Tarvex::TvWin::ITarvexView
{
public:
    CResultsView();
    ~CResultsView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnInitialUpdate() override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;

    // Whether a hint makes the report of `code` stale.
    static bool HintRebuilds(long hint, int code);

    // The output title: the same for every section. The window's own title, which names the
    // section's kind, is ViewTitle; an exported page is titled by it too.
    wxString WindowTitle() const override;
    wxString GetOutputTitle() const { return WindowTitle(); }
    wxString ExportTitle() const override { return wxString::FromUTF8(ViewTitle()); }

    // Pellar::IDroplistView
    void GetDroplistTitles(std::vector<Pellar::SButtonSetSettings>& titles) override;
    void GetDroplistSelections(std::vector<int>& selections) override;
    bool GetDroplistContents(std::vector<int>& selections, Pellar::DroplistContents& contents) override;

    // ITarvexView
    int TemplateSlot() const override;
    std::string ViewTitle() const override;
    void CloseView() override;
    // Asked for again: built afresh when it shows the section asked for, else another opens.
    bool Reopen() override;

    Groundel::Report::CResultsReport& Report() { return m_report; }
    bool IsResultsReport() const { return m_bResultsFrame; }
    int Builds() const { return m_iBuilds; }

    // The commands, by id, as the menus send them.
    void OnStripeyOutput();
    void OnFullyPopulate();
    void OnQuickFontScale(int commandId);
    void OnGridView();
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnExportTextOutput() { Export(std::string(), false); }
    // The document's name, as the CSV results export proposes it.
    std::string ExportFileName() const override;
    std::function<void()> HoldDocumentForExport() override;
    // The usage events of a print: always the report's, and the calculation sheet's when the
    // text prints on one.
    static void LogPrintEvents();
    // The ribbon's "Quick Font" list shows this report's font scale.
    void SetFontComboBoxSelection();

    // The wx ids of the commands, as the menus, the ribbon and the view's own menu send them.
    static constexpr int kStripeyOutput = Groundel::Cmd::WxId(33041);
    static constexpr int kFullyPopulate = Groundel::Cmd::WxId(33107);
    static constexpr int kGridView = Groundel::Cmd::WxId(33028);
    static constexpr int kExportTextOutput = Groundel::Cmd::WxId(Groundel::Cmd::kFileExport);
    static constexpr int kExportTextOutputOther = Groundel::Cmd::WxId(Groundel::Cmd::kFileExportText);
    static constexpr int kQuickFont = Groundel::Cmd::WxId(Groundel::Cmd::kQuickFont); // the ribbon's combo: the percent in the event
    static constexpr int kCustomFont = Groundel::Cmd::WxId(Groundel::Cmd::kCustomFont);
    static constexpr int kCustom = Groundel::Cmd::WxId(33046);
    static constexpr int kFirstScale = Groundel::Cmd::WxId(33030); // 50 % ... 33038: 200 %
    // From this many rows (about 3 MB of markup) the report goes into its window as it is built
    // and is built again for a print or an export, its markup never held whole.
    static constexpr int kStreamedRows = 10000;
    static constexpr int kWizard = Groundel::Cmd::WxId(Groundel::Cmd::kTableWizard); // nothing to run here; enabled while idle

protected:
    void ProduceOutput() override;

private:
    CGroundelDoc* Doc() const;
    void RefreshSource();
    wxDialog* ShowPreparingDialog();
    // Writes the report as this build wrote it, again.
    FRewrite Rewriter() const;
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnRightUp(wxMouseEvent& event);
    // The report's own menu is the only one: the text control's editing menu stays away.
    void OnContextMenu(wxContextMenuEvent&) {}
    void OnCustomFont();

    Groundel::Report::CResultsReport m_report;
    int m_iBuilds = 0;               // builds so far, so that opening builds once
    bool m_bBuildCancelled = false; // Cancel pressed in the preparing dialog during a build
    static constexpr int kPreparingGauge = wxID_HIGHEST + 1;
    bool m_bResultsFrame = false;
    bool m_bFirstBuild = true;
    wxString m_strViewTitle;

    wxDECLARE_DYNAMIC_CLASS(CResultsView);
};
