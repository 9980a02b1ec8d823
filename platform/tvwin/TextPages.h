#pragma once

// A long rich text laid out on printed pages a little at a time, so that the window's thread
// is never held by the whole layout, and a printout that shows those pages without laying the
// text out again. The pages are the rich-text printout's own: each paragraph is laid out and
// each page broken as it would lay out and break them at once on the same device.

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextprint.h>

#include <chrono>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class wxPrintDialogData;

namespace Tarvex::TvWin
{

// The device a printout's first page is drawn on: its size in pixels and the resolutions and
// page size the printout is told.
struct SPageDevice
{
    wxSize size;
    wxSize screenPPI;
    wxSize printerPPI;
    wxSize pagePixels;
    bool operator==(const SPageDevice&) const = default;
};

// Where each page starts and ends in the text, and how far down the text its top lies.
struct STextPages
{
    SPageDevice device; // laid out for
    wxRect textRect;    // the text's part of each page, in the device's units
    std::vector<long> starts;
    std::vector<long> ends;
    std::vector<int> tops; // tops[i] is the top of page i + 2; the first page's top is 0
    // The paragraph each page's text starts in, so that a page is drawn from there rather than
    // from a walk through all the text before it.
    std::vector<wxRichTextObjectList::compatibility_iterator> firsts;
    // The text went on past the furthest a layout can place it: the pages end early.
    bool cutShort = false;
    int Count() const { return static_cast<int>(starts.size()); }
};

// The device the print preview of `paper` draws its pages on at the zoom it opens with; none
// when the printing system cannot lay out a page.
std::optional<SPageDevice> PreviewPageDevice(const wxPrintDialogData& paper);

class CTextPageLayout
{
public:
    // Lays `buffer` out for `device` with the margins of a plain rich-text printout; the
    // buffer is not to be changed until Pages has been taken.
    CTextPageLayout(wxRichTextBuffer& buffer, const SPageDevice& device);
    // The same, placing nothing further down the text than `furthest` (tests).
    CTextPageLayout(wxRichTextBuffer& buffer, const SPageDevice& device, int furthest);
    CTextPageLayout(const CTextPageLayout&) = delete;
    CTextPageLayout& operator=(const CTextPageLayout&) = delete;

    // Lays out paragraphs and breaks pages for about `budget`; true once every page is known.
    bool Step(std::chrono::steady_clock::duration budget);
    // The pages found so far, and how far through the text the layout is (0 to 1).
    int PagesSoFar() const { return static_cast<int>(m_pages->starts.size()) + 1; }
    double Fraction() const;
    // Once Step has answered true.
    std::shared_ptr<const STextPages> Pages() const { return m_done ? m_pages : nullptr; }

private:
    void BreakPages(wxRichTextParagraph& paragraph);
    void Finish();

    wxRichTextBuffer& m_buffer;
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
    wxRichTextPrintout m_scaler; // only for its scaling of the device and the text
    wxRichTextDrawingContext m_context;
    wxRichTextAttr m_attr;
    wxRect m_rect;
    wxRect m_space;
    wxRichTextObjectList::compatibility_iterator m_node;
    std::size_t m_laidOut = 0;
    std::size_t m_paragraphs = 0;
    int m_maxWidth = 0, m_maxMinWidth = 0, m_maxMaxWidth = 0;
    int m_topMargin = 0;
    wxPoint m_moveBy; // of each paragraph, as it is laid out
    // Page breaking
    int m_yOffset = 0;
    long m_lastStart = 0;
    wxRichTextObjectList::compatibility_iterator m_lastStartNode; // the paragraph m_lastStart is in
    wxRichTextLine* m_lastLine = nullptr;
    std::shared_ptr<STextPages> m_pages;
    bool m_done = false;
    // The rich text places its paragraphs with int coordinates: a text laid out past them
    // comes out as blank pages.
    int m_furthest = std::numeric_limits<int>::max();
};

// A rich-text printout that shows pages laid out beforehand when it is given the device they
// were laid out for; on any other device it lays the text out itself, as the plain one does.
// It draws no header or footer.
class CPreparedTextPrintout : public wxRichTextPrintout
{
public:
    CPreparedTextPrintout(const wxString& title, std::shared_ptr<const STextPages> pages)
        : wxRichTextPrintout(title), m_pages(std::move(pages))
    {
    }
    void OnPreparePrinting() override;
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    // Whether the pages shown are the ones laid out beforehand.
    bool ShowsPreparedPages() const { return m_use; }

private:
    std::shared_ptr<const STextPages> m_pages;
    bool m_use = false;
};

} // namespace Tarvex::TvWin
