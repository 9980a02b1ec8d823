#include "tvwin/TvtView.h"

#include "tvutil/format/TvtExport.h"
#include "tvwin/PromptService.h"
#include "tvwin/TvtMarkup.h"

#include <wx/grid.h>
#include <wx/richtext/richtextctrl.h>

#include <algorithm>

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

wxRichTextCtrl* CTvtView::CreateOutputWindow(wxWindow* parent)
{
    if (!m_text)
    {
        m_text = new wxRichTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxRE_MULTILINE | wxRE_READONLY);
    }
    return m_text;
}

void CTvtView::SetFontScale(int percent)
{
    m_iFontScale = std::clamp(percent, 10, 500);
    LayOutOutput();
}

void CTvtView::LayOutOutput()
{
    if (!m_text)
    {
        return;
    }
    m_text->Freeze();
    m_text->Clear();
    const int body = std::max(4, m_text->GetFont().GetPointSize() * m_iFontScale / 100);
    const wxColour shade(232, 232, 240);
    auto write = [&](const STvtRun& run, int points, bool bold, const wxColour* back, bool fixed)
    {
        wxRichTextAttr attr;
        unsigned rgb = 0;
        CTvtFormat::ColourOf(run.colour, rgb);
        attr.SetTextColour(wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        attr.SetFontSize(run.sup ? std::max(4, points * 2 / 3) : points);
        attr.SetFontWeight(bold || run.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
        attr.SetFontFamily(fixed ? wxFONTFAMILY_TELETYPE : wxFONTFAMILY_DEFAULT);
        if (fixed)
        {
            attr.SetFontFaceName("DejaVu Sans Mono");
        }
        if (back)
        {
            attr.SetBackgroundColour(*back);
        }
        m_text->BeginStyle(attr);
        m_text->WriteText(wxString::FromUTF8(run.text));
        m_text->EndStyle();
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
                write(STvtRun{TvtRowText(row, widths) + "  ", false, false, {}}, body, header, row.shaded ? &shade : nullptr, true);
                m_text->Newline();
            }
            continue;
        }
        const int points = block.kind == STvtBlock::Heading ? HeadingPoints(block.level, body) : body;
        if (block.kind == STvtBlock::ListItem)
        {
            write(STvtRun{"    ", false, false, {}}, points, false, nullptr, false);
        }
        for (const STvtRun& run : block.runs)
        {
            write(run, points, block.kind == STvtBlock::Heading, nullptr, false);
        }
        m_text->Newline();
    }
    m_text->Thaw();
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
