#include "tvwin/TvtView.h"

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

void CTvtView::LayOutOutput()
{
    if (!m_text)
    {
        return;
    }
    m_text->Freeze();
    m_text->Clear();
    const int body = m_text->GetFont().GetPointSize();
    for (const TvWin::SMarkupLine& line : TvWin::ParseMarkup(GetOutput().utf8_string()))
    {
        for (std::size_t c = 0; c < line.cells.size(); ++c)
        {
            const TvWin::SMarkupCell& cell = line.cells[c];
            wxRichTextAttr attr;
            attr.SetTextColour(ColourOf(cell.colour));
            attr.SetFontSize(HeadingPoints(line.heading, body));
            attr.SetFontWeight(cell.bold || line.heading ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
            m_text->BeginStyle(attr);
            m_text->WriteText(wxString::FromUTF8(cell.text) + (c + 1 < line.cells.size() ? "\t" : ""));
            m_text->EndStyle();
        }
        m_text->Newline();
    }
    m_text->Thaw();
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
