/*
 * Runs the two export commands of a document, each ending at once when there is no document. Both
 * install the chart image targets first and describe the document to the exporter through one
 * shared helper. The chart export gathers its choices in a chain of modal dialogs, and a Cancel in
 * one of them returns before an exporter exists. The exporter then works on this thread and
 * reports to a progress window that repaints itself between steps.
 */
#include "groundel/gui/app/ExportCommands.h"

#include "groundel/core/program/AppServices.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/gui/dialogs/ChartExportDialogs.h"
#include "groundel/gui/export/BuildingDamageExport.h"
#include "groundel/gui/export/ChartImageTarget.h"
#include "groundel/core/export/ExporterCharts.h"
#include "pellar/gui/dialogs/DlgProgress.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/core/PromptService.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

namespace
{
// The result holds addresses inside the document, so it may be used only while that document
// lives.
Groundel::Export::SExportDocument Source(CGroundelDoc& doc)
{
    return {&doc.Data(), &doc.Files().Units(), doc.GetFilename().utf8_string(),
            doc.GetUserReadableName().utf8_string(), &doc};
}

// The progress window of a chart export. The run keeps the UI thread busy, so each step lets
// the window paint (and nothing else: no command can start meanwhile).
class CChartExportProgress : public Groundel::Export::IChartExportProgress
{
public:
    explicit CChartExportProgress(wxWindow* parent) : m_parent(parent) {}
    void Start(int steps) override
    {
        m_dialog = std::make_unique<CDlgProgress>(Groundel::Export::Texts::kExportProgress, 0, steps, 1, m_parent);
        // Run mode 2 is set when the program starts for automation: the dialog is still made and
        // stepped, but not shown.
        if (Groundel::RunMode() != 2)
        {
            m_dialog->Show();
            Paint();
        }
    }
    void SetMessage(const std::string& text) override
    {
        // A message that comes before Start has no window to go to and is dropped.
        if (m_dialog)
        {
            m_dialog->SetMessage(wxString::FromUTF8(text));
            Paint();
        }
    }
    void StepIt() override
    {
        if (m_dialog)
        {
            m_dialog->StepIt();
            Paint();
        }
    }

private:
    static void Paint()
    {
        // With no active event loop there is nothing to yield to, and the step goes on unpainted.
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        {
            loop->YieldFor(wxEVT_CATEGORY_UI);
        }
    }
    wxWindow* m_parent;
    std::unique_ptr<CDlgProgress> m_dialog;
};
} // namespace

void OnExportBuildingDamage(CGroundelDoc* doc)
{
    if (!doc)
    {
        return;
    }
    InstallChartImageTargets();
    // The hook stays installed after this command returns, so it captures nothing and works only
    // on the exporter it is given. On Cancel that exporter keeps its image type and size.
    Groundel::Export::BuildingExportSettings() = [](Groundel::Export::CExporter& exporter)
    {
        CDlgChartExportSettings settings(wxTheApp->GetTopWindow(), exporter.m_iImageType, exporter.m_size.cx,
                                         exporter.m_size.cy);
        if (settings.ShowModal() != wxID_OK)
        {
            return false;
        }
        exporter.m_iImageType = settings.m_iFormat;
        exporter.m_size = {settings.m_iWidth, settings.m_iHeight};
        return true;
    };
    const Groundel::Export::SExportDocument source = Source(*doc);
    Groundel::Export::ExportBuildingDamage(source, &Groundel::Application()->Preferences());
}

void OnExportCharts(CGroundelDoc* doc, wxFrame* frame)
{
    if (!doc)
    {
        return;
    }
    InstallChartImageTargets();
    const std::string startFolder = std::filesystem::path(doc->GetFilename().utf8_string()).parent_path().string();
    CDlgChartExportSelections selections(doc->Data(), frame);
    if (selections.ShowModal() != wxID_OK)
    {
        return;
    }
    CDlgChartExportSettings settings(frame);
    if (settings.ShowModal() != wxID_OK)
    {
        return;
    }
    const std::optional<std::string> folder =
        Tarvex::TvWin::Prompts().FolderDialog("Select the location", startFolder);
    if (!folder)
    {
        return;
    }
    // The choice one past the last stage becomes -1: with 3 stages, 0 to 2 stay as they are and 3
    // gives -1.
    const int stage = selections.m_iStage == selections.NumStages() ? -1 : selections.m_iStage;
    // The format indexes the extension table below, so 5 would become 2. The exporter gets the
    // same clamped value, which keeps image type and file extension in step.
    const int format = std::clamp(settings.m_iFormat, 0, 2);
    CDlgChartExportFilePaths paths(selections.m_codes, *folder, Groundel::Export::kChartImageExtensions[format],
                                   stage, frame, frame);
    if (paths.ShowModal() != wxID_OK)
    {
        return;
    }
    // Logged only once the last dialog is accepted, so cancelled exports leave no event.
    Tarvex::TvWin::LogEvent("file::export::charts");
    const Groundel::Export::SExportDocument source = Source(*doc);
    // The exporter is handed addresses of locals and dialog members, which must outlive the Export
    // call.
    Groundel::Export::CExporterCharts exporter(&source, &selections.m_codes, &paths.m_options, &selections.m_filter);
    exporter.m_iImageType = format;
    exporter.m_size = {settings.m_iWidth, settings.m_iHeight};
    exporter.m_iStage = stage;
    CChartExportProgress progress(frame);
    exporter.m_pProgress = &progress;
    exporter.Export(*folder);
}
