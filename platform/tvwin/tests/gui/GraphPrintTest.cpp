// A graph printed or previewed draws as it does on the screen: every line with the same
// proportions at the printer's resolution, dashed curves dashed by the chart itself (whatever
// units the printer gives a device dash pattern), and the chart over the whole printable page.

#include "tvwin/GrGraphView.h"

#include "tvwin/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/print.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
using Tarvex::Data::CCurveData;
using Tarvex::Data::CGraphData;
using Tarvex::Data::CGraphStyle;
using Tarvex::Data::CStyleData;

class Environment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(Tarvex::TvWin::StartToolkit("tvwin_gui_tests")); }
    void TearDown() override { wxEntryCleanup(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

// One line or polyline as the device was asked to draw it, with the pen it had.
struct SStrokeDrawn
{
    wxColour colour;
    int width = 0;
    wxPenStyle style = wxPENSTYLE_SOLID;
    std::vector<wxPoint> points;
    double Length() const
    {
        double length = 0.0;
        for (std::size_t i = 1; i < points.size(); ++i)
        {
            length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
        }
        return length;
    }
};

// A device that keeps the lines drawn on it and measures text as a screen would.
class CRecordingDCImpl : public wxDCImpl
{
public:
    CRecordingDCImpl(wxDC* owner, const wxSize& size, std::vector<SStrokeDrawn>& out)
        : wxDCImpl(owner), m_size(size), m_out(out), m_bitmap(1, 1, 24), m_measure(m_bitmap)
    {
        m_ok = m_measure.IsOk();
    }
    bool CanDrawBitmap() const override { return false; }
    bool CanGetTextExtent() const override { return true; }
    void DoGetSize(int* w, int* h) const override
    {
        *w = m_size.x;
        *h = m_size.y;
    }
    void DoGetSizeMM(int* w, int* h) const override
    {
        *w = m_size.x / 4;
        *h = m_size.y / 4;
    }
    int GetDepth() const override { return 24; }
    wxSize GetPPI() const override { return m_measure.GetPPI(); }
    void SetFont(const wxFont& font) override
    {
        m_font = font;
        if (font.IsOk())
            m_measure.SetFont(font);
    }
    void SetPen(const wxPen& pen) override { m_pen = pen; }
    void SetBrush(const wxBrush& brush) override { m_brush = brush; }
    void SetBackground(const wxBrush& brush) override { m_backgroundBrush = brush; }
    void SetBackgroundMode(int mode) override { m_backgroundMode = mode; }
    void SetPalette(const wxPalette&) override {}
    void SetLogicalFunction(wxRasterOperationMode function) override { m_logicalFunction = function; }
    wxCoord GetCharHeight() const override { return m_measure.GetCharHeight(); }
    wxCoord GetCharWidth() const override { return m_measure.GetCharWidth(); }
    void DoGetTextExtent(const wxString& text, wxCoord* x, wxCoord* y, wxCoord* descent = nullptr,
                         wxCoord* leading = nullptr, const wxFont* font = nullptr) const override
    {
        m_measure.GetTextExtent(text, x, y, descent, leading, font ? font : &m_font);
    }
    void Clear() override {}
    void DoSetClippingRegion(wxCoord, wxCoord, wxCoord, wxCoord) override {}
    void DoSetDeviceClippingRegion(const wxRegion&) override {}
    void DestroyClippingRegion() override {}
    bool DoFloodFill(wxCoord, wxCoord, const wxColour&, wxFloodFillStyle) override { return false; }
    bool DoGetPixel(wxCoord, wxCoord, wxColour*) const override { return false; }
    void DoDrawPoint(wxCoord, wxCoord) override {}
    void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override
    {
        const wxPoint points[2] = {{x1, y1}, {x2, y2}};
        DoDrawLines(2, points, 0, 0);
    }
    void DoDrawArc(wxCoord, wxCoord, wxCoord, wxCoord, wxCoord, wxCoord) override {}
    void DoDrawEllipticArc(wxCoord, wxCoord, wxCoord, wxCoord, double, double) override {}
    void DoDrawRectangle(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override
    {
        const wxPoint points[5] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
        DoDrawLines(5, points, 0, 0);
    }
    void DoDrawRoundedRectangle(wxCoord x, wxCoord y, wxCoord w, wxCoord h, double) override
    {
        DoDrawRectangle(x, y, w, h);
    }
    void DoDrawEllipse(wxCoord, wxCoord, wxCoord, wxCoord) override {}
    void DoCrossHair(wxCoord, wxCoord) override {}
    void DoDrawIcon(const wxIcon&, wxCoord, wxCoord) override {}
    void DoDrawBitmap(const wxBitmap&, wxCoord, wxCoord, bool = false) override {}
    void DoDrawText(const wxString&, wxCoord, wxCoord) override {}
    void DoDrawRotatedText(const wxString&, wxCoord, wxCoord, double) override {}
    bool DoBlit(wxCoord, wxCoord, wxCoord, wxCoord, wxDC*, wxCoord, wxCoord, wxRasterOperationMode = wxCOPY,
                bool = false, wxCoord = wxDefaultCoord, wxCoord = wxDefaultCoord) override
    {
        return false;
    }
    void DoDrawLines(int n, const wxPoint points[], wxCoord dx, wxCoord dy) override
    {
        SStrokeDrawn stroke{m_pen.GetColour(), m_pen.GetWidth(), m_pen.GetStyle(), {}};
        for (int i = 0; i < n; ++i)
            stroke.points.emplace_back(points[i].x + dx, points[i].y + dy);
        m_out.push_back(std::move(stroke));
    }
    void DoDrawPolygon(int n, const wxPoint points[], wxCoord dx, wxCoord dy, wxPolygonFillMode) override
    {
        DoDrawLines(n, points, dx, dy);
    }

private:
    wxSize m_size;
    std::vector<SStrokeDrawn>& m_out;
    wxBitmap m_bitmap;
    wxMemoryDC m_measure;
};

class CRecordingDC : public wxDC
{
public:
    CRecordingDC(const wxSize& size, std::vector<SStrokeDrawn>& out) : wxDC(new CRecordingDCImpl(this, size, out)) {}
};

const wxColour kLimit(255, 0, 0);
const wxColour kThreshold(200, 0, 100);

// A chart with an acceptance limit drawn solid and its threshold dash-dotted, both in the
// charts' usual style width.
struct SLimitChart
{
    CGraphData graph;
    CGraphStyle style;
    SLimitChart()
    {
        const auto line = [](const char* name, const wxColour& c, int stipple, double y)
        {
            CCurveData curve;
            curve.SetName(name);
            curve.SetLineStyle(
                CStyleData(CStyleData::StyleLine, 1, Tarvex::Data::MakeColour(c.Red(), c.Green(), c.Blue()), stipple, 3));
            curve.AddPoint(0.0, y);
            curve.AddPoint(100.0, y);
            return curve;
        };
        graph.SetTitle("Pullout");
        graph.SetCurve(0, line("Total Pullout Limit", kLimit, 1, 10.0));
        graph.SetCurve(1, line("Total Pullout Threshold", kThreshold, 4, 5.0));
    }
};

struct SDrawn
{
    std::vector<SStrokeDrawn> all;
    std::vector<const SStrokeDrawn*> Of(const wxColour& colour) const
    {
        std::vector<const SStrokeDrawn*> out;
        for (const SStrokeDrawn& s : all)
            if (s.colour == colour)
                out.push_back(&s);
        return out;
    }
};

SDrawn Paint(const SLimitChart& chart, const wxSize& size)
{
    SDrawn drawn;
    CRecordingDC dc(size, drawn.all);
    Tarvex::PaintGraph(dc, size, chart.graph, chart.style);
    return drawn;
}

// The screen's 900 x 500 pixels against an A4 landscape page at 300 dpi: the threshold stays
// dashed, its dashes and its width keep their proportions to the limit's and to the frame's.
TEST(GraphPrint, PrintedThresholdsKeepTheScreensDashesAndWidths)
{
    const SLimitChart chart;
    const SDrawn screen = Paint(chart, wxSize(900, 500));
    const SDrawn page = Paint(chart, wxSize(3508, 2480));
    const double scale = 3508 / 900.0;

    struct SLook
    {
        int limitWidth = 0, thresholdWidth = 0, frameWidth = 0;
        std::size_t pieces = 0;
        double inked = 0.0;
    };
    const auto look = [](const SDrawn& d, const char* where)
    {
        SLook l;
        for (const SStrokeDrawn& s : d.all)
        {
            EXPECT_EQ(s.style, wxPENSTYLE_SOLID) << where << ": no line is left to the device's own dash pattern";
        }
        const auto limit = d.Of(kLimit);
        const auto threshold = d.Of(kThreshold);
        const auto frame = d.Of(*wxBLACK);
        EXPECT_FALSE(limit.empty() || threshold.empty() || frame.empty()) << where;
        if (limit.empty() || threshold.empty() || frame.empty())
            return l;
        l.limitWidth = limit.front()->width;
        l.thresholdWidth = threshold.front()->width;
        l.frameWidth = frame.front()->width;
        double length = 0.0;
        for (const SStrokeDrawn* s : threshold)
        {
            EXPECT_EQ(s->width, l.thresholdWidth) << where;
            length += s->Length();
        }
        l.pieces = threshold.size();
        l.inked = length;
        return l;
    };
    const SLook s = look(screen, "screen");
    const SLook p = look(page, "page");
    // Widths: the threshold is as wide as the limit, on the screen and on the page alike, and
    // every line widens by the page's scale.
    EXPECT_EQ(s.thresholdWidth, s.limitWidth);
    EXPECT_EQ(p.thresholdWidth, p.limitWidth);
    EXPECT_EQ(s.frameWidth, 1);
    EXPECT_NEAR(p.frameWidth, scale, 0.5 + 1e-9);
    EXPECT_NEAR(static_cast<double>(p.limitWidth) / p.frameWidth, static_cast<double>(s.limitWidth) / s.frameWidth, 0.35);
    // Dashes: several along the chart, as many on the page as on the screen (the legend's
    // sample among them), and the same share of the line inked.
    EXPECT_GT(s.pieces, 10u);
    EXPECT_NEAR(static_cast<double>(p.pieces), static_cast<double>(s.pieces), 0.1 * s.pieces);
    const auto limitLength = [](const SDrawn& d)
    {
        double length = 0.0;
        for (const SStrokeDrawn* x : d.Of(kLimit))
            length += x->Length();
        return length;
    };
    EXPECT_NEAR(p.inked / limitLength(page), s.inked / limitLength(screen), 0.05);
    EXPECT_LT(s.inked / limitLength(screen), 0.8) << "the threshold's gaps show";
}

// The printed chart fills the printable page inside its margins, in both directions.
TEST(GraphPrint, PrintedChartFillsThePrintablePage)
{
    const SLimitChart chart;
    Tarvex::CGrGraphView view(true);
    view.SetGraph(&chart.graph, &chart.style);
    std::unique_ptr<wxPrintout> printout(view.OnCreatePrintout());
    // A4 portrait at 100 dpi, the whole sheet printable.
    const wxSize page(827, 1169);
    wxBitmap bitmap(page, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout->SetDC(&dc);
        printout->SetPPIPrinter(100, 100);
        printout->SetPPIScreen(100, 100);
        printout->SetPageSizePixels(page.x, page.y);
        printout->SetPageSizeMM(210, 297);
        printout->SetPaperRectPixels(wxRect(page));
        ASSERT_TRUE(printout->OnPrintPage(1));
        printout->SetDC(nullptr);
    }
    const wxImage image = bitmap.ConvertToImage();
    const std::filesystem::path shots =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    image.SaveFile(wxString((shots / "graph-print-page.png").string()), wxBITMAP_TYPE_PNG);
    int top = page.y, bottom = -1, left = page.x, right = -1;
    for (int y = 0; y < page.y; ++y)
    {
        for (int x = 0; x < page.x; ++x)
        {
            if (image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128)
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(bottom, 0) << "something is drawn";
    // 10 mm margins are 39 pixels: the drawing runs from near one to near the other.
    EXPECT_GT(bottom - top, page.y * 0.85) << top << " .. " << bottom;
    EXPECT_GT(right - left, page.x * 0.8) << left << " .. " << right;
    EXPECT_GE(top, 30);
    EXPECT_LE(bottom, page.y - 30);
}
} // namespace
