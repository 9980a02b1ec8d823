// A text laid out on its pages a paragraph at a time gives the pages the rich-text printout
// gives when it lays the whole text out at once: the same count, and each page drawn pixel for
// pixel alike. On a device other than the one it was laid out for, the printout lays the text
// out itself.

#include "tvwin/TextPages.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/print.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Tarvex::TvWin::CPreparedTextPrintout;
using Tarvex::TvWin::CTextPageLayout;
using Tarvex::TvWin::SPageDevice;

// The toolkit is started by the program's one test environment (GraphPrintTest.cpp).

// Rows in a fixed font and prose that wraps, in several sizes, blank lines, a paragraph far
// taller than a page and a hard page break: every way a page can end.
void FillText(wxRichTextBuffer& buffer)
{
    buffer.Reset();
    buffer.DeleteChildren();
    const auto add = [&buffer](const wxString& text, wxRichTextAttr attr)
    {
        auto* paragraph = new wxRichTextParagraph(&buffer);
        paragraph->AppendChild(new wxRichTextPlainText(text, paragraph, &attr));
        buffer.AppendChild(paragraph);
        return paragraph;
    };
    wxRichTextAttr fixed;
    fixed.SetFont(wxFontInfo(8).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono"));
    wxRichTextAttr prose;
    prose.SetFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS));
    wxRichTextAttr heading;
    heading.SetFont(wxFontInfo(16).Bold().Family(wxFONTFAMILY_SWISS));
    for (int table = 0; table < 6; ++table)
    {
        add(wxString::Format("Table %d", table + 1), heading);
        add("Prose that wraps over several lines of the page: " + wxString('x', 40 * (table + 1)) + " end.", prose);
        for (int row = 0; row < 70 + 13 * table; ++row)
            add(wxString::Format("%6d %12.4f %12.4f  row of table %d", row, row * 0.25, row * -1.5, table), fixed);
        add("", prose);
    }
    wxString tall;
    for (int line = 0; line < 160; ++line)
        tall += wxString::Format("line %d of a paragraph taller than a page ", line);
    add(tall, heading);
    add("After a hard page break", prose)->GetAttributes().SetPageBreak(true);
    add("The end", prose);
    buffer.UpdateRanges();
    buffer.InvalidateHierarchy(wxRICHTEXT_ALL);
}

// A preview's page device on A4 at 600 dpi, the bitmap at the preview's zoom.
SPageDevice PageDevice(wxSize size)
{
    return SPageDevice{size, wxSize(96, 96), wxSize(600, 600), wxSize(4960, 7016)};
}

void Attach(wxPrintout& printout, wxDC& dc, const SPageDevice& device)
{
    printout.SetPPIScreen(device.screenPPI.x, device.screenPPI.y);
    printout.SetPPIPrinter(device.printerPPI.x, device.printerPPI.y);
    printout.SetPageSizePixels(device.pagePixels.x, device.pagePixels.y);
    printout.SetDC(&dc);
}

// Each page the printout draws, as the preview draws it into a bitmap of the device's size.
std::vector<wxImage> DrawnPages(wxPrintout& printout, const SPageDevice& device, int& count)
{
    wxBitmap bitmap(device.size);
    wxMemoryDC dc(bitmap);
    dc.Clear();
    Attach(printout, dc, device);
    printout.OnPreparePrinting();
    int first = 0, from = 0, to = 0;
    printout.GetPageInfo(&first, &count, &from, &to);
    std::vector<wxImage> pages;
    for (int page = 1; page <= count; ++page)
    {
        dc.SetUserScale(1.0, 1.0);
        dc.SetLogicalOrigin(0, 0);
        dc.Clear();
        printout.OnPrintPage(page);
        dc.SelectObject(wxNullBitmap);
        pages.push_back(bitmap.ConvertToImage());
        dc.SelectObject(bitmap);
    }
    printout.SetDC(nullptr);
    return pages;
}

bool SameImage(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

TEST(TextPages, LaidOutAParagraphAtATimeGivesThePrintoutsOwnPages)
{
    for (const wxSize size : {wxSize(551, 779), wxSize(787, 1113)}) // the preview at 70 % and 100 %
    {
        SCOPED_TRACE(size.x);
        const SPageDevice device = PageDevice(size);
        wxRichTextBuffer whole;
        FillText(whole);
        wxRichTextPrintout plain("Text Output");
        plain.SetRichTextBuffer(&whole);
        int plainCount = 0;
        const std::vector<wxImage> expected = DrawnPages(plain, device, plainCount);
        ASSERT_GE(plainCount, 8); // the text runs over many pages, the tall paragraph over several

        wxRichTextBuffer stepped;
        FillText(stepped);
        CTextPageLayout layout(stepped, device);
        int steps = 0;
        while (!layout.Step(std::chrono::nanoseconds(0))) // one paragraph a step
        {
            ++steps;
            EXPECT_GE(layout.Fraction(), 0.0);
            EXPECT_LE(layout.Fraction(), 1.0);
        }
        EXPECT_GT(steps, 400);
        ASSERT_NE(layout.Pages(), nullptr);
        EXPECT_EQ(layout.Pages()->Count(), plainCount);

        CPreparedTextPrintout prepared("Text Output", layout.Pages());
        prepared.SetRichTextBuffer(&stepped);
        int preparedCount = 0;
        const std::vector<wxImage> drawn = DrawnPages(prepared, device, preparedCount);
        EXPECT_TRUE(prepared.ShowsPreparedPages());
        ASSERT_EQ(drawn.size(), expected.size());
        for (std::size_t page = 0; page < drawn.size(); ++page)
            EXPECT_TRUE(SameImage(drawn[page], expected[page])) << "page " << page + 1;
        if (size.x == 551)
        {
            const std::filesystem::path shots =
                std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
            std::filesystem::create_directories(shots);
            drawn[1].SaveFile(wxString((shots / "text-pages-second.png").string()), wxBITMAP_TYPE_PNG);
        }
    }
}

TEST(TextPages, OnAnotherDeviceThePrintoutLaysTheTextOutItself)
{
    wxRichTextBuffer text;
    FillText(text);
    CTextPageLayout layout(text, PageDevice(wxSize(551, 779)));
    while (!layout.Step(std::chrono::seconds(1)))
    {
    }
    const SPageDevice other = PageDevice(wxSize(787, 1113));
    CPreparedTextPrintout prepared("Text Output", layout.Pages());
    prepared.SetRichTextBuffer(&text);
    int count = 0;
    const std::vector<wxImage> drawn = DrawnPages(prepared, other, count);
    EXPECT_FALSE(prepared.ShowsPreparedPages());

    wxRichTextBuffer whole;
    FillText(whole);
    wxRichTextPrintout plain("Text Output");
    plain.SetRichTextBuffer(&whole);
    int plainCount = 0;
    const std::vector<wxImage> expected = DrawnPages(plain, other, plainCount);
    EXPECT_EQ(count, plainCount);
    ASSERT_EQ(drawn.size(), expected.size());
    EXPECT_TRUE(SameImage(drawn.front(), expected.front()));
}
// A paragraph that counts how often it is drawn.
class CCountedParagraph : public wxRichTextParagraph
{
public:
    using wxRichTextParagraph::wxRichTextParagraph;
    bool Draw(wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange& range,
              const wxRichTextSelection& selection, const wxRect& rect, int descent, int style) override
    {
        ++draws;
        return wxRichTextParagraph::Draw(dc, context, range, selection, rect, descent, style);
    }
    int draws = 0;
};

// On a long text each of these walked every paragraph and held the window: the layout's start
// touches no paragraph but the first, and a page is drawn from the paragraph it starts in, never
// looking at the text before it.
TEST(TextPages, NeitherTheStartNorAPageWalksTheWholeText)
{
    const SPageDevice device = PageDevice(wxSize(551, 779));
    wxRichTextBuffer text;
    FillText(text);
    auto* front = new CCountedParagraph(&text);
    wxRichTextAttr prose;
    prose.SetFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS));
    front->AppendChild(new wxRichTextPlainText("Front", front, &prose));
    text.InsertChild(front, text.GetChild(0));
    text.UpdateRanges();
    text.InvalidateHierarchy(wxRICHTEXT_ALL);
    wxRichTextObject* last = text.GetChildren().GetLast()->GetData();
    last->SetCachedSize(wxSize(7, 7));
    last->SetPosition(wxPoint(3, 3));

    CTextPageLayout layout(text, device);
    EXPECT_EQ(last->GetCachedSize(), wxSize(7, 7));
    EXPECT_EQ(last->GetPosition(), wxPoint(3, 3));
    while (!layout.Step(std::chrono::seconds(1)))
    {
    }
    ASSERT_NE(layout.Pages(), nullptr);
    const int count = layout.Pages()->Count();
    ASSERT_GE(count, 6);
    EXPECT_NE(last->GetPosition(), wxPoint(3, 3)); // laid out in its turn

    CPreparedTextPrintout prepared("Text Output", layout.Pages());
    prepared.SetRichTextBuffer(&text);
    wxBitmap bitmap(device.size);
    wxMemoryDC dc(bitmap);
    Attach(prepared, dc, device);
    prepared.OnPreparePrinting();
    ASSERT_TRUE(prepared.ShowsPreparedPages());
    prepared.OnPrintPage(1);
    EXPECT_EQ(front->draws, 1);
    // The first paragraph made to claim the whole text: a walk from the start would draw it on
    // the last page too.
    front->SetRange(wxRichTextRange(0, text.GetOwnRange().GetEnd()));
    prepared.OnPrintPage(count);
    EXPECT_EQ(front->draws, 1);
    prepared.SetDC(nullptr);
}

// A text laid out further than the layout can place it ends its pages with the last paragraph
// that fits and says so; the pages before are the whole text's own.
TEST(TextPages, ATextPastTheFurthestPlaceEndsItsPagesThereAndSaysSo)
{
    const SPageDevice device = PageDevice(wxSize(551, 779));
    wxRichTextBuffer whole;
    FillText(whole);
    CTextPageLayout full(whole, device);
    while (!full.Step(std::chrono::seconds(1)))
    {
    }
    ASSERT_NE(full.Pages(), nullptr);
    EXPECT_FALSE(full.Pages()->cutShort);
    ASSERT_GE(full.Pages()->Count(), 6);
    CPreparedTextPrintout wholePrintout("Text Output", full.Pages());
    wholePrintout.SetRichTextBuffer(&whole);
    int wholeCount = 0;
    const std::vector<wxImage> expected = DrawnPages(wholePrintout, device, wholeCount);

    wxRichTextBuffer cut;
    FillText(cut);
    // Somewhere inside the fourth page.
    const int furthest = full.Pages()->textRect.y + full.Pages()->tops[2] + full.Pages()->textRect.height / 2;
    CTextPageLayout layout(cut, device, furthest);
    while (!layout.Step(std::chrono::seconds(1)))
    {
    }
    ASSERT_NE(layout.Pages(), nullptr);
    EXPECT_TRUE(layout.Pages()->cutShort);
    const int count = layout.Pages()->Count();
    EXPECT_GE(count, 3);
    EXPECT_LE(count, 4);
    EXPECT_LT(layout.Pages()->ends.back(), full.Pages()->ends.back());
    CPreparedTextPrintout prepared("Text Output", layout.Pages());
    prepared.SetRichTextBuffer(&cut);
    int drawnCount = 0;
    const std::vector<wxImage> drawn = DrawnPages(prepared, device, drawnCount);
    EXPECT_TRUE(prepared.ShowsPreparedPages());
    ASSERT_EQ(drawnCount, count);
    for (int page = 0; page + 1 < count; ++page)
        EXPECT_TRUE(SameImage(drawn[static_cast<std::size_t>(page)], expected[static_cast<std::size_t>(page)]))
            << "page " << page + 1;
}
} // namespace
