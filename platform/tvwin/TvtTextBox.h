#pragma once

// The report window's text box. A report of the usual size goes into a styled text box; a long
// one, which that box would hold twice over (a style byte beside every character, and more),
// goes into a view that holds the text once (CTextLines) and lays out and draws only the lines
// on screen. The user scrolls, selects and copies in either alike.

#include "tvwin/core/TextLines.h"

#include <wx/panel.h>
#include <wx/stc/stc.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvex
{

class CTvtLazyText : public wxWindow
{
public:
    explicit CTvtLazyText(wxWindow* parent);
    ~CTvtLazyText() override;

    // Empties the box. A long text's lines are freed by the releaser when one is set: freeing
    // a long report's hundreds of megabytes held the window for a good part of a second.
    void Clear();
    // Runs the job that frees what a box let go of, perhaps on another thread; none: freed at
    // once, on the box's thread.
    static void SetReleaser(std::function<void(std::function<void()>)> release);
    // How text of `style` is drawn; `fixed` for a font in which every character is as wide.
    void SetLook(TvWin::CTextLines::Style style, const wxFont& font, const wxColour& fore, const wxColour& back,
                 bool fixed);
    void Append(std::string_view text, TvWin::CTextLines::Style style) { m_lines.Append(text, style); }
    // Shows what was appended since: the scroll bars, and the lines on screen.
    void Appended();

    const TvWin::CTextLines& Lines() const { return m_lines; }
    const TvWin::STextSelection& Selection() const { return m_selection; }
    void SetSelection(std::size_t from, std::size_t to);
    std::string SelectedText() const { return m_lines.Text(m_selection.From(), m_selection.To()); }
    void SelectAll() { SetSelection(0, m_lines.Size()); }
    // The selection to the clipboard, as UTF-8 text.
    void Copy() const;
    // Scrolls as little as it takes for `position` to be on screen.
    void ShowPosition(std::size_t position);
    // The text position under a point of the window.
    std::size_t PositionAt(const wxPoint& point) const;

    struct SLook
    {
        wxFont font;
        wxColour fore;
        wxColour back;
        int ascent = 0;
        // Of each character, for a fixed font: a long row is then measured and cut to the
        // screen without laying it all out.
        double advance = 0.0;
    };
    // How the character at `position` is drawn.
    const SLook& LookAt(std::size_t position) const { return LookOf(m_lines.StyleAt(position)); }
    // Where `position` is drawn in the window (its left edge and the top of its line), when its
    // line is on screen.
    wxPoint PointOf(std::size_t position) const;

private:
    const SLook& LookOf(TvWin::CTextLines::Style style) const;
    // Each piece of the line in one look, cut where the selection starts and ends: `take(start,
    // end, look, selected)`.
    template <class Take> void Pieces(std::size_t line, const Take& take) const;
    // Where `position` is drawn across its line, in pixels from the text's left edge.
    int XOf(std::size_t position) const;
    double WidthOf(wxDC& dc, const SLook& look, std::string_view text) const;
    int PageLines() const;
    int TextWidth() const;
    void ScrollTo(std::size_t top, int left);
    void UpdateScrollBars();
    void MoveCaret(std::size_t position, bool extend, bool keepColumn = false);

    void OnPaint(wxPaintEvent&);
    void OnSize(wxSizeEvent&);
    void OnScroll(wxScrollWinEvent&);
    void OnWheel(wxMouseEvent&);
    void OnKey(wxKeyEvent&);
    void OnMouse(wxMouseEvent&);
    void OnDrag();

    TvWin::CTextLines m_lines;
    std::vector<SLook> m_looks; // by style
    SLook m_plain;
    int m_lineHeight = 1;
    int m_ascent = 0;
    int m_descent = 0;
    int m_charWidth = 1; // of the fixed font: the widest line's width without laying it out
    int m_widest = 0;    // the widest line drawn so far, in pixels
    std::size_t m_top = 0;
    int m_left = 0;
    TvWin::STextSelection m_selection;
    std::size_t m_column = 0; // where Up and Down keep the caret
    bool m_dragging = false;
    wxPoint m_dragAt;
    wxTimer m_dragTimer; // scrolls on while the mouse is held above or below the text
};

class CTvtTextBox : public wxPanel
{
public:
    explicit CTvtTextBox(wxWindow* parent);

    wxStyledTextCtrl* Styled() const { return m_styled; }
    CTvtLazyText* Lazy() const { return m_lazy; }
    void ShowLazy(bool lazy);
    bool ShowsLazy() const { return m_lazy->IsShown(); }

    // Of the text shown, whichever box shows it; positions count bytes of UTF-8.
    wxString GetValue() const;
    long GetLastPosition() const;
    void ShowPosition(long position);
    bool IsEmpty() const { return GetLastPosition() == 0; }
    int GetNumberOfLines() const;

    // Both boxes take the font, which sets the report's body text.
    bool SetFont(const wxFont& font) override;

private:
    wxStyledTextCtrl* m_styled;
    CTvtLazyText* m_lazy;
};

} // namespace Tarvex
