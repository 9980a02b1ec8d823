// The plot view in a window under the virtual display: painting with axes, rulers, zoom and an
// underlay, the commands as a user sends them, printing, the clipboard and the metafile.

#include "pellar/core/plot/Elements.h"
#include "pellar/gui/plot/ColourEditDialog.h"
#include "pellar/gui/plot/FontComboBoxButton.h"
#include "pellar/gui/plot/Plot.h"
#include "pellar/gui/plot/WxPainter.h"
#include "pellar/core/plot/PlotCommands.h"
#include "tvwin/CompanyDialogs.h"
#include "tvwin/ModelDoc.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace Tarvex;
using Tarvex::Draw::SPoint;

namespace
{
// The concrete plot under test. It draws a fixed scene and answers its two dialogs from fields a
// test sets beforehand, so no modal window ever opens; draws and whole let a test follow and steer
// how the view reuses a frame.
class CTestPlot : public CPlot
{
public:
    double xMax = 100, yMax = 60;
    // Left empty, this makes the scaling dialog behave as cancelled.
    std::optional<Plot::SScaleDialogValues> scaleAnswer;
    int bitmapResult = wxID_OK;
    // In the order x min, x max, y min, y max: a test reads the 70 back as XMax.
    float bitmapExtents[4] = {10, 70, 5, 45};
    std::vector<std::array<float, 4>> bitmapOffered;

    CTestPlot()
    {
        m_strXCaption = "Easting (m)";
        m_strYCaption = "Northing (m)";
        m_format.SetEngSigFig(4);
        m_format.SetZero(1e-6);
    }
    void SetRange() override
    {
        m_look.xMin = 0;
        m_look.xMax = xMax;
        m_look.yMin = 0;
        m_look.yMax = yMax;
    }
    std::string GetTitle() const override { return "Test Plot"; }
    // World to logical units, truncated to whole numbers. No offset is subtracted because SetRange
    // starts both axes at 0.
    SPoint L(double x, double y) const
    {
        return {static_cast<int>(m_look.xScale * x), static_cast<int>(m_dYScale * y)};
    }
    int draws = 0;
    bool whole = true;
    bool LastPaintWhole() const override { return whole; }
    void DrawTarvexPlot(Draw::IPainter& dc) override
    {
        ++draws;
        dc.SetPen(SelectPen(dc, 2, 0, 1));
        dc.SetBrush(SelectBrush(dc, 2, 0, false));
        // The tests sample pixels at world points (25, 20) and (22, 17), so both must stay inside
        // this polygon and clear of whatever is drawn later.
        dc.Polygon({L(5, 5), L(45, 8), L(40, 35), L(12, 30)});
        // Eight lines at y = 10 to 45, each with the pen of its own number, to the right of the
        // polygon.
        for (int i = 1; i <= 8; ++i)
            DrawLine(dc, L(55, 5 + 5 * i), L(95, 5 + 5 * i), SelectPen(dc, i, 0, 5));
        dc.SetPen(SelectPen(dc, 0, 0, 1));
        dc.SetBrush({0xFFFFFF, true});
        Data::GRectangle grid(L(60, 52), L(95, 47), 7, 2, 2, 0);
        grid.Draw(dc);
        Data::GCircle circle(L(25, 45), L(31, 45), 0, 0);
        circle.Draw(dc);
        Data::GLine line(L(5, 55), L(45, 55), 4, 0, 0, 0);
        line.Draw(dc);
        DrawArrow(dc, L(48, 20), L(48, 45), SelectPen(dc, 1, 0, 3), SelectBrush(dc, 1, 0, true));
        DrawCallout(dc, "Shaft A\r\nlevel 3", L(6, 44), L(20, 30), {"Arial", 80, 0}, SelectPen(dc, 0, 0, 1),
                    SelectBrush(dc, 0, 0, true));
    }
    bool RunScalingDialog(Plot::SScaleDialogValues& v) override
    {
        if (!scaleAnswer)
            return false;
        v = *scaleAnswer;
        return true;
    }
    // Records the extents it was offered before overwriting them. The new ones are written even
    // when the result is Cancel, so the caller has to go by the result and not by what e holds.
    int RunBitmapDialog(float e[4], const wxBitmap&) override
    {
        bitmapOffered.push_back({e[0], e[1], e[2], e[3]});
        std::copy(bitmapExtents, bitmapExtents + 4, e);
        return bitmapResult;
    }
};

// The pictures go beside the build's bin directory and not into s_home, because the suite deletes
// s_home when it ends and they are meant to be looked at afterwards.
fs::path ScreenshotDir()
{
    // The test program sits in <build>/bin.
    const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
    fs::create_directories(dir);
    return dir;
}

void Save(const wxBitmap& bitmap, const char* name)
{
    EXPECT_TRUE(bitmap.ConvertToImage().SaveFile(wxString((ScreenshotDir() / name).string()), wxBITMAP_TYPE_PNG));
}

// A 24-bit bottom-up picture: white, with a dark diagonal band and a grey block.
std::vector<std::uint8_t> PlanBitmap(int w, int h)
{
    // BMP rows are padded to a multiple of four bytes: a width of 10 needs 30 and takes 32, while
    // a width of 96 needs 288 and takes just that.
    const std::size_t stride = (w * 3 + 3) / 4 * 4;
    // 54 bytes are the 14-byte file header and the 40-byte info header. Everything starts at 0xFF,
    // which makes the pixels white but also means that each header byte must be written below,
    // zeros included.
    std::vector<std::uint8_t> b(54 + stride * h, 0xFF);
    // n little-endian bytes of v; past its four bytes, zeros.
    const auto put = [&b](std::size_t at, std::uint32_t v, int n) {
        for (int k = 0; k < n; ++k)
            b[at + k] = k < 4 ? static_cast<std::uint8_t>(v >> (8 * k)) : 0;
    };
    put(0, 'B' | ('M' << 8), 2);
    put(2, static_cast<std::uint32_t>(b.size()), 4);
    put(6, 0, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, w, 4);
    // A positive height means bottom-up, so row 0 in the loop below is the lowest row of the
    // picture.
    put(22, h, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(30, 0, 4);
    put(34, 0, 4); // image size left 0, as uncompressed files may
    put(38, 0, 16);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            std::uint8_t* p = b.data() + 54 + y * stride + 3 * x;
            // For 96 x 64, x = 48 gives 32, so rows 30 to 34 are dark there. The band runs from
            // the bottom left to the top right and wins over the block, which is tested second.
            // Bytes are in blue, green, red order.
            if (std::abs(x * h / w - y) < 3)
                p[0] = p[1] = p[2] = 40;
            else if (x > w / 2 && y < h / 3)
                p[0] = 200, p[1] = 170, p[2] = 140;
        }
    return b;
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Asks the view through the same update event the toolkit sends for a menu item, so the rule is
// tested without building a menu.
bool Enabled(CPlot& plot, int id)
{
    wxUpdateUIEvent ui(PlotCmd::WxId(id));
    plot.ProcessEvent(ui);
    return ui.GetEnabled();
}

// ProcessEvent runs the handler before it returns, so a test can check the effect on the next
// line.
void Send(CPlot& plot, int id)
{
    wxCommandEvent e(wxEVT_MENU, PlotCmd::WxId(id));
    plot.ProcessEvent(e);
}

class PlotView : public ::testing::Test
{
protected:
    // Has to run before the first view exists, since that view writes its default tables to the
    // profile. The process number in the name keeps runs side by side from sharing a directory.
    static void SetUpTestSuite()
    {
        s_home = fs::temp_directory_path() / ("plot-gui-" + std::to_string(::getpid()));
        fs::create_directories(s_home);
        ::setenv("XDG_CONFIG_HOME", (s_home / "config").c_str(), 1);
        // The toolkit is started once for the whole program (SharedWindowsTest.cpp): starting
        // it again registers its modules twice and loses the first set.
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(s_home);
    }
    void SetUp() override
    {
        m_doc = new CModelDoc;
        m_doc->SetTitle("station-box");
        m_frame = new wxFrame(nullptr, wxID_ANY, "plot", wxDefaultPosition, wxSize(900, 640));
        m_plot = new CTestPlot;
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_plot->CreateCanvas(m_frame), 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_plot->SetFrame(m_frame);
        m_plot->m_pDoc = m_doc;
        // Comes after the canvas, the frame and the document are set: the frame's label is made
        // from the document's title and the plot's own, as the first test checks.
        m_plot->OnInitialUpdate();
        m_frame->Show();
        // A known client size keeps the plot box large enough for the bands of 300 x 200 pixels
        // that the zoom tests drag.
        m_frame->SetClientSize(900, 640);
        m_frame->Layout();
        Pump();
    }
    void TearDown() override
    {
        // The plot holds plain pointers to the frame and the document, so it goes first. Destroy
        // may put off deleting the frame, and the Pump at the end gives the toolkit its turn to
        // finish.
        delete m_plot;
        m_frame->Destroy();
        delete m_doc;
        Pump();
    }
    // Ten rounds with a short sleep, about a tenth of a second, because size and paint events come
    // back from the display server some time after the call that caused them. One round could run
    // before they arrive.
    static void Pump()
    {
        for (int i = 0; i < 10; ++i)
        {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    }
    wxBitmap Render() { return m_plot->RenderBitmap(m_plot->Canvas()->GetClientSize()); }

    static fs::path s_home;
    CModelDoc* m_doc = nullptr;
    wxFrame* m_frame = nullptr;
    CTestPlot* m_plot = nullptr;
};
fs::path PlotView::s_home;
} // namespace

// One view is carried through the whole test, so each step has to undo its zoom before the next
// relies on the full range.
TEST_F(PlotView, PaintsAxesRulersAndZoomWithTheCommandsUpdateRules)
{
    EXPECT_EQ(m_frame->GetLabel(), "station-box : Test Plot");
    const wxBitmap axes = Render();
    Save(axes, "plot-axes.png");
    // The plot box is drawn, and the filled polygon in fill colour 2 shows inside it.
    const wxImage image = axes.ConvertToImage();
    SPoint inside;
    // Asked for after Render, because the mapping belongs to the latest drawing: after PrintPage
    // the same call gives pixels of the page.
    m_plot->XYtoPoint(25, 20, inside);
    const wxColour fill(image.GetRed(inside.x, inside.y), image.GetGreen(inside.x, inside.y),
                        image.GetBlue(inside.x, inside.y));
    EXPECT_EQ(fill, wxColour(252, 254, 216));

    EXPECT_TRUE(Enabled(*m_plot, PlotCmd::ID_TARVEXPLOT_COPY));
    EXPECT_FALSE(Enabled(*m_plot, PlotCmd::ID_TARVEXPLOT_UNZOOM));
    const Draw::SRect box = m_plot->m_rectPlotDevice;
    // 40 pixels wide is too narrow to zoom into, though the band is 200 high; 300 x 200 is
    // accepted next.
    EXPECT_FALSE(m_plot->ZoomBand({box.left + 10, box.top + 10, box.left + 50, box.top + 210}));
    ASSERT_TRUE(m_plot->ZoomBand({box.left + 10, box.top + 10, box.left + 310, box.top + 210}));
    // While zoomed, this copy command and the metafile are switched off. ID_EDIT_COPY is a
    // separate command, and the clipboard test shows what the view still copies then.
    EXPECT_FALSE(Enabled(*m_plot, PlotCmd::ID_TARVEXPLOT_COPY));
    EXPECT_FALSE(Enabled(*m_plot, PlotCmd::ID_TARVEXPLOT_SAVEWMF));
    EXPECT_TRUE(Enabled(*m_plot, PlotCmd::ID_TARVEXPLOT_UNZOOM));
    Save(Render(), "plot-zoomed.png");
    Send(*m_plot, PlotCmd::ID_TARVEXPLOT_UNZOOM);
    EXPECT_FALSE(m_plot->m_look.zoomed);

    // The same by the mouse: press in the plot box, drag, release.
    Render();
    // Read again after the unzoomed drawing, so that the mouse positions fit the box now on the
    // bitmap.
    const Draw::SRect plotBox = m_plot->m_rectPlotDevice;
    // Hands the event straight to the canvas's handlers, with the position in client pixels, so
    // the real pointer plays no part.
    const auto mouse = [this](wxEventType type, int x, int y) {
        wxMouseEvent e(type);
        e.SetPosition(wxPoint(x, y));
        m_plot->Canvas()->ProcessWindowEvent(e);
    };
    mouse(wxEVT_LEFT_DOWN, plotBox.left + 20, plotBox.top + 20);
    mouse(wxEVT_MOTION, plotBox.left + 120, plotBox.top + 90);
    mouse(wxEVT_LEFT_UP, plotBox.left + 220, plotBox.top + 160);
    EXPECT_TRUE(m_plot->m_look.zoomed);
    // The capture must end with the drag, or the canvas would go on receiving the mouse from other
    // windows.
    EXPECT_FALSE(m_plot->Canvas()->HasCapture());
    Send(*m_plot, PlotCmd::ID_TARVEXPLOT_UNZOOM);
    EXPECT_FALSE(m_plot->m_look.zoomed);
    mouse(wxEVT_LEFT_DOWN, plotBox.left - 5, plotBox.top + 20); // outside the box: nothing
    // A release inside the box counts for nothing without a press that began there.
    mouse(wxEVT_LEFT_UP, plotBox.left + 220, plotBox.top + 160);
    EXPECT_FALSE(m_plot->m_look.zoomed);

    Send(*m_plot, PlotCmd::ID_TARVEXPLOT_RULER);
    EXPECT_TRUE(m_plot->m_bRuler);
    Save(Render(), "plot-ruler.png");
    Send(*m_plot, PlotCmd::ID_TARVEXPLOT_RULER);

    m_plot->m_nFontSize = 250;
    m_plot->m_bCustomFont = true;
    EXPECT_TRUE(Enabled(*m_plot, PlotCmd::ID_TARVEXPLOT_FONTBIGGER));
    Send(*m_plot, PlotCmd::ID_TARVEXPLOT_FONTBIGGER);
    // The size stops at 255 however large the step is, and at that limit the command is switched
    // off.
    EXPECT_EQ(m_plot->m_nFontSize, 255);
    EXPECT_FALSE(Enabled(*m_plot, PlotCmd::ID_TARVEXPLOT_FONTBIGGER));

    // Rubber bands: drawing again replaces the last one; finishing forgets them.
    m_plot->DrawDragRect({10, 10}, {200, 120}, {0, 1, Draw::EPenStyle::Solid, {}});
    m_plot->DrawDragRect({20, 20}, {220, 140}, {0, 1, Draw::EPenStyle::Solid, {}});
    m_plot->DrawDragCallout("Shaft A\r\nlevel 3", {300, 300}, {500, 450}, {"Arial", 80, 0}, {0, 1, Draw::EPenStyle::Solid, {}});
    // The rectangle and the line are tracked apart and can both be alive; one FinishDrag ends
    // both.
    EXPECT_TRUE(m_plot->IsRectDragging());
    EXPECT_TRUE(m_plot->IsLineDragging());
    m_plot->FinishDrag();
    EXPECT_FALSE(m_plot->IsRectDragging());
    EXPECT_FALSE(m_plot->IsLineDragging());

    TvWin::CScriptedPrompts script;
    // While the scope lives, prompts go to the script instead of to the screen. It is declared
    // after the script so that it is destroyed first and never refers to a dead one.
    TvWin::CPromptScope scope(script);
    // The leading 0 is the value to be refused: the user gets the message and the fixed scale
    // stays off.
    m_plot->scaleAnswer = Plot::SScaleDialogValues{0, false, 1, 1};
    Send(*m_plot, PlotCmd::ID_TARVEXPLOT_SETSCALE);
    EXPECT_EQ(script.MessageTexts(), (std::vector<std::string>{"These values are out of range"}));
    EXPECT_FALSE(m_plot->m_look.fixedScale);
    // The colour is still returned although it is reported as non-standard; the message is a
    // notice and does not stop the caller.
    EXPECT_EQ(CPlot::SetColor(CPlot::DarkRed), 0x32009Bu);
    EXPECT_EQ(script.MessageTexts().back(), "Non-standard colour - Dark Red");
}

TEST_F(PlotView, DataOutOfRangeIsToldOnceAfterThePaint)
{
    TvWin::CScriptedPrompts script;
    TvWin::CPromptScope scope(script);
    m_plot->xMax = 1e9;
    m_plot->yMax = 1e9;
    // A fixed scale keeps the view from shrinking the huge range to fit the window.
    m_plot->m_look.fixedScale = true;
    Render();
    EXPECT_TRUE(script.MessageTexts().empty()); // not inside the paint
    Render();
    // The message waits until events run, since a box opened inside a paint would cause further
    // paints. Two paints have gone by, yet a single text is expected.
    Pump();
    EXPECT_EQ(script.MessageTexts(), (std::vector<std::string>{"Data out of range."}));
}

TEST_F(PlotView, UnderlayPlacedCancelledAndRefused)
{
    const fs::path bmp = s_home / "plan.bmp";
    WriteFile(bmp, PlanBitmap(96, 64));
    TvWin::CScriptedPrompts script;
    TvWin::CPromptScope scope(script);

    // Cancel after choosing a file: nothing stays loaded, the record is untouched.
    script.QueuePath(bmp.string());
    m_plot->bitmapResult = wxID_CANCEL;
    Send(*m_plot, PlotCmd::ID_TARVEXPLOT_BITMAP);
    EXPECT_FALSE(m_plot->HasBitmapImage());
    EXPECT_TRUE(m_plot->GetTvPlotBitmap().FileName().empty());
    EXPECT_FALSE(m_plot->HasUnderlay());

    script.QueuePath(bmp.string());
    m_plot->bitmapResult = wxID_OK;
    Send(*m_plot, PlotCmd::ID_TARVEXPLOT_BITMAP);
    ASSERT_TRUE(m_plot->HasBitmapImage());
    EXPECT_EQ(m_plot->GetTvPlotBitmap().FileName(), bmp.string());
    EXPECT_DOUBLE_EQ(m_plot->GetTvPlotBitmap().XMax(), 70);
    EXPECT_TRUE(m_doc->IsModified());
    // Placing an underlay changes what the document stores, so it must count as modified.
    const wxBitmap shot = Render();
    Save(shot, "plot-underlay.png");
    // White leaves the plot as it was; the dark band darkens it.
    const wxImage image = shot.ConvertToImage();
    SPoint corner;
    // Half a unit in from the corner (10, 5). Across, 0.5 of 60 units over 96 pixels is 0.8, and
    // up, 0.5 of 40 units over 64 is 0.8 too: picture pixel (0, 0), which lies in the dark band.
    m_plot->XYtoPoint(10.5, 5.5, corner);
    // The band is 40; the limit of 100 leaves room for smoothing when the picture is scaled.
    EXPECT_LT(image.GetRed(corner.x, corner.y), 100);

    // Editing the placement keeps the file name; the dialog is offered the stored extents.
    m_plot->bitmapExtents[1] = 80;
    // No path is queued this time: with a picture loaded, the command goes straight to the
    // placement.
    Send(*m_plot, PlotCmd::ID_TARVEXPLOT_BITMAP);
    EXPECT_EQ(m_plot->GetTvPlotBitmap().FileName(), bmp.string());
    EXPECT_DOUBLE_EQ(m_plot->GetTvPlotBitmap().XMax(), 80);
    EXPECT_EQ(m_plot->bitmapOffered.back()[1], 70.0f);

    // Cancel of a placement edit keeps what is loaded.
    m_plot->bitmapResult = wxID_CANCEL;
    Send(*m_plot, PlotCmd::ID_TARVEXPLOT_BITMAP);
    EXPECT_TRUE(m_plot->HasBitmapImage());

    // A lying header is refused with the message, and the reference goes.
    std::vector<std::uint8_t> lying = PlanBitmap(96, 64);
    // Bytes 22 and 23 are the low half of the height, so 64 becomes 65535 rows. At 288 bytes a row
    // that is about 18.9 million bytes, against the 18486 in the file.
    lying[22] = 0xFF;
    lying[23] = 0xFF; // a height far beyond the file
    const fs::path bad = s_home / "lying.bmp";
    WriteFile(bad, lying);
    Data::CTvPlotBitmap record;
    record.SetFileName(bad.string());
    // The extents are valid, so the refusal can come from the file alone.
    record.SetExtents(0, 10, 0, 10);
    m_plot->SetTvPlotBitmap(record);
    EXPECT_TRUE(m_plot->GetTvPlotBitmap().FileName().empty());
    EXPECT_FALSE(m_plot->HasBitmapImage());
    EXPECT_EQ(script.MessageTexts().back(),
              "Error opening bitmap file: \n\n" + bad.string() + "\n\nReference to this bitmap file will be removed.");
}

// The print parameters decide the sheet's header: the company's name, its logo fitted into
// 40 x 10 mm in the title block, or no sheet at all.
TEST_F(PlotView, PrintedHeaderFollowsTheCompanyDetails)
{
    const fs::path logoFile = s_home / "logo.bmp";
    // 400 x 100 has the same 4 to 1 shape as the 40 x 10 mm box, so the fitted logo fills the box
    // and its centre is sure to be red.
    wxImage red(400, 100);
    red.SetRGB(wxRect(0, 0, 400, 100), 200, 0, 0);
    ASSERT_TRUE(red.SaveFile(logoFile.string(), wxBITMAP_TYPE_BMP));
    // The details are shared by the whole program. They are put back on the last line, and the
    // checks in between are EXPECTs so that a failure still gets there.
    const SCompanyInfo before = ReadCompanyInfo();
    const double k = 100 / 25.4; // pixels a millimetre
    const auto px = [k](double mm) { return static_cast<int>(std::lround(mm * k)); };
    const auto print = [&](const SCompanyInfo& company)
    {
        WriteCompanyInfo(company);
        wxBitmap page(1169, 827, 24);
        {
            // The inner block ends the device context before the bitmap is returned, because a
            // bitmap still selected into one must not be read.
            wxMemoryDC dc(page);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            m_plot->PrintPage(dc, 100, 100, 297, 210, false);
        }
        return page;
    };
    // The logo's box starts 2 mm into the right third of the title block, 1.5 mm below its top.
    const int split = px(10) + (px(287) - px(10)) * 2 / 3;
    const int block = px(210 - 10 - 18);
    // The centre of the logo's box: 766 + 8 + 79 = 853 across and 717 + 6 + 20 = 743 down.
    const wxPoint inLogo(split + px(2) + px(20), block + px(1.5) + px(5));
    const wxPoint onFrame(px(150), px(10));

    // The last value picks the header: 1 for the logo, 0 for the company's name, 2 for none. The
    // logo path is given in all three cases, so the value alone decides.
    const wxBitmap logo = print({"Tarvex Ground Ltd\nLondon", logoFile.string(), 1});
    Save(logo, "plot-print-logo.png");
    const wxImage logoPage = logo.ConvertToImage();
    EXPECT_EQ(wxColour(logoPage.GetRed(inLogo.x, inLogo.y), logoPage.GetGreen(inLogo.x, inLogo.y),
                       logoPage.GetBlue(inLogo.x, inLogo.y)),
              wxColour(200, 0, 0));
    EXPECT_EQ(logoPage.GetRed(onFrame.x, onFrame.y), 0) << "the sheet's frame";

    const wxBitmap name = print({"Tarvex Ground Ltd\nLondon", logoFile.string(), 0});
    Save(name, "plot-print-company.png");
    // The logo's red has no green in it, so a green above 0 shows that the logo is absent.
    EXPECT_NE(name.ConvertToImage().GetGreen(inLogo.x, inLogo.y), 0) << "no logo on the calculation sheet";

    const wxImage bare = print({"Tarvex Ground Ltd", logoFile.string(), 2}).ConvertToImage();
    EXPECT_EQ(bare.GetRed(onFrame.x, onFrame.y), 255) << "no header: no frame";
    EXPECT_EQ(bare.GetGreen(inLogo.x, inLogo.y), 255);
    WriteCompanyInfo(before);
}

TEST_F(PlotView, PrintsOnePageAndExportsTheMetafile)
{
    // A4 landscape at 100 pixels per inch.
    wxBitmap page(1169, 827, 24);
    {
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        m_plot->PrintPage(dc, 100, 100, 297, 210, false);
    }
    EXPECT_TRUE(m_plot->m_bPrinting);
    // 2 stands for landscape, matching a sheet of 297 by 210.
    EXPECT_EQ(m_plot->m_nOrientation, 2);
    Save(page, "plot-print-page.png");
    // The same page on a black-and-white printer: the fill goes white, lines black.
    wxBitmap mono(1169, 827, 24);
    {
        wxMemoryDC dc(mono);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        m_plot->PrintPage(dc, 100, 100, 297, 210, false, false);
    }
    SPoint inside;
    // Taken after the second PrintPage. Both pages have the same size and resolution, so one point
    // serves for both pictures.
    m_plot->XYtoPoint(22, 17, inside); // inside the polygon, off the gridlines
    const wxImage colourPage = page.ConvertToImage(), monoPage = mono.ConvertToImage();
    EXPECT_EQ(wxColour(colourPage.GetRed(inside.x, inside.y), colourPage.GetGreen(inside.x, inside.y),
                       colourPage.GetBlue(inside.x, inside.y)),
              wxColour(252, 254, 216));
    EXPECT_EQ(wxColour(monoPage.GetRed(inside.x, inside.y), monoPage.GetGreen(inside.x, inside.y),
                       monoPage.GetBlue(inside.x, inside.y)),
              *wxWHITE);
    Save(mono, "plot-print-mono.png");

    const fs::path wmf = s_home / "plot.wmf";
    TvWin::CScriptedPrompts script;
    TvWin::CPromptScope scope(script);
    script.QueuePath(wmf.string());
    Send(*m_plot, PlotCmd::ID_TARVEXPLOT_SAVEWMF);
    ASSERT_TRUE(fs::exists(wmf));
    // A single prompt: the file question, whose text is the filter list. No error message followed
    // it.
    ASSERT_EQ(script.Records().size(), 1u);
    EXPECT_EQ(script.Records()[0].text, "Windows Metafiles (*.wmf)|*.wmf|All Files (*.*)|*.*||");

    // The converter looks for its fonts under these file names, so one installed font is linked
    // under all three. The glyphs do not matter, as the checks look at the text.
    const fs::path fonts = s_home / "fonts";
    fs::create_directories(fonts);
    for (const char* face : {"NimbusSans-Regular", "NimbusRoman-Regular", "StandardSymbolsPS"})
        fs::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fonts / (std::string(face) + ".t1"));
    const fs::path svg = s_home / "plot.svg";
    const std::string command =
        "wmf2svg --wmf-fontdir='" + fonts.string() + "' -o '" + svg.string() + "' '" + wmf.string() + "' 2>/dev/null";
    // An ASSERT, since without the converted file the searches below would fail for the wrong
    // reason.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(svg);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(text.find("Easting (m)"), std::string::npos);
    EXPECT_NE(text.find("Scale x 1:"), std::string::npos);
    EXPECT_NE(text.find("Shaft A"), std::string::npos);
    // The metafile as libwmf draws it, to look at beside the window's picture.
    const std::string png = "wmf2gd --wmf-fontdir='" + fonts.string() + "' -t png -o '" +
                            (ScreenshotDir() / "plot-wmf.png").string() + "' '" + wmf.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(png.c_str()), 0);
}

TEST_F(PlotView, CopiesTheBitmapAndTheMetafileUnlessZoomed)
{
    Send(*m_plot, PlotCmd::ID_EDIT_COPY);
    // The clipboard has to be open to be queried, and closed again before the view can put the
    // next copy on it.
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat("image/x-wmf")));
    wxTheClipboard->Close();

    const Draw::SRect box = m_plot->m_rectPlotDevice;
    ASSERT_TRUE(m_plot->ZoomBand({box.left + 10, box.top + 10, box.left + 310, box.top + 210}));
    m_plot->OnEditCopy();
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    // The first copy had put a metafile there, so its absence shows that the second copy replaced
    // the contents instead of adding to them.
    EXPECT_FALSE(wxTheClipboard->IsSupported(wxDataFormat("image/x-wmf")));
    wxTheClipboard->Close();
}

TEST_F(PlotView, ColoursFontListAndProfile)
{
    // The first view wrote the default tables to the profile.
    std::ifstream ini(s_home / "config" / "Tarvex" / "Groundel" / "settings.ini");
    const std::string profile{std::istreambuf_iterator<char>(ini), {}};
    EXPECT_NE(profile.find("[TarvexPlot]"), std::string::npos);
    EXPECT_NE(profile.find("LineColours=ff ff0000 ff00 80ff ff00ff a000a0 ffff00 287c"), std::string::npos);

    CColourEditDialog dialog(m_plot, m_frame);
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    prompts.QueueColour(TvWin::SRgb{0, 255, 0});
    // Button and swatch ids run in step with the colour index, so adding 1 to the first of each
    // reaches the second line colour.
    dialog.Edit(CColourEditDialog::kLineButton1 + 1);
    EXPECT_EQ(dialog.m_lineColours[1], 0x00FF00u);
    EXPECT_EQ(dialog.FindWindow(CColourEditDialog::kLineSwatch1 + 1)->GetBackgroundColour(), wxColour(0, 255, 0));
    // The dialog starts from the swatch's colour; Cancel keeps the one chosen.
    const Draw::Colour fill = dialog.m_fillColours[0];
    prompts.QueueColour(TvWin::SRgb{16, 32, 200});
    // An empty answer is Cancel. Answers are used in the order queued: the first Edit below takes
    // the blue, the second is cancelled.
    prompts.QueueColour(std::nullopt);
    dialog.Edit(CColourEditDialog::kFillButton1);
    dialog.Edit(CColourEditDialog::kFillButton1);
    EXPECT_EQ(dialog.m_fillColours[0], Draw::Rgb(16, 32, 200));
    EXPECT_EQ(dialog.FindWindow(CColourEditDialog::kFillSwatch1)->GetBackgroundColour(), wxColour(16, 32, 200));
    ASSERT_EQ(prompts.Records().size(), 3u);
    EXPECT_EQ(prompts.Records()[1].kind, TvWin::SPromptRecord::Colour);
    // Room for '#', six hex digits and the closing zero.
    char startHex[8];
    std::snprintf(startHex, sizeof startHex, "#%02x%02x%02x", Draw::RedOf(fill), Draw::GreenOf(fill), Draw::BlueOf(fill));
    EXPECT_EQ(prompts.Records()[1].initial, startHex);
    // 16, 32, 200 in hex is 10, 20, c8: the second opening starts from the colour just chosen and
    // not from the stored one.
    EXPECT_EQ(prompts.Records()[2].initial, "#1020c8");
    EXPECT_EQ(prompts.PendingAnswers(), 0u);
    dialog.Reset();
    EXPECT_EQ(Plot::LineColours(), Plot::DefaultLineColours());

    // The frame is the parent and deletes the button, which is why the plot is made to forget it
    // at the end.
    auto* button = new CFontComboBoxButton(m_frame, PlotCmd::WxId(PlotCmd::ID_QUICK_FONT), 0, 0, 100);
    button->Populate();
    ASSERT_EQ(button->GetCount(), 10u);
    EXPECT_EQ(button->GetString(9), "Custom");
    m_plot->SetFontButton(button);
    button->SetSelection(6); // 150%
    // Setting the selection in code sends no command, so the event a user's choice would cause is
    // sent by hand.
    Send(*m_plot, PlotCmd::ID_QUICK_FONT);
    EXPECT_EQ(m_plot->CondensedFontPcent(), 150);
    // 33 is not in the list, so the last entry, Custom at index 9, is selected.
    button->SelectPercent(33);
    EXPECT_EQ(button->GetSelection(), 9);
    button->SelectPercent(120);
    EXPECT_EQ(button->GetFontSize(), 120);
    m_plot->SetFontButton(nullptr);
}

namespace
{
bool SamePixels(const wxImage& a, const wxImage& b)
{
    // The sizes are compared first, or std::equal could read past the end of b. Each pixel has
    // three bytes.
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}
} // namespace

// A window uncovered (a message box gone, a tab shown again) copies the frame drawn last; the
// plot is drawn again only once asked (a Refresh of its canvas), resized, after a paint that
// left something out, and never once the view has agreed to close.
TEST_F(PlotView, AnUncoveredWindowCopiesTheFrameItDrewLast)
{
    const wxSize size = m_plot->Canvas()->GetClientSize();
    // Calls OnDraw as an expose would. The target starts black, so any part the view failed to
    // copy would differ from the first picture.
    const auto paint = [&]
    {
        wxBitmap target(size.x, size.y, 24);
        {
            wxMemoryDC dc(target);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            m_plot->OnDraw(&dc);
        }
        return target.ConvertToImage();
    };
    const wxImage first = paint();
    // Counted after the first paint, since SetUp may already have drawn the plot a number of
    // times.
    const int draws = m_plot->draws;
    EXPECT_TRUE(SamePixels(paint(), first));
    EXPECT_EQ(m_plot->draws, draws) << "an expose with nothing changed drew the plot again";

    m_plot->Canvas()->Refresh();
    paint();
    EXPECT_EQ(m_plot->draws, draws + 1);
    // Even a corner of 10 x 10 pixels marks the whole kept frame as out of date.
    m_plot->Canvas()->RefreshRect(wxRect(0, 0, 10, 10));
    paint();
    EXPECT_EQ(m_plot->draws, draws + 2);

    // A paint that could not draw everything is not kept.
    m_plot->whole = false;
    m_plot->Canvas()->Refresh();
    paint();
    m_plot->whole = true;
    paint();
    // Two more draws: the incomplete one after the Refresh, and the next one without a Refresh,
    // because the incomplete frame was not kept. The paint after that copies.
    EXPECT_EQ(m_plot->draws, draws + 4);
    paint();
    EXPECT_EQ(m_plot->draws, draws + 4);

    m_frame->SetClientSize(size.x - 60, size.y - 40);
    m_frame->Layout();
    Pump();
    // How many paints a resize brings is up to the toolkit, so the count is compared with "greater
    // than" and taken afresh for the closing check.
    const int resized = m_plot->draws;
    EXPECT_GT(resized, draws + 4) << "the resized window was drawn again";

    ASSERT_TRUE(m_plot->OnClose(false));
    m_plot->Canvas()->Refresh();
    Pump();
    paint();
    EXPECT_EQ(m_plot->draws, resized) << "a closing view was drawn again";
}

// Segments stroked as one path land where stroking them one by one puts them, in the pen set:
// the screen smooths the edges of a path of many pieces a shade differently, no more.
TEST(PlotPainter, SegmentsStrokedAsOnePathLandWhereOneByOneStrokesDo)
{
    Plot::CLoMetricMap map;
    map.pixelsPerInchX = map.pixelsPerInchY = 96;
    // In units of 0.1 mm at 96 pixels an inch, 900 units are about 340 pixels, so with these
    // origins the segments fit on the 400 x 400 target.
    map.windowOrigin = {0, 1000};
    map.viewportOrigin = {7, 3};
    std::vector<std::pair<SPoint, SPoint>> segments;
    for (int x = 20; x < 900; x += 80)
        for (int y = 40; y < 900; y += 70)
        {
            // Two slanted strokes per cell that touch neither each other nor their neighbours.
            // Where smoothed strokes overlap they blend differently as one path, which would upset
            // the comparison.
            segments.push_back({{x - 10, y + 10}, {x + 13, y - 13}});
            segments.push_back({{x + 30, y - 10}, {x + 53, y + 13}});
        }
    const auto draw = [&](bool asOne, int width)
    {
        wxBitmap target(400, 400, 24);
        {
            wxMemoryDC dc(target);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            CWxPainter painter(dc, map, false);
            Draw::SPen pen;
            pen.colour = Draw::Rgb(200, 30, 60);
            pen.width = width;
            painter.SetPen(pen);
            if (asOne)
                painter.Lines(segments);
            else
                for (const auto& [a, b] : segments)
                    painter.Line(a, b);
        }
        return target.ConvertToImage();
    };
    for (const int width : {1, 8})
    {
        const wxImage one = draw(true, width), each = draw(false, width);
        int most = 0;
        long painted = 0;
        for (int k = 0; k < 400 * 400 * 3; ++k)
        {
            most = std::max(most, std::abs(one.GetData()[k] - each.GetData()[k]));
            // Counts bytes, not pixels: in the pen's colour green 30 and blue 60 are below 128 and
            // red 200 is not. Without this check two blank pictures would pass.
            painted += one.GetData()[k] < 128;
        }
        EXPECT_LE(most, 16) << width << ": a stroke moved or took another pen";
        EXPECT_GT(painted, static_cast<long>(segments.size()) * 5) << width << ": every segment shows";
    }
}
