#include "tvwin/TvtView.h"

#include "tvutil/format/TvtExport.h"
#include "tvwin/core/PromptService.h"
#include "tvwin/TvtMarkup.h"
#include "tvwin/core/TextPageFit.h"
#include "tvwin/TextPages.h"
#include "tvwin/WriteProgress.h"

#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/cmndata.h>
#include <wx/dcscreen.h>
#include <wx/paper.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/settings.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <optional>
#include <stdexcept>
#include <string>
#include <chrono>
#include <cstdint>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <functional>
#include <utility>
#include <limits>
#include <vector>

namespace Tarvex
{
namespace
{
wxColour ColourOf(const std::string& name)
{
    const unsigned rgb = TvWin::MarkupColour(name);
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

int HeadingPoints(int heading, int body)
{
    switch (heading)
    {
    case 1:
        return body + 6;
    case 2:
        return body + 4;
    case 3:
        return body + 2;
    default:
        return body;
    }
}
} // namespace

void CTvtOutputView::RecreateOutputView()
{
    // The old text goes before the new one is written: a long report is then never held twice,
    // and a text box does not lay out the old text in the idle time that a long build's
    // progress lets through.
    StopReadingOutput();
    ClearShownOutput();
    std::string().swap(m_output);
    m_rewrite = {};
    ProduceOutput();
    LayOutOutput();
}

namespace
{
bool GoOn()
{
    return true;
}

class CJoinedMarkup : public ITvtMarkupSink
{
public:
    explicit CJoinedMarkup(std::string& whole) : m_whole(whole) {}
    void Take(std::string_view piece) override { m_whole += piece; }

private:
    std::string& m_whole;
};
} // namespace

std::string CTvtOutputView::WholeOutput() const
{
    if (!m_rewrite)
    {
        return m_output;
    }
    std::string whole;
    CJoinedMarkup join(whole);
    return m_rewrite(join, GoOn) ? whole : std::string();
}

CTvtOutputView::FRewrite CTvtOutputView::OutputWriter() const
{
    if (m_rewrite)
    {
        return m_rewrite;
    }
    // The markup is not changed while a writer runs (StopReadingOutput waits for it first).
    return [this](ITvtMarkupSink& sink, const std::function<bool()>&)
    {
        if (!m_output.empty())
        {
            sink.Take(m_output);
        }
        return true;
    };
}

namespace
{
// The window's text is read-only to the user only: the view writes it.
void ClearText(wxStyledTextCtrl& text)
{
    text.SetReadOnly(false);
    text.ClearAll();
    text.SetReadOnly(true);
}
} // namespace

CTvtView::CTvtView() = default;

CTvtView::~CTvtView()
{
    StopReadingOutput();
    // The window goes a turn of the event loop after its view: its text goes at once.
    if (m_box && !m_box->IsBeingDeleted())
    {
        ClearShownOutput();
    }
}

// The text of a report with its styles as spans over it: built once, then shown in the
// window or turned into a document for printing. The text stays UTF-8 (a wide string would
// take four bytes a character); spans count characters, as the window does, and bytes.
struct CTvtView::SStyledText
{
    struct SStyle
    {
        unsigned rgb = 0;
        int points = 0;
        bool bold = false;
        bool shaded = false;
        bool fixed = false;
        bool operator==(const SStyle&) const = default;
    };
    struct SSpan
    {
        long start = 0; // characters
        long end = 0;
        std::size_t byteStart = 0;
        std::size_t byteEnd = 0;
        SStyle style;
    };
    std::string text;
    long characters = 0;
    std::vector<SSpan> spans;

    void Append(std::string_view piece, const SStyle& style)
    {
        const long start = characters;
        const std::size_t byteStart = text.size();
        text += piece;
        characters += TvtTextLength(piece);
        if (!spans.empty() && spans.back().end == start && spans.back().style == style)
        {
            spans.back().end = characters;
            spans.back().byteEnd = text.size();
        }
        else if (characters > start)
        {
            spans.push_back(SSpan{start, characters, byteStart, text.size(), style});
        }
    }
};

namespace
{
wxTextAttr AttrOf(const CTvtView::SStyledText::SStyle& style, const wxFont& base, double scale = 1.0)
{
    wxFont font = base;
    if (scale == 1.0)
        font.SetPointSize(style.points);
    else
        font.SetFractionalPointSize(style.points * scale);
    font.SetWeight(style.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    if (style.fixed)
    {
        font.SetFamily(wxFONTFAMILY_TELETYPE);
        font.SetFaceName("DejaVu Sans Mono");
    }
    wxTextAttr attr(wxColour((style.rgb >> 16) & 0xFF, (style.rgb >> 8) & 0xFF, style.rgb & 0xFF));
    attr.SetFont(font);
    if (style.shaded)
    {
        attr.SetBackgroundColour(wxColour(232, 232, 240));
    }
    return attr;
}
} // namespace

CTvtTextBox* CTvtView::CreateOutputWindow(wxWindow* parent)
{
    if (!m_box)
    {
        m_box = new CTvtTextBox(parent);
        m_text = m_box->Styled();
        // The view styles the text itself, and the text is no program to fold or number.
        m_text->SetLexer(wxSTC_LEX_CONTAINER);
        for (int margin = 0; margin < 5; ++margin)
        {
            m_text->SetMarginWidth(margin, 0);
        }
        m_text->SetMarginLeft(2);
        m_text->SetWrapMode(wxSTC_WRAP_NONE);
        m_text->SetUndoCollection(false);
        m_text->UsePopUp(wxSTC_POPUP_NEVER);
        // Scrolls as wide as the widest line met so far: measuring every line would lay them
        // all out.
        m_text->SetScrollWidth(1);
        m_text->SetScrollWidthTracking(true);
        m_text->SetReadOnly(true);
    }
    return m_box;
}

void CTvtView::SetFontScale(int percent)
{
    m_iFontScale = std::clamp(percent, 10, 500);
    LayOutOutput();
}

int CTvtView::BodyPoints() const
{
    const int base = m_text ? m_text->GetFont().GetPointSize() : wxNORMAL_FONT->GetPointSize();
    return std::max(4, base * m_iFontScale / 100);
}

namespace
{
// The laid-out markup written into the styled text: tables as fixed-width rows, as the text
// export lays them out, the other blocks as runs. Once the text holds `piece` bytes at the end
// of a line it is handed to `take` and emptied (the characters counted on), so a caller that
// passes each piece on never holds the whole text.
class CStyledWriter : public ITvtLaidOutReader
{
public:
    using Take = std::function<void(const CTvtView::SStyledText&)>;
    CStyledWriter(CTvtView::SStyledText& out, int body, std::size_t piece, const Take& take)
        : m_out(out), m_body(body), m_piece(piece), m_take(take)
    {
    }

    void Block(const STvtBlock& block) override
    {
        const int points = block.kind == STvtBlock::Heading ? HeadingPoints(block.level, m_body) : m_body;
        Style last{0, points, false, false, false};
        if (block.kind == STvtBlock::ListItem)
        {
            last = Write(STvtRun{"    ", false, false, {}}, points, false, false, false);
        }
        for (const STvtRun& run : block.runs)
        {
            last = Write(run, points, block.kind == STvtBlock::Heading, false, false);
        }
        EndLine(last);
    }
    void Row(const STvtRow& row, const std::vector<int>& widths) override
    {
        const bool header =
            std::all_of(row.cells.begin(), row.cells.end(), [](const STvtCell& cell) { return cell.Style().bold; });
        EndLine(Write(STvtRun{TvtRowText(row, widths) + "  ", false, false, {}}, m_body, header, row.shaded, true));
    }
    // Hands on what is left.
    void Finish()
    {
        if (m_take && !m_out.text.empty())
        {
            Hand();
        }
    }

private:
    using Style = CTvtView::SStyledText::SStyle;
    Style Write(const STvtRun& run, int points, bool bold, bool shaded, bool fixed)
    {
        Style style;
        CTvtFormat::ColourOf(run.colour, style.rgb);
        style.points = run.sup ? std::max(4, points * 2 / 3) : points;
        style.bold = bold || run.bold;
        style.shaded = shaded;
        style.fixed = fixed;
        m_out.Append(run.text, style);
        return style;
    }
    void EndLine(const Style& style)
    {
        m_out.Append("\n", style);
        if (m_take && m_out.text.size() >= m_piece)
        {
            Hand();
        }
    }
    void Hand()
    {
        m_take(m_out);
        m_out.text.clear();
        m_out.spans.clear();
    }

    CTvtView::SStyledText& m_out;
    int m_body;
    std::size_t m_piece;
    Take m_take;
};

// What the window is given at a time: a piece this small stays in the heap that the next one
// reuses.
constexpr std::size_t kWindowPiece = 64 * 1024;
} // namespace

void CTvtView::ReadLaidOut(ITvtLaidOutReader& reader, const std::function<bool()>& goOn) const
{
    if (!OutputStreamed())
    {
        ReadTvtLaidOut(OutputMarkup(), reader);
        return;
    }
    CTvtLaidOutStream stream(reader);
    if (OutputWriter()(stream, goOn ? goOn : std::function<bool()>(GoOn)))
    {
        stream.Finish();
    }
}

CTvtView::SStyledText CTvtView::StyledText(int body) const
{
    SStyledText out;
    CStyledWriter writer(out, body, 0, {});
    ReadLaidOut(writer);
    return out;
}

void CTvtView::StyledPieces(int body, std::size_t pieceBytes, const std::function<void(const SStyledText&)>& take,
                            const std::function<bool()>& goOn) const
{
    SStyledText out;
    CStyledWriter writer(out, body, pieceBytes, take);
    ReadLaidOut(writer, goOn);
    writer.Finish();
}

void CTvtView::ClearShownOutput()
{
    if (m_text)
    {
        ClearText(*m_text);
    }
    if (m_box)
    {
        m_box->Lazy()->Clear();
    }
}

namespace
{
// The box's style numbers that a text may use: those below the predefined ones and those above.
int StyleNumber(std::size_t index)
{
    return index < wxSTC_STYLE_DEFAULT ? static_cast<int>(index)
                                       : static_cast<int>(index) + (wxSTC_STYLE_LASTPREDEFINED + 1 - wxSTC_STYLE_DEFAULT);
}
constexpr std::size_t kStyleNumbers = wxSTC_STYLE_DEFAULT + (wxSTC_STYLE_MAX - wxSTC_STYLE_LASTPREDEFINED);

// A longer markup is styled away from the window's thread and given to the window a slice at
// a time, so that neither holds the window: styling and appending the text of a report of
// 1000 buildings and 1000 utilities took it for two seconds.
constexpr std::size_t kFillAtOnce = 2 * 1024 * 1024; // markup bytes
// How long one turn of the event loop gives the window text, and how often it comes back.
constexpr auto kFillSlice = std::chrono::milliseconds(40);
constexpr int kFillEveryMs = 10;
constexpr std::size_t kFillAhead = 64; // pieces

struct SFillCancelled
{
};
} // namespace

// The text on its way to the window: the styles the window has been given, and for a long
// text the worker that styles it and the pieces it has styled that the window has not taken.
struct CTvtView::SFill
{
    wxFont base;
    wxColour paper;
    std::vector<SStyledText::SStyle> styles; // by the window's style number, in order
    std::thread worker;
    std::atomic<bool> cancel{false};
    std::mutex lock;
    std::deque<SStyledText> pieces; // under the lock
    bool styled = false;             // under the lock: the worker has handed on every piece
    wxTimer timer;
    std::size_t room = 0;            // the bytes the window has been told to make room for

    void Stop()
    {
        timer.Stop();
        cancel = true;
        if (worker.joinable())
            worker.join();
    }
    // The style's place among those the window has been given, and whether it is new there;
    // once the window's `room` is taken, any further style is drawn as the first.
    std::pair<std::size_t, bool> PlaceOf(const SStyledText::SStyle& style, std::size_t room)
    {
        const auto known = std::find(styles.begin(), styles.end(), style);
        if (known != styles.end())
            return {static_cast<std::size_t>(known - styles.begin()), false};
        if (styles.size() == room)
            return {0, false};
        styles.push_back(style);
        return {styles.size() - 1, true};
    }
    int NumberOf(const SStyledText::SStyle& style, wxStyledTextCtrl& text)
    {
        const auto [place, added] = PlaceOf(style, kStyleNumbers);
        const int number = StyleNumber(place);
        if (added)
        {
            const wxTextAttr attr = AttrOf(style, base);
            text.StyleSetFont(number, attr.GetFont());
            text.StyleSetForeground(number, attr.GetTextColour());
            text.StyleSetBackground(number, attr.HasBackgroundColour() ? attr.GetBackgroundColour() : paper);
        }
        return number;
    }
    // The same for the compact box.
    TvWin::CTextLines::Style LookOf(const SStyledText::SStyle& style, CTvtLazyText& text)
    {
        using Style = TvWin::CTextLines::Style;
        const auto [place, added] = PlaceOf(style, std::size_t{std::numeric_limits<Style>::max()} + 1);
        if (added)
        {
            const wxTextAttr attr = AttrOf(style, base);
            text.SetLook(static_cast<Style>(place), attr.GetFont(), attr.GetTextColour(),
                         attr.HasBackgroundColour() ? attr.GetBackgroundColour() : paper, style.fixed);
        }
        return static_cast<Style>(place);
    }
};

// A long export: the file written away from the window's thread (CWriteProgress); the markup
// is not changed under the worker (StopReadingOutput waits for it first).
struct CTvtView::SExport
{
    explicit SExport(wxWindow* over)
        : writing("Exporting Text Output", "Exporting Text Output.\n\nPlease wait...", over)
    {
    }
    STvtExportResult result; // the worker's, read once it is done
    TvWin::CWriteProgress writing;
    std::function<void()> release; // of the document held

    void Stop()
    {
        writing.Stop();
        if (release)
            std::exchange(release, {})();
    }
};

void CTvtView::StopReadingOutput()
{
    if (m_fill)
    {
        m_fill->Stop();
    }
    // An export under way is given up: the file stays as it was.
    if (m_export)
    {
        std::unique_ptr<SExport> job = std::move(m_export);
        job->Stop();
    }
}

bool CTvtView::OutputPending() const
{
    return m_fill && m_fill->timer.IsRunning();
}

void CTvtView::AppendPiece(const SStyledText& piece)
{
    if (m_box->ShowsLazy())
    {
        CTvtLazyText& lazy = *m_box->Lazy();
        for (const SStyledText::SSpan& span : piece.spans)
        {
            lazy.Append(std::string_view(piece.text).substr(span.byteStart, span.byteEnd - span.byteStart),
                        m_fill->LookOf(span.style, lazy));
        }
        lazy.Appended();
        return;
    }
    m_text->SetReadOnly(false);
    const int start = m_text->GetLength();
    // The box keeps its text in one block and, left to itself, grows it by a sixth at a time,
    // copying all it holds each time: for a long text a copy holds the window for longer than
    // a user waits. Room made ahead (and at worst doubled) leaves few copies, none at the end.
    const std::size_t need = static_cast<std::size_t>(start) + piece.text.size();
    if (need > m_fill->room)
    {
        m_fill->room = std::max(need + need / 4, 2 * m_fill->room);
        m_text->Allocate(static_cast<int>(std::min<std::size_t>(m_fill->room, std::numeric_limits<int>::max())));
    }
    m_text->AppendTextRaw(piece.text.data(), static_cast<int>(piece.text.size()));
    for (const SStyledText::SSpan& span : piece.spans)
    {
        m_text->StartStyling(start + static_cast<int>(span.byteStart));
        m_text->SetStyling(static_cast<int>(span.byteEnd - span.byteStart), m_fill->NumberOf(span.style, *m_text));
    }
    m_text->SetReadOnly(true);
}

void CTvtView::FillSome()
{
    if (!m_text || !m_fill)
    {
        StopReadingOutput();
        return;
    }
    const auto end = std::chrono::steady_clock::now() + kFillSlice;
    while (std::chrono::steady_clock::now() < end)
    {
        std::optional<SStyledText> piece;
        bool styled = false;
        {
            std::lock_guard guard(m_fill->lock);
            styled = m_fill->styled;
            if (!m_fill->pieces.empty())
            {
                piece = std::move(m_fill->pieces.front());
                m_fill->pieces.pop_front();
            }
        }
        if (!piece)
        {
            if (styled)
            {
                m_fill->Stop();
            }
            return;
        }
        AppendPiece(*piece);
    }
}

namespace
{
// The pieces between the build of a streamed text (the window's thread), the worker that lays
// it out and styles it, and the window.
class CStreamedFill
{
public:
    using Piece = CTvtView::SStyledText;
    static constexpr std::size_t kMarkupAhead = 4;
    static constexpr std::size_t kStyledAhead = 16;

    // The worker's side.
    bool NextMarkup(std::string& piece)
    {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this] { return !m_markup.empty() || m_ended || m_abandoned; });
        if (m_abandoned || m_markup.empty())
            return false;
        piece = std::move(m_markup.front());
        m_markup.pop_front();
        m_changed.notify_all();
        return true;
    }
    void PushStyled(const Piece& piece)
    {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this] { return m_styled.size() < kStyledAhead || m_abandoned; });
        if (m_abandoned)
            throw std::runtime_error("abandoned");
        m_styled.push_back(piece);
        m_changed.notify_all();
    }
    void EndStyling()
    {
        std::lock_guard lock(m_lock);
        m_styling = false;
        m_changed.notify_all();
    }
    void Fail(std::exception_ptr failure)
    {
        std::lock_guard lock(m_lock);
        if (!m_abandoned && !m_failure)
            m_failure = failure;
        m_abandoned = true;
        m_changed.notify_all();
    }
    bool Abandoned()
    {
        std::lock_guard lock(m_lock);
        return m_abandoned;
    }

    // The window's side: a piece of markup in, once there is room; what is styled meanwhile
    // goes to the window.
    template <class Take> void Markup(std::string_view piece, const Take& take)
    {
        for (;;)
        {
            Drain(take);
            std::unique_lock lock(m_lock);
            if (m_abandoned)
                return;
            if (m_markup.size() < kMarkupAhead)
            {
                m_markup.emplace_back(piece);
                m_changed.notify_all();
                return;
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        }
    }
    template <class Take> void Drain(const Take& take)
    {
        for (;;)
        {
            std::optional<Piece> piece;
            {
                std::lock_guard lock(m_lock);
                if (m_styled.empty())
                    return;
                piece = std::move(m_styled.front());
                m_styled.pop_front();
                m_changed.notify_all();
            }
            take(*piece);
        }
    }
    // Until the worker has styled the last piece and the window has taken it.
    template <class Take> void DrainAll(const Take& take)
    {
        for (;;)
        {
            Drain(take);
            std::unique_lock lock(m_lock);
            if (!m_styling && m_styled.empty())
                return;
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        }
    }
    void EndMarkup()
    {
        std::lock_guard lock(m_lock);
        m_ended = true;
        m_changed.notify_all();
    }
    void Abandon()
    {
        std::lock_guard lock(m_lock);
        m_abandoned = true;
        m_changed.notify_all();
    }
    std::exception_ptr Failure()
    {
        std::lock_guard lock(m_lock);
        return m_failure;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::string> m_markup;
    std::deque<Piece> m_styled;
    bool m_ended = false;
    bool m_abandoned = false;
    bool m_styling = true;
    std::exception_ptr m_failure;
};

class CStreamedFillSink : public ITvtMarkupSink
{
public:
    using FTake = std::function<void(const CTvtView::SStyledText&)>;
    CStreamedFillSink(CStreamedFill& fill, FTake take) : m_fill(fill), m_take(std::move(take)) {}
    void Take(std::string_view piece) override { m_fill.Markup(piece, m_take); }

private:
    CStreamedFill& m_fill;
    FTake m_take;
};
} // namespace

int CTvtView::StartFill(bool lazy)
{
    if (!m_fill)
    {
        m_fill = std::make_unique<SFill>();
        m_fill->timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FillSome(); });
    }
    m_fill->base = m_text->GetFont();
    m_fill->paper = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    m_fill->styles.clear();
    m_fill->pieces.clear();
    m_fill->styled = false;
    m_fill->cancel = false;
    m_fill->room = 0;
    m_text->Freeze();
    ClearShownOutput();
    m_box->ShowLazy(lazy);
    m_text->StyleResetDefault();
    m_text->StyleSetFont(wxSTC_STYLE_DEFAULT, m_fill->base);
    m_text->StyleSetBackground(wxSTC_STYLE_DEFAULT, m_fill->paper);
    m_text->StyleSetForeground(wxSTC_STYLE_DEFAULT, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    m_text->StyleClearAll();
    m_text->SetScrollWidth(1);
    return BodyPoints();
}

bool CTvtView::ShowStreamed(const std::function<bool(ITvtMarkupSink&)>& produce, FRewrite rewrite,
                            const std::function<void()>& shown)
{
    StopReadingOutput();
    m_bShownStreamed = true;
    if (!m_text || !produce)
    {
        SetOutputRewrite(std::move(rewrite));
        return true;
    }
    const int body = StartFill(true);
    // The build writes on this thread; a worker lays each table out once it has ended and
    // styles it, and the window takes the styled pieces here between the build's pieces. A few
    // pieces wait on either side at most: the markup is never held beyond the table being
    // written, nor the text beside the window's.
    CStreamedFill fill;
    std::thread worker(
        [&fill, body]
        {
            try
            {
                SStyledText out;
                CStyledWriter writer(out, body, kWindowPiece, [&fill](const SStyledText& piece) { fill.PushStyled(piece); });
                CTvtLaidOutStream stream(writer);
                std::string piece;
                while (fill.NextMarkup(piece))
                {
                    stream.Take(piece);
                }
                if (!fill.Abandoned())
                {
                    stream.Finish();
                    writer.Finish();
                }
            }
            catch (...)
            {
                fill.Fail(std::current_exception());
            }
            fill.EndStyling();
        });
    const auto take = [this, &shown](const SStyledText& piece)
    {
        AppendPiece(piece);
        if (shown)
            shown();
    };
    CStreamedFillSink sink(fill, take);
    bool built = false;
    std::exception_ptr failure;
    try
    {
        built = produce(sink);
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    if (built && !failure)
    {
        fill.EndMarkup();
        try
        {
            fill.DrainAll(take);
        }
        catch (...)
        {
            failure = std::current_exception();
        }
    }
    fill.Abandon();
    worker.join();
    if (!failure)
        failure = fill.Failure();
    if (failure)
    {
        ClearShownOutput();
        m_text->Thaw();
        std::rethrow_exception(failure);
    }
    if (built)
    {
        SetOutputRewrite(std::move(rewrite));
    }
    else
    {
        ClearShownOutput(); // a stopped build shows nothing, as a held one does
    }
    m_text->GotoPos(0);
    m_box->Lazy()->SetSelection(0, 0);
    m_box->Lazy()->ShowPosition(0);
    m_text->Thaw();
    return built;
}

void CTvtView::LayOutOutput()
{
    if (!m_text)
    {
        return;
    }
    if (m_bShownStreamed)
    {
        m_bShownStreamed = false; // ProduceOutput has shown it already
        return;
    }
    if (OutputStreamed())
    {
        // A new layout (another font) of a text not held: produced again, with its progress.
        RecreateOutputView();
        return;
    }
    StopReadingOutput();
    const int body = StartFill(false);
    if (OutputMarkup().size() <= kFillAtOnce)
    {
        // The text is laid out and given to the window piece by piece, each piece styled as
        // it comes: neither the whole text nor its spans are held beside the window's own copy.
        StyledPieces(body, kWindowPiece, [this](const SStyledText& piece) { AppendPiece(piece); });
    }
    else
    {
        // Room for the text at once: grown as it comes, the box copies all it holds each time,
        // for longer and longer. The text is rarely longer than its markup, and the room that
        // it leaves is never touched.
        m_text->Allocate(static_cast<int>(std::min<std::size_t>(OutputMarkup().size(), std::numeric_limits<int>::max())));
        // The markup stays as it is until the worker has stopped (StopReadingOutput).
        SFill& fill = *m_fill;
        fill.worker = std::thread(
            [this, &fill, body]
            {
                try
                {
                    StyledPieces(body, kWindowPiece,
                                 [&fill](const SStyledText& piece)
                                 {
                                     // No further ahead of the window than a few pieces:
                                     // the text is not held twice.
                                     for (;;)
                                     {
                                         if (fill.cancel)
                                             throw SFillCancelled{};
                                         {
                                             std::lock_guard guard(fill.lock);
                                             if (fill.pieces.size() < kFillAhead)
                                             {
                                                 fill.pieces.push_back(piece);
                                                 return;
                                             }
                                         }
                                         std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                     }
                                 });
                }
                catch (...)
                {
                    // Cancelled, or out of memory: the window keeps what it was given.
                }
                std::lock_guard guard(fill.lock);
                fill.styled = true;
            });
        fill.timer.Start(kFillEveryMs);
    }
    m_text->GotoPos(0);
    m_text->Thaw();
}

namespace
{
// The printout's margin at each side, in inches (the rich-text printout's default of 25.4 mm).
constexpr double kPrintMargin = 1.0;

// Each line of the text: its width in inches, each span measured by the width of a digit in its
// font times its characters (the rows that matter are set in a fixed font, where that is exact),
// and whether it is a row of a table.
struct SLineWidth
{
    double inches = 0.0;
    bool row = false;   // holds text in the fixed font
    bool blank = false; // holds no text
};

// Measures the lines of a text span by span (LineWidths below).
class CLineMeasure
{
public:
    explicit CLineMeasure(const wxFont& base) : m_base(base), m_ppi(std::max(1, m_dc.GetPPI().x)) {}
    // A piece of a span's text that ends at the end of the span or with a line's end.
    void Add(const CTvtView::SStyledText::SStyle& style, std::string_view piece, bool endsLine)
    {
        const long characters = TvtTextLength(piece);
        if (characters > 0)
        {
            lines.back().inches += characters * PerPoint(style) * style.points / m_ppi;
            lines.back().row = lines.back().row || style.fixed;
            lines.back().blank = false;
        }
        if (endsLine)
            lines.push_back(SLineWidth{.blank = true});
    }
    std::vector<SLineWidth> lines = std::vector<SLineWidth>(1, SLineWidth{.blank = true});

private:
    double PerPoint(const CTvtView::SStyledText::SStyle& style)
    {
        for (const auto& [known, width] : m_digitWidths)
            if (known.bold == style.bold && known.fixed == style.fixed)
                return width;
        CTvtView::SStyledText::SStyle probe = style;
        probe.points = 100;
        m_dc.SetFont(AttrOf(probe, m_base).GetFont());
        const double width = m_dc.GetTextExtent("0000000000").x / 1000.0;
        m_digitWidths.emplace_back(style, width);
        return width;
    }
    wxFont m_base;
    wxScreenDC m_dc;
    double m_ppi;
    std::vector<std::pair<CTvtView::SStyledText::SStyle, double>> m_digitWidths; // per point
};

// The rows of one table run on across blank lines until a line of other text.
template <class Each> void ForEachTable(const std::vector<SLineWidth>& lines, Each each)
{
    std::size_t first = 0;
    double widest = 0.0;
    bool open = false;
    for (std::size_t i = 0; i <= lines.size(); ++i)
    {
        const bool other = i == lines.size() || (!lines[i].row && !lines[i].blank);
        if (other)
        {
            if (open)
                each(first, i, widest);
            open = false;
            widest = 0.0;
        }
        else if (lines[i].row)
        {
            if (!open)
                first = i;
            open = true;
            widest = std::max(widest, lines[i].inches);
        }
    }
}

// The paper's width and height in inches; A4 when the print data names none.
std::pair<double, double> PaperInches(const wxPrintData& paper)
{
    wxSize mm = paper.GetPaperSize();
    if (const wxPrintPaperType* type =
            wxThePrintPaperDatabase ? wxThePrintPaperDatabase->FindPaperType(paper.GetPaperId()) : nullptr)
        mm = type->GetSizeMM();
    if (mm.x <= 0 || mm.y <= 0)
        mm = wxSize(210, 297);
    return {mm.x / 25.4, mm.y / 25.4};
}
} // namespace

// The text turned into the printed document a piece at a time: its lines measured, then (on a
// paper) the page turned for the widest table and each table made only as small as its own
// widest row needs (other text keeps its size), then its paragraphs made.
class CTvtView::CPrintFill
{
public:
    CPrintFill(SStyledText styled, const wxFont& base, int bodyPoints, wxRichTextBuffer& buffer, wxPrintData* paper)
        : m_styled(std::move(styled)), m_base(base), m_points(bodyPoints), m_buffer(buffer), m_paper(paper)
    {
        if (m_paper)
            m_measure.emplace(m_base);
        // Built paragraph by paragraph: writing run by run through a control re-ranges the
        // whole document on every insert.
        m_buffer.Reset();
        m_buffer.DeleteChildren();
    }

    // Goes on until `until`; true once the document is whole.
    bool Step(std::chrono::steady_clock::time_point until)
    {
        if (m_measure)
        {
            const bool measured = EachPiece(until,
                                            [this](const SStyledText::SSpan& span, std::string_view piece, bool endsLine)
                                            { m_measure->Add(span.style, piece, endsLine); });
            if (!measured)
                return false;
            FitPaper(m_measure->lines);
            m_measure.reset();
            m_span = 0;
            m_at = 0;
        }
        if (!EachPiece(until, [this](const SStyledText::SSpan& span, std::string_view piece, bool endsLine)
                       { AddPiece(span, piece, endsLine); }))
            return false;
        if (!m_closed)
        {
            Close();
            m_closed = true;
        }
        return true;
    }
    // Once Step has answered true: the document's positions counted and its layout marked to
    // be done, each a walk through every paragraph. It touches nothing but the document, so it
    // may run on a thread of its own while nothing else uses the document.
    void Settle()
    {
        m_buffer.UpdateRanges();
        m_buffer.InvalidateHierarchy(wxRICHTEXT_ALL);
    }
    double Fraction() const
    {
        const std::size_t at =
            m_span < m_styled.spans.size() ? m_styled.spans[m_span].byteStart + m_at : m_styled.text.size();
        const double pass = static_cast<double>(at) / static_cast<double>(std::max<std::size_t>(1, m_styled.text.size()));
        return !m_paper ? pass : m_measure ? pass / 4 : 0.25 + 0.75 * pass;
    }

private:
    void FitPaper(const std::vector<SLineWidth>& lines)
    {
        const auto [width, height] = PaperInches(*m_paper);
        const double points = m_points;
        double widest = 0.0; // of the tables: other text wraps
        for (const SLineWidth& line : lines)
            widest = line.row ? std::max(widest, line.inches) : widest;
        const TvWin::STextPageFit fit = TvWin::FitTextToPage(widest / points, points, width, height, kPrintMargin);
        m_paper->SetOrientation(fit.landscape ? wxLANDSCAPE : wxPORTRAIT);
        const double across = (fit.landscape ? std::max(width, height) : std::min(width, height)) - 2.0 * kPrintMargin;
        m_scales.assign(lines.size(), 1.0f);
        ForEachTable(lines,
                     [&](std::size_t first, std::size_t end, double tableWidest)
                     {
                         const double size = TvWin::FitLineToWidth(tableWidest / points, points, across);
                         std::fill(m_scales.begin() + first, m_scales.begin() + end, static_cast<float>(size / points));
                     });
    }
    double ScaleOf() const { return m_line < m_scales.size() ? m_scales[m_line] : 1.0; }
    // Hands each line of the spans from where the last call stopped to `take`, in pieces that
    // end with a line or a span, until `until`; true once every span has been handed on. A
    // table's rows are one span, so a span is left part way when the time is up.
    template <class Take> bool EachPiece(std::chrono::steady_clock::time_point until, Take take)
    {
        constexpr int kCheckEvery = 64; // lines between two readings of the clock
        int lines = 0;
        for (; m_span < m_styled.spans.size(); ++m_span, m_at = 0)
        {
            const SStyledText::SSpan& span = m_styled.spans[m_span];
            const std::string_view text(m_styled.text.data() + span.byteStart, span.byteEnd - span.byteStart);
            for (;;)
            {
                const std::size_t cut = text.find('\n', m_at);
                take(span, text.substr(m_at, cut == std::string_view::npos ? std::string_view::npos : cut - m_at),
                     cut != std::string_view::npos);
                if (cut == std::string_view::npos)
                    break;
                m_at = cut + 1;
                if (++lines % kCheckEvery == 0 && std::chrono::steady_clock::now() >= until)
                    return false;
            }
        }
        return true;
    }
    void AddPiece(const SStyledText::SSpan& span, std::string_view piece, bool endsLine)
    {
        if (&span != m_attrSpan || ScaleOf() != m_attrScale)
        {
            // A new font only where the span or the table's size changes, not on every line.
            m_attrSpan = &span;
            m_attrScale = ScaleOf();
            m_attr = wxRichTextAttr(AttrOf(span.style, m_base, m_attrScale));
        }
        if (!piece.empty())
        {
            if (!m_paragraph)
                m_paragraph = new wxRichTextParagraph(&m_buffer);
            m_paragraph->AppendChild(
                new wxRichTextPlainText(wxString::FromUTF8(piece.data(), piece.size()), m_paragraph, &m_attr));
        }
        if (endsLine)
        {
            Close();
            ++m_line;
        }
    }
    void Close()
    {
        if (!m_paragraph)
            m_paragraph = new wxRichTextParagraph(&m_buffer);
        if (m_paragraph->GetChildCount() == 0)
            m_paragraph->AppendChild(new wxRichTextPlainText(wxString(), m_paragraph, &m_attr));
        m_buffer.AppendChild(m_paragraph);
        m_paragraph = nullptr;
    }

    SStyledText m_styled;
    wxFont m_base;
    int m_points;
    wxRichTextBuffer& m_buffer;
    wxPrintData* m_paper;
    std::optional<CLineMeasure> m_measure; // while the lines are measured
    std::vector<float> m_scales;           // of each line's size
    std::size_t m_span = 0; // the span and the byte in it where the next step starts
    std::size_t m_at = 0;
    std::size_t m_line = 0;
    const SStyledText::SSpan* m_attrSpan = nullptr;
    double m_attrScale = 0.0;
    wxRichTextAttr m_attr;
    wxRichTextParagraph* m_paragraph = nullptr;
    bool m_closed = false;
};

void CTvtView::FillPrintBuffer(wxRichTextBuffer& buffer, wxPrintData* paper) const
{
    CPrintFill fill(StyledText(BodyPoints()), m_text ? m_text->GetFont() : *wxNORMAL_FONT, BodyPoints(), buffer, paper);
    while (!fill.Step(std::chrono::steady_clock::time_point::max()))
    {
    }
    fill.Settle();
}

namespace
{
struct SStyledStopped
{
};
// What each piece of a print preview's preparation may hold the window's thread for.
constexpr auto kPrintSlice = std::chrono::milliseconds(25);

std::function<std::uint64_t()>& MemoryLeftForTests()
{
    static std::function<std::uint64_t()> left;
    return left;
}

// The kibibytes /proc/meminfo gives for `field`, or none.
std::optional<std::uint64_t> MemInfoBytes(const char* field)
{
    std::ifstream in("/proc/meminfo");
    std::string name;
    std::uint64_t kib = 0;
    std::string unit;
    while (in >> name >> kib)
    {
        std::getline(in, unit);
        if (name == field)
            return kib * 1024;
    }
    return std::nullopt;
}

// Whether the memory left is too little to go on making a preview.
bool MemoryRunningLow()
{
    constexpr std::uint64_t kLeast = std::uint64_t{512} << 20;
    static const std::uint64_t total = MemInfoBytes("MemTotal:").value_or(0);
    const std::optional<std::uint64_t> left =
        MemoryLeftForTests() ? std::optional<std::uint64_t>(MemoryLeftForTests()()) : MemInfoBytes("MemAvailable:");
    return left && *left < std::max(kLeast, total / 20);
}

constexpr const char* kPreviewOutOfMemory =
    "There is not enough memory to preview this text: the preview was given up.\n\n"
    "Export the text to a file (or show fewer stages) to print it.";
// A preview ready sooner than this opens without a progress window.
constexpr auto kPrintQuiet = std::chrono::milliseconds(150);
} // namespace

CTvtView::SStyledText CTvtView::StyledTextWhile(int body, const std::function<bool()>& goOn,
                                                 std::atomic<std::uint64_t>& bytes) const
{
    SStyledText whole;
    StyledPieces(body, kWindowPiece,
                 [&](const SStyledText& piece)
                 {
                     if (!goOn())
                         throw SStyledStopped{};
                     // The pieces joined as one text: spans that run on across a piece's end
                     // become one, as they are when the text is styled whole.
                     const std::size_t offset = whole.text.size();
                     for (SStyledText::SSpan span : piece.spans)
                     {
                         span.byteStart += offset;
                         span.byteEnd += offset;
                         if (!whole.spans.empty() && whole.spans.back().end == span.start &&
                             whole.spans.back().style == span.style)
                         {
                             whole.spans.back().end = span.end;
                             whole.spans.back().byteEnd = span.byteEnd;
                         }
                         else
                         {
                             whole.spans.push_back(span);
                         }
                     }
                     whole.text += piece.text;
                     whole.characters = piece.characters;
                     bytes.store(whole.text.size());
                 },
                 // A report written again from its model asks between its rows too: a Cancel
                 // is not kept waiting for a piece that a long table fills slowly.
                 goOn);
    if (!goOn())
        throw SStyledStopped{};
    return whole;
}

void CTvtView::SetMemoryLeftForTests(std::function<std::uint64_t()> left)
{
    MemoryLeftForTests() = std::move(left);
}

std::optional<CTvtView::SPrintPreviewText> CTvtView::PreparePrintPreview(
    const std::function<void(std::unique_ptr<wxRichTextBuffer>)>& letGo)
{
    SPrintPreviewText out;
    out.text = std::make_unique<wxRichTextBuffer>();
    out.paper = std::make_unique<wxPrintDialogData>();
    const int body = BodyPoints();
    const wxFont base = m_text ? m_text->GetFont() : *wxNORMAL_FONT;

    TvWin::CWriteProgress progress("Preparing Print Preview", "Preparing the pages of the print preview.\n\nPlease wait...",
                                   GetOutputWindow());
    enum class EPhase { Text, Document, Settle, Device, Pages } phase = EPhase::Text;
    progress.SetCountText(
        [&phase](std::uint64_t count)
        {
            return phase == EPhase::Text       ? wxString::Format("%.0f MB of text", static_cast<double>(count) / 1e6)
                   : phase != EPhase::Pages    ? wxString("Setting out the text")
                                               : wxString::Format("%llu pages", static_cast<unsigned long long>(count));
        });

    // The text is built (again from the document, when it is not held) on a thread of its own;
    // the document stays as it is meanwhile.
    std::function<void()> release = OutputStreamed() ? HoldDocumentForExport() : std::function<void()>();
    std::atomic<bool> stop{false};
    std::atomic<bool> styledDone{false};
    std::atomic<std::uint64_t> styledBytes{0};
    SStyledText styled;
    std::exception_ptr failure;
    std::thread worker(
        [&]
        {
            try
            {
                styled = StyledTextWhile(body, [&stop] { return !stop.load(); }, styledBytes);
            }
            catch (const SStyledStopped&)
            {
            }
            catch (...)
            {
                failure = std::current_exception();
            }
            styledDone.store(true);
        });
    const auto finishText = [&]
    {
        stop.store(true);
        if (worker.joinable())
            worker.join();
        if (release)
            std::exchange(release, {})();
    };

    std::optional<CPrintFill> fill;
    std::optional<TvWin::CTextPageLayout> layout;
    bool ended = false; // early, without pages (no page device)
    bool outOfMemory = false;
    // The walks through the whole made document run on a thread of their own: on a long report
    // each held the window for a good part of a second.
    std::thread settler;
    std::atomic<bool> settled{false};
    struct SJoin
    {
        std::thread& thread;
        ~SJoin()
        {
            if (thread.joinable())
                thread.join();
        }
    } joinSettler{settler}; // before the document and the fill go
    const auto step = [&]() -> bool
    {
        try
        {
            const auto until = std::chrono::steady_clock::now() + kPrintSlice;
            if (MemoryRunningLow())
            {
                outOfMemory = true;
                return true;
            }
            if (phase == EPhase::Text)
            {
                if (!styledDone.load())
                {
                    progress.SetCount(styledBytes.load());
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    return false;
                }
                finishText();
                if (failure)
                    return true;
                fill.emplace(std::move(styled), base, body, *out.text, &out.paper->GetPrintData());
                phase = EPhase::Document;
            }
            if (phase == EPhase::Document)
            {
                const bool made = fill->Step(until);
                progress.SetFraction(0.3 * fill->Fraction());
                if (!made)
                    return false;
                phase = EPhase::Settle;
                settler = std::thread(
                    [&]
                    {
                        try
                        {
                            fill->Settle();
                        }
                        catch (...)
                        {
                            failure = std::current_exception();
                        }
                        settled.store(true);
                    });
                return false;
            }
            if (phase == EPhase::Settle)
            {
                if (!settled.load())
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    return false;
                }
                settler.join();
                if (failure)
                    return true;
                fill.reset();
                phase = EPhase::Device;
                return false; // each of these holds the thread for a while: one a step
            }
            if (phase == EPhase::Device)
            {
                // The preview's page device depends on the paper, which the document has just
                // turned for its widest table.
                const std::optional<TvWin::SPageDevice> device = TvWin::PreviewPageDevice(*out.paper);
                if (!device)
                {
                    ended = true;
                    return true;
                }
                layout.emplace(*out.text, *device);
                phase = EPhase::Pages;
                return false;
            }
            const bool laidOut = layout->Step(until - std::chrono::steady_clock::now());
            progress.SetCount(static_cast<std::uint64_t>(layout->PagesSoFar()));
            progress.SetFraction(0.3 + 0.7 * layout->Fraction());
            return laidOut;
        }
        catch (...)
        {
            failure = std::current_exception();
            return true;
        }
    };
    const bool done = progress.RunInSteps(step, kPrintQuiet);
    if (settler.joinable())
        settler.join(); // a Cancel while it walks
    finishText();
    if (failure)
        std::rethrow_exception(failure);
    if (!done || outOfMemory)
    {
        // Cancelled: what lays out or fills the half-made document goes first, then the
        // document itself.
        layout.reset();
        fill.reset();
        if (letGo)
            letGo(std::move(out.text));
        if (outOfMemory)
            TvWin::MessageBox(kPreviewOutOfMemory, TvWin::kOk | TvWin::kIconWarning);
        return std::nullopt;
    }
    if (!ended && layout)
        out.pages = layout->Pages();
    layout.reset();
    return out;
}

bool CTvtView::Export(const std::string& path, bool automation)
{
    std::string target = path;
    if (target.empty())
    {
        TvWin::SFileRequest request;
        request.save = true;
        request.title = "Export Text Output";
        request.fileName = ExportFileName();
        request.defaultExtension = "rtf";
        request.filter = "Rich Text Format (*.rtf)|*.rtf|HTML (*.html)|*.html|Text (*.txt)|*.txt|"
                         "Comma Separated Values (*.csv)|*.csv";
        request.overwritePrompt = true;
        const std::optional<std::string> chosen = TvWin::Prompts().FileDialog(request);
        if (!chosen)
        {
            return false;
        }
        target = *chosen;
    }
    const std::string title = ExportTitle().utf8_string();
    // An automation client waits for its answer anyway; a short text is written before the
    // user could read a progress window.
    const bool away = OutputStreamed() || OutputMarkup().size() >= kExportAwayBytes;
    if (!automation && away && CheckTvtExportPath(target).ok)
    {
        if (m_export)
            return false;
        ExportAway(target, title);
        return true;
    }
    const STvtExportResult result = WriteExport(OutputWriter(), target, title, GoOn, {});
    if (!result.ok && !automation)
    {
        TvWin::MessageBox(result.message, TvWin::kOk | TvWin::kIconWarning);
    }
    return result.ok;
}

STvtExportResult CTvtView::WriteExport(const FRewrite& writer, const std::string& target, const std::string& title,
                                       const std::function<bool()>& goOn, const TvtExportWritten& written) const
{
    if (!OutputStreamed())
    {
        return ExportTvtFile(OutputMarkup(), target, title, written);
    }
    // Written again into the file as it is produced: the markup is never held whole.
    return ExportTvtFileFrom([&](ITvtMarkupSink& sink) { return writer(sink, goOn); }, target, title, written);
}

bool CTvtView::ExportPending() const
{
    return m_export != nullptr;
}

void CTvtView::ExportAway(const std::string& target, const std::string& title)
{
    auto job = std::make_unique<SExport>(GetOutputWindow());
    SExport& e = *job;
    if (OutputStreamed())
        e.release = HoldDocumentForExport();
    m_export = std::move(job);
    e.writing.Start(
        [this, &e, writer = OutputWriter(), target, title](const TvWin::CWriteProgress::Progress& progress)
        {
            try
            {
                e.result = WriteExport(
                    writer, target, title, [&e] { return !e.writing.Cancelled(); },
                    [&progress](std::size_t count) { return progress(count); });
                e.result.cancelled = e.result.cancelled || (!e.result.ok && e.writing.Cancelled());
            }
            catch (const std::exception& failure)
            {
                e.result = {false, "Could not write \"" + target + "\" (" +
                                       (dynamic_cast<const std::bad_alloc*>(&failure) ? "not enough memory"
                                                                                      : failure.what()) +
                                       ")."};
            }
        },
        *this, [this] { FinishExport(); });
}

void CTvtView::FinishExport()
{
    if (!m_export)
        return;
    std::unique_ptr<SExport> job = std::move(m_export);
    job->Stop();
    if (!job->result.ok && !job->result.cancelled)
    {
        TvWin::MessageBox(job->result.message, TvWin::kOk | TvWin::kIconWarning);
    }
}

CTvtViewGrid::CTvtViewGrid() = default;
CTvtViewGrid::~CTvtViewGrid() = default;

wxGrid* CTvtViewGrid::CreateOutputWindow(wxWindow* parent)
{
    if (!m_grid)
    {
        m_grid = new wxGrid(parent, wxID_ANY);
        m_grid->CreateGrid(0, 0);
        m_grid->EnableEditing(false);
        m_grid->HideRowLabels();
        m_grid->HideColLabels();
        m_grid->EnableGridLines(false);
    }
    return m_grid;
}

void CTvtViewGrid::LayOutOutput()
{
    if (!m_grid)
    {
        return;
    }
    const std::vector<TvWin::SMarkupLine> lines = TvWin::ParseMarkup(OutputMarkup());
    std::size_t columns = 1;
    for (const auto& line : lines)
    {
        columns = std::max(columns, line.cells.size());
    }
    m_grid->BeginBatch();
    if (m_grid->GetNumberRows() > 0)
    {
        m_grid->DeleteRows(0, m_grid->GetNumberRows());
    }
    if (m_grid->GetNumberCols() > 0)
    {
        m_grid->DeleteCols(0, m_grid->GetNumberCols());
    }
    m_grid->AppendCols(static_cast<int>(columns));
    m_grid->AppendRows(static_cast<int>(lines.size()));
    const wxFont base = m_grid->GetDefaultCellFont();
    for (std::size_t r = 0; r < lines.size(); ++r)
    {
        const auto& line = lines[r];
        for (std::size_t c = 0; c < line.cells.size(); ++c)
        {
            const int row = static_cast<int>(r);
            const int col = static_cast<int>(c);
            m_grid->SetCellValue(row, col, wxString::FromUTF8(line.cells[c].text));
            m_grid->SetCellTextColour(row, col, ColourOf(line.cells[c].colour));
            if (line.heading || line.cells[c].bold)
            {
                wxFont font = base;
                font.SetWeight(wxFONTWEIGHT_BOLD);
                font.SetPointSize(HeadingPoints(line.heading, base.GetPointSize()));
                m_grid->SetCellFont(row, col, font);
            }
        }
    }
    m_grid->AutoSize();
    m_grid->EndBatch();
}

} // namespace Tarvex
