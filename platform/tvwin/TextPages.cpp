#include "tvwin/TextPages.h"

#include <wx/print.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <cstdint>

namespace Tarvex::TvWin
{

namespace
{
// Learns the device of the first page a preview draws, and draws nothing.
class CDeviceProbe : public wxRichTextPrintout
{
public:
    CDeviceProbe() { SetRichTextBuffer(&m_empty); }
    void OnPreparePrinting() override
    {
        if (wxDC* dc = GetDC())
        {
            SPageDevice device;
            device.size = dc->GetSize();
            GetPPIScreen(&device.screenPPI.x, &device.screenPPI.y);
            GetPPIPrinter(&device.printerPPI.x, &device.printerPPI.y);
            GetPageSizePixels(&device.pagePixels.x, &device.pagePixels.y);
            found = device;
        }
    }
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override
    {
        *minPage = *maxPage = *selPageFrom = *selPageTo = 1;
    }
    bool HasPage(int page) override { return page == 1; }
    bool OnPrintPage(int) override { return true; }
    std::optional<SPageDevice> found;

private:
    wxRichTextBuffer m_empty;
};

// Draws `range` of the text as the buffer draws it, but from the paragraph it starts in: the
// buffer's own drawing walks every paragraph before it, which made a page far into a long text
// slow to show.
void DrawPageText(wxRichTextBuffer& buffer, wxRichTextObjectList::compatibility_iterator first, wxDC& dc,
                  const wxRichTextRange& range, const wxRect& rect, int style)
{
    wxRichTextDrawingContext context(&buffer);
    context.SetLayingOut(false);
    if (!buffer.IsShown())
        return;
    wxRichTextAttr attr(buffer.GetAttributes());
    buffer.AdjustAttributes(attr, context);
    // The text as a whole has no guidelines and, printed, no selection.
    const wxRichTextSelection selection;
    wxRichTextObject::DrawBoxAttributes(dc, &buffer, attr, wxRect(buffer.GetPosition(), buffer.GetCachedSize()),
                                        style & ~wxRICHTEXT_DRAW_GUIDELINES, &buffer);
    if (wxRichTextBuffer::GetFloatingLayoutMode())
        buffer.DrawFloats(dc, context, range, selection, rect, 0, style);
    for (auto node = first; node; node = node->GetNext())
    {
        wxRichTextObject* child = node->GetData();
        if (child->GetRange().GetStart() > range.GetEnd())
            break; // and so is every paragraph after it
        if (child->IsShown() && !child->GetRange().IsOutside(range))
            child->Draw(dc, context, child->IsTopLevel() ? child->GetOwnRange() : range, selection, rect, 0, style);
    }
}
} // namespace

std::optional<SPageDevice> PreviewPageDevice(const wxPrintDialogData& paper)
{
    // The preview's own geometry (its zoom, the display's and the printer's resolutions) is
    // learnt from a preview that is never shown, rather than worked out again beside it.
    auto* probe = new CDeviceProbe;
    wxPrintDialogData data(paper);
    auto* preview = new wxPrintPreview(probe, nullptr, &data);
    if (!preview->IsOk())
    {
        delete preview;
        return std::nullopt;
    }
    auto* frame = new wxPreviewFrame(preview, nullptr, "", wxDefaultPosition, wxSize(900, 700));
    frame->InitializeWithModality(wxPreviewFrame_NonModal);
    preview->RenderPage(1);
    std::optional<SPageDevice> device = probe->found;
    frame->Destroy(); // and the preview with its printout
    return device;
}

CTextPageLayout::CTextPageLayout(wxRichTextBuffer& buffer, const SPageDevice& device, int furthest)
    : CTextPageLayout(buffer, device)
{
    m_furthest = furthest;
}

CTextPageLayout::CTextPageLayout(wxRichTextBuffer& buffer, const SPageDevice& device)
    : m_buffer(buffer), m_bitmap(device.size), m_context(&buffer), m_pages(std::make_shared<STextPages>())
{
    // The device as the preview makes it for a page, and the scaling the printout gives it.
    m_dc.SelectObject(m_bitmap);
    m_dc.Clear();
    m_scaler.SetPPIScreen(device.screenPPI.x, device.screenPPI.y);
    m_scaler.SetPPIPrinter(device.printerPPI.x, device.printerPPI.y);
    m_scaler.SetPageSizePixels(device.pagePixels.x, device.pagePixels.y);
    m_scaler.SetRichTextBuffer(&buffer);
    wxRect header, footer;
    m_scaler.CalculateScaling(&m_dc, m_rect, header, footer);
    m_pages->device = device;
    m_pages->textRect = m_rect;

    // The start of laying out the whole buffer in a fixed width, as the printout asks for it.
    // The buffer's paragraphs are each marked to be laid out again just before they are (in
    // Step): a walk through them all here held the window on a long text.
    m_buffer.wxRichTextObject::Invalidate(wxRICHTEXT_ALL);
    m_buffer.DoInvalidate(wxRICHTEXT_ALL);
    m_context.SetLayingOut(true);
    // Moving the buffer moves each paragraph with it: that too is done paragraph by paragraph.
    m_moveBy = m_rect.GetPosition() - m_buffer.GetPosition();
    m_buffer.SetPosition(m_rect.GetPosition());
    m_attr = m_buffer.GetAttributes();
    m_buffer.AdjustAttributes(m_attr, m_context);
    m_space = m_buffer.GetAvailableContentArea(m_dc, m_context, m_rect);
    m_attr.GetTextBoxAttr().GetWidth().SetValue(m_rect.GetWidth(), wxTEXT_ATTR_UNITS_PIXELS);
    int left = 0, right = 0, bottom = 0;
    wxRichTextObject::GetTotalMargin(m_dc, &m_buffer, m_attr, left, right, m_topMargin, bottom);
    m_node = m_buffer.GetChildren().GetFirst();
    if (wxRichTextBuffer::GetFloatingLayoutMode())
        m_buffer.UpdateFloatingObjects(m_space, m_node ? m_node->GetData() : nullptr);
    m_paragraphs = m_buffer.GetChildCount();
    m_lastStart = 0;
    m_lastStartNode = m_node;
}

double CTextPageLayout::Fraction() const
{
    return m_paragraphs == 0 ? 1.0 : static_cast<double>(m_laidOut) / static_cast<double>(m_paragraphs);
}

bool CTextPageLayout::Step(std::chrono::steady_clock::duration budget)
{
    if (m_done)
        return true;
    const auto until = std::chrono::steady_clock::now() + budget;
    for (; m_node; m_node = m_node->GetNext(), ++m_laidOut)
    {
        wxRichTextObject* child = m_node->GetData();
        child->Invalidate(wxRICHTEXT_ALL);
        child->Move(child->GetPosition() + m_moveBy);
        auto* paragraph = wxDynamicCast(m_node->GetData(), wxRichTextParagraph);
        if (paragraph && paragraph->IsShown())
        {
            paragraph->LayoutToBestSize(m_dc, m_context, &m_buffer, m_attr, paragraph->GetAttributes(), m_space, m_rect,
                                        wxRICHTEXT_VARIABLE_HEIGHT);
            if (std::int64_t{m_space.y} + paragraph->GetCachedSize().y > m_furthest)
            {
                // The pages end with the last paragraph that fits: what follows would be drawn
                // nowhere.
                m_pages->cutShort = true;
                Finish();
                return true;
            }
            m_space.y += paragraph->GetCachedSize().y;
            m_maxWidth = std::max(m_maxWidth, paragraph->GetCachedSize().x);
            m_maxMinWidth = std::max(m_maxMinWidth, paragraph->GetMinSize().x);
            m_maxMaxWidth = std::max(m_maxMaxWidth, paragraph->GetMaxSize().x);
        }
        // A paragraph's place and lines stay as they are once it is laid out, so its pages are
        // broken at once.
        if (paragraph)
            BreakPages(*paragraph);
        if (std::chrono::steady_clock::now() >= until)
        {
            m_node = m_node->GetNext();
            ++m_laidOut;
            return false;
        }
    }
    Finish();
    return true;
}

void CTextPageLayout::BreakPages(wxRichTextParagraph& paragraph)
{
    STextPages& pages = *m_pages;
    const int height = m_rect.GetHeight();
    for (auto it = paragraph.GetLines().begin(); it != paragraph.GetLines().end(); ++it)
    {
        wxRichTextLine* line = *it;
        const int lineY = paragraph.GetPosition().y + line->GetPosition().y - m_yOffset;
        const bool hardBreak = it == paragraph.GetLines().begin() && paragraph.GetAttributes().HasPageBreak();
        if (lineY + line->GetSize().y > m_rect.GetBottom() || hardBreak)
        {
            // A line taller than a page is not moved to a page of its own: it would leave this
            // one blank.
            if (m_lastLine && (hardBreak || line->GetSize().y <= height))
            {
                m_yOffset += lineY - m_rect.y;
                pages.starts.push_back(m_lastStart);
                pages.ends.push_back(m_lastLine->GetAbsoluteRange().GetEnd());
                pages.tops.push_back(m_yOffset);
                pages.firsts.push_back(m_lastStartNode);
                m_lastStart = line->GetAbsoluteRange().GetStart();
                m_lastStartNode = m_node;
            }
            m_lastLine = line;
            // The rest of a line taller than a page runs on over further pages.
            for (int left = line->GetSize().y - height; left >= 0; left -= height)
            {
                m_yOffset += height;
                pages.starts.push_back(m_lastStart);
                pages.ends.push_back(m_lastLine->GetAbsoluteRange().GetEnd());
                pages.tops.push_back(m_yOffset);
                pages.firsts.push_back(m_lastStartNode);
            }
        }
        m_lastLine = line;
    }
}

void CTextPageLayout::Finish()
{
    STextPages& pages = *m_pages;
    pages.starts.push_back(m_lastStart);
    pages.ends.push_back(pages.cutShort && m_lastLine ? m_lastLine->GetAbsoluteRange().GetEnd()
                                                      : m_buffer.GetOwnRange().GetEnd());
    pages.tops.push_back(m_yOffset);
    pages.firsts.push_back(m_lastStartNode);

    // The buffer's own size, as a layout at once leaves it.
    int height = 0;
    if (pages.cutShort)
    {
        height = m_space.y - (m_buffer.GetPosition().y + m_topMargin);
    }
    else if (auto last = m_buffer.GetChildren().GetLast(); last && last->GetData()->IsShown())
    {
        const wxRichTextObject* child = last->GetData();
        height = child->GetPosition().y - (m_buffer.GetPosition().y + m_topMargin) + child->GetCachedSize().y;
    }
    const auto sized = [&](int width)
    {
        wxRect margin, border, content(0, 0, width, height), padding, outline;
        wxRichTextObject::GetBoxRects(m_dc, &m_buffer, m_attr, margin, border, content, padding, outline);
        return margin.GetSize();
    };
    m_buffer.SetCachedSize(sized(m_maxWidth));
    m_buffer.SetMaxSize(sized(m_maxMaxWidth));
    m_buffer.SetMinSize(sized(m_maxMinWidth));
    m_done = true;
}

void CPreparedTextPrintout::OnPreparePrinting()
{
    m_use = false;
    if (m_pages && GetDC() && GetRichTextBuffer())
    {
        SPageDevice device;
        device.size = GetDC()->GetSize();
        GetPPIScreen(&device.screenPPI.x, &device.screenPPI.y);
        GetPPIPrinter(&device.printerPPI.x, &device.printerPPI.y);
        GetPageSizePixels(&device.pagePixels.x, &device.pagePixels.y);
        m_use = device == m_pages->device;
    }
    if (!m_use)
        wxRichTextPrintout::OnPreparePrinting();
}

void CPreparedTextPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo)
{
    if (!m_use)
    {
        wxRichTextPrintout::GetPageInfo(minPage, maxPage, selPageFrom, selPageTo);
        return;
    }
    *minPage = *selPageFrom = 1;
    *maxPage = *selPageTo = m_pages->Count();
}

bool CPreparedTextPrintout::HasPage(int page)
{
    return m_use ? page > 0 && page <= m_pages->Count() : wxRichTextPrintout::HasPage(page);
}

bool CPreparedTextPrintout::OnPrintPage(int page)
{
    if (!m_use)
        return wxRichTextPrintout::OnPrintPage(page);
    wxDC* dc = GetDC();
    if (!dc)
        return false;
    if (!HasPage(page))
        return true;
    wxRect text, header, footer;
    CalculateScaling(dc, text, header, footer);
    // The device as the plain printout leaves it for its header and footer, which are empty
    // here but would change how the text after them draws.
    if (page > 1 || GetHeaderFooterData().GetShowOnFirstPage())
    {
        dc->SetFont(GetHeaderFooterData().GetFont().IsOk() ? GetHeaderFooterData().GetFont() : *wxNORMAL_FONT);
        dc->SetTextForeground(GetHeaderFooterData().GetTextColour().IsOk() ? GetHeaderFooterData().GetTextColour()
                                                                           : *wxBLACK);
        dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }
    const wxRichTextRange range(m_pages->starts[page - 1], m_pages->ends[page - 1]);
    const wxPoint origin = dc->GetLogicalOrigin();
    const int top = page > 1 ? m_pages->tops[page - 2] : 0;
    if (top != origin.y)
        dc->SetLogicalOrigin(origin.x, origin.y + top);
    dc->SetClippingRegion(wxRect(text.x, text.y + top, text.width, text.height));
    DrawPageText(*GetRichTextBuffer(), m_pages->firsts[page - 1], *dc, range, text,
                 wxRICHTEXT_DRAW_IGNORE_CACHE | wxRICHTEXT_DRAW_PRINT);
    dc->DestroyClippingRegion();
    if (top != origin.y)
        dc->SetLogicalOrigin(origin.x, origin.y);
    return true;
}

} // namespace Tarvex::TvWin
