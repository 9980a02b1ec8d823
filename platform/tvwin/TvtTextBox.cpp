/*
 * Paints and navigates a long UTF-8 text without laying it all out, and pairs that window with a
 * styled text control in one panel that shows either of them. Positions in the lazy window are
 * byte offsets into the text, while m_top counts lines and m_left counts pixels. Input handlers
 * move the view through ScrollTo, which leaves the limits to UpdateScrollBars, or the caret
 * through MoveCaret, which scrolls it into view. Painting, measuring and hit testing walk the same
 * style runs with the same looks, so that a click lands on the character drawn there. Clear drops
 * the looks along with the text, so SetLook has to follow it.
 */
#include "tvwin/TvtTextBox.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Tarvex
{
namespace
{
using TvWin::CTextLines;
using TvWin::Utf8Bytes;
using TvWin::Utf8Characters;

constexpr int kMargin = 2; // pixels left of the text, as the styled box leaves

// Takes the length along, so the view needs no terminating zero. Bytes that are not valid UTF-8
// give an empty string.
wxString Wide(std::string_view text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

// Text for the clipboard held as UTF-8, as the toolkit hands it on: a copy of a long report
// held as wide characters would take four times its size.
class CUtf8Text : public wxDataObjectSimple
{
public:
    // The base class has overloads of the same names that take a data format. The overrides here
    // would hide them, which is why the using lines bring them back.
    explicit CUtf8Text(std::string text) : wxDataObjectSimple(wxDataFormat(wxDF_UNICODETEXT)), m_text(std::move(text)) {}
    using wxDataObjectSimple::GetDataHere;
    using wxDataObjectSimple::GetDataSize;
    using wxDataObjectSimple::SetData;
    // Has to agree with GetDataHere: the caller provides a buffer of this many bytes, and exactly
    // that many are copied, with no terminating zero.
    size_t GetDataSize() const override { return m_text.size(); }
    bool GetDataHere(void* buffer) const override
    {
        std::memcpy(buffer, m_text.data(), m_text.size());
        return true;
    }
    bool SetData(size_t length, const void* buffer) override
    {
        m_text.assign(static_cast<const char*>(buffer), length);
        return true;
    }

private:
    // Owned by the object, because the clipboard may hand the text on long after Copy has
    // returned.
    std::string m_text;
};
} // namespace

CTvtLazyText::CTvtLazyText(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxVSCROLL | wxHSCROLL | wxBORDER_NONE)
{
    // The background is not erased before painting, which avoids flicker and is what the buffered
    // paint DC expects. OnPaint therefore has to fill the whole window itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_IBEAM));
    Bind(wxEVT_PAINT, &CTvtLazyText::OnPaint, this);
    Bind(wxEVT_SIZE, &CTvtLazyText::OnSize, this);
    Bind(wxEVT_MOUSEWHEEL, &CTvtLazyText::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &CTvtLazyText::OnKey, this);
    for (const auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
                            wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
                            wxEVT_SCROLLWIN_THUMBRELEASE})
    {
        Bind(type, &CTvtLazyText::OnScroll, this);
    }
    for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION})
    {
        Bind(type, &CTvtLazyText::OnMouse, this);
    }
    // wxWidgets requires a window that captures the mouse to handle this event. The capture is
    // already gone, so only the drag and its timer end here, without a ReleaseMouse.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_dragging = false;
        m_dragTimer.Stop();
    });
    // The caret is drawn only while the window has the focus, so gaining or losing it needs a
    // repaint.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) { Refresh(); event.Skip(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) { Refresh(); event.Skip(); });
    m_dragTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnDrag(); });
    // Besides emptying the text this measures the plain font, so the line height that PageLines
    // divides by is set before the first event arrives.
    Clear();
}

CTvtLazyText::~CTvtLazyText()
{
    // Gone with a button still held (the report closed from the keyboard or by the program),
    // the box must not leave the toolkit holding the mouse for it.
    m_dragTimer.Stop();
    if (HasCapture())
        ReleaseMouse();
}

namespace
{
// A text this long is freed by the releaser, not on the window's thread.
constexpr std::size_t kReleaseAwayBytes = std::size_t{4} << 20;

// One releaser shared by the boxes, made on first use so that it does not depend on the order in
// which statics are set up.
std::function<void(std::function<void()>)>& Releaser()
{
    static std::function<void(std::function<void()>)> release;
    return release;
}
} // namespace

// While no releaser is set, Clear frees a text of any length on the calling thread.
void CTvtLazyText::SetReleaser(std::function<void(std::function<void()>)> release)
{
    Releaser() = std::move(release);
}

void CTvtLazyText::Clear()
{
    // The job does nothing when run: the text goes when the last copy of the job is destroyed. It
    // sits in a shared_ptr because a std::function must be copyable, and a captured text would be
    // copied with it.
    if (m_lines.Size() >= kReleaseAwayBytes && Releaser())
        Releaser()([gone = std::make_shared<TvWin::CTextLines>(std::move(m_lines))] {});
    // Needed after the move too, which leaves m_lines valid but with unspecified content.
    m_lines.Clear();
    m_looks.clear();
    m_plain.font = GetFont();
    m_plain.fore = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    m_plain.back = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    int width = 0, height = 0, descent = 0;
    GetTextExtent("0", &width, &height, &descent, nullptr, &m_plain.font);
    // The measured height includes the descent: a height of 16 with a descent of 4 puts the
    // baseline 12 pixels down.
    m_plain.ascent = height - descent;
    m_ascent = m_plain.ascent;
    m_descent = descent;
    m_lineHeight = std::max(1, height);
    m_charWidth = std::max(1, width);
    m_widest = 0;
    m_top = 0;
    m_left = 0;
    m_selection = {};
    m_column = 0;
    UpdateScrollBars();
    Refresh();
}

void CTvtLazyText::SetLook(CTextLines::Style style, const wxFont& font, const wxColour& fore, const wxColour& back,
                           bool fixed)
{
    // Styles skipped over get the plain look: setting style 3 first makes four entries, with 0 to
    // 2 plain.
    if (m_looks.size() <= style)
        m_looks.resize(style + 1u, m_plain);
    SLook& look = m_looks[style];
    look.font = font;
    look.fore = fore;
    look.back = back;
    int width = 0, height = 0, descent = 0;
    GetTextExtent("0", &width, &height, &descent, nullptr, &font);
    look.ascent = height - descent;
    look.advance = 0.0;
    if (fixed)
    {
        // Measuring 1000 digits keeps the fraction of the advance. If they take 7801 pixels the
        // advance is 7.801, whereas a single digit rounded to 8 would be about 20 pixels off after
        // 100 characters. An advance of 0 marks a look whose text has to be measured.
        int across = 0;
        GetTextExtent(wxString(wxT('0'), 1000), &across, nullptr, nullptr, nullptr, &font);
        look.advance = across / 1000.0;
    }
    // Every line as high as the tallest look, as the styled box sets them.
    if (m_looks.size() == 1 && m_lines.Empty())
    {
        // The first look of an empty text replaces the plain font's metrics; later ones can only
        // raise them.
        m_ascent = 0;
        m_descent = 0;
    }
    // Ascent and descent grow separately so that the looks share a baseline. Looks of 12 + 3 and
    // 10 + 5 pixels need a line of 17, though each is 15 high.
    m_ascent = std::max(m_ascent, look.ascent);
    m_descent = std::max(m_descent, descent);
    m_lineHeight = std::max(1, m_ascent + m_descent);
    if (fixed)
        m_charWidth = std::max(1, width);
}

// A style without a look of its own is drawn plain. The reference points into m_looks, so it must
// not be kept across SetLook or Clear.
const CTvtLazyText::SLook& CTvtLazyText::LookOf(CTextLines::Style style) const
{
    return style < m_looks.size() ? m_looks[style] : m_plain;
}

// Fits the scroll bars to the text as it now stands. When the text has grown, m_top and m_left
// stay where they are, so the view does not jump.
void CTvtLazyText::Appended()
{
    UpdateScrollBars();
    // Only lines that reach the screen need drawing.
    Refresh();
}

// Counts whole lines only: 100 pixels at 16 a line give 6. It is at least 1 even for a window
// without a size yet, so paging still moves.
int CTvtLazyText::PageLines() const
{
    return std::max(1, GetClientSize().y / m_lineHeight);
}

// Laying out the whole text to find its width would be slow, so this is the longest line times the
// character width, or the widest line painted so far if that is more. The cap of 2^30 leaves room
// to add the margins within an int.
int CTvtLazyText::TextWidth() const
{
    const std::size_t estimate = m_lines.LongestLine() * static_cast<std::size_t>(m_charWidth);
    return static_cast<int>(std::min<std::size_t>(std::max<std::size_t>(estimate, m_widest), 1u << 30)) + 2 * kMargin;
}

void CTvtLazyText::UpdateScrollBars()
{
    const int page = PageLines();
    const std::size_t lines = m_lines.Lines();
    // 100 lines on a page of 30 give a last top of 70. The test comes before the subtraction
    // because a text shorter than the page would wrap around in unsigned arithmetic.
    const std::size_t lastTop = lines > static_cast<std::size_t>(page) ? lines - page : 0;
    m_top = std::min(m_top, lastTop);
    const int width = TextWidth();
    const int across = GetClientSize().x;
    m_left = std::clamp(m_left, 0, std::max(0, width - across));
    SetScrollbar(wxVERTICAL, static_cast<int>(m_top), page, static_cast<int>(std::min<std::size_t>(lines, INT_MAX)));
    SetScrollbar(wxHORIZONTAL, m_left, std::max(1, across), width);
}

// A top past the end or a left out of range may be passed, as UpdateScrollBars pulls both back.
// Comparing after that saves a repaint when the view is already at the edge. A top below zero must
// be clamped by the caller, since the type is unsigned.
void CTvtLazyText::ScrollTo(std::size_t top, int left)
{
    const std::size_t oldTop = m_top;
    const int oldLeft = m_left;
    m_top = top;
    m_left = left;
    UpdateScrollBars();
    if (m_top != oldTop || m_left != oldLeft)
        Refresh();
}

// Splits the line's style runs at the ends of the selection, so that a piece is either wholly
// selected or wholly not. A run of 10 to 20 with 13 to 16 selected comes out as 10-13, 13-16 and
// 16-20. An empty selection inside a run cuts it too, and OnPaint finds the caret's place from
// that cut.
template <class Take> void CTvtLazyText::Pieces(std::size_t line, const Take& take) const
{
    const std::size_t from = m_selection.From();
    const std::size_t to = m_selection.To();
    m_lines.Runs(m_lines.LineStart(line), m_lines.LineEnd(line),
                 [&](std::size_t start, std::size_t end, CTextLines::Style style)
                 {
                     const SLook& look = LookOf(style);
                     for (const std::size_t cut : {from, to})
                     {
                         if (cut > start && cut < end)
                         {
                             take(start, cut, look, start >= from && start < to);
                             start = cut;
                         }
                     }
                     take(start, end, look, start >= from && start < to);
                 });
}

// Measures from the start of the line, without the margin or the scrolling, which PointOf and
// ShowPosition add. The sum stays fractional until the end so that rounding does not build up over
// the runs.
int CTvtLazyText::XOf(std::size_t position) const
{
    const std::size_t line = m_lines.LineOf(position);
    const std::string_view text = m_lines.Line(line);
    const std::size_t lineStart = m_lines.LineStart(line);
    wxClientDC dc(const_cast<CTvtLazyText*>(this));
    double x = 0;
    m_lines.Runs(lineStart, position,
                 [&](std::size_t start, std::size_t end, CTextLines::Style style)
                 { x += WidthOf(dc, LookOf(style), text.substr(start - lineStart, end - start)); });
    return static_cast<int>(std::lround(x));
}

// A fixed look costs only a character count: 10 characters at 7.5 make 75 pixels. Any other look
// is measured, which leaves its font selected in the DC.
double CTvtLazyText::WidthOf(wxDC& dc, const SLook& look, std::string_view text) const
{
    if (look.advance > 0)
        return look.advance * static_cast<double>(Utf8Characters(text));
    dc.SetFont(look.font);
    return dc.GetTextExtent(Wide(text)).x;
}

wxPoint CTvtLazyText::PointOf(std::size_t position) const
{
    const auto line = static_cast<long long>(m_lines.LineOf(position));
    return wxPoint(XOf(position) + kMargin - m_left, static_cast<int>((line - static_cast<long long>(m_top)) * m_lineHeight));
}

std::size_t CTvtLazyText::PositionAt(const wxPoint& point) const
{
    // Division truncates towards zero, so points above the window are counted apart: at 16 pixels
    // a line, y of -1 to -16 is row -1 and -17 is row -2. A plain division would put -1 in row 0.
    const long long row = point.y >= 0 ? point.y / m_lineHeight : -1 - (-point.y - 1) / m_lineHeight;
    const long long last = static_cast<long long>(m_lines.Lines()) - 1;
    const auto line = static_cast<std::size_t>(std::clamp(static_cast<long long>(m_top) + row, 0LL, last));
    const std::string_view text = m_lines.Line(line);
    const std::size_t lineStart = m_lines.LineStart(line);
    const int wanted = point.x + m_left - kMargin;
    wxClientDC dc(const_cast<CTvtLazyText*>(this));
    // Stands when no character boundary is found below, as for a point right of the text.
    std::size_t found = m_lines.LineEnd(line);
    bool done = false;
    double x = 0;
    m_lines.Runs(lineStart, found,
                 [&](std::size_t start, std::size_t end, CTextLines::Style style)
                 {
                     if (done)
                         return;
                     const std::string_view piece = text.substr(start - lineStart, end - start);
                     const SLook& look = LookOf(style);
                     if (look.advance > 0)
                     {
                         const std::size_t characters = Utf8Characters(piece);
                         // Rounds to the nearest character boundary: with an advance of 8, a point
                         // 11 pixels into the run gives 1 and one 13 pixels in gives 2. A result
                         // equal to the run's length is left to the next run, or to the line end.
                         const double before = std::floor((wanted - x) / look.advance + 0.5);
                         if (before < static_cast<double>(characters))
                         {
                             found = start + Utf8Bytes(piece, static_cast<std::size_t>(std::max(0.0, before)));
                             done = true;
                             return;
                         }
                         x += look.advance * static_cast<double>(characters);
                         return;
                     }
                     const wxString wide = Wide(piece);
                     dc.SetFont(look.font);
                     wxArrayInt widths;
                     // The extents are cumulative, so the entry before a character's own is its
                     // left edge.
                     dc.GetPartialTextExtents(wide, widths);
                     for (std::size_t i = 0; i < widths.size(); ++i)
                     {
                         const int left = i > 0 ? widths[i - 1] : 0;
                         // Nearer the character's left edge than its right: before it.
                         if (wanted < x + (left + widths[i]) / 2)
                         {
                             found = start + Utf8Bytes(piece, i);
                             done = true;
                             return;
                         }
                     }
                     if (!widths.empty())
                         x += widths.back();
                 });
    return found;
}

// The caret goes to `to`, which may lie before `from`. Unlike MoveCaret this does not scroll the
// selection into view.
void CTvtLazyText::SetSelection(std::size_t from, std::size_t to)
{
    m_selection.anchor = m_lines.CharStart(from);
    m_selection.caret = m_lines.CharStart(to);
    m_column = m_lines.ColumnOf(m_selection.caret);
    Refresh();
}

void CTvtLazyText::Copy() const
{
    // An empty selection is turned away before the clipboard is opened, so what it held stays
    // there.
    if (m_selection.Empty() || !wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the object, so it is not deleted here.
    wxTheClipboard->SetData(new CUtf8Text(SelectedText()));
    wxTheClipboard->Close();
}

void CTvtLazyText::ShowPosition(std::size_t position)
{
    position = std::min(position, m_lines.Size());
    const std::size_t line = m_lines.LineOf(position);
    const auto page = static_cast<std::size_t>(PageLines());
    std::size_t top = m_top;
    if (line < top)
        top = line;
    else if (line >= top + page)
        top = line - page + 1;
    const int x = XOf(position) + kMargin;
    const int across = GetClientSize().x;
    // Sideways the view jumps further, so that typing the arrow key does not scroll at each step.
    // In a window 800 wide at left 0, an x of 1000 moves left to 400 and so appears at 600, three
    // quarters across.
    int left = m_left;
    if (x < left)
        left = std::max(0, x - across / 4);
    else if (x >= left + across - kMargin)
        left = x - across * 3 / 4;
    ScrollTo(top, left);
}

// Vertical moves pass keepColumn, so m_column still says 40 after the caret has crossed a line of
// 10 characters, and later lines can aim for it again.
void CTvtLazyText::MoveCaret(std::size_t position, bool extend, bool keepColumn)
{
    m_selection.MoveTo(position, extend);
    if (!keepColumn)
        m_column = m_lines.ColumnOf(position);
    ShowPosition(position);
    // ShowPosition repaints only if the view moved, but the caret and the selection have changed
    // in any case.
    Refresh();
}

void CTvtLazyText::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxColour paper = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour marked = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour markedText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    dc.SetBackground(wxBrush(paper));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize size = GetClientSize();
    // One line more than PageLines, for the line cut off by the bottom edge.
    const std::size_t end = std::min(m_lines.Lines(), m_top + static_cast<std::size_t>(PageLines()) + 1);
    const bool focused = HasFocus();
    for (std::size_t line = m_top; line < end; ++line)
    {
        const int y = static_cast<int>(line - m_top) * m_lineHeight;
        const std::string_view text = m_lines.Line(line);
        const std::size_t lineStart = m_lines.LineStart(line);
        const std::size_t lineEnd = m_lines.LineEnd(line);
        double x = kMargin - m_left;
        int caretX = -1;
        Pieces(line,
               [&](std::size_t start, std::size_t stop, const SLook& look, bool selected)
               {
                   // Pieces cuts at both ends of the selection, and the caret is one of them, so a
                   // caret within the line is the start of a piece.
                   if (start == m_selection.caret)
                       caretX = static_cast<int>(std::lround(x));
                   std::string_view piece = text.substr(start - lineStart, stop - start);
                   // Nothing is drawn right of the window, but the width still counts towards the
                   // caret's place and m_widest.
                   if (x >= size.x)
                   {
                       x += WidthOf(dc, look, piece);
                       return;
                   }
                   double width = 0;
                   double left = x;
                   if (look.advance > 0)
                   {
                       // Only the characters on screen are laid out.
                       const std::size_t characters = Utf8Characters(piece);
                       // Taken before the piece is trimmed, because x has to advance by the whole
                       // of it.
                       width = look.advance * static_cast<double>(characters);
                       // With an advance of 8, x at -100 and a window 800 wide, 12 characters are
                       // skipped and the piece ends after 114, both counted from its start.
                       // Drawing then begins at -4, so a partly visible character is kept at
                       // either edge.
                       const auto skip = static_cast<std::size_t>(std::clamp(std::floor(-x / look.advance), 0.0, double(characters)));
                       const auto shown = static_cast<std::size_t>(
                           std::clamp(std::ceil((size.x - x) / look.advance) + 1, 0.0, double(characters)));
                       left = x + look.advance * static_cast<double>(skip);
                       const std::size_t from = Utf8Bytes(piece, skip);
                       piece = piece.substr(from, Utf8Bytes(piece, shown) - from);
                   }
                   const wxString wide = Wide(piece);
                   dc.SetFont(look.font);
                   if (look.advance <= 0)
                       width = dc.GetTextExtent(wide).x;
                   if (x + width > 0)
                   {
                       const int from = static_cast<int>(std::lround(x));
                       if (selected || look.back != paper)
                       {
                           dc.SetBrush(wxBrush(selected ? marked : look.back));
                           // The width is the difference of two rounded edges, so neighbouring
                           // pieces meet without a gap or an overlap.
                           dc.DrawRectangle(from, y, static_cast<int>(std::lround(x + width)) - from, m_lineHeight);
                       }
                       dc.SetTextForeground(selected ? markedText : look.fore);
                       // Moves a smaller look down to the common baseline: an ascent of 10 on a
                       // line with 12 starts 2 pixels lower.
                       dc.DrawText(wide, static_cast<int>(std::lround(left)), y + m_ascent - look.ascent);
                   }
                   x += width;
               });
        // Takes the scrolling and the margin back out, leaving the width of the line itself.
        m_widest = std::max(m_widest, static_cast<int>(std::lround(x)) + m_left - kMargin);
        // A caret at the line's end stands where the last piece stopped.
        if (m_selection.caret == lineEnd && caretX < 0)
            caretX = static_cast<int>(std::lround(x));
        // A line end in the selection shows as a little marked room after the line.
        if (lineEnd < m_lines.Size() && lineEnd >= m_selection.From() && lineEnd < m_selection.To())
        {
            dc.SetBrush(wxBrush(marked));
            dc.DrawRectangle(static_cast<int>(std::lround(x)), y, m_charWidth, m_lineHeight);
        }
        if (focused && caretX >= 0 && m_lines.LineOf(m_selection.caret) == line)
        {
            dc.SetBrush(wxBrush(m_plain.fore));
            dc.DrawRectangle(caretX, y, 1, m_lineHeight);
        }
    }
}

void CTvtLazyText::OnSize(wxSizeEvent& event)
{
    // A taller window may pull the top back: of 100 lines with 70 at the top, a page grown from 30
    // to 40 makes it 60.
    UpdateScrollBars();
    Refresh();
    event.Skip();
}

void CTvtLazyText::OnScroll(wxScrollWinEvent& event)
{
    const bool down = event.GetOrientation() == wxVERTICAL;
    const auto type = event.GetEventType();
    const long long page = down ? PageLines() : std::max(1, GetClientSize().x * 3 / 4);
    const long long step = down ? 1 : m_charWidth * 3;
    // Signed, so that a step up from near the start goes below zero and is clamped further down
    // instead of wrapping around. The bottom case overshoots on purpose, and ScrollTo brings it
    // back to the last full page.
    long long at = down ? static_cast<long long>(m_top) : m_left;
    if (type == wxEVT_SCROLLWIN_TOP)
        at = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        at = down ? static_cast<long long>(m_lines.Lines()) : TextWidth();
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        at -= step;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        at += step;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        at -= page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        at += page;
    else
        at = event.GetPosition();
    at = std::max(0LL, at);
    if (down)
        ScrollTo(static_cast<std::size_t>(at), m_left);
    else
        ScrollTo(m_top, static_cast<int>(std::min<long long>(at, INT_MAX)));
}

void CTvtLazyText::OnWheel(wxMouseEvent& event)
{
    const int notches = event.GetWheelRotation() / std::max(1, event.GetWheelDelta());
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL || event.ShiftDown())
    {
        ScrollTo(m_top, std::max(0, m_left + notches * m_charWidth * 6));
        return;
    }
    const long long lines = static_cast<long long>(notches) * std::max(1, event.GetLinesPerAction());
    // Turning the wheel away from the user is positive and moves up: one notch of 3 lines takes
    // the top from 10 to 7.
    ScrollTo(static_cast<std::size_t>(std::max(0LL, static_cast<long long>(m_top) - lines)), m_left);
}

void CTvtLazyText::OnKey(wxKeyEvent& event)
{
    const bool shift = event.ShiftDown();
    const bool control = event.ControlDown();
    const std::size_t caret = m_selection.caret;
    const std::size_t line = m_lines.LineOf(caret);
    const auto page = static_cast<std::size_t>(PageLines());
    const std::size_t lastLine = m_lines.Lines() - 1;
    const auto toLine = [&](std::size_t target)
    {
        const std::size_t top = m_top;
        MoveCaret(m_lines.PositionAt(target, m_column), shift, true);
        return top;
    };
    switch (event.GetKeyCode())
    {
    case 'C':
    case WXK_INSERT:
        // Without Control the key is not handled here and reaches the Skip at the end.
        if (!control)
            break;
        Copy();
        return;
    case 'A':
        if (!control)
            break;
        SelectAll();
        return;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        // A plain arrow with a selection drops it and goes to its edge on that side, without a
        // further step.
        if (!shift && !m_selection.Empty())
            MoveCaret(m_selection.From(), false);
        else
            MoveCaret(control ? m_lines.WordStart(m_lines.PreviousChar(caret)) : m_lines.PreviousChar(caret), shift);
        return;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        if (!shift && !m_selection.Empty())
            MoveCaret(m_selection.To(), false);
        else
            MoveCaret(control ? m_lines.WordEnd(m_lines.NextChar(caret)) : m_lines.NextChar(caret), shift);
        return;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        // With Control the view scrolls and the caret stays where it is.
        if (control)
            ScrollTo(m_top > 0 ? m_top - 1 : 0, m_left);
        else
            toLine(line > 0 ? line - 1 : 0);
        return;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        if (control)
            ScrollTo(m_top + 1, m_left);
        else
            toLine(std::min(lastLine, line + 1));
        return;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
    {
        // The page moves with the caret, as in the styled box.
        const std::size_t top = m_top;
        toLine(line > page ? line - page : 0);
        ScrollTo(top > page ? top - page : 0, m_left);
        return;
    }
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
    {
        const std::size_t top = m_top;
        toLine(std::min(lastLine, line + page));
        ScrollTo(std::max(m_top, top + page), m_left);
        return;
    }
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        MoveCaret(control ? 0 : m_lines.LineStart(line), shift);
        return;
    case WXK_END:
    case WXK_NUMPAD_END:
        MoveCaret(control ? m_lines.Size() : m_lines.LineEnd(line), shift);
        return;
    default:
        break;
    }
    event.Skip();
}

void CTvtLazyText::OnMouse(wxMouseEvent& event)
{
    const auto type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN)
    {
        SetFocus();
        // The capture keeps motion and the button's release coming to this window when the pointer
        // leaves it.
        if (!HasCapture())
            CaptureMouse();
        m_dragging = true;
        MoveCaret(PositionAt(event.GetPosition()), event.ShiftDown());
    }
    else if (type == wxEVT_LEFT_DCLICK)
    {
        // No drag begins here, so moving the mouse afterwards leaves the word selected.
        const std::size_t at = PositionAt(event.GetPosition());
        SetSelection(m_lines.WordStart(at), m_lines.WordEnd(at));
    }
    else if (type == wxEVT_MOTION && m_dragging && event.LeftIsDown())
    {
        m_dragAt = event.GetPosition();
        // A pointer held still outside sends no motion events, so a timer keeps the text scrolling
        // through OnDrag until it comes back or the button is released.
        const bool outside = m_dragAt.y < 0 || m_dragAt.y >= GetClientSize().y;
        if (outside && !m_dragTimer.IsRunning())
            m_dragTimer.Start(40);
        else if (!outside)
            m_dragTimer.Stop();
        MoveCaret(PositionAt(m_dragAt), true);
    }
    else if (type == wxEVT_LEFT_UP)
    {
        m_dragging = false;
        m_dragTimer.Stop();
        if (HasCapture())
            ReleaseMouse();
    }
    event.Skip();
}

void CTvtLazyText::OnDrag()
{
    if (!m_dragging)
    {
        m_dragTimer.Stop();
        return;
    }
    // Further from the text, faster.
    const int height = GetClientSize().y;
    // The distance outside the window, negative above it. At 16 pixels a line, 1 pixel below
    // scrolls 1 line, 41 pixels scroll 3, and 20 pixels above scroll 2 up.
    const int beyond = m_dragAt.y < 0 ? m_dragAt.y : m_dragAt.y - height + 1;
    const long long lines = beyond / m_lineHeight + (beyond < 0 ? -1 : 1);
    ScrollTo(static_cast<std::size_t>(std::max(0LL, static_cast<long long>(m_top) + lines)), m_left);
    // Looked up after the scrolling, so that the selection reaches the lines just shown. MoveCaret
    // is not used because it would scroll once more.
    m_selection.MoveTo(PositionAt(m_dragAt), true);
    m_column = m_lines.ColumnOf(m_selection.caret);
    Refresh();
}

CTvtTextBox::CTvtTextBox(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      m_styled(new wxStyledTextCtrl(this, wxID_ANY)), m_lazy(new CTvtLazyText(this))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_styled, 1, wxEXPAND);
    sizer->Add(m_lazy, 1, wxEXPAND);
    SetSizer(sizer);
    // A hidden window gets no room from the sizer, so the one shown fills the panel.
    m_lazy->Hide();
    wxPanel::SetFont(m_styled->GetFont());
    m_lazy->SetFont(m_styled->GetFont());
    // The box's owner listens for right clicks on the box, whichever shows the text.
    for (wxWindow* inner : {static_cast<wxWindow*>(m_styled), static_cast<wxWindow*>(m_lazy)})
    {
        inner->Bind(wxEVT_RIGHT_UP,
                    [this, inner](wxMouseEvent& event)
                    {
                        event.Skip();
                        // The copy is sent as if it came from this panel, with its object, id and
                        // coordinates, so the owner need not know which inner window was clicked.
                        // The position goes by way of the screen because the two windows have
                        // their own origins.
                        wxMouseEvent up(event);
                        up.SetEventObject(this);
                        up.SetId(GetId());
                        const wxPoint at = ScreenToClient(inner->ClientToScreen(event.GetPosition()));
                        up.m_x = at.x;
                        up.m_y = at.y;
                        GetEventHandler()->ProcessEvent(up);
                    });
    }
}

// Only swaps which window is visible; the text is not carried from one to the other.
void CTvtTextBox::ShowLazy(bool lazy)
{
    if (lazy == ShowsLazy())
        return;
    // Asked before the swap, since hiding a window takes the focus from it.
    const bool focused = m_styled->HasFocus() || m_lazy->HasFocus();
    m_lazy->Show(lazy);
    m_styled->Show(!lazy);
    Layout();
    if (focused)
        (lazy ? static_cast<wxWindow*>(m_lazy) : m_styled)->SetFocus();
}

wxString CTvtTextBox::GetValue() const
{
    return ShowsLazy() ? Wide(m_lazy->Lines().Text()) : m_styled->GetValue();
}

long CTvtTextBox::GetLastPosition() const
{
    // Counts bytes of UTF-8, so with text beyond ASCII it can be more than the length of GetValue.
    return ShowsLazy() ? static_cast<long>(m_lazy->Lines().Size()) : m_styled->GetLastPosition();
}

void CTvtTextBox::ShowPosition(long position)
{
    // A negative position becomes 0; converted to an unsigned type as it is, it would turn into a
    // huge one and show the end of the text.
    if (ShowsLazy())
        m_lazy->ShowPosition(static_cast<std::size_t>(std::max(0L, position)));
    else
        m_styled->ShowPosition(position);
}

int CTvtTextBox::GetNumberOfLines() const
{
    return ShowsLazy() ? static_cast<int>(m_lazy->Lines().Lines()) : m_styled->GetNumberOfLines();
}

// Both inner windows take the font, shown or hidden, so that it holds after ShowLazy switches. The
// answer is true whether or not the font differs.
bool CTvtTextBox::SetFont(const wxFont& font)
{
    wxPanel::SetFont(font);
    m_styled->SetFont(font);
    m_lazy->SetFont(font);
    return true;
}

} // namespace Tarvex
