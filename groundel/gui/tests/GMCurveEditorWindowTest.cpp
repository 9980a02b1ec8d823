// The ground-movement-curve editor on the sample model, opened by its command: a surface
// curve's line chart that follows the selection, a sub-surface curve's surface chart in both
// of its views, and a new curve applied to the model.

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/charts/curves/ViewGMCurveLineChart.h"
#include "groundel/gui/charts/curves/ViewGMCurveSurfaceChart.h"
#include "groundel/gui/plan/ViewGMCurves.h"
#include "groundel/testsupport/ScriptedDialogs.h"
#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/JourneySupport.h"
#include "groundel/gui/dialogs/PolylineDialogs.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/image.h>
#include <wx/menu.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace
{

using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

// Walks the document's open views and returns the first whose dynamic type is View or derives from
// it, or nullptr when there is none. The test below counts on that null to show that a chart has
// closed. The pointer is only borrowed from the document's list, so look it up again after a step
// that may close the view.
template <class View>
View* Find(CGroundelDoc& doc)
{
    for (Tarvex::TvWin::ITarvexView* view : doc.Views().Views())
    {
        if (auto* found = dynamic_cast<View*>(view))
        {
            return found;
        }
    }
    return nullptr;
}

// An ASSERT inside this helper returns from the helper alone: a bad image marks the test as
// failed, but the caller carries on with its next line.
void SaveImage(const wxImage& image, const std::string& name)
{
    ASSERT_TRUE(image.IsOk());
    // wxWidgets starts with only its BMP handler, so saving a PNG needs this one added. AddHandler
    // takes ownership of the pointer, and the check keeps a second one from being registered on
    // the next call.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
    {
        wxImage::AddHandler(new wxPNGHandler);
    }
    std::filesystem::create_directories(GroundelGuiTest::ScreenshotDir());
    EXPECT_TRUE(image.SaveFile((GroundelGuiTest::ScreenshotDir() / name).string(), wxBITMAP_TYPE_PNG));
}

// Counts the pixels with a clear hue, by the gap between their strongest and weakest channel.
// Black, white and grey have a gap of 0 and drop out: (128, 128, 128) is not counted, while (200,
// 100, 90) has a gap of 110 and is. A chart drawn only in greys, or left blank, therefore gives 0.
int Coloured(const wxImage& image)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            n += std::max({r, g, b}) - std::min({r, g, b}) > 80;
        }
    }
    return n;
}

// Answers the text prompt without showing a box. The same answer is given on each call until the
// test changes it, and an unset one comes back as nullopt.
class CNames : public Groundel::Tables::Testing::CScriptedDialogs
{
public:
    std::optional<std::string> EditString(const std::string&, const std::string&, const std::string&) override
    {
        return answer;
    }
    std::optional<std::string> answer;
};

// Gives the zero-based place of a name in the form's list. A missing name gives the size of the
// list, not -1, so the result needs a check before it is taken as a valid index.
int IndexOf(const Groundel::Dialogs::CGMCurveEditorForm& form, const std::string& name)
{
    const auto names = form.Names();
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

} // namespace

// One long sequence in which each stage builds on the last: the curves go into the model, the
// editor opens on them, and selecting or adding a curve opens and closes the charts. Moving a
// stage changes what the later ones find.
TEST(GMCurveEditorWindow, EditsCurvesAndShowsTheirCharts)
{
    GroundelGuiTest::CProgramSession session("gmcurve-editor");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);

    // Two curves of the user's: a fitted surface curve and a sub-surface one read linearly.
    CGMCurve surface(true, VERTICAL, CGMCurve::POLYNOMIAL, "Measured surface");
    // The orders and the points are set before CalculateCoeffs, which fits to them. The second
    // coordinate is 0 in all five points, which goes with the Y order of 0.
    surface.SetSurfaceOnly(true);
    surface.SetXOrder(2);
    surface.SetYOrder(0);
    surface.SetDataCoords({{0, 0, -0.05}, {0.5, 0, -0.12}, {1, 0, -0.1}, {2, 0, -0.04}, {3, 0, 0}});
    surface.CalculateCoeffs();
    CGMCurve body(true, VERTICAL, CGMCurve::LINEAR, "Measured body");
    body.SetSurfaceOnly(false);
    std::vector<Vec3<double>> points;
    // Gives 5 by 4 = 20 points, with x from 0 to 3 and y from 0 to 1.5. For i = 1 and j = 2 the
    // point is (0.75, 1.0) and its value exp(-0.75) * 0.5, about 0.236.
    for (int i = 0; i <= 4; ++i)
    {
        for (int j = 0; j <= 3; ++j)
        {
            points.push_back({i * 0.75, j * 0.5, std::exp(-i * 0.75) * (1 - j / 4.0)});
        }
    }
    body.SetDataCoords(points);
    // A copy of the model's list: the two curves reach the model only through SetGMCurves below.
    auto curves = doc->Data().GetGMCurves(VERTICAL);
    curves.push_back(surface);
    curves.push_back(body);
    doc->Data().SetGMCurves(VERTICAL, curves);
    const int count = static_cast<int>(curves.size());
    // Set before the command, because the editor is expected to open on this direction's tab.
    doc->m_iGMCurveDirection = 1;

    Tarvex::TvWin::CScriptedPrompts prompts;
    // Declared after the prompts it refers to, so that it is destroyed before them.
    Tarvex::TvWin::CPromptScope scope(prompts);
    CNames names;

    // Marks the present length of the fault list, so that only faults raised while the editor
    // opens count against it.
    const std::size_t faultsBefore = GroundelGuiTest::ToolkitFaults().size();
    session.Command(Groundel::Cmd::kDataGMCurves);
    GroundelGuiTest::PumpEvents({}, 600);
    CViewGMCurves* editor = Find<CViewGMCurves>(*doc);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(GroundelGuiTest::ToolkitFaultsSince(faultsBefore), std::vector<std::string>{})
        << "every control of the editor has room for its scroll bars";
    auto& form = editor->Form();
    EXPECT_EQ(form.Tab(), 1);
    EXPECT_EQ(static_cast<int>(form.Names().size()), count);
    auto* nameList = dynamic_cast<wxChoice*>(editor->Panel()->FindWindow(1036));
    ASSERT_NE(nameList, nullptr);
    EXPECT_EQ(static_cast<int>(nameList->GetCount()), count);

    editor->SelectName(IndexOf(form, "Measured surface"));
    ASSERT_TRUE(form.Selected());
    EXPECT_EQ(form.Selected()->GetName(), "Measured surface");
    EXPECT_NE(editor->EquationShown().find("z = "), std::string::npos);
    GroundelGuiTest::PumpEvents({}, 300);
    GroundelGuiTest::SaveScreenshot(editor->GetFrame(), "gmcurve-editor.png");

    // View Graph: the line chart of the surface curve, with its data and its fit.
    editor->Press(1037);
    GroundelGuiTest::PumpEvents({}, 500);
    auto* line = Find<CViewGMCurveLineChart>(*doc);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Graph().GetTitle(), "Measured surface");
    // Index 0 is the data and index 1 the fit: only five points were given, so the 1000 belong to
    // the sampled line.
    ASSERT_EQ(line->Graph().NumCurve(), 2);
    EXPECT_EQ(line->Graph().Curve(1)->NumPoint(), 1000);
    const wxBitmap lineShot = line->DrawOffScreen(wxSize(900, 600));
    SaveImage(lineShot.ConvertToImage(), "gmcurve-line-chart.png");
    EXPECT_GT(Coloured(lineShot.ConvertToImage()), 200);

    // Another kind of curve: the line chart goes; View Graph opens the surface chart.
    editor->SelectName(IndexOf(form, "Measured body"));
    GroundelGuiTest::PumpEvents({}, 400);
    // From here the pointer in line refers to a view that has gone and must not be used.
    EXPECT_EQ(Find<CViewGMCurveLineChart>(*doc), nullptr);
    editor->Press(1037);
    GroundelGuiTest::PumpEvents({}, 800);
    auto* chart = Find<CViewGMCurveSurfaceChart>(*doc);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->HasCurve());
    ASSERT_TRUE(chart->HasContext());
    const wxImage contour = chart->RenderToImage(900, 600);
    SaveImage(contour, "gmcurve-surface-contour.png");
    // Calling front or back on an empty list is undefined, hence the ASSERT first. rfind with
    // position 0 tests only the start of the text.
    ASSERT_FALSE(chart->KeyTexts().empty());
    EXPECT_EQ(chart->KeyTexts().front().rfind("< ", 0), 0u);
    EXPECT_EQ(chart->KeyTexts().back().rfind("> ", 0), 0u);
    EXPECT_GT(Coloured(contour), 2000);

    // Two shrinks and one enlarge must leave half the radius: 8 would go to 4, 2 and back to 4.
    // The further enlarge restores the starting size before the relief is drawn.
    const double radius = chart->DataPointRadius();
    chart->Command(CViewGMCurveSurfaceChart::kCmdRelief);
    auto menu = chart->CreateChartMenu();
    EXPECT_TRUE(menu->IsChecked(CViewGMCurveSurfaceChart::kCmdDataPoints));
    chart->Command(CViewGMCurveSurfaceChart::kCmdShrink);
    chart->Command(CViewGMCurveSurfaceChart::kCmdShrink);
    chart->Command(CViewGMCurveSurfaceChart::kCmdEnlarge);
    EXPECT_DOUBLE_EQ(chart->DataPointRadius(), radius / 2);
    chart->Command(CViewGMCurveSurfaceChart::kCmdEnlarge);
    const wxImage relief = chart->RenderToImage(900, 600);
    SaveImage(relief, "gmcurve-surface-relief.png");
    EXPECT_GT(Coloured(relief), 200);
    EXPECT_EQ(chart->GLErrorReports(), 0);

    // A new curve: the chart of another curve closes, Apply stores it in the model.
    names.answer = "Trial curve";
    editor->Press(1038);
    GroundelGuiTest::PumpEvents({}, 400);
    EXPECT_EQ(Find<CViewGMCurveSurfaceChart>(*doc), nullptr);
    ASSERT_TRUE(form.Selected());
    EXPECT_EQ(form.Selected()->GetName(), "Trial curve");
    EXPECT_TRUE(form.m_bModified);
    // Three rows inserted in its grid, then typed in.
    auto& grid = form.Grid();
    // Grid rows and columns count from 1 and the array from 0, so rows[2][1] is typed into row 3,
    // column 2.
    ASSERT_TRUE(grid.InsertRows(1, 3));
    const char* rows[3][3] = {{"0", "0", "-0.1"}, {"1", "0", "-0.05"}, {"0", "1", "-0.02"}};
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            ASSERT_TRUE(grid.TypeCell(r + 1, c + 1, rows[r][c]));
        }
    }
    ASSERT_TRUE(grid.ForceSaveRec());
    GroundelGuiTest::PumpEvents({}, 200);
    // Queued ahead of the presses, since a message box raised during one of them takes its answer
    // from this queue.
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerOk);
    editor->Press(1084); // linear: three points are enough
    editor->Press(1010);
    GroundelGuiTest::PumpEvents({}, 300);
    EXPECT_FALSE(form.m_bModified);
    // Curves in the model are numbered from 1, so the new one, added at the end, is number count +
    // 1. The ASSERT keeps the lookups below from asking for a number that does not exist.
    ASSERT_EQ(doc->Data().NumGMCurves(VERTICAL), count + 1);
    EXPECT_EQ(doc->Data().GetGMCurve(VERTICAL, count + 1).GetName(), "Trial curve");
    EXPECT_EQ(doc->Data().GetGMCurve(VERTICAL, count + 1).NumDataCoords(), 3);
    GroundelGuiTest::SaveScreenshot(editor->GetFrame(), "gmcurve-editor-applied.png");
}

// New: the name box takes the keys at once, its suggestion selected, so the user types the
// name straight away and Enter takes it.
class GMCurveNewName : public GroundelJourney::CJourneyTest
{
};

TEST_F(GMCurveNewName, TheNameBoxHasTheKeyboardFocus)
{
    GroundelGuiTest::CProgramSession session("gmcurve-new-name");
    ASSERT_TRUE(session.Started());
    Watch();
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    doc->m_iGMCurveDirection = 1;
    session.Command(Groundel::Cmd::kDataGMCurves);
    GroundelGuiTest::PumpEvents({}, 600);
    CViewGMCurves* editor = Find<CViewGMCurves>(*doc);
    ASSERT_NE(editor, nullptr);
    const auto before = editor->Form().Names().size();

    GroundelJourney::CUser user;
    bool asked = false;
    wxWindow* focused = nullptr;
    wxWindow* nameBox = nullptr;
    // Registered before the click, because the modal box holds up the click's handling until it
    // closes. The lambda writes to the locals above by reference, and the two window pointers are
    // afterwards only compared, never followed, as the box has gone by then.
    GroundelGuiTest::WhenDialogShown<Groundel::Dialogs::CDlgStringEditor>(
        [&](Groundel::Dialogs::CDlgStringEditor& box)
        {
            asked = true;
            GroundelGuiTest::PumpEvents({}, 300);
            focused = wxWindow::FindFocus();
            nameBox = box.FindWindow(Groundel::Dialogs::kIdStringValue);
            GroundelGuiTest::SaveScreenshot(&box, "gmcurve-new-name.png");
            user.Type("Soft clay");
            user.Press(WXK_RETURN);
            GroundelGuiTest::PumpEvents({}, 300);
            if (box.IsShown())
            {
                box.EndModal(wxID_CANCEL); // the keys went elsewhere: end the test, not hang it
            }
        });
    user.ClickCentre(editor->Panel()->FindWindow(1038));
    // Ends as soon as the new name is listed, or after three seconds, when the checks below report
    // what is missing.
    GroundelGuiTest::PumpEvents([&] { return editor->Form().Names().size() == before + 1; }, 3000);
    ASSERT_TRUE(asked);
    EXPECT_EQ(focused, nameBox) << "the name box has the keyboard focus";
    ASSERT_EQ(editor->Form().Names().size(), before + 1);
    // The new name must come last: with 4 names before, its index is 4, whereas a missing name
    // would give 5.
    EXPECT_EQ(IndexOf(editor->Form(), "Soft clay"), static_cast<int>(before)) << "typed over the suggestion";
    // A curve with no points yet is not an error: its equation box says what it still needs.
    GroundelGuiTest::PumpEvents({}, 500);
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(prompts.MessageTexts().empty()) << prompts.MessageTexts().front();
    EXPECT_NE(editor->EquationShown().find("Insufficient coordinates"), std::string::npos) << editor->EquationShown();
}

// The relief of a normalised curve (a few hundredths wide once scaled): its data markers stay
// small beside the fitted surface, whose mesh shows between them.
TEST(GMCurveRelief, MarkersLeaveTheFittedSurfaceInView)
{
    GroundelGuiTest::CProgramSession session("gmcurve-relief-markers");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    CGMCurve body(true, VERTICAL, CGMCurve::POLYNOMIAL, "Normalised body");
    body.SetSurfaceOnly(false);
    body.SetXOrder(2);
    body.SetYOrder(2);
    std::vector<Vec3<double>> points;
    for (int i = 0; i <= 8; ++i)
    {
        // Makes 9 by 5 = 45 points over x from 0 to 2 and y from 0 to 1. The values run from
        // -0.005 at the origin to about -0.0003 at the far corner, tiny beside the plan size.
        for (int j = 0; j <= 4; ++j)
        {
            const double x = i * 0.25, y = j * 0.25;
            points.push_back({x, y, -0.005 * std::exp(-x) * (1 - 0.5 * y)});
        }
    }
    body.SetDataCoords(points);
    body.CalculateCoeffs();
    auto curves = doc->Data().GetGMCurves(VERTICAL);
    curves.push_back(body);
    doc->Data().SetGMCurves(VERTICAL, curves);
    doc->m_iGMCurveDirection = 1;
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);

    session.Command(Groundel::Cmd::kDataGMCurves);
    GroundelGuiTest::PumpEvents({}, 600);
    CViewGMCurves* editor = Find<CViewGMCurves>(*doc);
    ASSERT_NE(editor, nullptr);
    editor->SelectName(IndexOf(editor->Form(), "Normalised body"));
    GroundelGuiTest::PumpEvents({}, 300);
    editor->Press(1037);
    GroundelGuiTest::PumpEvents({}, 800);
    auto* chart = Find<CViewGMCurveSurfaceChart>(*doc);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->HasContext());
    chart->Command(CViewGMCurveSurfaceChart::kCmdRelief);
    const wxImage relief = chart->RenderToImage(900, 600);
    SaveImage(relief, "gmcurve-relief-normalised.png");
    int red = 0, blue = 0;
    for (int y = 0; y < relief.GetHeight(); ++y)
    {
        for (int x = 0; x < relief.GetWidth(); ++x)
        {
            const int r = relief.GetRed(x, y), g = relief.GetGreen(x, y), b = relief.GetBlue(x, y);
            // The two tests exclude each other, as red needs r above 120 and blue needs it below
            // 90. A purple such as (150, 50, 150) counts as neither.
            red += r > 120 && g < 90 && b < 90;
            blue += b > 120 && r < 90 && g < 90;
        }
    }
    // The minimum comes first because red < blue alone would also hold for an image with hardly
    // any mesh in it.
    EXPECT_GT(blue, 2000) << "the fitted surface's mesh is in view";
    EXPECT_LT(red, blue) << "the markers do not cover it";
    EXPECT_EQ(chart->GLErrorReports(), 0);
}
