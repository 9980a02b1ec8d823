/*
 * Puts a results chart into a tab with drop lists: the chart object made from a code holds the
 * data, the graph and the selections, and the view connects it to the window, the document and the
 * frame's bar. Calls that need document data go through Attached, which hands the chart its
 * current document first. Opening runs from OpenChartView through the view's creation to
 * OnInitialUpdate; later changes arrive as hints in OnUpdate. Help, commands and frame creation go
 * through replaceable functions, so the program can supply its own. DrawChartOffScreen paints a
 * chart with no view at all.
 */
#include "groundel/gui/charts/ViewGroundelResultsChart.h"

#include <algorithm>

#include "groundel/core/ids/Commands.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/core/charts/BuildingCharts.h"
#include "groundel/core/charts/ChartUpdates.h"
#include "groundel/core/charts/DisplacementCharts.h"
#include "pellar/gui/frames/FrameMultiDroplist.h"
#include "tvwin/Help.h"
#include "tvwin/Hint.h"
#include "tvwin/ModelDoc.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/dcmemory.h>

using Groundel::Charts::ChartExportFilter;
using Groundel::Charts::ChartSelection;
using Groundel::Charts::IChartDocument;

wxIMPLEMENT_ABSTRACT_CLASS(CViewGroundelResultsChart, wxView);

// The code must be one that CreateChart knows, as the chart is used at once. The base class is
// given the addresses of the chart's graph and style, so m_chart must stay the same object for the
// view's life.
CViewGroundelResultsChart::CViewGroundelResultsChart(int code) : m_chart(Groundel::Charts::CreateChart(code))
{
    SetViewTitle(wxString::FromUTF8(m_chart->ViewTitle()));
    // The view paints the chart's own graph model.
    SetGraph(&m_chart->Graph(), &m_chart->Style());
}

CViewGroundelResultsChart::~CViewGroundelResultsChart() = default;

// Returns a reference to the one shared function, so assigning to the result replaces it for every
// chart view. An empty function turns help off.
std::function<void(int)>& CViewGroundelResultsChart::HelpOpener()
{
    static std::function<void(int)> opener = [](int topic) { Tarvex::Help::ShowContextHelp(topic); };
    return opener;
}

CViewGroundelResultsChart::FrameFactory& CViewGroundelResultsChart::ChartFrameFactory()
{
    // By default the shared frame is used; a program wanting its own frame class assigns another
    // factory before the first chart opens.
    static FrameFactory factory = [](wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent, const wxString& title)
    { return static_cast<CFrameMultiDroplist*>(new CFrameMultiDroplistEx(doc, view, parent, title)); };
    return factory;
}

IChartDocument* CViewGroundelResultsChart::GetGroundelDoc() const
{
    // The document from GetDoc takes precedence, and the view's wx document is the fallback. Both
    // casts can fail, so the result may be null.
    if (auto* given = dynamic_cast<IChartDocument*>(GetDoc()))
    {
        return given;
    }
    return dynamic_cast<IChartDocument*>(GetDocument());
}

Groundel::Charts::CResultsChart& CViewGroundelResultsChart::Attached()
{
    // Set anew on each call, so the chart does not go on working with a document the view no
    // longer has.
    m_chart->SetDoc(GetGroundelDoc());
    return *m_chart;
}

bool CViewGroundelResultsChart::OnCreate(wxDocument* doc, long flags)
{
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    auto* modelDoc = dynamic_cast<Tarvex::CModelDoc*>(doc);
    // wxView::OnCreate comes last in the chain, so it is not called when the main frame or the
    // document is unsuitable.
    if (!parent || !modelDoc || !dynamic_cast<IChartDocument*>(doc) || !wxView::OnCreate(doc, flags))
    {
        return false;
    }
    // From here the order matters: the bar and the canvas go into the frame, the frame into the
    // view, and only then does OnInitialUpdate fill them.
    CFrameMultiDroplist* frame = ChartFrameFactory()(doc, this, parent, GetWindowTitle());
    frame->CreateBar();
    wxWindow* canvas = CreateCanvas(frame);
    frame->SetViewWindow(canvas);
    SetFrame(frame);
    Tarvex::Help::BindHelpKey(*frame, [this] { OnHelp(); });
    modelDoc->Views().Add(this);
    frame->Show();
    OnInitialUpdate();
    return true;
}

bool CViewGroundelResultsChart::OnClose(bool deleteWindow)
{
    return Tarvex::CloseModelDocView(*this, *this, deleteWindow);
}

void CViewGroundelResultsChart::OnInitialUpdate()
{
    // An any-location chart has to settle on a kind of data before it is updated. The chart must
    // be attached first, since the choice is made from its document.
    if (auto* any = dynamic_cast<Groundel::Charts::CAnyLocationChart*>(m_chart.get()))
    {
        if (!GetGroundelDoc())
        {
            return;
        }
        Attached();
        any->ChooseFirstDataKind();
    }
    UpdateFromDocument(true);
    OnGraphicsRescale();
    // The base class comes last, when the chart already has its data and axes.
    CViewMultiDroplistChart::OnInitialUpdate();
}

void CViewGroundelResultsChart::OnUpdate(wxView* sender, wxObject* hint)
{
    const long code = Tarvex::TvWin::CHint::CodeOf(hint);
    // The action depends on both the chart's code and the hint. All cases but Base finish here,
    // and the base class does not see their hints.
    switch (Groundel::Charts::ChartUpdateAction(m_chart->Code(), code))
    {
    case Groundel::Charts::EChartUpdate::Droplists:
        if (auto* frame = dynamic_cast<CFrameMultiDroplist*>(GetFrame()))
        {
            frame->OnDroplist();
        }
        return;
    case Groundel::Charts::EChartUpdate::Rebuild:
        Attached().RebuildAxes();
        OnGraphicsRescale();
        return;
    case Groundel::Charts::EChartUpdate::Retitle:
        UpdateTitle();
        return;
    case Groundel::Charts::EChartUpdate::Ignore:
        return;
    // Leaves this switch only; the hint is then handled by its code below and passed to the base
    // class as well.
    case Groundel::Charts::EChartUpdate::Base:
        break;
    }
    switch (code)
    {
    case Groundel::kHintUnits:
    case Groundel::kHintUnitsPane:
        // New units: the chart shows what its lists show, with axes in the new units.
        Attached().RebuildAxes();
        OnGraphicsRescale();
        break;
    case Groundel::kHintFileRenamed:
        UpdateTitle();
        break;
    default:
        break;
    }
    CViewMultiDroplistChart::OnUpdate(sender, hint);
}

void CViewGroundelResultsChart::GetDroplistTitles(std::vector<Pellar::SButtonSetSettings>& titles)
{
    std::vector<Groundel::Charts::SDroplistTitle> ours;
    Attached().GetDroplistTitles(ours);
    titles.clear();
    for (const auto& t : ours)
    {
        // The chart's widths are multiplied by 100 for the bar, so a width of 2 becomes 200.
        titles.push_back({wxString::FromUTF8(t.title), 100 * t.width, t.plusMinus, t.dots});
    }
}

void CViewGroundelResultsChart::GetDroplistSelections(std::vector<int>& selections)
{
    Attached().GetDroplistSelections(selections);
}

bool CViewGroundelResultsChart::GetDroplistContents(std::vector<int>& selections, Pellar::DroplistContents& contents)
{
    Groundel::Charts::DroplistTexts texts;
    // The chart gets the selections by reference and may change them. When it refuses them, the
    // contents are left untouched.
    if (!Attached().GetDroplistContents(selections, texts))
    {
        return false;
    }
    contents.clear();
    for (const auto& list : texts)
    {
        std::vector<wxString> entries;
        for (const auto& text : list)
        {
            entries.push_back(wxString::FromUTF8(text));
        }
        contents.push_back(std::move(entries));
    }
    // The accepted selections may show other data, so the scale is worked out again.
    OnGraphicsRescale();
    return true;
}

std::function<void(int)>& CViewGroundelResultsChart::CommandSender()
{
    static std::function<void(int)> sender = [](int command)
    {
        wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        if (main)
        {
            wxCommandEvent event(wxEVT_MENU, Groundel::Cmd::WxId(command));
            event.SetEventObject(main);
            // ProcessEvent runs the command at once, as if it had been picked from the main
            // window's menu, and returns when it is done.
            main->GetEventHandler()->ProcessEvent(event);
        }
    };
    return sender;
}

void CViewGroundelResultsChart::OnToolbarButtonDots(int list)
{
    const int command = Attached().OnToolbarButtonDots(list);
    // Command 0 means the button has nothing to open. The sender is tested too, as calling an
    // empty std::function throws.
    if (command != 0 && CommandSender())
    {
        CommandSender()(command);
    }
}

void CViewGroundelResultsChart::Draw2D(wxDC& dc, const wxSize& size)
{
    // The chart has to know the current Y zoom before the base class paints its graph.
    Attached().BeforeDrawing(Zoom().Y());
    CViewMultiDroplistChart::Draw2D(dc, size);
}

void CViewGroundelResultsChart::OnCanvasCreated(wxWindow* canvas)
{
    CViewMultiDroplistChart::OnCanvasCreated(canvas);
    // Bound after the graph view's own handler, so it is asked first: a damage-interaction
    // chart without a segment has nothing to point at.
    canvas->Bind(wxEVT_MOTION,
                 [this](wxMouseEvent& event)
                 {
                     // For other charts the cast gives null and the event is skipped on to the
                     // graph view. Without a skip the event stops here.
                     auto* interaction = dynamic_cast<Groundel::Charts::CBuildingDamageInteractionChart*>(m_chart.get());
                     if (!interaction || interaction->SegmentShown())
                     {
                         event.Skip();
                     }
                 });
}

void CViewGroundelResultsChart::SetUpChart(const ChartSelection& selection)
{
    Attached().SetUpChart(selection);
}

void CViewGroundelResultsChart::UpdateFromDocument(bool setUpAxes)
{
    Attached().UpdateFromDocument(setUpAxes);
}

bool CViewGroundelResultsChart::MeetsExportFilter(const ChartExportFilter& filter)
{
    return Attached().MeetsExportFilter(filter);
}

void CViewGroundelResultsChart::OnHelp()
{
    // A code without an output item has no topic, and the key then does nothing.
    const Groundel::SOutputItem* item = Groundel::FindOutputItem(m_chart->Code());
    if (HelpOpener() && item)
    {
        HelpOpener()(item->helpTopic);
    }
}

int CViewGroundelResultsChart::TemplateSlot() const
{
    // Found through the view's class name, just as OpenChartView does it, so both arrive at the
    // same slot.
    return Groundel::SlotOfView(Groundel::Charts::ChartViewClass(m_chart->Code()));
}

std::string CViewGroundelResultsChart::ViewTitle() const
{
    return m_chart->ViewTitle();
}

void CViewGroundelResultsChart::CloseView()
{
    if (GetFrame())
    {
        GetFrame()->Close();
    }
}

bool OpenChartView(Tarvex::CModelDoc& doc, int code, int stage, int entity)
{
    auto* charts = dynamic_cast<IChartDocument*>(&doc);
    const int slot = Groundel::SlotOfView(Groundel::Charts::ChartViewClass(code));
    // Slot 0 means the code has no view of its own. The class must also be known to wx by name,
    // which the macro at the end sees to.
    if (!charts || slot == 0 || !wxClassInfo::FindClass(wxString(Groundel::Charts::ChartViewClass(code))))
    {
        return false;
    }
    // Written before the view is opened, because creating the view already fills its chart.
    charts->PendingChart().iStage = stage;
    // A negative entity becomes the first one: -1 gives 0, while 3 stays 3. The stage is passed on
    // unchanged.
    charts->PendingChart().iEntity = std::max(0, entity);
    return Tarvex::OpenTarvexView(doc, slot) != nullptr;
}

wxBitmap DrawChartOffScreen(Groundel::Charts::CResultsChart& chart, const wxSize& size)
{
    // There is no view here and so no zoom to pass.
    chart.BeforeDrawing(std::nullopt);
    wxBitmap bitmap(size, 24);
    wxMemoryDC dc(bitmap);
    Tarvex::PaintGraph(dc, size, chart.Graph(), chart.Style());
    // The bitmap must be released from the DC before the caller can use it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Gives a chart view class its wx run-time information, so it can be created by name. The code is
// unused here, but the list passes two arguments.
#define GROUNDEL_IMPLEMENT_CHART_VIEW(ClassName, code) wxIMPLEMENT_DYNAMIC_CLASS(ClassName, CViewGroundelResultsChart);
// The list applies the macro to each of its classes, so a chart view added to the list is
// registered here without further work.
GROUNDEL_CHART_VIEWS(GROUNDEL_IMPLEMENT_CHART_VIEW)
#undef GROUNDEL_IMPLEMENT_CHART_VIEW
