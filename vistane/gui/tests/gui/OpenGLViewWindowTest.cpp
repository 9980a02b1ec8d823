// A view on the OpenGL view base, drawing the solved station-box model under a virtual
// display: undeflected, filled contours with the legend panel, deflected, and a printed page.

#include <GL/glew.h>
#include "TestPaths.h"

#include "vistane/gui/opengl/OpenGLPrintout.h"
#include "vistane/gui/opengl/OpenGLView.h"

#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/model/GroundelData.h"
#include "groundelcal/model/PrefData.h"
#include "tvwin/Hint.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/WindowTestSupport.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <set>

namespace
{

using Tarvex::TvWin::PumpEvents;

void Save(const wxImage& image, const char* name)
{
    const std::filesystem::path shots = VISTANE_SCREENSHOT_DIR;
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(image.SaveFile((shots / name).string(), wxBITMAP_TYPE_PNG));
}

// The program's 3D view in small: the model scaled to a few units, the scene in one list.
class CTestView : public COpenGLView
{
public:
    bool failNextFrames = false;
    int listsBuilt = 0;

    void SetUpModelView() override
    {
        SetBkColour();
        const float big = std::numeric_limits<float>::max();
        Vec3<float> min(big, big, big);
        Vec3<float> max(-big, -big, -big);
        if (ExtentOfData(min, max))
        {
            const double size = std::max({max.x - min.x, max.y - min.y, 1.0f});
            const double s = 4.0 / size;
            SetScaling(min.x, max.x, min.y, max.y, min.z, max.z, s, s, s);
        }
        CalculateDrawingCentre();
        for (std::size_t i = 0; i < 3; ++i)
            m_centreTranslation[i] = static_cast<float>(-m_drawingCentre[i] * m_axisScale[i]);
        ZoomAndPositionForLegend();
        SetDeformationScale();
        const auto& n = Navigation();
        glTranslated(n.pan.x, n.pan.y, n.pan.z);
        glRotated(n.rotation.x, 1, 0, 0);
        glRotated(n.rotation.y, 0, 1, 0);
        glRotated(n.rotation.z, 0, 0, 1);
        glTranslated(m_centreTranslation[0], m_centreTranslation[1], m_centreTranslation[2]);
    }
    void BuildDisplayLists(bool) override
    {
        if (m_sceneList != kNotBuilt)
            glDeleteLists(m_sceneList, 1);
        m_sceneList = glGenLists(1);
        glNewList(m_sceneList, GL_COMPILE);
        DrawBackgroundData();
        DrawPolylines();
        DrawDisplacementGrids(true);
        DrawDisplacementLines();
        DrawDisplacementPoints();
        DrawDisplacementPolylines();
        DrawImportedDisplacements();
        glEndList();
        ++listsBuilt;
    }
    void RenderScene() override
    {
        glEnable(GL_DEPTH_TEST);
        glCallList(m_sceneList);
        DrawDispGridAnnotations();
        RenderingAxis(true, true, true);
        DrawTitle("Station box");
        if (m_settings->GetLegendBackGround())
        {
            DrawLegendBackground();
            float x = static_cast<float>(m_clientWidth - GetLegendWidth());
            float y = static_cast<float>(m_clientHeight - 30);
            DrawLegendContours(ContourLegend(), "Displacement - Z", "No contours", x, y, true);
        }
        if (failNextFrames)
            glEnable(0x1234); // an invalid enum: GL_INVALID_ENUM after the frame
    }
    void OnBackgroundDataDeleted() override { m_model->GetDXFData().Empty(); }
    unsigned SceneList() const { return m_sceneList; }
    void MarkListsStale()
    {
        if (m_sceneList != kNotBuilt)
            glDeleteLists(m_sceneList, 1);
        m_sceneList = kNotBuilt;
    }
};

struct SPixels
{
    int white = 0;
    int blue = 0;
    int magenta = 0;
    int grey = 0;
    int bluish = 0;
    int pink = 0; // the drag ghost's (1, 0.25, 0.58)
    std::set<unsigned> colours;
};

SPixels Count(const wxImage& image, int x0 = 0, int x1 = -1)
{
    SPixels p;
    x1 = x1 < 0 ? image.GetWidth() : x1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = x0; x < x1; ++x)
        {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            p.white += r == 255 && g == 255 && b == 255;
            p.blue += r < 40 && g < 40 && b > 200;
            p.magenta += r > 200 && g < 40 && b > 200;
            p.grey += r == 195 && g == 195 && b == 195;
            p.bluish += b > r + 60 && b > g + 60;
            p.pink += r == 255 && g == 64 && b == 148;
            p.colours.insert(static_cast<unsigned>(r << 16 | g << 8 | b));
        }
    return p;
}

class OpenGLViewWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<std::string> messages;
        ASSERT_TRUE(Groundel::ModelFile::Open(std::string(GROUNDEL_EXAMPLES_DIR) + "/station-box.gnd",
                                              {m_model, m_history, m_units}, messages));
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        Tarvex::GroundelSolver solver(&m_model, &preferences, nullptr, {});
        ASSERT_TRUE(solver.Solve());
        m_settings = m_model.GetGraphicSettings();
        m_settings.SetLegendBackGround(0);
        m_settings.SetResultType(5);
        m_settings.SetLabelStyle(2);
        m_frame = new wxFrame(nullptr, wxID_ANY, "OpenGL view", wxDefaultPosition, wxSize(900, 640));
        m_view = new CTestView;
        m_view->SetData(&m_model);
        m_view->SetGrSettings(&m_settings);
        m_view->SetUnits(&m_units);
        m_view->SetStage(m_model.NumStages(true, false) - 1);
        ASSERT_TRUE(m_view->CreateCanvas(m_frame));
        m_frame->Show();
        PumpEvents(500);
        ASSERT_TRUE(m_view->HasContext());
    }
    void TearDown() override
    {
        delete m_view;
        if (m_frame)
            m_frame->Destroy();
        PumpEvents(100);
    }
    // One frame of the window, read back from its back buffer.
    wxImage Frame()
    {
        m_view->Invalidate();
        PumpEvents(100);
        EXPECT_TRUE(m_view->DrawFrame(false));
        const wxSize size = m_view->Canvas()->GetClientSize();
        std::vector<unsigned char> rgb(static_cast<std::size_t>(size.x * size.y * 3));
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        wxImage image(size.x, size.y);
        for (int y = 0; y < size.y; ++y)
            std::copy_n(rgb.data() + static_cast<std::size_t>((size.y - 1 - y) * size.x * 3), size.x * 3,
                        image.GetData() + static_cast<std::size_t>(y * size.x * 3));
        return image;
    }
    // The settings changed what the lists hold.
    void Rebuild() { m_view->MarkListsStale(); }

    GroundelData m_model;
    Tarvex::Data::CHistory m_history;
    Tarvex::Data::CUnit m_units;
    Tarvex::Data::CGraphicSettings m_settings;
    wxFrame* m_frame = nullptr;
    CTestView* m_view = nullptr;
};

} // namespace

TEST_F(OpenGLViewWindow, DrawsTheModelUndeflectedFilledDeflectedAndOnAPage)
{
    // Undeflected: the grid and points in blue, the polylines in magenta, no legend.
    m_settings.SetUndeflected(1);
    m_settings.SetDeflected(0);
    m_settings.SetContourStyle(0);
    Rebuild();
    const wxImage undeflected = Frame();
    Save(undeflected, "opengl-undeflected.png");
    EXPECT_EQ(m_view->LastGLError(), 0u);
    const SPixels plain = Count(undeflected);
    EXPECT_GT(plain.white, undeflected.GetWidth() * undeflected.GetHeight() / 3);
    EXPECT_GT(plain.blue, 2000);
    EXPECT_GT(plain.magenta, 50);
    EXPECT_TRUE(m_view->ContourLegend().empty());

    // Filled contours of the settlement with the legend panel on the right.
    double lo = 0;
    double hi = 0;
    ASSERT_TRUE(m_model.GetMinMaxResultsValues(5, false, lo, hi, 0, 3));
    m_settings.SetEditContouringValues(1);
    m_settings.SetMinValueToContour(lo);
    m_settings.SetMaxValueToContour(hi);
    m_settings.SetContourInterval((hi - lo) / 8);
    m_settings.SetContourStyle(1);
    m_settings.SetLegendBackGround(1);
    Rebuild();
    const wxImage filled = Frame();
    Save(filled, "opengl-filled-contours.png");
    ASSERT_FALSE(m_view->ContourLegend().empty());
    EXPECT_NE(m_view->ContourLegend().front().text.find(" : "), std::string::npos);
    // The picture moves out from under the legend panel (drawn from 10 pixels left of the
    // legend's 200-pixel column); the user's zoom stays as it was.
    EXPECT_TRUE(m_view->Navigation().legendFit.active);
    EXPECT_EQ(m_view->GetZoomFactor(), 1.0);
    const int w = filled.GetWidth();
    const SPixels edge = Count(filled, w - 218, w - 210);
    EXPECT_EQ(edge.white, 8 * filled.GetHeight()) << "nothing of the model along the panel's edge";
    const SPixels legend = Count(filled, w - 200, w);
    EXPECT_GT(legend.colours.size(), 8u) << "coloured legend boxes in the panel";
    EXPECT_GT(Count(filled, 0, w - 210).colours.size(), 10u) << "graded bands over the grid";
    const std::string& first = m_view->ContourLegend().front().text;
    EXPECT_GT(std::stod(first.substr(first.find(" : ") + 3)), 0.1) << "levels in mm, not metres: " << first;

    // Deflected over undeflected: grey undeflected grid, blue deflected one.
    m_settings.SetContourStyle(0);
    m_settings.SetLegendBackGround(0);
    m_settings.SetDeflected(1);
    m_view->Navigation().StandardView(Vistane::kIsometric);
    Rebuild();
    const wxImage deflected = Frame();
    Save(deflected, "opengl-deflected.png");
    EXPECT_EQ(m_view->LastGLError(), 0u);
    const SPixels both = Count(deflected);
    EXPECT_GT(both.grey, 1000);
    EXPECT_GT(both.blue, 1000);
    EXPECT_GT(m_view->GetDeflectionScaleFactor(), 0.0);

    // A printed page: the sheet, and the picture in its frame.
    const double pixelsPerMM = 4.0;
    wxBitmap page(static_cast<int>(210 * pixelsPerMM), static_cast<int>(297 * pixelsPerMM));
    {
        wxMemoryDC dc(page);
        // A page tint that neither the sheet nor the picture draws shows where the picture went.
        dc.SetBackground(wxBrush(wxColour(1, 2, 3)));
        dc.Clear();
        COpenGLPrintout printout(*m_view);
        EXPECT_TRUE(printout.DrawPage(dc, pixelsPerMM, 210, 297, page.GetWidth(), page.GetHeight(), false));
    }
    const wxImage printed = page.ConvertToImage();
    Save(printed, "opengl-print-page.png");
    // The picture's white ground spans the fixed frame: on A4 portrait a wide picture is the inner
    // width (2100 - 126 - 56 = 1918 tenths of a millimetre) from 12.6 mm, centred between 35.1 mm
    // from the top and 12 mm from the bottom.
    int left = printed.GetWidth(), right = -1, top = printed.GetHeight(), bottom = -1;
    for (int y = 0; y < printed.GetHeight(); ++y)
        for (int x = 0; x < printed.GetWidth(); ++x)
            if (printed.GetRed(x, y) == 255 && printed.GetGreen(x, y) == 255 && printed.GetBlue(x, y) == 255)
            {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_NEAR(left, 12.6 * pixelsPerMM, 1.5);
    EXPECT_NEAR(right + 1, (12.6 + 191.8) * pixelsPerMM, 1.5);
    EXPECT_NEAR((top + bottom + 1) / 2.0, (35.1 + (297 - 12 - 35.1) / 2) * pixelsPerMM, 1.5);
    // The picture sits inside the frame: 12.6 mm from the left, 35.7 mm from the top.
    const SPixels inside = Count(printed, static_cast<int>(12.6 * pixelsPerMM), static_cast<int>(197 * pixelsPerMM));
    EXPECT_GT(inside.bluish, 2000);
    // The picture reaches past the sheet's frame on the right (200 mm): the frame's line still
    // shows over it, the key's box and the ground included.
    const int frameX = static_cast<int>(std::lround(200 * pixelsPerMM));
    const auto black = [&](int x, int y)
    { return printed.GetRed(x, y) == 0 && printed.GetGreen(x, y) == 0 && printed.GetBlue(x, y) == 0; };
    int hidden = 0;
    for (int y = top; y <= bottom; ++y)
        hidden += !black(frameX - 1, y) && !black(frameX, y); // the line's one pixel, either side of 200 mm
    EXPECT_EQ(hidden, 0) << "rows of the picture where the frame's right line is hidden";
    EXPECT_EQ(m_view->SceneList(), COpenGLView::kNotBuilt) << "the window rebuilds its lists after printing";
}

// The deflected shape alone, asked for when the results are gone: the data are drawn undeflected
// rather than left out.
TEST_F(OpenGLViewWindow, ADeflectedShapeWithoutResultsDrawsTheDataUndeflected)
{
    m_settings.SetUndeflected(0);
    m_settings.SetDeflected(1);
    m_settings.SetContourStyle(0);
    m_model.DeleteResults();
    Rebuild();
    const wxImage frame = Frame();
    Save(frame, "opengl-deflected-without-results.png");
    EXPECT_GT(Count(frame).blue, 2000);
}

TEST_F(OpenGLViewWindow, ADragShowsTheGhostBoxOnlyWhileTheSettingAsks)
{
    m_settings.SetUndeflected(1);
    m_settings.SetDeflected(0);
    m_settings.SetContourStyle(0);
    Rebuild();
    const auto mouse = [this](wxEventType type, int x, int y, bool left)
    {
        wxMouseEvent event(type);
        event.SetPosition({x, y});
        event.m_leftDown = left;
        event.SetEventObject(m_view->Canvas());
        m_view->Canvas()->GetEventHandler()->ProcessEvent(event);
    };
    ASSERT_EQ(m_view->GetCursorMode(), CURSOR_ROTATE);
    mouse(wxEVT_LEFT_DOWN, 300, 300, true);
    mouse(wxEVT_MOTION, 330, 320, true);
    ASSERT_TRUE(m_view->GetGhostStatus());

    // "Ghost Image" on: the model's box in pink, none of the model.
    m_settings.SetGhostStatus(1);
    const wxImage ghost = Frame();
    Save(ghost, "opengl-drag-ghost.png");
    const SPixels during = Count(ghost);
    EXPECT_GT(during.pink, 500);
    EXPECT_LT(during.blue, 50);
    EXPECT_EQ(m_view->LastGLError(), 0u);

    // Off: the drag turns the whole model.
    m_settings.SetGhostStatus(0);
    const SPixels whole = Count(Frame());
    EXPECT_EQ(whole.pink, 0);
    EXPECT_GT(whole.blue, 2000);

    // The button up ends the ghost, whatever the setting.
    m_settings.SetGhostStatus(1);
    mouse(wxEVT_LEFT_UP, 330, 320, false);
    EXPECT_FALSE(m_view->GetGhostStatus());
    const SPixels after = Count(Frame());
    EXPECT_EQ(after.pink, 0);
    EXPECT_GT(after.blue, 2000);
}

TEST_F(OpenGLViewWindow, OpenGLErrorIsReportedOnceAndDrawingGoesOn)
{
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    ASSERT_EQ(m_view->GLErrorReports(), 0);
    m_view->failNextFrames = true;
    EXPECT_TRUE(m_view->DrawFrame(false));
    EXPECT_TRUE(m_view->DrawFrame(false)) << "a second frame after the error still draws";
    m_view->failNextFrames = false;
    PumpEvents(200);
    EXPECT_GE(m_view->GLErrorReports(), 2);
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{"COpenGLView:\n\tAn OpenGL error occurred: invalid enumerant\n"});
}

TEST_F(OpenGLViewWindow, HintsCommandsAndTheContextMenu)
{
    m_settings.SetxRotation(-70);
    m_settings.SetZoomFactor(std::numeric_limits<double>::quiet_NaN());
    Tarvex::TvWin::CHint reset(COpenGLView::kHintSettingsReset);
    m_view->OnUpdate(nullptr, &reset);
    EXPECT_EQ(m_view->Navigation().rotation.x, -70.0);
    EXPECT_EQ(m_view->GetZoomFactor(), 1.0) << "a zoom that is not a number starts at 1";

    wxKeyEvent f5(wxEVT_KEY_DOWN);
    f5.m_keyCode = WXK_F5;
    const int built = m_view->listsBuilt;
    m_view->Canvas()->GetEventHandler()->ProcessEvent(f5);
    Frame();
    EXPECT_EQ(m_view->listsBuilt, built) << "F5 refreshes without rebuilding the lists";

    wxCommandEvent iso(wxEVT_MENU, Vistane::kIsometric);
    m_view->Canvas()->GetEventHandler()->ProcessEvent(iso);
    EXPECT_EQ(m_view->Navigation().rotation, Vec3<double>(-70, 0, 45));

    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetPosition({300, 200});
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    m_view->Canvas()->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_DOUBLE_EQ(m_view->GetZoomFactor(), 0.9);
    Frame();

    // Background data present but not shown: the menu greys the item, the command's own
    // update handler still offers it.
    Tarvex::Data::CDXFLine line;
    line.m_end = {10, 10, 100};
    m_model.GetDXFData().m_lines.push_back(line);
    m_model.GetGraphicSettings().SetBackgroundData(0);
    const auto menu = m_view->CreateContextMenu();
    EXPECT_FALSE(menu->IsEnabled(COpenGLView::WxId(COpenGLView::kCmdDeleteBackground)));
    EXPECT_TRUE(m_view->CanDeleteBackgroundData());
    EXPECT_TRUE(menu->IsEnabled(COpenGLView::WxId(COpenGLView::kCmdExportShp))) << "the grid has results";
    EXPECT_EQ(menu->GetLabelText(COpenGLView::WxId(COpenGLView::kCmdRefresh)), "Refresh");
    m_view->OnGrfloatingDeleteBackgroundData();
    EXPECT_TRUE(m_model.GetDXFData().IsEmpty());
    EXPECT_EQ(m_view->SceneList(), COpenGLView::kNotBuilt);
}

// The view makes its ranges over every stage from each grid's range, which it keeps; they must
// be the model's own, zero's sign included, for every result type and kind of point.
TEST_F(OpenGLViewWindow, RangesMadeOfEachGridsRangeAreTheModelsOwn)
{
    ASSERT_GE(m_model.NumDisplacementGrids(false), 1);
    const int last = m_model.NumStages(true, false) - 1;
    for (int round = 0; round < 2; ++round)
        for (int type = 1; type <= 6; ++type)
            for (int pointType = 1; pointType <= 5; ++pointType)
                for (const int stage : {-1, last})
                {
                    SCOPED_TRACE(testing::Message() << "round " << round << " type " << type << " points "
                                                    << pointType << " stage " << stage);
                    double wantLo = 7.0, wantHi = 8.0, lo = 7.0, hi = 8.0;
                    const bool want = m_model.GetMinMaxResultsValues(type, false, wantLo, wantHi, 0, pointType, stage);
                    EXPECT_EQ(m_view->MinMaxResults(type, pointType, stage, lo, hi), want);
                    EXPECT_EQ(lo, wantLo);
                    EXPECT_EQ(hi, wantHi);
                    EXPECT_EQ(std::signbit(lo), std::signbit(wantLo));
                    EXPECT_EQ(std::signbit(hi), std::signbit(wantHi));
                }
    // Kept only for the model as it was.
    double before = 0.0, beforeHi = 0.0;
    ASSERT_TRUE(m_view->MinMaxResults(5, 3, -1, before, beforeHi));
    for (int g = 1; g <= m_model.NumDisplacementGrids(false); ++g)
        m_model.GetDisplacementGrid(g).ResizeResults(0);
    m_view->MarkDataChanged();
    EXPECT_FALSE(m_view->MinMaxResults(5, 3, -1, before, beforeHi)) << "no grid holds results now";
    double wantLo = 0.0, wantHi = 0.0, lo = 0.0, hi = 0.0;
    const bool want = m_model.GetMinMaxResultsValues(5, false, wantLo, wantHi, 0, 5, -1);
    EXPECT_EQ(m_view->MinMaxResults(5, 5, -1, lo, hi), want);
    EXPECT_EQ(lo, wantLo);
    EXPECT_EQ(hi, wantHi);
}
