// Graphical input in the 3D view of the program: input switched on over the construction grid,
// a circular excavation and tunnels drawn with the mouse on the canvas, window and crossing
// selections by dragging, a line deleted with its building, the three pictures of input, the
// hover cross of a displacement point and the ambiguity list.

#include "groundel/testsupport/GuiTestSupport.h"
#include "TestPaths.h"

#include "groundel/core/ids/Commands.h"
#include "groundel/gui/dialogs/ExcavationDialogs.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/TunnelMineDialogRules.h"
#include "groundel/gui/view3d/View3DGraphics.h"
#include "groundel/gui/view3d/input/AmbiguousSelection.h"
#include "groundelcal/fileio/ModelFile.h"
#include "tvwin/core/PromptService.h"
#include "vistane/core/grids/Grids.h"
#include "vistane/gui/dialogs/GridDialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/statusbr.h>

using namespace Groundel::View3D;
using GroundelGuiTest::PumpEvents;

namespace
{

C3DGraphics* OpenedInput3DView(CGroundelDoc& doc)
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

void Save(const wxImage& image, const char* name)
{
    ASSERT_TRUE(image.IsOk());
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
    {
        wxImage::AddHandler(new wxPNGHandler);
    }
    std::filesystem::create_directories(GROUNDEL_SCREENSHOT_DIR);
    EXPECT_TRUE(image.SaveFile((std::filesystem::path(GROUNDEL_SCREENSHOT_DIR) / name).string(), wxBITMAP_TYPE_PNG));
}

// The view's own command, as its menu or tool bar sends it.
void Command(C3DGraphics& view, int id)
{
    wxCommandEvent command(wxEVT_MENU, id >= 0x8000 ? id - 0x8000 : id);
    view.Canvas()->GetEventHandler()->ProcessEvent(command);
    view.DrawLockedFrame();
}

void Mouse(C3DGraphics& view, wxEventType type, wxPoint at, bool left = false, bool right = false)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.m_leftDown = left;
    event.m_rightDown = right;
    event.SetEventObject(view.Canvas());
    view.Canvas()->GetEventHandler()->ProcessEvent(event);
}

void Click(C3DGraphics& view, wxPoint at)
{
    Mouse(view, wxEVT_MOTION, at);
    Mouse(view, wxEVT_LEFT_DOWN, at, true);
    Mouse(view, wxEVT_LEFT_UP, at);
}

void Drag(C3DGraphics& view, wxPoint from, wxPoint to, bool right)
{
    Mouse(view, right ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN, from, !right, right);
    Mouse(view, wxEVT_MOTION, (from + to) / 2, !right, right);
    Mouse(view, wxEVT_MOTION, to, !right, right);
    Mouse(view, right ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP, to);
}

// The tunnel dialog answered OK with the tunnel well below ground.
class CTunnelsBelowGround : public Groundel::Tables::IRecordDialogFactory
{
public:
    std::optional<Tarvex::Data::CPolylinePlus> EditPolyline(int, const Tarvex::Data::CPolylinePlus&,
                                                            const Tarvex::Data::CUnit&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> EditString(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    bool EditTunnel(Groundel::Dialogs::CTunnelDialogLogic& logic) override
    {
        refs.push_back(logic.ref);
        logic.z1 = logic.z2 = -20.0;
        return true;
    }
    std::vector<std::string> refs;
};

// A pixel whose snapped plane point is the grid node (x, y): what a user aims at.
wxPoint At(C3DGraphics& view, double x, double y)
{
    const wxPoint guess = view.ModelToClient(Vec3<double>(x, y, 0));
    for (int r = 0; r <= 4; ++r)
    {
        for (int dx = -r; dx <= r; ++dx)
        {
            for (int dy = -r; dy <= r; ++dy)
            {
                const auto p = view.ClientToConstructionPlane(guess.x + dx, guess.y + dy);
                if (p && p->x == x && p->y == y)
                {
                    return {guess.x + dx, guess.y + dy};
                }
            }
        }
    }
    return guess;
}

int Differing(const wxImage& a, const wxImage& b)
{
    int n = 0;
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; ++i)
    {
        n += a.GetData()[i] != b.GetData()[i];
    }
    return n;
}

} // namespace

TEST(View3DInputWindow, DrawPickSelectAndDelete)
{
    GroundelGuiTest::CProgramSession program("view3d-input",
                                             std::string(GROUNDEL_EXAMPLES_DIR) + "/station-box.gnd");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kView3DGraphics));
    PumpEvents({}, 800);
    C3DGraphics* view = OpenedInput3DView(*doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->HasContext());
    GroundelData& model = doc->Data();

    // Input on (the sample has no results, so nothing is asked), seen from above, snapping on.
    Command(*view, InputCommand::kToggle);
    ASSERT_TRUE(view->m_bGraphicInput);
    EXPECT_TRUE(doc->Files().GraphicalInput());
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_FALSE(doc->Files().GridLines().nodes.empty());
    Command(*view, 31612); // plan view along z
    Command(*view, InputCommand::kSnap);
    ASSERT_TRUE(view->m_bSnapToGrid);
    view->DrawLockedFrame();
    Save(view->InputSnapshot(), "view3d-input-grid.png");
    // The grid follows the data, a fortieth of its extent apart; a layout of the user's with
    // locked extents keeps whole metres, as the points below are aimed at.
    {
        Tarvex::CGrids& grids = model.GetGrids();
        const Vec2<float> fittedMax = grids.GetConsGridOwnMaxExt();
        EXPECT_GT(fittedMax.x, grids.GetConsGridOwnMinExt().x + 15.0f);
        Tarvex::CGridLayoutData metres;
        metres.SetSpacing({1.0f, 1.0f});
        metres.SetMinExtent({-60.0f, -40.0f});
        metres.SetMaxExtent({60.0f, 40.0f});
        metres.SetExtentLocked(true);
        grids.SetGridLayout(grids.NumGridLayout() + 1, metres);
        grids.SetConsGridLayoutRef(grids.NumGridLayout());
        doc->Files().UpdateConstructionGrid();
        view->DrawLockedFrame();
    }

    // A circle from (10, 20) to (13, 20).
    const int circles = model.NumCircularExcavations();
    Command(*view, InputCommand::kCircular);
    EXPECT_EQ(view->GetCursorMode(), kModeCircularExcavation);
    GroundelGuiTest::WhenDialogShown<Groundel::Dialogs::CDlgCircularExcavations>(
        [](Groundel::Dialogs::CDlgCircularExcavations& d)
        {
            if (d.TransferDataFromWindow())
            {
                d.EndModal(wxID_OK);
            }
        });
    Click(*view, At(*view, 10, 20));
    EXPECT_EQ(view->m_pointer.m_vecCircleCentre.x, 10.0);
    EXPECT_EQ(view->m_pointer.m_vecCircleCentre.y, 20.0);
    Mouse(*view, wxEVT_MOTION, view->ModelToClient(Vec3<double>(12, 21, 0)));
    EXPECT_GT(view->OverlayCount(), 0);
    ASSERT_NE(view->Canvas()->GetToolTip(), nullptr) << "the radius is shown while the circle is drawn";
    Click(*view, At(*view, 13, 20));
    PumpEvents({}, 300);
    EXPECT_EQ(view->m_pointer.m_vecCircleRim.x, 13.0);
    // The circle is placed: its radius tip goes, and the next move brings no stale one back.
    EXPECT_EQ(view->Canvas()->GetToolTip(), nullptr);
    Mouse(*view, wxEVT_MOTION, view->ModelToClient(Vec3<double>(20, 25, 0)));
    EXPECT_EQ(view->Canvas()->GetToolTip(), nullptr);
    ASSERT_EQ(model.NumCircularExcavations(), circles + 1);
    const CCircularExcavation& circle = model.GetCircularExcavation(circles + 1);
    EXPECT_EQ(circle.GetName(), "Circular Excavation " + std::to_string(circles + 1));
    EXPECT_DOUBLE_EQ(circle.GetDiameter(), 6.0);
    // As the file keeps it.
    const std::filesystem::path saved = program.Home() / "input.gnd";
    ASSERT_TRUE(doc->Files().OnSaveDocument(saved));
    {
        GroundelData reread;
        Tarvex::Data::CHistory history;
        Tarvex::Data::CUnit units;
        std::vector<std::string> messages;
        ASSERT_TRUE(Groundel::ModelFile::Open(saved, {reread, history, units}, messages));
        ASSERT_EQ(reread.NumCircularExcavations(), circles + 1);
        EXPECT_DOUBLE_EQ(reread.GetCircularExcavation(circles + 1).GetDiameter(), 6.0);
        EXPECT_EQ(reread.GetCircularExcavation(circles + 1).GetName(), circle.GetName());
    }

    // Three tunnel points and a double click: two tunnels.
    CTunnelsBelowGround tunnels;
    Groundel::Tables::IRecordDialogFactory* previous = Groundel::Tables::SetDialogFactory(&tunnels);
    const int before = model.NumTunnels();
    Command(*view, InputCommand::kTunnel);
    Click(*view, view->ModelToClient(Vec3<double>(-30, -10, 0)));
    Click(*view, view->ModelToClient(Vec3<double>(-30, 10, 0)));
    Click(*view, view->ModelToClient(Vec3<double>(-10, 10, 0)));
    Mouse(*view, wxEVT_LEFT_DCLICK, view->ModelToClient(Vec3<double>(-10, 10, 0)));
    Groundel::Tables::SetDialogFactory(previous);
    ASSERT_EQ(model.NumTunnels(), before + 2);
    ASSERT_EQ(tunnels.refs.size(), 1u);
    EXPECT_EQ(tunnels.refs[0], std::to_string(before + 1) + " - " + std::to_string(before + 2));
    EXPECT_EQ(model.GetTunnel(before + 2).GetName(), "Tunnel " + std::to_string(before + 2));

    // The rubber band of a displacement line follows the pointer.
    Command(*view, InputCommand::kDisplacementLine);
    view->DrawLockedFrame();
    const wxImage still = view->InputSnapshot();
    Click(*view, view->ModelToClient(Vec3<double>(-40, -20, 0)));
    Mouse(*view, wxEVT_MOTION, view->ModelToClient(Vec3<double>(30, 25, 0)));
    const wxImage band = view->InputSnapshot();
    EXPECT_GT(Differing(still, band), 100);
    Save(band, "view3d-rubber-band.png");
    wxKeyEvent esc(wxEVT_KEY_DOWN);
    esc.m_keyCode = WXK_ESCAPE;
    view->Canvas()->GetEventHandler()->ProcessEvent(esc);

    // Select mode: a window around the circle selects it alone, a crossing through it too.
    Command(*view, InputCommand::kSelectMode);
    view->DrawLockedFrame();
    const SelectedEntity theCircle{circles + 1, kCircularExcavation};
    Drag(*view, view->ModelToClient(Vec3<double>(5, 25, 0)), view->ModelToClient(Vec3<double>(16, 15, 0)), false);
    EXPECT_EQ(view->m_selection.m_vecSelected, std::vector<SelectedEntity>{theCircle});
    Drag(*view, view->ModelToClient(Vec3<double>(12, 21, 0)), view->ModelToClient(Vec3<double>(16, 25, 0)), true);
    EXPECT_TRUE(view->m_selection.IsSelected(theCircle.index, theCircle.kind));
    view->DrawLockedFrame();
    // Hovering over the circle outlines it.
    Mouse(*view, wxEVT_MOTION, view->ModelToClient(Vec3<double>(10, 20, 0)));
    ASSERT_FALSE(view->m_selection.m_vecHover.empty());
    Save(view->InputSnapshot(), "view3d-hover-select.png");
    // The status line names it beside the pointer's place.
    if (wxStatusBar* bar = program.Frame()->GetStatusBar())
    {
        const std::string name = view->m_selection.m_vecHover.size() > 1
                                     ? "Ambiguous Selection"
                                     : "CE" + std::to_string(circles + 1) + " : " +
                                           model.GetCircularExcavation(circles + 1).GetName();
        const std::string status = bar->GetStatusText(0).utf8_string();
        EXPECT_EQ(status.rfind("X = ", 0), 0u) << status;
        EXPECT_NE(status.find("               " + name), std::string::npos) << status;
    }

    // A displacement line with a building on it goes with its building after one question.
    int line = 0;
    for (int i = 1; i <= model.NumDisplacementLines(false) && line == 0; ++i)
    {
        line = model.IsBuildingThereOnDispLine(i) > 0 ? i : 0;
    }
    ASSERT_GT(line, 0);
    const int lines = model.NumDisplacementLines(false);
    const int buildings = model.NumSpecificBuildings();
    int onLine = 0;
    for (int b = 1; b <= buildings; ++b)
    {
        onLine += model.GetSpecificBuilding(b).GetLine() == line;
    }
    view->m_selection.m_bHit = false;
    view->m_selection.m_vecHits.clear();
    view->m_selection.m_vecSelected = {{line, kDisplacementLine}};
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerYes);
    wxKeyEvent del(wxEVT_KEY_DOWN);
    del.m_keyCode = WXK_DELETE;
    view->Canvas()->GetEventHandler()->ProcessEvent(del);
    EXPECT_EQ(model.NumDisplacementLines(false), lines - 1);
    EXPECT_EQ(model.NumSpecificBuildings(), buildings - onLine);
    EXPECT_TRUE(view->m_selection.m_vecSelected.empty());
    ASSERT_FALSE(prompts.MessageTexts().empty());
    EXPECT_NE(prompts.MessageTexts().back().find("will also be deleted"), std::string::npos);

    // Input off: back to Rotate with the stage choice open again, and the status line no
    // longer speaks of the pointer's place or of an entry.
    Mouse(*view, wxEVT_MOTION, view->ModelToClient(Vec3<double>(10, 20, 0)));
    wxStatusBar* bar = program.Frame()->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->GetStatusText(0), "Ready");
    Command(*view, InputCommand::kToggle);
    EXPECT_FALSE(view->m_bGraphicInput);
    EXPECT_EQ(view->GetCursorMode(), kModeRotate);
    EXPECT_EQ(bar->GetStatusText(0), "Ready");
}

namespace
{
int PixelsOf(const wxImage& image, unsigned char r, unsigned char g, unsigned char b)
{
    int n = 0;
    const unsigned char* p = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
    {
        n += p[0] == r && p[1] == g && p[2] == b;
    }
    return n;
}
} // namespace

// Its own suite: one program session a process.
TEST(View3DInputStyles, TheGridTheShapeBeingEnteredAndTheSelectedExcavationInTheirColours)
{
    GroundelGuiTest::CProgramSession program("view3d-input-styles",
                                             std::string(GROUNDEL_EXAMPLES_DIR) + "/station-box.gnd");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kView3DGraphics));
    PumpEvents({}, 800);
    C3DGraphics* view = OpenedInput3DView(*doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->HasContext());
    EXPECT_EQ(view->GLErrorSource(), "C3DGraphics"); // who the OpenGL error box names
    Command(*view, InputCommand::kToggle);
    ASSERT_TRUE(view->m_bGraphicInput);
    Command(*view, 31612); // plan view along z

    // The grid: a cross at every node and the two axes, all in olive.
    view->DrawLockedFrame();
    const wxImage grid = view->InputSnapshot();
    const int olive = PixelsOf(grid, 150, 150, 0);
    EXPECT_GT(olive, 2000);
    EXPECT_EQ(PixelsOf(grid, 170, 170, 170), 0) << "no grey grid lines";

    // The corners of a polygonal excavation being entered: its outline on the plane.
    Command(*view, InputCommand::kPolygonal);
    const int outlineBefore = PixelsOf(grid, 178, 190, 181);
    for (const auto& [x, y] : {std::pair{-40.0, -30.0}, {-20.0, -30.0}, {-20.0, -10.0}})
    {
        Click(*view, view->ModelToClient(Vec3<double>(x, y, 0)));
    }
    ASSERT_EQ(view->m_pointer.m_polygonElement.NumPoint(), 3);
    view->DrawLockedFrame();
    const wxImage entering = view->InputSnapshot();
    Save(entering, "view3d-polygon-being-entered.png");
    EXPECT_GT(PixelsOf(entering, 178, 190, 181), outlineBefore + 50);
    wxKeyEvent esc(wxEVT_KEY_DOWN);
    esc.m_keyCode = WXK_ESCAPE;
    view->Canvas()->GetEventHandler()->ProcessEvent(esc);

    // A selected polygonal excavation in green, its walls outlined, seen from the side.
    GroundelData& model = doc->Data();
    ASSERT_GT(model.NumPolygonalExcavations(), 0);
    Command(*view, InputCommand::kSelectMode);
    Command(*view, 31613); // isometric
    view->DrawLockedFrame();
    const wxImage unselected = view->InputSnapshot();
    view->m_selection.m_vecSelected = {{1, kPolygonalExcavation}};
    view->MarkListsStale();
    view->DrawLockedFrame();
    const wxImage selected = view->InputSnapshot();
    Save(selected, "view3d-selected-polygonal-excavation.png");
    // (The axis triad holds some green of its own.)
    EXPECT_GT(PixelsOf(selected, 0, 255, 0), PixelsOf(unselected, 0, 255, 0) + 200);
}

// Its own suite: one program session a process. The hover cross of a displacement point and the
// ambiguity list that a click over several entities opens.
TEST(View3DInputHover, APointsCrossIsABlueInversionAndTheAmbiguityListAnswersWithItsLine)
{
    GroundelGuiTest::CProgramSession program("view3d-input-hover",
                                             std::string(GROUNDEL_EXAMPLES_DIR) + "/station-box.gnd");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kView3DGraphics));
    PumpEvents({}, 800);
    C3DGraphics* view = OpenedInput3DView(*doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->HasContext());
    GroundelData& model = doc->Data();
    Command(*view, InputCommand::kToggle);
    ASSERT_TRUE(view->m_bGraphicInput);
    Command(*view, 31612); // plan view along z
    // The points lie inside the sample's displacement grid, which the pointer would find too.
    while (model.NumDisplacementGrids(false) > 0)
    {
        model.DeleteDisplacementGrid(1);
    }
    Command(*view, InputCommand::kSelectMode);
    view->MarkListsStale();
    view->DrawLockedFrame();

    // A displacement point that the pointer finds alone.
    const wxSize size = view->Canvas()->GetClientSize();
    wxPoint at;
    int point = 0;
    for (int i = 1; i <= model.NumDisplacementPoints(false) && point == 0; ++i)
    {
        ASSERT_LT(static_cast<std::size_t>(i), view->m_screenCache.displacementPoints.size());
        const SScreenPoint& p = view->m_screenCache.displacementPoints[static_cast<std::size_t>(i)];
        at = {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
        if (at.x < 10 || at.y < 10 || at.x > size.x - 10 || at.y > size.y - 10)
        {
            continue;
        }
        Mouse(*view, wxEVT_MOTION, at);
        if (view->m_selection.m_vecHover == std::vector<SelectedEntity>{{i, kDisplacementPoint}})
        {
            point = i;
        }
    }
    ASSERT_GT(point, 0) << "no displacement point lies alone in the window";
    Mouse(*view, wxEVT_MOTION, {2, 2});
    ASSERT_TRUE(view->m_selection.m_vecHover.empty());
    const wxImage still = view->InputSnapshot();
    Mouse(*view, wxEVT_MOTION, at);
    const wxImage hover = view->InputSnapshot();
    Save(hover, "view3d-hover-displacement-point.png");
    // EQUIV with blue inverts red and green and keeps blue, over any background.
    int changed = 0, keptBlue = 0;
    for (int y = at.y - 7; y <= at.y + 7; ++y)
    {
        for (int x = at.x - 7; x <= at.x + 7; ++x)
        {
            const unsigned char* a = still.GetData() + (static_cast<std::size_t>(y) * still.GetWidth() + x) * 3;
            const unsigned char* b = hover.GetData() + (static_cast<std::size_t>(y) * hover.GetWidth() + x) * 3;
            if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2])
            {
                continue;
            }
            ++changed;
            keptBlue += b[0] == 255 - a[0] && b[1] == 255 - a[1] && b[2] == a[2];
        }
    }
    EXPECT_GT(changed, 10);
    EXPECT_EQ(keptBlue, changed);

    // The ambiguity list: one line per hit in the hit list's order (not sorted by name), the
    // first chosen; OK answers with the line chosen, Cancel with nothing.
    ASSERT_GE(model.NumDisplacementPoints(false), 3);
    ASSERT_GE(model.NumSpecificBuildings(), 1);
    const std::vector<SelectedEntity> hits = {{3, kDisplacementPoint}, {1, kSpecificBuilding}, {1, kDisplacementPoint}};
    {
        CAmbiguousSelection dialog(program.Frame(), &model, &hits);
        EXPECT_EQ(dialog.GetTitle(), "Ambiguos selection");
        ASSERT_EQ(dialog.List()->GetCount(), 3u);
        EXPECT_EQ(dialog.List()->GetString(0).utf8_string(), "3 : " + model.GetDisplacementPoint(3).GetName());
        EXPECT_EQ(dialog.List()->GetString(1).utf8_string(), "1 : " + model.GetSpecificBuilding(1).GetName());
        EXPECT_EQ(dialog.List()->GetString(2).utf8_string(), "1 : " + model.GetDisplacementPoint(1).GetName());
        EXPECT_EQ(dialog.List()->GetSelection(), 0);
    }
    const struct
    {
        int button;
        int line;
        std::optional<int> answer;
    } answers[] = {{wxID_OK, 2, 2}, {wxID_OK, -1, 0}, {wxID_CANCEL, 1, std::nullopt}};
    for (const auto& a : answers)
    {
        GroundelGuiTest::WhenDialogShown<CAmbiguousSelection>(
            [a](CAmbiguousSelection& d)
            {
                if (a.line >= 0)
                {
                    d.List()->SetSelection(a.line);
                }
                wxCommandEvent press(wxEVT_BUTTON, a.button);
                press.SetEventObject(d.FindWindow(a.button));
                d.FindWindow(a.button)->GetEventHandler()->ProcessEvent(press);
            });
        EXPECT_EQ(CAmbiguousSelection::Choose(program.Frame(), model, hits), a.answer) << a.button << " " << a.line;
    }
}

// The input scene is recorded with its construction grid: frames that change nothing replay it,
// and a selected entity of a kind switched off shows no mark.
TEST(View3DInputScene, TheGridIsRecordedWithTheSceneAndHiddenKindsShowNoSelection)
{
    GroundelGuiTest::CProgramSession program("view3d-input-scene",
                                             std::string(GROUNDEL_EXAMPLES_DIR) + "/station-box.gnd");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kView3DGraphics));
    PumpEvents({}, 800);
    C3DGraphics* view = OpenedInput3DView(*doc);
    ASSERT_NE(view, nullptr);
    Command(*view, InputCommand::kToggle);
    ASSERT_TRUE(view->m_bGraphicInput);
    Command(*view, 31612); // plan view along z

    view->DrawLockedFrame();
    const int recorded = view->GridRecordings();
    EXPECT_GT(recorded, 0);
    const int olive = PixelsOf(view->InputSnapshot(), 150, 150, 0);
    EXPECT_GT(olive, 2000);
    view->DrawLockedFrame();
    view->DrawLockedFrame();
    EXPECT_EQ(view->GridRecordings(), recorded) << "a frame with nothing changed sends the grid again";
    EXPECT_EQ(PixelsOf(view->InputSnapshot(), 150, 150, 0), olive) << "the replayed grid is all there";

    // A corner entered is a change: the scene is recorded again, grid and shape alike.
    Command(*view, InputCommand::kPolygonal);
    const int withoutShape = PixelsOf(view->InputSnapshot(), 178, 190, 181);
    for (const auto& [x, y] : {std::pair{-40.0, -30.0}, {-20.0, -30.0}, {-20.0, -10.0}})
    {
        Click(*view, view->ModelToClient(Vec3<double>(x, y, 0)));
    }
    view->DrawLockedFrame();
    EXPECT_GT(view->GridRecordings(), recorded);
    const wxImage entering = view->InputSnapshot();
    EXPECT_GT(PixelsOf(entering, 150, 150, 0), 2000);
    EXPECT_GT(PixelsOf(entering, 178, 190, 181), withoutShape + 50);

    // Defining the grid: closed without OK nothing changes; with OK the shape being entered is
    // dropped and the scene is recorded again on the grid as it now is.
    const int corners = view->m_pointer.m_polygonElement.NumPoint();
    ASSERT_EQ(corners, 3);
    for (const int answer : {wxID_CANCEL, wxID_OK})
    {
        GroundelGuiTest::WhenDialogShown<Tarvex::CDlgCurrentGrid>(
            [answer](Tarvex::CDlgCurrentGrid& dialog) { GroundelGuiTest::PressButton(dialog, answer); });
        const int builds = view->ListBuilds();
        Command(*view, InputCommand::kDefineGrid);
        PumpEvents({}, 100);
        EXPECT_EQ(view->m_pointer.m_polygonElement.NumPoint(), answer == wxID_OK ? 0 : corners) << answer;
        EXPECT_EQ(view->ListBuilds(), builds + (answer == wxID_OK ? 1 : 0)) << answer;
    }
    EXPECT_GT(PixelsOf(view->InputSnapshot(), 150, 150, 0), 2000);
    EXPECT_TRUE(view->m_bGraphicInput);

    GroundelData& model = doc->Data();
    Command(*view, InputCommand::kSelectMode);
    Command(*view, 31613); // isometric
    const struct
    {
        SelectedEntity picked;
        std::array<unsigned char, 3> mark;
        void (GroundelData::*show)(bool);
    } kinds[] = {
        {{1, kPolygonalExcavation}, {0, 255, 0}, &GroundelData::SetPolygonalExcavationsVisible},
        {{1, kSpecificBuilding}, {173, 136, 132}, &GroundelData::SetSpecificBuildingsVisible},
    };
    for (const auto& k : kinds)
    {
        const auto marks = [&]
        {
            view->MarkListsStale();
            view->DrawLockedFrame();
            return PixelsOf(view->InputSnapshot(), k.mark[0], k.mark[1], k.mark[2]);
        };
        view->m_selection.m_vecSelected.clear();
        const int unselected = marks();
        view->m_selection.m_vecSelected = {k.picked};
        EXPECT_GT(marks(), unselected + 50) << k.picked.kind;
        (model.*k.show)(false);
        EXPECT_LE(marks(), unselected) << "kind " << k.picked.kind << " hidden, its selection still marked";
        (model.*k.show)(true);
    }
}
