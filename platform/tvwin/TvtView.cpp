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
// window or turned into a document for printing.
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
        long start = 0;
        long end = 0;
        SStyle style;
    };
    wxString text;
    std::vector<SSpan> spans;

    void Append(const wxString& piece, const SStyle& style)
    {
        const long start = static_cast<long>(text.length());
        text += piece;
        const long end = static_cast<long>(text.length());
        if (!spans.empty() && spans.back().end == start && spans.back().style == style)
        {
            spans.back().end = end;
        }
        else if (end > start)
        {
            spans.push_back(SSpan{start, end, style});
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

CTvtView::SStyledText CTvtView::StyledText(int body) const
{
    SStyledText out;
    auto write = [&](const STvtRun& run, int points, bool bold, bool shaded, bool fixed)
    {
        SStyledText::SStyle style;
        CTvtFormat::ColourOf(run.colour, style.rgb);
        style.points = run.sup ? std::max(4, points * 2 / 3) : points;
        style.bold = bold || run.bold;
        style.shaded = shaded;
        style.fixed = fixed;
        out.Append(wxString::FromUTF8(run.text), style);
        return style;
    };
    for (const STvtBlock& block : CTvtFormat::Parse(GetOutput().utf8_string()).blocks)
    {
        if (block.kind == STvtBlock::Table)
        {
            // Tables as fixed-width rows, laid out as the text export lays them out.
            const std::vector<int> widths = TvtColumnWidths(block);
            for (const STvtRow& row : block.rows)
            {
                const bool header = std::all_of(row.cells.begin(), row.cells.end(),
                                                [](const STvtCell& cell) { return cell.Style().bold; });
                const SStyledText::SStyle style =
                    write(STvtRun{TvtRowText(row, widths) + "  ", false, false, {}}, body, header, row.shaded, true);
                out.Append("\n", style);
            }
            continue;
        }
        const int points = block.kind == STvtBlock::Heading ? HeadingPoints(block.level, body) : body;
        SStyledText::SStyle last{0, points, false, false, false};
        if (block.kind == STvtBlock::ListItem)
        {
            last = write(STvtRun{"    ", false, false, {}}, points, false, false, false);
        }
        for (const STvtRun& run : block.runs)
        {
            last = write(run, points, block.kind == STvtBlock::Heading, false, false);
        }
        out.Append("\n", last);
    }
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
    m_text->SetValue(styled.text);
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
        wxString text = styled.text.Mid(span.start, span.end - span.start);
        for (;;)
        {
            const int cut = text.Find('\n');
            const wxString piece = cut == wxNOT_FOUND ? text : text.Left(cut);
            if (!piece.empty())
            {
                if (!paragraph)
                {
                    paragraph = new wxRichTextParagraph(&buffer);
                }
                paragraph->AppendChild(new wxRichTextPlainText(piece, paragraph, &attr));
            }
            if (cut == wxNOT_FOUND)
            {
                break;
            }
            close();
            text = text.Mid(cut + 1);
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
    const STvtExportResult result = ExportTvtFile(GetOutput().utf8_string(), target, WindowTitle().utf8_string());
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
    const std::vector<TvWin::SMarkupLine> lines = TvWin::ParseMarkup(GetOutput().utf8_string());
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
