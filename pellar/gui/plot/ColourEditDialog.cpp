/*
 * Edits copies of the shared line and fill colour tables and shows them as sixteen swatches. Edit
 * changes one entry of a copy and ShowSwatches repaints the panels from the copies. The caller
 * stores the copies when the dialog ends with OK; Reset instead goes through the plot view at
 * once.
 */
#include "pellar/gui/plot/ColourEditDialog.h"

#include "pellar/gui/plot/Plot.h"
#include "pellar/gui/plot/WxPainter.h"
#include "tvwin/core/PromptService.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace Tarvex
{

CColourEditDialog::CColourEditDialog(CPlot* view, wxWindow* parent)
    : wxDialog(parent, IDD, "Edit Colours"), m_lineColours(Plot::LineColours()), m_fillColours(Plot::FillColours()),
      m_view(view)
{
    auto* grid = new wxFlexGridSizer(5, FromDIP(6), FromDIP(10));
    for (const char* heading : {"", "Line", "", "Fill", ""})
        grid->Add(new wxStaticText(this, wxID_ANY, heading));
    const wxSize swatch = FromDIP(wxSize(40, 20));
    // One row per colour. Index i is the line swatch and 8 + i the fill swatch, the layout
    // ShowSwatches relies on, and the ids count up from their base in the same way.
    for (int i = 0; i < 8; ++i)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::Format("Colour %d", i + 1)), 0, wxALIGN_CENTER_VERTICAL);
        m_swatches[i] = new wxPanel(this, kLineSwatch1 + i, wxDefaultPosition, swatch, wxBORDER_SIMPLE);
        grid->Add(m_swatches[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxButton(this, kLineButton1 + i, "Edit...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
        m_swatches[8 + i] = new wxPanel(this, kFillSwatch1 + i, wxDefaultPosition, swatch, wxBORDER_SIMPLE);
        grid->Add(m_swatches[8 + i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxButton(this, kFillButton1 + i, "Edit...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kReset, "Default Colours"));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK));
    buttons->Add(new wxButton(this, wxID_CANCEL), 0, wxLEFT, FromDIP(6));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxALL, FromDIP(10));
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    SetSizerAndFit(top);
    // One binding covers the ids 31221 to 31238. That range includes 31229 and 31230, which belong
    // to no button and which Edit turns away.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { Edit(e.GetId()); }, kLineButton1, kFillButton1 + 7);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Reset(); }, kReset);
    ShowSwatches();
}

void CColourEditDialog::ShowSwatches()
{
    for (int i = 0; i < 8; ++i)
    {
        m_swatches[i]->SetBackgroundColour(CWxPainter::ToWx(m_lineColours[i]));
        m_swatches[8 + i]->SetBackgroundColour(CWxPainter::ToWx(m_fillColours[i]));
        m_swatches[i]->Refresh();
        m_swatches[8 + i]->Refresh();
    }
}

void CColourEditDialog::Edit(int id)
{
    const bool line = id >= kLineButton1 && id < kLineButton1 + 8;
    const bool fill = id >= kFillButton1 && id < kFillButton1 + 8;
    if (!line && !fill)
        return;
    // The offset from the base id is the table index: 31233 is fill entry 2, labelled "Colour 3".
    // The reference lets the choice be written straight into the copy.
    Draw::Colour& entry = line ? m_lineColours[id - kLineButton1] : m_fillColours[id - kFillButton1];
    const Tarvex::TvWin::SRgb current{static_cast<std::uint8_t>(Draw::RedOf(entry)),
                                      static_cast<std::uint8_t>(Draw::GreenOf(entry)),
                                      static_cast<std::uint8_t>(Draw::BlueOf(entry))};
    // No value comes back when the user cancels, and the entry then stays as it was.
    if (const auto chosen = TvWin::Prompts().ChooseColour(current))
    {
        entry = Draw::Rgb(chosen->red, chosen->green, chosen->blue);
        ShowSwatches();
    }
}

// The view puts the defaults into the shared tables and saves them, after which the copies are
// read again. The dialog then ends as cancelled, because there is nothing left for the caller to
// store. Without a view the copies just return to the tables in force.
void CColourEditDialog::Reset()
{
    if (m_view)
        m_view->SetDefaultColors();
    m_lineColours = Plot::LineColours();
    m_fillColours = Plot::FillColours();
    ShowSwatches();
    if (IsModal())
        EndModal(wxID_CANCEL);
}

} // namespace Tarvex
