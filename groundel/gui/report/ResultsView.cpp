#include "groundel/gui/report/ResultsView.h"
#include "tvwin/PreviewTitle.h"
#include "tvwin/TabChildFrame.h"

#include "groundel/core/program/AppServices.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/base/GroundelFrameMultiDroplist.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/document/ViewHints.h"
#include "tvwin/Help.h"
#include "tvwin/Hint.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/PrintParameters.h"
#include "tvwin/TextPages.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/WxPrompts.h"

#include <fmt/printf.h>

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/dialog.h>
#include <wx/docmdi.h>
#include <wx/evtloop.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/prntbase.h>
#include <wx/richtext/richtextprint.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

wxIMPLEMENT_DYNAMIC_CLASS(CResultsView, wxView);

namespace
{
using CReportTitleFrame = Tarvex::TvWin::CDocTabFrame;
using namespace Groundel::Report;

constexpr int kScales[] = {50, 60, 70, 80, 100, 120, 150, 175, 200};

bool IsResultsCode(int code)
{
    return code == kAllInputAndResults || code >= kAllResults;
}

// The slot of the report in the frame given ("CGroundelFrameMultiDroplist" or the title frame).
int ReportSlot(bool results)
{
    const auto& slots = Groundel::TemplateSlots();
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        if (slots[i].view == "CResultsView" && (slots[i].frame == "CGroundelFrameMultiDroplist") == results)
        {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// Draws the preparing dialog and takes its Cancel; the caller has disabled the other windows.
void LetPreparingDialogPaint(wxDialog* dialog)
{
    dialog->Refresh();
    dialog->Update();
    wxEventLoopGuarantor loop; // outside the main loop (a window test), a loop of its own
    wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
}

bool Automation()
{
    const Groundel::IApplication* app = Groundel::Application();
    return app != nullptr && app->AutomationRun();
}
} // namespace

CResultsView::CResultsView() = default;

CResultsView::~CResultsView() = default;

CGroundelDoc* CResultsView::Doc() const
{
    return dynamic_cast<CGroundelDoc*>(GetDocument());
}

bool CResultsView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
    {
        return false;
    }
    auto* gdoc = Doc();
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    if (!gdoc || !parent)
    {
        return false;
    }
    m_report.m_iItemCode = gdoc->m_iOutputCode;
    m_bResultsFrame = IsResultsCode(m_report.m_iItemCode);
    wxWindow* window = nullptr;
    if (m_bResultsFrame)
    {
        auto* frame = new CGroundelFrameMultiDroplist(gdoc, this, parent, "Text Output - Results");
        frame->CreateBar();
        window = CreateOutputWindow(frame);
        frame->SetViewWindow(window);
        SetFrame(frame);
    }
    else
    {
        // Named with its document, as the results report is: two models' input reports apart.
        auto* frame =
            new CReportTitleFrame(gdoc, this, parent, wxID_ANY, gdoc->GetUserReadableName() + " : Text Output - Input");
        window = CreateOutputWindow(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(window, 1, wxEXPAND);
        frame->SetSizer(sizer);
        SetFrame(frame);
    }
    window->Bind(wxEVT_RIGHT_UP, &CResultsView::OnRightUp, this);
    window->Bind(wxEVT_CONTEXT_MENU, &CResultsView::OnContextMenu, this);
    for (wxWindow* target : {static_cast<wxWindow*>(GetFrame()), window})
    {
        target->Bind(wxEVT_MENU, &CResultsView::OnCommand, this);
        target->Bind(wxEVT_UPDATE_UI, &CResultsView::OnUpdateCommand, this);
    }
    // The main frame's Print and Print Preview (ribbon, menu, keys) reach the view of the tab
    // in front itself, not its windows.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFilePrint(); }, Groundel::Cmd::WxId(Groundel::Cmd::kFilePrint));
    for (const int command : {Groundel::Cmd::kFilePrintPreview, Groundel::Cmd::kFilePrintPreviewTabbed})
    {
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFilePrintPreview(); }, Groundel::Cmd::WxId(command));
    }
    Tarvex::Help::BindHelpKey(*GetFrame(), [] { Tarvex::Help::ShowContextHelp(176); });
    gdoc->Views().Add(this);
    GetFrame()->Show();
    OnInitialUpdate();
    return true;
}

bool CResultsView::OnClose(bool deleteWindow)
{
    return Tarvex::CloseModelDocView(*this, *this, deleteWindow);
}

void CResultsView::RefreshSource()
{
    CGroundelDoc* doc = Doc();
    if (!doc)
    {
        m_report.SetSource({});
        return;
    }
    Groundel::IApplication* app = Groundel::Application();
    m_report.SetSource({&doc->Data(), &doc->Files().Units(), &doc->Files().History(),
                        app ? &app->Preferences() : nullptr, doc->Files().CurrentFilePath()});
}

void CResultsView::OnInitialUpdate()
{
    RefreshSource();
    CGroundelDoc* doc = Doc();
    auto* frame = dynamic_cast<CGroundelFrameMultiDroplist*>(GetFrame());
    m_report.InitialiseSelection(frame != nullptr, Automation() || (doc && doc->m_bOutputForClient),
                                 doc ? doc->m_iOutputStage : 0,
                                 doc ? doc->m_iOutputElement : -1);
    m_strViewTitle = wxString::FromUTF8(ReportViewTitle(m_report.m_iItemCode));
    if (!frame)
    {
        RecreateOutputView();
        return;
    }
    const double share = m_report.m_iItemCode == kAllInputAndResults || m_report.m_iItemCode == kAllResults ? 50 : 100;
    const int builds = m_iBuilds;
    frame->Initialise(doc->GetUserReadableName() + " : " + m_strViewTitle, share);
    if (m_iBuilds == builds) // the drop lists' first choice has built it already otherwise
    {
        RecreateOutputView();
    }
}

bool CResultsView::HintRebuilds(long hint, int code)
{
    // The property panes' hints stand for the titles, the units and a whole refresh.
    if (hint == Groundel::kHintTitlesPane || hint == Groundel::kHintUnitsPane ||
        hint == Groundel::kHintPreferencesPane)
    {
        hint = hint == Groundel::kHintTitlesPane  ? Groundel::kHintTitles
               : hint == Groundel::kHintUnitsPane ? Groundel::kHintUnits
                                                  : Groundel::kHintAll;
    }
    // A group is the sections it gathers: stale when any of them is. The whole report also
    // takes a finished run's results, which none of its sections is told of on its own.
    const auto anyOf = [hint](int first, int last)
    {
        for (int c = first; c <= last; ++c)
        {
            if (HintRebuilds(hint, c))
            {
                return true;
            }
        }
        return false;
    };
    switch (code)
    {
    case kAllInputAndResults:
        return hint == Groundel::kHintAnalysisFinished || anyOf(39, 95);
    case kAllInput:
        return anyOf(39, 50);
    case kAllResults:
        return hint == Groundel::kHintAnalysisFinished || anyOf(54, 95);
    default:
        break;
    }
    switch (hint)
    {
    case Groundel::kHintAll:
    case Groundel::kHintUnits:
    case Groundel::kHintReportRebuild:
    case 36:
        return true;
    case Groundel::kHintFileRenamed:
        // Only the titles show the file's name and folder; every other section keeps its text,
        // and its tab is named again with the document.
        return code == 39;
    case Groundel::kHintTitles:
    case Groundel::kHintSpecification:
        return code == 39;
    case Groundel::kHintPolylines:
        return code == 41;
    case Groundel::kHintDisplacementData:
    case Groundel::kHintDisplacementPoints:
    case Groundel::kHintDisplacementLines:
    case Groundel::kHintDisplacementPolylines:
    case Groundel::kHintDisplacementGrids:
        return code == 42;
    case Groundel::kHintImportedDisplacements:
        return code == 43;
    case Groundel::kHintTunnels:
        return code == 45;
    case Groundel::kHintMines:
        return code == 44;
    case Groundel::kHintPolygonalExcavations:
    case Groundel::kHintCircularExcavations:
    case Groundel::kHintGMCurvesReplaced:
    case Groundel::kHintHorizontalGMCurves:
    case Groundel::kHintVerticalGMCurves:
        return code == 46;
    case Groundel::kHintDamageCategoryStrains:
    case Groundel::kHintSpecificBuildings:
    case Groundel::kHintGenericBuildings:
        return code == 47;
    case Groundel::kHintSpecificSegmentCombinations:
        return code == 47 || code == 66;
    case Groundel::kHintGenericSegmentCombinations:
        return code == 47 || code == 74;
    case Groundel::kHintUtilityDimensions:
    case Groundel::kHintAcceptanceCriteria:
    case Groundel::kHintUtilityStrainOptions:
    case Groundel::kHintSpecificUtilities:
    case Groundel::kHintGenericUtilities:
        return code == 48;
    case Groundel::kHintRailAcceptanceCriteria:
    case Groundel::kHintRailTracks:
        return code == 49;
    case Groundel::kHintStages:
    case Groundel::kHintStageProperties:
        return code == 50;
    case Groundel::kHintResultsDeleted:
        return code >= 53 && code <= 96;
    case Groundel::kHintBeforeFileHistory:
        return code == 40;
    default:
        return false;
    }
}

void CResultsView::OnUpdate(wxView*, wxObject* hint)
{
    if (HintRebuilds(Tarvex::TvWin::CHint::CodeOf(hint), m_report.m_iItemCode))
    {
        RecreateOutputView();
    }
}

wxString CResultsView::WindowTitle() const
{
    return "Text Output - Input Data";
}

wxDialog* CResultsView::ShowPreparingDialog()
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Preparing Text Output", wxDefaultPosition, wxDefaultSize,
                                wxCAPTION);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(dialog, wxID_ANY, "Preparing Text Output.\n\nPlease wait..."), 0, wxALL, 20);
    // How far the build is, by its rows against the estimate, and a way out of a long one.
    auto* gauge = new wxGauge(dialog, kPreparingGauge, std::max(1, m_report.CountRows()), wxDefaultPosition,
                              dialog->FromDIP(wxSize(240, 16)), wxGA_HORIZONTAL | wxGA_SMOOTH);
    sizer->Add(gauge, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    sizer->Add(new wxButton(dialog, wxID_CANCEL, "Cancel"), 0, wxALIGN_CENTRE | wxALL, 12);
    dialog->SetSizerAndFit(sizer);
    dialog->SetEscapeId(wxID_NONE); // Cancel is read during the build, never as a modal answer
    dialog->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_bBuildCancelled = true; }, wxID_CANCEL);
    if (wxWindow* view = GetOutputWindow())
    {
        const wxRect r = view->GetScreenRect();
        const wxSize size = dialog->GetSize();
        dialog->Move(r.x + r.width / 2 - size.x / 2, r.y + r.height / 2 - size.y / 2);
    }
    dialog->Show();
    return dialog;
}

void CResultsView::ProduceOutput()
{
    RefreshSource();
    if (m_bFirstBuild)
    {
        if (CGroundelDoc* doc = Doc())
        {
            m_report.m_iItemCode = doc->m_iOutputCode;
        }
        m_bFirstBuild = false;
    }
    m_report.m_bUseAltBackColour = IsUseAltBackColour();
    ++m_iBuilds;
    m_bBuildCancelled = false;
    wxWeakRef<wxDialog> preparing = m_report.NeedsPreparingDialog() ? ShowPreparingDialog() : nullptr;
    std::optional<wxWindowDisabler> others;
    auto shown = std::chrono::steady_clock::now();
    if (preparing)
    {
        // While the build lets the dialog paint and take its Cancel, nothing else may change
        // the document under it.
        others.emplace(preparing.get());
        // Paint it before the build holds the thread: the window is mapped and drawn only as
        // the event loop runs, so let it run a little.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        while (preparing && std::chrono::steady_clock::now() < until)
        {
            LetPreparingDialogPaint(preparing.get());
            wxMilliSleep(10);
        }
        m_report.SetProgress(
            [&preparing, &shown, this](int rows)
            {
                const auto now = std::chrono::steady_clock::now();
                auto* gauge = preparing ? wxDynamicCast(preparing->FindWindow(kPreparingGauge), wxGauge) : nullptr;
                if (gauge && now - shown > std::chrono::milliseconds(50))
                {
                    shown = now;
                    gauge->SetValue(std::min(rows, gauge->GetRange()));
                    LetPreparingDialogPaint(preparing.get());
                }
                return !m_bBuildCancelled;
            });
    }
    // A long report goes into its window as it is built, a table at a time, and is built
    // again for a print or an export: its markup, larger than its text, is never held whole.
    const bool streamed = GetOutputWindow() != nullptr && m_report.CountRows() >= kStreamedRows;
    try
    {
        // A cancelled build leaves the text empty.
        if (streamed && Doc() != nullptr && Doc()->m_bOutputForClient && m_iBuilds == 1)
        {
            // Opened for a client's export and closed after it: nobody sees the window, and
            // the report is built straight into the file.
            ShowStreamed({}, Rewriter());
        }
        else if (streamed)
        {
            // The dialog keeps painting while a long table is laid out into the window.
            const auto paint = [&preparing, &shown]
            {
                const auto now = std::chrono::steady_clock::now();
                if (preparing && now - shown > std::chrono::milliseconds(50))
                {
                    shown = now;
                    LetPreparingDialogPaint(preparing.get());
                }
            };
            ShowStreamed([this](Tarvex::ITvtMarkupSink& sink) { return m_report.BuildOutput(sink); }, Rewriter(),
                         paint);
        }
        else
        {
            m_report.BuildOutput();
        }
    }
    catch (...)
    {
        m_report.SetProgress({}); // it holds this build's locals
        throw;
    }
    m_report.SetProgress({});
    if (!streamed)
    {
        SetOutputMarkup(m_report.TakeOutput());
    }
    others.reset();
    if (preparing)
    {
        preparing->Destroy();
    }
}

Tarvex::CTvtOutputView::FRewrite CResultsView::Rewriter() const
{
    // A report of its own with this build's choices and source, so that a rewrite may run on
    // the export's thread while this one serves the window.
    auto report = std::make_shared<CResultsReport>(m_report);
    report->SetProgress({});
    return [report](Tarvex::ITvtMarkupSink& sink, const std::function<bool()>& goOn)
    {
        report->SetProgress([&goOn](int) { return goOn(); });
        bool built = false;
        try
        {
            built = report->BuildOutput(sink);
        }
        catch (...)
        {
            report->SetProgress({});
            throw;
        }
        report->SetProgress({});
        return built;
    };
}

void CResultsView::GetDroplistTitles(std::vector<Pellar::SButtonSetSettings>& titles)
{
    std::vector<SDroplistTitle> ours;
    m_report.GetDroplistTitles(ours);
    titles.clear();
    for (const SDroplistTitle& t : ours)
    {
        titles.push_back({wxString::FromUTF8(t.title), t.width, t.plusMinus, t.dots});
    }
}

void CResultsView::GetDroplistSelections(std::vector<int>& selections)
{
    RefreshSource();
    m_report.GetDroplistSelections(selections);
}

bool CResultsView::GetDroplistContents(std::vector<int>& selections, Pellar::DroplistContents& contents)
{
    RefreshSource();
    std::vector<std::vector<std::string>> lists;
    if (!m_report.GetDroplistContents(selections, lists))
    {
        return false;
    }
    for (const auto& list : lists)
    {
        auto& entries = contents.emplace_back();
        for (const std::string& entry : list)
        {
            entries.push_back(wxString::FromUTF8(entry));
        }
    }
    Tarvex::TvWin::CHint hint(Groundel::kHintReportRebuild);
    OnUpdate(this, &hint);
    return true;
}

int CResultsView::TemplateSlot() const
{
    return ReportSlot(m_bResultsFrame);
}

std::string CResultsView::ViewTitle() const
{
    // The report's own title, as the document's result windows are found by it; the frame's
    // label carries the document's name in front.
    return m_strViewTitle.empty() ? ReportViewTitle(m_report.m_iItemCode) : std::string(m_strViewTitle.utf8_str());
}

void CResultsView::CloseView()
{
    if (GetFrame())
    {
        GetFrame()->Close();
    }
}

bool CResultsView::Reopen()
{
    CGroundelDoc* doc = Doc();
    if (!doc || doc->m_iOutputCode != m_report.m_iItemCode)
    {
        return false;
    }
    // The user who opens the report again expects it as the model stands now, whatever hint
    // may have missed it.
    RecreateOutputView();
    return true;
}

void CResultsView::OnStripeyOutput()
{
    SetUseAltBackColour(!IsUseAltBackColour());
    Display();
}

void CResultsView::OnFullyPopulate()
{
    m_report.m_bFullyPopulate = !m_report.m_bFullyPopulate;
    RecreateOutputView(); // the build shows the preparing dialog itself when it is long
}

void CResultsView::OnQuickFontScale(int commandId)
{
    const int index = commandId - kFirstScale;
    if (index >= 0 && index < static_cast<int>(std::size(kScales)))
    {
        SetFontScale(kScales[index]);
        SetFontComboBoxSelection();
    }
}

void CResultsView::OnCustomFont()
{
    using Tarvex::TvWin::CWxPrompts;
    const auto chosen = Tarvex::TvWin::Prompts().ChooseFont(
        GetOutputWindow() ? CWxPrompts::FontChoiceOf(GetOutputWindow()->GetFont()) : Tarvex::TvWin::SFontChoice());
    if (chosen && GetOutputWindow())
    {
        GetOutputWindow()->SetFont(CWxPrompts::FontOf(*chosen));
        LayOutOutput();
    }
}

void CResultsView::OnGridView()
{
    if (CTvtViewGridGeo* grid = GetGridView(); grid && grid->GetOutputWindow())
    {
        grid->SetRichView(this);
        grid->RecreateOutputView();
        return;
    }
    Groundel::IMainWindow* frame = Groundel::MainWindow();
    CTvtViewGridGeo* grid = frame ? frame->OpenGridOutputView() : nullptr;
    if (!grid)
    {
        return;
    }
    grid->SetRichView(this);
    SetGridView(grid);
    grid->RecreateOutputView();
}

void CResultsView::LogPrintEvents()
{
    Tarvex::TvWin::LogEvent("print::report");
    if (Tarvex::GetTextPrintParameters().IsSheet())
    {
        Tarvex::TvWin::LogEvent("print_calc_sheet::text");
    }
}

void CResultsView::SetFontComboBoxSelection()
{
    if (Groundel::IMainWindow* frame = Groundel::MainWindow())
    {
        frame->SelectQuickFont(GetFontScale());
    }
}

void CResultsView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    if (activate)
    {
        SetFontComboBoxSelection();
    }
    CViewMultiDroplistReport::OnActivateView(activate, activeView, deactiveView);
}

std::string CResultsView::ExportFileName() const
{
    const CGroundelDoc* doc = Doc();
    if (!doc)
    {
        return {};
    }
    std::string stem = std::filesystem::path(doc->GetFilename().utf8_string()).stem().string();
    if (stem.empty())
    {
        stem = std::filesystem::path(const_cast<CGroundelDoc*>(doc)->Files().GetTitle()).stem().string();
    }
    return stem.empty() ? std::string() : stem + ".rtf";
}

std::function<void()> CResultsView::HoldDocumentForExport()
{
    CGroundelDoc* doc = Doc();
    return doc ? doc->ReadModelAway() : std::function<void()>();
}

void CResultsView::OnFilePrint()
{
    LogPrintEvents();
    wxRichTextPrinting printing("Text Output", GetFrame());
    wxRichTextBuffer buffer;
    FillPrintBuffer(buffer, printing.GetPrintData());
    printing.PrintBuffer(buffer);
}

namespace
{
constexpr const char* kNoPrintPreview =
    "The print preview cannot be shown: the printing system could not lay out a page. Check the "
    "printer and page set-up (Print Setup).";
constexpr const char* kPreviewCutShort =
    "This report is too long to preview whole: the preview shows its first %d pages. Choose fewer "
    "stages or items for the report to preview the rest.";

// A laid-out text of a long report is millions of small pieces: freeing it on the window's
// thread held the window for seconds, so the worker that frees closed models frees it. Nothing
// else holds what the pieces share (fonts, colours): the pages were drawn on devices of the
// preview's own.
void ReleaseTextInBackground(std::unique_ptr<wxRichTextBuffer> text)
{
    if (text)
        Groundel::ReleaseInBackground([gone = std::shared_ptr<wxRichTextBuffer>(std::move(text))] {});
}

// The text a print preview shows, freed so once the preview and its printouts are gone (this is
// the preview frame's first base, so it goes last).
struct SPreviewText
{
    explicit SPreviewText(std::unique_ptr<wxRichTextBuffer> text) : m_text(std::move(text)) {}
    SPreviewText(const SPreviewText&) = delete;
    SPreviewText& operator=(const SPreviewText&) = delete;
    ~SPreviewText() { ReleaseTextInBackground(std::move(m_text)); }
    std::unique_ptr<wxRichTextBuffer> m_text;
};

// A print preview that owns the copy of the text its pages show, so that it stays whole when
// the tab it came from is closed or previewed again.
class CTextPreviewFrame : private SPreviewText, public wxPreviewFrame
{
public:
    CTextPreviewFrame(wxPrintPreview* preview, std::unique_ptr<wxRichTextBuffer> text, wxWindow* parent,
                      const wxString& title)
        : SPreviewText(std::move(text)), wxPreviewFrame(preview, parent, title, wxDefaultPosition, wxSize(900, 700))
    {
    }
};
} // namespace

void CResultsView::OnFilePrintPreview()
{
    // A long report takes a while to lay out on its pages: it is done a piece at a time with
    // its progress shown, and a Cancel leaves no preview.
    // A Cancel late in a long report leaves a document of millions of pieces: freeing it held
    // the window for seconds.
    std::optional<SPrintPreviewText> prepared = PreparePrintPreview(ReleaseTextInBackground);
    if (!prepared)
    {
        return;
    }
    wxRichTextBuffer* text = prepared->text.get();
    auto* pages = new Tarvex::TvWin::CPreparedTextPrintout("Text Output", prepared->pages);
    pages->SetRichTextBuffer(text);
    auto* printed = new wxRichTextPrintout("Text Output");
    printed->SetRichTextBuffer(text);
    auto* preview = new wxPrintPreview(pages, printed, prepared->paper.get());
    if (!preview->IsOk())
    {
        delete preview; // and its printouts
        Tarvex::TvWin::MessageBox(kNoPrintPreview, Tarvex::TvWin::kIconWarning);
        return;
    }
    if (prepared->pages && prepared->pages->cutShort)
    {
        Tarvex::TvWin::MessageBox(fmt::sprintf(kPreviewCutShort, prepared->pages->Count()),
                                  Tarvex::TvWin::kIconWarning);
    }
    auto* frame = new CTextPreviewFrame(preview, std::move(prepared->text), wxGetTopLevelParent(GetFrame()),
                                        Tarvex::TvWin::PrintPreviewTitle(*this));
    frame->Initialize();
    frame->Show();
}

void CResultsView::OnCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == kStripeyOutput)
    {
        OnStripeyOutput();
    }
    else if (id == kFullyPopulate)
    {
        OnFullyPopulate();
    }
    else if (id == kGridView)
    {
        OnGridView();
    }
    else if (id == kExportTextOutput || id == kExportTextOutputOther)
    {
        OnExportTextOutput();
    }
    else if (id == kCustomFont || id == kCustom || (id == kQuickFont && event.GetInt() <= 0))
    {
        OnCustomFont();
    }
    else if (id == kQuickFont)
    {
        SetFontScale(event.GetInt());
        SetFontComboBoxSelection();
    }
    else if (id == kWizard)
    {
        // The report has no record to run the wizard on.
    }
    else if (id >= kFirstScale && id < kFirstScale + static_cast<int>(std::size(kScales)))
    {
        OnQuickFontScale(id);
    }
    else if (id == wxID_PRINT)
    {
        OnFilePrint();
    }
    else if (id == wxID_PREVIEW)
    {
        OnFilePrintPreview();
    }
    else
    {
        event.Skip();
    }
}

void CResultsView::OnUpdateCommand(wxUpdateUIEvent& event)
{
    if (event.GetId() == kWizard)
    {
        const CGroundelDoc* doc = Doc();
        event.Enable(doc && !doc->AnalysisRunning());
    }
    else if (event.GetId() == kStripeyOutput)
    {
        event.Check(IsUseAltBackColour());
    }
    else if (event.GetId() == kFullyPopulate)
    {
        event.Check(m_report.m_bFullyPopulate);
    }
    else
    {
        event.Skip();
    }
}

void CResultsView::OnRightUp(wxMouseEvent& event)
{
    wxMenu menu;
    menu.AppendCheckItem(kStripeyOutput, "&Stripey Output");
    menu.AppendCheckItem(kFullyPopulate, "&Fully populate fields");
    menu.AppendSeparator();
    menu.Append(kGridView, "&Grid View\tCtrl+Alt+G");
    menu.Append(kExportTextOutput, "&Text Output...");
    menu.Check(kStripeyOutput, IsUseAltBackColour());
    menu.Check(kFullyPopulate, m_report.m_bFullyPopulate);
    if (GetOutputWindow())
    {
        GetOutputWindow()->PopupMenu(&menu, event.GetPosition());
    }
}
