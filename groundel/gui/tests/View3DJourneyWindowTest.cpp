// Journeys through graphical input and the OpenGL views with real mouse events: tunnels drawn
// in the 3D view and undone one by one from the ribbon and brought back by Redo; input switched
// on in an analysed model at the first click after OK; the wheel zooming steadily about the
// pointer; the surface chart of a ground-movement curve framed, and Fit and Iso acting on it.
// Each step leaves a picture in <build>/screenshots/journey3d-*.png.

#include "groundel/testsupport/JourneySupport.h"
#include "TestPaths.h"

#include "groundel/gui/app/AnalysisView.h"
#include "groundel/core/commands/CommandTable.h"
#include "groundel/gui/base/StageFrame.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/gui/dialogs/TunnelMineDialogs.h"
#include "groundel/gui/charts/curves/ViewGMCurveSurfaceChart.h"
#include "groundel/gui/plan/ViewGMCurves.h"
#include "groundel/gui/view3d/View3DGraphics.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"
#include "vistane/core/view/Navigation.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/glcanvas.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cmath>

namespace
{
using GroundelGuiTest::PumpEvents;
using GroundelJourney::CUser;
using Groundel::Cmd::WxId;
using namespace Groundel::View3D;
using Groundel::Dialogs::CDlgTunnelData;

C3DGraphics* Open3DView(GroundelGuiTest::CProgramSession& session);

// Every journey watches for wx assertions from its start to its end; the questions are
// scripted unless a journey installs prompts of its own.
class Journey3D : public GroundelJourney::CJourneyTest
{
protected:
    void TearDown() override
    {
        m_scope.reset();
        CJourneyTest::TearDown();
    }
    // The session's 3D view, opened from the ribbon once the program is up; null when either
    // failed.
    C3DGraphics* Start(GroundelGuiTest::CProgramSession& session)
    {
        if (!session.Started() || session.Doc() == nullptr)
        {
            return nullptr;
        }
        // The program's start-up installs an assertion handler and prompts of its own: ours go
        // on top.
        Watch();
        m_scope = std::make_unique<Tarvex::TvWin::CPromptScope>(m_prompts);
        C3DGraphics* view = Open3DView(session);
        return view && view->HasContext() ? view : nullptr;
    }

    Tarvex::TvWin::CScriptedPrompts m_prompts;
    std::unique_ptr<Tarvex::TvWin::CPromptScope> m_scope;
};

// One suite per journey: each runs in a process of its own.
class Journey3DTunnels : public Journey3D {};
class Journey3DAnalysedInput : public Journey3D {};
class Journey3DSurfaceChart : public Journey3D {};
class Journey3DInputAndAnalysis : public Journey3D {};

template <class View> View* Find(CGroundelDoc* doc)
{
    if (doc)
    {
        for (Tarvex::TvWin::ITarvexView* view : doc->Views().Views())
        {
            if (auto* found = dynamic_cast<View*>(view))
            {
                return found;
            }
        }
    }
    return nullptr;
}

void View3DSnap(wxWindow* window, const std::string& step)
{
    GroundelJourney::Snap(window, "journey3d-" + step);
}

// The 3D view opened from the ribbon, brought to the plan seen from above.
C3DGraphics* Open3DView(GroundelGuiTest::CProgramSession& session)
{
    session.Command(WxId(Groundel::Cmd::kView3DGraphics));
    PumpEvents({}, 800);
    C3DGraphics* view = Find<C3DGraphics>(session.Doc());
    if (view && view->HasContext())
    {
        session.Command(WxId(Groundel::Cmd::kView3DZ)); // along z
        PumpEvents({}, 300);
    }
    return view;
}

std::vector<std::string> TunnelNames(const GroundelData& m)
{
    std::vector<std::string> names;
    for (int i = 1; i <= m.NumTunnels(); ++i)
    {
        names.push_back(m.GetTunnel(i).GetName());
    }
    return names;
}

// The tunnel dialog that each drawing opens, answered with its OK button; one that stays up
// (its check refused the values) is cancelled so that the journey cannot hang, and counted.
struct STunnelDialogs
{
    int okayed = 0;
    int refused = 0;
    void Expect()
    {
        GroundelGuiTest::WhenDialogShown<CDlgTunnelData>(
            [this](CDlgTunnelData& dialog)
            {
                GroundelGuiTest::SaveScreenshot(&dialog, "journey3d-tunnel-dialog.png");
                GroundelGuiTest::PressButton(dialog, wxID_OK);
                if (dialog.IsModal() && dialog.IsShown())
                {
                    ++refused;
                    dialog.EndModal(wxID_CANCEL);
                    return;
                }
                ++okayed;
            });
    }
};

// What a modal message box does while it waits for the user: its loop runs the idle work, and
// with it the update handlers of the ribbon's commands, before the answer comes back.
class CAnswersAfterTheLoop : public Tarvex::TvWin::CScriptedPrompts
{
public:
    explicit CAnswersAfterTheLoop(std::vector<int> ids) : m_ids(std::move(ids)) {}
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override
    {
        for (int id : m_ids)
        {
            wxUpdateUIEvent update(id);
            update.SetEventObject(wxTheApp->GetTopWindow());
            wxTheApp->GetTopWindow()->ProcessWindowEvent(update);
        }
        PumpEvents({}, 300);
        return CScriptedPrompts::MessageBox(text, caption, style);
    }

private:
    std::vector<int> m_ids;
};

// One notch of the wheel forward over a window, as the toolkit delivers it.
void WheelNotch(wxWindow* window, wxPoint at)
{
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.SetPosition(at);
    event.m_wheelRotation = 120;
    event.m_wheelDelta = 120;
    event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
    PumpEvents({}, 150);
}

} // namespace

// Three tunnels drawn with the mouse, each with OK in its dialog; Home > Undo takes them away
// one by one, the newest first, and nothing else; Redo brings them back as they were.
TEST_F(Journey3DTunnels, DrawnTunnelsAreUndoneOneByOneAndRedone)
{
    GroundelGuiTest::CProgramSession session("journey3d-tunnels");
    C3DGraphics* view = Start(session);
    ASSERT_NE(view, nullptr);
    CGroundelDoc* doc = session.Doc();
    GroundelData& model = doc->Data();
    CUser user;

    session.Command(WxId(InputCommand::kToggle));
    PumpEvents({}, 300);
    ASSERT_TRUE(view->m_bGraphicInput) << "input at the first click";
    session.Command(WxId(InputCommand::kTunnel));
    PumpEvents({}, 200);
    ASSERT_EQ(view->GetCursorMode(), kModeTunnel);

    // The status line says how a tunnel's entry ends once the pointer is over the plane.
    wxGLCanvas* canvas = view->Canvas();
    const auto at = [view](double x, double y) { return view->ModelToClient(Vec3<double>(x, y, 0)); };
    user.MoveTo(canvas, at(-30, -10));
    user.MoveTo(canvas, at(-29, -10));
    const wxString status = session.Frame()->GetStatusBar()->GetStatusText(0);
    EXPECT_NE(status.Find("double-click to finish the tunnel"), wxNOT_FOUND) << status;
    EXPECT_TRUE(status.StartsWith("X = ")) << status;

    const std::vector<std::string> before = TunnelNames(model);
    const bool couldUndo = doc->UndoManager().CanUndo();
    STunnelDialogs dialogs;
    const double ys[3] = {-10.0, 0.0, 10.0};
    for (double y : ys)
    {
        dialogs.Expect();
        user.Click(canvas, at(-30, y));
        user.DoubleClick(canvas, at(-5, y));
        PumpEvents([&] { return dialogs.okayed + dialogs.refused > 0 && !wxTheApp->IsMainLoopRunning(); }, 1500);
        PumpEvents({}, 300);
    }
    ASSERT_EQ(dialogs.refused, 0);
    ASSERT_EQ(dialogs.okayed, 3);
    const std::vector<std::string> drawn = TunnelNames(model);
    ASSERT_EQ(drawn.size(), before.size() + 3);
    View3DSnap(session.Frame(), "tunnels-drawn");
    EXPECT_TRUE(m_prompts.MessageTexts().empty()) << m_prompts.MessageTexts().front();

    // Home > Undo, three times: the newest tunnel goes each time.
    for (std::size_t left = 2; left + 1 > 0; --left)
    {
        session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo));
        PumpEvents({}, 200);
        ASSERT_EQ(TunnelNames(model), std::vector<std::string>(drawn.begin(), drawn.end() - 3 + static_cast<long>(left)));
        if (left == 0)
        {
            break;
        }
    }
    EXPECT_EQ(TunnelNames(model), before);
    EXPECT_EQ(doc->UndoManager().CanUndo(), couldUndo) << "the steps before the drawings stay as they were";
    View3DSnap(session.Frame(), "tunnels-undone");

    // Home > Redo, three times: back as drawn.
    for (int i = 0; i < 3; ++i)
    {
        session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocRedo));
        PumpEvents({}, 200);
    }
    EXPECT_EQ(TunnelNames(model), drawn);
    EXPECT_FALSE(doc->UndoManager().CanRedo());
    EXPECT_NEAR(model.GetTunnel(model.NumTunnels()).GetXCentreLine2(), -5.0, 0.5);
    View3DSnap(session.Frame(), "tunnels-redone");
}

// In an analysed model the results question comes first; OK deletes the results and input is
// on at once, even though the box's loop ran the ribbon's update handlers meanwhile.
TEST_F(Journey3DAnalysedInput, OkToTheResultsQuestionEntersInputAtOnce)
{
    GroundelGuiTest::CProgramSession session("journey3d-analysed");
    C3DGraphics* view = Start(session);
    ASSERT_NE(view, nullptr);
    CGroundelDoc* doc = session.Doc();
    CAnswersAfterTheLoop prompts({WxId(InputCommand::kToggle), WxId(InputCommand::kTunnel)});
    Tarvex::TvWin::CPromptScope scope(prompts);

    // Analyse from the ribbon; OK in the analysis window brings the 3D view back to the front.
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kAnalyse));
    auto* analysis = Find<CDlgDataCheckAnalProg>(doc);
    ASSERT_NE(analysis, nullptr);
    PumpEvents([&] { return !doc->WorkerRunning() && analysis->AbortButton()->GetLabel() == "OK"; }, 120000);
    ASSERT_TRUE(doc->Data().ResultsExist(0));
    CUser().ClickCentre(analysis->AbortButton());
    PumpEvents([&] { return Find<CDlgDataCheckAnalProg>(doc) == nullptr; }, 3000);
    PumpEvents({}, 300);

    prompts.QueueAnswer(Tarvex::TvWin::kAnswerOk);
    session.Command(WxId(InputCommand::kToggle));
    PumpEvents({}, 300);
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_FALSE(doc->Data().ResultsExist(0));
    EXPECT_TRUE(view->m_bGraphicInput);
    EXPECT_TRUE(doc->Files().GraphicalInput());
    // The ribbon shows it: the input commands are usable now.
    wxUpdateUIEvent tunnel(WxId(InputCommand::kTunnel));
    session.Frame()->ProcessWindowEvent(tunnel);
    EXPECT_TRUE(tunnel.GetEnabled());
    View3DSnap(session.Frame(), "analysed-input-on");
}

// The ribbon button of a command (a wx id) and its bar, its page brought to the front.
wxRibbonButtonBar* RibbonButton(wxRibbonBar& ribbon, int wxId)
{
    for (size_t p = 0; p < ribbon.GetPageCount(); ++p)
    {
        for (wxWindow* panel : ribbon.GetPage(p)->GetChildren())
        {
            for (wxWindow* child : panel->GetChildren())
            {
                if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(child); bar && bar->GetItemById(wxId))
                {
                    ribbon.SetActivePage(p);
                    PumpEvents({}, 200);
                    return bar;
                }
            }
        }
    }
    return nullptr;
}

void ClickRibbonButton(CUser& user, wxRibbonBar& ribbon, int wxId)
{
    wxRibbonButtonBar* bar = RibbonButton(ribbon, wxId);
    ASSERT_NE(bar, nullptr) << wxId;
    const wxRect rect = bar->GetItemRect(wxId);
    ASSERT_FALSE(rect.IsEmpty()) << wxId;
    user.Click(bar, wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    PumpEvents({}, 300);
}

// The check state an update pass gives a ribbon button: -1 when it gives none.
int RibbonCheck(wxRibbonBar& ribbon, int wxId)
{
    wxRibbonButtonBar* bar = RibbonButton(ribbon, wxId);
    if (!bar)
    {
        return -1;
    }
    wxUpdateUIEvent event(wxId);
    event.SetEventObject(bar);
    bar->ProcessWindowEvent(event);
    return event.GetSetChecked() ? (event.GetChecked() ? 1 : 0) : -1;
}

// Input on, an analysis, input asked for again and refused: the stage list and the
// Input/Output button say what holds after each step.
TEST_F(Journey3DInputAndAnalysis, AnalysingEndsInputAndACancelLeavesTheButtonOff)
{
    GroundelGuiTest::CProgramSession session("journey3d-input-run");
    C3DGraphics* view = Start(session);
    ASSERT_NE(view, nullptr);
    CGroundelDoc* doc = session.Doc();
    CUser user;
    wxRibbonBar& ribbon = *session.Frame()->Ribbon();
    auto* frame = dynamic_cast<CFrameStages*>(view->GetFrame());
    ASSERT_NE(frame, nullptr);
    wxChoice* stages = frame->StageBar()->Combo();
    ASSERT_NE(stages, nullptr);
    const int toggle = WxId(InputCommand::kToggle);
    // The ribbon shows input on or off.
    EXPECT_TRUE(Groundel::ShowsCheckMark(InputCommand::kToggle));

    // Input on from the ribbon: base model, no stage list.
    ClickRibbonButton(user, ribbon, toggle);
    ASSERT_TRUE(view->m_bGraphicInput);
    EXPECT_FALSE(stages->IsEnabled());
    EXPECT_EQ(RibbonCheck(ribbon, toggle), 1);

    // An analysis ends input: the stage list is back, the button off.
    GroundelJourney::AnalyseAndClickOk(session, user);
    ASSERT_TRUE(doc->Data().ResultsExist(0));
    PumpEvents({}, 300);
    EXPECT_FALSE(view->m_bGraphicInput);
    EXPECT_FALSE(doc->Files().GraphicalInput());
    EXPECT_FALSE(doc->m_bInputModeForToolBar);
    EXPECT_TRUE(stages->IsEnabled()) << "the stage list comes back after the run";
    EXPECT_EQ(RibbonCheck(ribbon, toggle), 0);

    // Input/Output again, and Cancel to the results question: nothing changes.
    m_prompts.Clear();
    m_prompts.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    ClickRibbonButton(user, ribbon, toggle);
    EXPECT_EQ(m_prompts.MessageTexts().size(), 1u);
    EXPECT_FALSE(view->m_bGraphicInput);
    EXPECT_FALSE(doc->m_bInputModeForToolBar);
    EXPECT_TRUE(doc->Data().ResultsExist(0));
    EXPECT_TRUE(stages->IsEnabled());
    EXPECT_EQ(RibbonCheck(ribbon, toggle), 0);

    // On a later stage: Cancel to the base-model question leaves the stage and input off.
    ASSERT_GT(stages->GetCount(), 1u);
    stages->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, stages->GetId());
    chosen.SetEventObject(stages);
    chosen.SetInt(1);
    stages->GetEventHandler()->ProcessEvent(chosen);
    PumpEvents({}, 300);
    ASSERT_EQ(view->ResultStage(), 1);
    m_prompts.Clear();
    m_prompts.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    ClickRibbonButton(user, ribbon, toggle);
    EXPECT_EQ(m_prompts.MessageTexts().size(), 1u);
    EXPECT_FALSE(view->m_bGraphicInput);
    EXPECT_EQ(view->ResultStage(), 1);
    EXPECT_TRUE(stages->IsEnabled());
    EXPECT_EQ(RibbonCheck(ribbon, toggle), 0);
    View3DSnap(session.Frame(), "input-cancelled");
    doc->Modify(false);
}

// The wheel over the 3D view: each notch zooms by the same factor, about the pointer, which
// keeps the model point under it; the Z key goes back to the whole model. Then the surface
// chart of the sample's curve: framed when it opens, and Fit and Iso of the ribbon act on it.
TEST_F(Journey3DSurfaceChart, WheelZoomsSteadilyAndTheCurveChartIsFramedFittedAndTurned)
{
    GroundelGuiTest::CProgramSession session("journey3d-chart");
    C3DGraphics* view = Start(session);
    ASSERT_NE(view, nullptr);
    CGroundelDoc* doc = session.Doc();
    CUser user;

    // Wheel notches at a point off the middle, as the toolkit delivers them.
    wxGLCanvas* canvas = view->Canvas();
    const wxPoint pointer(canvas->GetClientSize().x * 3 / 4, canvas->GetClientSize().y * 3 / 4);
    user.MoveTo(canvas, pointer);
    view->DrawLockedFrame();
    const Vec3<double> under = [&]
    {
        const auto p = view->ClientToConstructionPlane(pointer.x, pointer.y);
        return p ? *p : Vec3<double>();
    }();
    std::vector<double> zooms{view->GetZoomFactor()};
    for (int notch = 0; notch < 8; ++notch)
    {
        WheelNotch(canvas, pointer);
        view->DrawLockedFrame();
        zooms.push_back(view->GetZoomFactor());
    }
    for (std::size_t i = 1; i < zooms.size(); ++i)
    {
        EXPECT_NEAR(zooms[i] / zooms[i - 1], 0.9, 1e-9) << "notch " << i;
    }
    const wxPoint still = view->ModelToClient(under);
    EXPECT_NEAR(still.x, pointer.x, 2) << "the model point under the pointer stays under it";
    EXPECT_NEAR(still.y, pointer.y, 2);
    View3DSnap(session.Frame(), "wheel-zoomed");

    // The Z key goes back to the whole model.
    canvas->SetFocus();
    PumpEvents({}, 100);
    user.Press('Z');
    EXPECT_EQ(view->GetZoomFactor(), 1.0);

    // The curve editor on the sample's own horizontal curve, and View Graph clicked: the
    // surface chart frames the curve's plane, not a speck in the middle of the window.
    doc->m_iGMCurveDirection = 0;
    session.Command(Groundel::Cmd::kDataGMCurves);
    PumpEvents({}, 600);
    CViewGMCurves* editor = Find<CViewGMCurves>(doc);
    ASSERT_NE(editor, nullptr);
    const auto names = editor->Form().Names();
    const auto own = std::find(names.begin(), names.end(), "Station box - horizontal");
    ASSERT_NE(own, names.end());
    editor->SelectName(static_cast<int>(own - names.begin()));
    PumpEvents({}, 300);
    user.ClickCentre(editor->Panel()->FindWindow(1037));
    PumpEvents({}, 800);
    auto* chart = Find<CViewGMCurveSurfaceChart>(doc);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->HasCurve());
    const wxSize size = chart->Canvas()->GetClientSize();
    const auto width = [&chart, size]
    {
        // The columns of the picture's left four fifths (the key stands to the right) that hold
        // a coloured band.
        const wxImage image = chart->RenderToImage(size.x, size.y);
        int first = -1, last = -1;
        for (int x = 0; x < image.GetWidth() * 4 / 5; ++x)
        {
            for (int y = image.GetHeight() / 5; y < image.GetHeight() * 4 / 5; ++y)
            {
                const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                if (std::max({r, g, b}) - std::min({r, g, b}) > 80)
                {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        return last - first;
    };
    const int framed = width();
    EXPECT_GT(framed, size.x / 3) << "the curve's plane spans a good part of the window";
    View3DSnap(session.Frame(), "surface-chart-framed");

    // Zoomed in with the wheel; Fit (as the ribbon sends it to the active view) frames it again.
    user.MoveTo(chart->Canvas(), wxPoint(size.x / 3, size.y / 2));
    for (int notch = 0; notch < 3; ++notch)
    {
        WheelNotch(chart->Canvas(), wxPoint(size.x / 3, size.y / 2));
    }
    PumpEvents({}, 300);
    EXPECT_NEAR(chart->GetZoomFactor(), 0.729, 1e-9);
    session.Command(Vistane::kScaleToFit);
    PumpEvents({}, 300);
    EXPECT_EQ(chart->GetZoomFactor(), 1.0);
    EXPECT_EQ(chart->Navigation().pan, Vec3<double>(0, 0, 0));
    EXPECT_NEAR(width(), framed, 2);

    // Iso turns it.
    session.Command(Vistane::kIsometric);
    PumpEvents({}, 300);
    EXPECT_NE(chart->Navigation().rotation, Vec3<double>(0, 0, 0));
    View3DSnap(session.Frame(), "surface-chart-iso");
    EXPECT_EQ(chart->GLErrorReports(), 0);
}
