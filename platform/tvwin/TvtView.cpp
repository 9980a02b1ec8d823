#include "tvwin/TvtView.h"

#include "tvutil/format/TvtExport.h"
#include "tvwin/PromptService.h"
#include "tvwin/TvtMarkup.h"

#include <wx/grid.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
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
    ProduceOutput();
    LayOutOutput();
}

CTvtView::CTvtView() = default;
CTvtView::~CTvtView() = default;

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
wxTextAttr AttrOf(const CTvtView::SStyledText::SStyle& style, const wxFont& base)
{
    wxFont font = base;
    font.SetPointSize(style.points);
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

wxTextCtrl* CTvtView::CreateOutputWindow(wxWindow* parent)
{
    if (!m_text)
    {
        m_text = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxTE_DONTWRAP);
    }
    return m_text;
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
// export lays them out, the other blocks as runs.
class CStyledWriter : public ITvtLaidOutReader
{
public:
    CStyledWriter(CTvtView::SStyledText& out, int body) : m_out(out), m_body(body) {}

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
        m_out.Append("\n", last);
    }
    void Row(const STvtRow& row, const std::vector<int>& widths) override
    {
        const bool header =
            std::all_of(row.cells.begin(), row.cells.end(), [](const STvtCell& cell) { return cell.Style().bold; });
        const Style style =
            Write(STvtRun{TvtRowText(row, widths) + "  ", false, false, {}}, m_body, header, row.shaded, true);
        m_out.Append("\n", style);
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

    CTvtView::SStyledText& m_out;
    int m_body;
};

// Hands the text to the control in pieces of whole lines: a wide copy of all of it at once
// would take four bytes a character on top of the control's own.
void SetTextInPieces(wxTextCtrl& control, const std::string& text)
{
    constexpr std::size_t kPiece = 1 << 20;
    control.ChangeValue(wxString());
    for (std::size_t at = 0; at < text.size();)
    {
        std::size_t end = std::min(text.size(), at + kPiece);
        if (end < text.size())
        {
            const std::size_t line = text.find('\n', end);
            end = line == std::string::npos ? text.size() : line + 1;
        }
        control.AppendText(wxString::FromUTF8(text.data() + at, end - at));
        at = end;
    }
}
} // namespace

CTvtView::SStyledText CTvtView::StyledText(int body) const
{
    SStyledText out;
    CStyledWriter writer(out, body);
    ReadTvtLaidOut(OutputMarkup(), writer);
    return out;
}

void CTvtView::LayOutOutput()
{
    if (!m_text)
    {
        return;
    }
    const SStyledText styled = StyledText(BodyPoints());
    const wxFont base = m_text->GetFont();
    m_text->Freeze();
    SetTextInPieces(*m_text, styled.text);
    for (const SStyledText::SSpan& span : styled.spans)
    {
        m_text->SetStyle(span.start, span.end, AttrOf(span.style, base));
    }
    m_text->ShowPosition(0);
    m_text->SetInsertionPoint(0);
    m_text->Thaw();
}

void CTvtView::FillPrintBuffer(wxRichTextBuffer& buffer) const
{
    const SStyledText styled = StyledText(BodyPoints());
    const wxFont base = m_text ? m_text->GetFont() : *wxNORMAL_FONT;
    // Built paragraph by paragraph: writing run by run through a control re-ranges the
    // whole document on every insert.
    buffer.Reset();
    buffer.DeleteChildren();
    wxRichTextParagraph* paragraph = nullptr;
    wxRichTextAttr attr;
    auto close = [&]()
    {
        if (!paragraph)
        {
            paragraph = new wxRichTextParagraph(&buffer);
        }
        if (paragraph->GetChildCount() == 0)
        {
            paragraph->AppendChild(new wxRichTextPlainText(wxString(), paragraph, &attr));
        }
        buffer.AppendChild(paragraph);
        paragraph = nullptr;
    };
    for (const SStyledText::SSpan& span : styled.spans)
    {
        attr = wxRichTextAttr(AttrOf(span.style, base));
        std::string_view text(styled.text.data() + span.byteStart, span.byteEnd - span.byteStart);
        for (;;)
        {
            const std::size_t cut = text.find('\n');
            const std::string_view piece = text.substr(0, cut);
            if (!piece.empty())
            {
                if (!paragraph)
                {
                    paragraph = new wxRichTextParagraph(&buffer);
                }
                paragraph->AppendChild(
                    new wxRichTextPlainText(wxString::FromUTF8(piece.data(), piece.size()), paragraph, &attr));
            }
            if (cut == std::string_view::npos)
            {
                break;
            }
            close();
            text.remove_prefix(cut + 1);
        }
    }
    close();
    buffer.UpdateRanges();
    buffer.InvalidateHierarchy(wxRICHTEXT_ALL);
}

bool CTvtView::Export(const std::string& path, bool automation)
{
    std::string target = path;
    if (target.empty())
    {
        TvWin::SFileRequest request;
        request.save = true;
        request.title = "Export Text Output";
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
    const STvtExportResult result = ExportTvtFile(OutputMarkup(), target, WindowTitle().utf8_string());
    if (!result.ok && !automation)
    {
        TvWin::MessageBox(result.message, TvWin::kOk | TvWin::kIconWarning);
    }
    return result.ok;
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
