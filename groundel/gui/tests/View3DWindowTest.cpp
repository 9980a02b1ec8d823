// The 3D model view in the program: opened through its template on solved sample models, in
// its stage frame with the "3D View" ribbon context, driven by the display commands, keeping
// its last picture while a run holds the model, and drawn off screen for the screenshots.

#include "groundel/testsupport/GuiTestSupport.h"
#include "TestPaths.h"

#include "groundel/core/ids/Commands.h"
#include "groundel/gui/base/StageFrame.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/view3d/View3DGraphics.h"
#include "tvwin/Hint.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/PrintParameters.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace
{
using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;

C3DGraphics* Opened3DView(CGroundelDoc& doc)
{
    for (Tarvex::TvWin::ITarvexView* view : doc.Views().Views())
    {
        if (auto* graphics = dynamic_cast<C3DGraphics*>(view))
        {
            return graphics;
        }
    }
    return nullptr;
}

// The 3D view opened on the program's document, analysed first when asked.
C3DGraphics* Open3DView(GroundelGuiTest::CProgramSession& program, bool solve)
{
    CGroundelDoc* doc = program.Frame()->ActiveDocument();
    if (doc == nullptr)
    {
        return nullptr;
    }
    if (solve)
    {
        doc->SolveSynchronously();
    }
    if (!program.Frame()->OpenView("C3DGraphics"))
    {
        return nullptr;
    }
    PumpEvents({}, 800);
    return Opened3DView(*doc);
}

wxImage Shot(C3DGraphics& view, const char* name)
{
    wxImage image = view.Snapshot(900, 600);
    EXPECT_TRUE(image.IsOk());
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
    {
        wxImage::AddHandler(new wxPNGHandler);
    }
    std::filesystem::create_directories(GROUNDEL_SCREENSHOT_DIR);
    EXPECT_TRUE(image.SaveFile((std::filesystem::path(GROUNDEL_SCREENSHOT_DIR) / name).string(), wxBITMAP_TYPE_PNG));
    return image;
}

int CountColour(const wxImage& image, int r, int g, int b, int tolerance = 12)
{
    int n = 0;
    const unsigned char* d = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
    {
        n += std::abs(d[3 * i] - r) <= tolerance && std::abs(d[3 * i + 1] - g) <= tolerance &&
             std::abs(d[3 * i + 2] - b) <= tolerance;
    }
    return n;
}

int Inked(const wxImage& image)
{
    int n = 0;
    const unsigned char* d = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
    {
        n += d[3 * i] < 240 || d[3 * i + 1] < 240 || d[3 * i + 2] < 240;
    }
    return n;
}

// Pixels with ink between two columns (the right one excluded), over the whole height.
int InkedColumns(const wxImage& image, int from, int to)
{
    int n = 0;
    const unsigned char* d = image.GetData();
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = std::max(from, 0); x < std::min(to, image.GetWidth()); ++x)
        {
            const int i = y * image.GetWidth() + x;
            n += d[3 * i] < 240 || d[3 * i + 1] < 240 || d[3 * i + 2] < 240;
        }
    }
    return n;
}

// Saturated colours that each cover a broad area: the bands of filled contours, not the thin
// lines of the model.
int BroadColours(const wxImage& image, int minimumPixels = 400)
{
    std::map<int, int> counts;
    const unsigned char* d = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
    {
        const int r = d[3 * i], g = d[3 * i + 1], b = d[3 * i + 2];
        if (std::max({r, g, b}) - std::min({r, g, b}) > 60)
        {
            ++counts[(r / 32) * 64 + (g / 32) * 8 + b / 32];
        }
    }
    return static_cast<int>(std::count_if(counts.begin(), counts.end(),
                                          [minimumPixels](const auto& c) { return c.second >= minimumPixels; }));
}

// A display command as a ribbon button sends it: to the frame, which hands it to the view.
void Press(GroundelGuiTest::CProgramSession& program, int id)
{
    program.Command(WxId(id));
    PumpEvents({}, 150);
}

bool EnabledByView(C3DGraphics& view, int id, bool* checked = nullptr)
{
    wxUpdateUIEvent event(WxId(id));
    event.SetEventObject(&view);
    view.ProcessEvent(event);
    if (checked)
    {
        *checked = event.GetChecked();
    }
    return event.GetEnabled();
}

} // namespace

TEST(View3DStationBox, DrawsTheSolvedModelAndFollowsItsCommands)
{
    GroundelGuiTest::CProgramSession program("view3d",
                                             std::string(GROUNDEL_EXAMPLES_DIR) + "/station-box.gnd");
    ASSERT_TRUE(program.Started());
    CMainFrame* frame = program.Frame();
    CGroundelDoc* doc = frame->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    doc->SolveSynchronously();
    ASSERT_TRUE(doc->Data().ResultsExist(-1));
    auto& settings = doc->Data().GetGraphicSettings();
    settings.SetBuildingDamageResultsFill(0);
    settings.SetLabelStyle(1);
    settings.SetLegendBackGround(1);
    doc->Data().SetSpecificBuildingsLabelled(false);

    // Opened by its command, through the template of its slot, in a stage frame.
    program.Command(WxId(Groundel::Cmd::kView3DGraphics));
    PumpEvents({}, 800);
    C3DGraphics* view = Opened3DView(*doc);
    ASSERT_NE(view, nullptr);
    auto* stageFrame = dynamic_cast<CFrameStages*>(view->GetFrame());
    ASSERT_NE(stageFrame, nullptr);
    EXPECT_NE(stageFrame->GetTitle().Find(" : 3D Graphics"), wxNOT_FOUND);
    ASSERT_NE(stageFrame->StageBar()->Combo(), nullptr);
    EXPECT_EQ(stageFrame->StageBar()->Entries(), doc->Data().NumStages(true, false));
    EXPECT_TRUE(frame->ContextCategoryShown(33397));
    EXPECT_EQ(view->TemplateSlot(), Groundel::SlotOfView("C3DGraphics"));
    ASSERT_TRUE(view->HasContext());
    // A finite camera over the model box.
    EXPECT_TRUE(std::isfinite(view->AxisScale()) && view->AxisScale() > 0.0);

    // The last stage: box, shaft, terrace, mains, railway, grid.
    const int last = doc->Data().NumActualStages(true, false) - 1;
    stageFrame->ChangeStage(last);
    PumpEvents({}, 300);
    EXPECT_EQ(view->ResultStage(), last);
    const wxImage model = Shot(*view, "view3d-model.png");
    EXPECT_GT(Inked(model), 5000);
    // The legend panel (printed width 300, from 10 pixels left of the legend's column) hides
    // nothing: the model ends before it, so the strip along its edge is blank, while the
    // model is drawn to the left of it.
    const int panelEdge = 900 - 300 - 10;
    EXPECT_EQ(InkedColumns(model, panelEdge - 8, panelEdge), 0);
    EXPECT_GT(InkedColumns(model, 0, panelEdge), 5000);
    EXPECT_GT(CountColour(model, 173, 136, 132, 40), 0); // the buildings without results shown

    // A display command changes the model's settings, sends the display hint, and the view
    // rebuilds its lists at the next frame.
    EXPECT_TRUE(EnabledByView(*view, 33179));
    view->DrawLockedFrame();
    ASSERT_TRUE(view->ListsBuilt());
    const int builds = view->ListBuilds();
    Press(program, 33179);
    EXPECT_EQ(settings.GetBuildingDamageResultsFill(), 1);
    bool checked = false;
    EnabledByView(*view, 33179, &checked);
    EXPECT_TRUE(checked);
    view->DrawLockedFrame();
    EXPECT_EQ(view->ListBuilds(), builds + 1);
    const wxImage fill = Shot(*view, "view3d-results-fill.png");
    EXPECT_EQ(InkedColumns(fill, panelEdge - 8, panelEdge), 0);
    // The legend's building key: the grey of "< Sensitivity" and the category greens.
    EXPECT_GT(CountColour(fill, 211, 211, 211, 4), 0);
    EXPECT_GT(CountColour(fill, 0, 128, 0, 10), 0);

    // Labels in mode 2 ("number : name").
    // The button turns every label off while any is on, so it starts from none.
    settings.SetLabelStyle(2);
    bool labelled = false;
    EnabledByView(*view, 33178, &labelled);
    if (labelled)
    {
        Press(program, 33178);
    }
    Press(program, 33178);
    EXPECT_TRUE(doc->Data().GetSpecificBuildingsLabelled(false));
    const wxImage labels = Shot(*view, "view3d-labels.png");
    EXPECT_GT(Inked(labels), Inked(fill));
    Press(program, 33178);

    Press(program, 33191);
    EXPECT_EQ(settings.GetWireFrame(), 1);
    const wxImage wire = Shot(*view, "view3d-wireframe.png");
    EXPECT_LT(CountColour(wire, 178, 190, 181, 6), CountColour(model, 178, 190, 181, 6));
    Press(program, 33191);

    Press(program, 33182);
    EXPECT_EQ(settings.GetContourStyle(), 1);
    EXPECT_EQ(settings.GetResultType(), 5);
    const wxImage contours = Shot(*view, "view3d-filled-contours.png");
    EXPECT_GT(Inked(contours), 5000);
    // The bands of the settlement trough in the spectrum's colours, more than the model shows.
    EXPECT_GE(BroadColours(contours), BroadColours(model) + 3);

    // Snapshots and prints record the lists afresh and leave them stale for the window; the
    // view still holds only one pair however often that happens.
    for (int k = 0; k < 3; ++k)
    {
        view->Snapshot(320, 240);
        view->DrawLockedFrame();
    }
    EXPECT_EQ(view->LiveLists(), 2);
    Press(program, 33193);
    Press(program, 33193);
    view->DrawLockedFrame();
    EXPECT_EQ(view->LiveLists(), 2);

    // Ids no ribbon button carries still reach the view.
    Press(program, 33192);
    EXPECT_EQ(settings.GetDisplayNodes(), 1);

    // Mines edited (13) and a failed run (32849) refresh the picture; 16 does not.
    view->DrawLockedFrame();
    ASSERT_TRUE(view->ListsBuilt());
    for (const long hint : {13L, 32849L})
    {
        view->DrawLockedFrame();
        Tarvex::TvWin::CHint h(hint);
        static_cast<wxDocument*>(doc)->UpdateAllViews(nullptr, &h);
        EXPECT_FALSE(view->ListsBuilt()) << hint;
    }
    view->DrawLockedFrame();
    Tarvex::TvWin::CHint curves(16);
    static_cast<wxDocument*>(doc)->UpdateAllViews(nullptr, &curves);
    EXPECT_TRUE(view->ListsBuilt());

    // While a run holds the model, frames are skipped and the last picture stays.
    {
        std::unique_lock<std::mutex> run = doc->TryLockResults();
        ASSERT_TRUE(run.owns_lock());
        const int skipped = view->SkippedFrames();
        EXPECT_FALSE(view->DrawLockedFrame());
        EXPECT_EQ(view->SkippedFrames(), skipped + 1);
    }
    EXPECT_TRUE(view->DrawLockedFrame());

    // Print records its usage events; help opens context 10.
    Tarvex::TvWin::ClearLoggedEvents();
    Tarvex::GetGraphicsPrintParameters().SetSheet(true);
    view->OnFilePrint();
    Tarvex::GetGraphicsPrintParameters().SetSheet(false);
    const auto events = Tarvex::TvWin::LoggedEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "print::3D"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "print_calc_sheet::3D"), events.end());
    int topic = 0;
    C3DGraphics::HelpOpener() = [&topic](int t) { topic = t; };
    view->OnHelp();
    EXPECT_EQ(topic, 10);

    // The stage list edited to fewer stages: the view falls back to the base model.
    view->SetStage(99);
    Tarvex::TvWin::CHint stages(31);
    static_cast<wxDocument*>(doc)->UpdateAllViews(nullptr, &stages);
    EXPECT_EQ(view->ResultStage(), 0);
    stageFrame->Close(true);
    PumpEvents({}, 300);
}

// GTK paints a newly shown tab twice in one turn of the loop: a paint nobody asked for in the
// turn of a frame shows that frame again; one after a Refresh, or once the loop has turned, draws.
TEST(View3DRepaint, APaintNobodyAskedForInTheTurnOfAFrameShowsThatFrame)
{
    GroundelGuiTest::CProgramSession program("view3d-repaint",
                                             std::string(GROUNDEL_EXAMPLES_DIR) + "/station-box.gnd");
    ASSERT_TRUE(program.Started());
    delete wxLog::SetActiveTarget(new wxLogStderr);
    C3DGraphics* view = Open3DView(program, true);
    ASSERT_NE(view, nullptr);
    wxWindow* canvas = view->Canvas();
    const auto colours = [](const wxImage& image)
    {
        std::set<std::uint32_t> found;
        const unsigned char* d = image.GetData();
        for (int i = 0; image.IsOk() && i < image.GetWidth() * image.GetHeight(); ++i)
        {
            found.insert((std::uint32_t(d[3 * i]) << 16) | (std::uint32_t(d[3 * i + 1]) << 8) | d[3 * i + 2]);
        }
        return found.size();
    };
    // The window opened on the analysed model shows its picture.
    EXPECT_GT(colours(GroundelGuiTest::SaveScreenshot(canvas, "view3d-opened-analysed.png")), 10u);
    wxWindow* around = canvas->GetParent();
    const auto paintAround = [&]
    {
        around->Refresh();
        around->Update();
    };
    const auto paintAsked = [&]
    {
        canvas->Refresh();
        canvas->Update();
    };
    const int before = view->FramesDrawn();
    paintAsked();
    ASSERT_EQ(view->FramesDrawn(), before + 1);
    paintAround();
    EXPECT_EQ(view->FramesDrawn(), before + 1) << "drawn again in the turn of its frame";
    // What it shows is the frame's picture, not the bare background.
    EXPECT_GT(colours(view->LastFrameShown()), 10u) << "the frame shown again is blank";
    // The frame is drawn all the same once the loop turns: whatever changed unasked shows then.
    PumpEvents({}, 100);
    EXPECT_EQ(view->FramesDrawn(), before + 2);
    paintAround();
    EXPECT_EQ(view->FramesDrawn(), before + 3) << "the loop had turned";
    paintAsked();
    EXPECT_EQ(view->FramesDrawn(), before + 4) << "asked for";
}

TEST(View3DTwinTunnels, TunnelsInTheirStagesAndAnEmptyModel)
{
    GroundelGuiTest::CProgramSession program("view3d-tunnels",
                                             GroundelGuiTest::ExampleModel("twin-tunnels.gnd"));
    ASSERT_TRUE(program.Started());
    // What the program logs goes to the test's output: a log box left for the session's end
    // would wait for a click that never comes.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    C3DGraphics* view = Open3DView(program, true);
    ASSERT_NE(view, nullptr);
    CGroundelDoc* doc = program.Frame()->ActiveDocument();
    auto* stageFrame = dynamic_cast<CFrameStages*>(view->GetFrame());
    ASSERT_NE(stageFrame, nullptr);

    // Stage 1 drives the eastbound tunnel; stage 2 both.
    stageFrame->ChangeStage(1);
    PumpEvents({}, 300);
    const wxImage base = view->Snapshot(700, 500);
    stageFrame->ChangeStage(2);
    PumpEvents({}, 300);
    const wxImage both = view->Snapshot(700, 500);
    EXPECT_GT(CountColour(both, 149, 128, 112, 60), CountColour(base, 149, 128, 112, 60));
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
    {
        wxImage::AddHandler(new wxPNGHandler);
    }
    std::filesystem::create_directories(GROUNDEL_SCREENSHOT_DIR);
    EXPECT_TRUE(both.SaveFile((std::filesystem::path(GROUNDEL_SCREENSHOT_DIR) / "view3d-tunnels.png").string(),
                              wxBITMAP_TYPE_PNG));

    // Tunnels hidden by their button, shown again by it.
    bool checked = false;
    EXPECT_TRUE(EnabledByView(*view, 33170, &checked));
    EXPECT_TRUE(checked);
    Press(program, 33170);
    EXPECT_FALSE(doc->Data().GetTunnelsVisible(false));
    Press(program, 33170);
    EXPECT_TRUE(doc->Data().GetTunnelsVisible(false));
    EXPECT_FALSE(EnabledByView(*view, 33171)); // no excavations in this model

    // Everything hidden: the camera still has a finite scale and the frame draws.
    for (const int id : {33170, 33172, 33173, 33309, 33174, 33169})
    {
        if (EnabledByView(*view, id, &checked) && checked)
        {
            Press(program, id);
        }
    }
    view->CalculateExtents();
    EXPECT_TRUE(std::isfinite(view->AxisScale()) && view->AxisScale() > 0.0);
    EXPECT_TRUE(view->DrawLockedFrame());
}

// An OpenGL error after the camera set-up is told once and the frames go on; one left at the
// end of a frame is told and no 3D view draws again in the session. Its own suite: the stop
// lasts for the process.
TEST(View3DOpenGLErrors, AnErrorAtTheEndOfAFrameStopsThe3DViews)
{
    GroundelGuiTest::CProgramSession program("view3d-gl-errors",
                                             GroundelGuiTest::ExampleModel("twin-tunnels.gnd"));
    ASSERT_TRUE(program.Started());
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    C3DGraphics* view = Open3DView(program, false);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->DrawLockedFrame()); // leaves the view's context current
    prompts.Clear();

    // Left before the frame, so found by the check after the camera set-up.
    for (int frame = 0; frame < 2; ++frame)
    {
        glEnable(0xFFFF);
        EXPECT_TRUE(view->DrawLockedFrame()) << frame;
        PumpEvents({}, 100);
    }
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{"C3DGraphics:\n\tAn OpenGL error occurred: invalid enumerant\n"});
    EXPECT_FALSE(C3DGraphics::DrawingStoppedByGLError());
    EXPECT_TRUE(view->DrawLockedFrame());

    // A full model-view stack: the scene's own push overflows it, after the set-up.
    GLint depth = 0, most = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &most);
    glMatrixMode(GL_MODELVIEW);
    for (GLint i = depth; i < most; ++i)
    {
        glPushMatrix();
    }
    view->MarkListsStale();
    EXPECT_TRUE(view->DrawLockedFrame());
    PumpEvents({}, 100);
    EXPECT_TRUE(C3DGraphics::DrawingStoppedByGLError());
    ASSERT_EQ(prompts.MessageTexts().size(), 2u);
    EXPECT_EQ(prompts.MessageTexts()[1], "C3DGraphics:\n\tAn OpenGL error occurred: stack overflow\n");

    // No frame is drawn any more, asked for or not, and nothing more is told.
    const int frames = view->FramesDrawn();
    EXPECT_FALSE(view->DrawLockedFrame());
    view->Canvas()->Refresh();
    view->Canvas()->Update();
    PumpEvents({}, 100);
    EXPECT_EQ(view->FramesDrawn(), frames);
    EXPECT_EQ(prompts.MessageTexts().size(), 2u);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &most);
    for (GLint i = depth; i < most; ++i)
    {
        glPopMatrix();
    }
}

// The side views of the tunnel and utility rows: one flat colour unlit, shaded from the lower
// edge's colour to the upper edge's with lighting on.
TEST(View3DLegend, SideViewsAreShadedWithLightingOn)
{
    GroundelGuiTest::CProgramSession program("view3d-legend",
                                             GroundelGuiTest::ExampleModel("twin-tunnels.gnd"));
    ASSERT_TRUE(program.Started());
    C3DGraphics* view = Open3DView(program, false);
    ASSERT_NE(view, nullptr);
    CGroundelDoc* doc = program.Frame()->ActiveDocument();
    auto& settings = doc->Data().GetGraphicSettings();
    settings.SetWireFrame(0);
    const auto legend = [&](int lighting, const char* name)
    {
        settings.SetLighting(lighting);
        view->MarkListsStale();
        // The legend's column, right of the model.
        const wxImage shot = Shot(*view, name);
        const int width = std::min(300, shot.GetWidth());
        return shot.GetSubImage(wxRect(shot.GetWidth() - width, 0, width, shot.GetHeight()));
    };
    const struct
    {
        const char* row;
        std::array<int, 3> lower, upper;
    } rows[] = {
        {"Tunnel", {82, 69, 57}, {165, 142, 123}},
        {"Utility", {90, 93, 99}, {156, 162, 165}},
    };
    const wxImage unlit = legend(0, "view3d-legend-unlit.png");
    const wxImage lit = legend(1, "view3d-legend-lit.png");
    // Two boxes of 9 by 11 pixels in the flat pipe colour; once shaded only the utility's
    // circle keeps it.
    EXPECT_GT(CountColour(unlit, 180, 188, 192, 4), CountColour(lit, 180, 188, 192, 4) + 150);
    for (const auto& r : rows)
    {
        EXPECT_GT(CountColour(lit, r.lower[0], r.lower[1], r.lower[2], 8), 0) << r.row;
        EXPECT_GT(CountColour(lit, r.upper[0], r.upper[1], r.upper[2], 8), 0) << r.row;
        EXPECT_EQ(CountColour(unlit, r.upper[0], r.upper[1], r.upper[2], 8), 0) << r.row;
    }
}

// The solids other than the tunnel cylinders: a mine's brown box under its grey stippled strata,
// and the grey band of a two-layer tunnel's soil interface. With the wireframe setting the box
// and the cylinders keep only black lines, while the stippled strata and band stay.
TEST(View3DSolids, MinesAndTheSoilBandInSolidAndWireframe)
{
    GroundelGuiTest::CProgramSession program("view3d-solids",
                                             GroundelGuiTest::ExampleModel("twin-tunnels.gnd"));
    ASSERT_TRUE(program.Started());
    delete wxLog::SetActiveTarget(new wxLogStderr);
    C3DGraphics* view = Open3DView(program, false);
    ASSERT_NE(view, nullptr);
    CGroundelDoc* doc = program.Frame()->ActiveDocument();
    auto* stageFrame = dynamic_cast<CFrameStages*>(view->GetFrame());
    ASSERT_NE(stageFrame, nullptr);
    stageFrame->ChangeStage(2); // both tunnels
    PumpEvents({}, 300);
    GroundelData& data = doc->Data();
    auto& settings = data.GetGraphicSettings();
    settings.SetLighting(0); // flat colours
    // The model alone, the legend's column left out.
    const auto model = [&](const char* name)
    {
        view->MarkListsStale();
        const wxImage shot = Shot(*view, name);
        return shot.GetSubImage(wxRect(0, 0, shot.GetWidth() - 300, shot.GetHeight()));
    };
    constexpr int kMine[] = {128, 64, 0}, kTunnel[] = {149, 128, 112}, kGrey[] = {100, 100, 100};
    const auto count = [](const wxImage& image, const int (&c)[3]) { return CountColour(image, c[0], c[1], c[2], 6); };

    settings.SetWireFrame(0);
    const wxImage plain = model("view3d-solids-plain.png");
    settings.SetWireFrame(1);
    const wxImage plainWire = model("view3d-solids-plain-wire.png");

    GeoMine mine;
    mine.SetXCentreLine1(40.0);
    mine.SetYCentreLine1(-60.0);
    mine.SetXCentreLine2(160.0);
    mine.SetYCentreLine2(-60.0);
    mine.SetPanelWidth(30.0);
    mine.SetLowerStratumThickness(5.0);
    mine.SetUpperStratumThickness(5.0);
    mine.SetLowerAngleOfDraw(20.0);
    mine.SetUpperAngleOfDraw(20.0);
    mine.SetClosure(2.0);
    mine.SetShow(true);
    data.InsertMine(1, mine);
    GeoTunnel tunnel = data.GetTunnel(1);
    tunnel.SetkDerivation(0, GeoTunnel::K_SELBY);
    tunnel.SetSoilInterfaceLevel1(tunnel.GetZCentreLine1() + 10.0);
    tunnel.SetSoilInterfaceLevel2(tunnel.GetZCentreLine2() + 10.0);
    data.SetTunnel(1, tunnel);
    ASSERT_TRUE(data.AreMinesVisible());

    settings.SetWireFrame(0);
    const wxImage solid = model("view3d-solids.png");
    EXPECT_GT(count(solid, kMine), 200);
    EXPECT_GT(count(solid, kTunnel), 200);
    EXPECT_GT(count(solid, kGrey), count(plain, kGrey) + 200) << "strata and band";

    settings.SetWireFrame(1);
    const wxImage wire = model("view3d-solids-wire.png");
    EXPECT_EQ(count(wire, kMine), 0);
    EXPECT_EQ(count(wire, kTunnel), 0);
    EXPECT_GT(count(wire, kGrey), count(plainWire, kGrey) + 200) << "the stippled faces stay in wireframe";

    // The band alone: a tunnel whose surface trough is not Selby's has none.
    data.DeleteMine(1, -1);
    settings.SetWireFrame(0);
    const wxImage band = model("view3d-solids-band.png");
    EXPECT_GT(count(band, kGrey), count(plain, kGrey) + 50);
    tunnel.SetkDerivation(0, GeoTunnel::K_OREILLY_AND_NEW);
    data.SetTunnel(1, tunnel);
    EXPECT_EQ(count(model("view3d-solids-no-band.png"), kGrey), count(plain, kGrey));
}
