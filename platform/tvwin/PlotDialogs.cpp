/*
 * Three modal dialogs that share one pattern: the constructor copies its arguments into public
 * members and fills the controls from them, and ShowModal copies the controls back only when the
 * result is wxID_OK. After any other result the members still hold what they held before. The
 * helpers at the top build labelled number fields, parse them and lay out the body above the
 * buttons.
 */
#include "tvwin/PlotDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

namespace Tarvex
{
namespace
{
// Adds two cells, label then field, so the grid must have two columns for the pairs to line up.
wxTextCtrl* NumberField(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, const wxString& value)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* field = new wxTextCtrl(parent, wxID_ANY, value);
    grid->Add(field, 1, wxEXPAND);
    return field;
}

// Writes to out only when the whole text parses as a number; otherwise the caller's value stays as
// it was.
bool ReadLong(wxTextCtrl* field, int& out)
{
    long v = 0;
    if (!field->GetValue().ToLong(&v))
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ReadFloat(wxTextCtrl* field, float& out)
{
    double v = 0;
    // The form with a decimal point is tried first, then the one of the current locale: where the
    // comma is the decimal sign, "1,5" fails the first test and is read as 1.5 by the second.
    if (!field->GetValue().ToCDouble(&v) && !field->GetValue().ToDouble(&v))
        return false;
    out = static_cast<float>(v);
    return true;
}

// Must come last in a constructor, because SetSizerAndFit sizes the dialog to the controls already
// in the sizers.
void Finish(wxDialog* dialog, wxSizer* body, wxSizer* buttons)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND | wxALL, dialog->FromDIP(10));
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dialog->FromDIP(10));
    dialog->SetSizerAndFit(top);
}
} // namespace

CScalingDialog::CScalingDialog(wxWindow* parent, int mode, bool different, int x, int y)
    : wxDialog(parent, wxID_ANY, "Scale"), m_nMode(mode), m_bDifferent(different), m_nXScale(x), m_nYScale(y)
{
    const wxString modes[] = {"Fixed scale", "Fit to window", "Fit to window, rounded scale"};
    m_mode = new wxRadioBox(this, wxID_ANY, "Scale", wxDefaultPosition, wxDefaultSize, 3, modes, 1);
    // A mode outside 0 to 2 selects "Fit to window"; m_nMode itself keeps the value passed in
    // until OK.
    m_mode->SetSelection(mode >= 0 && mode <= 2 ? mode : 1);
    m_different = new wxCheckBox(this, wxID_ANY, "Different x and y scales");
    m_different->SetValue(different);
    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(6));
    grid->AddGrowableCol(1);
    m_x = NumberField(this, grid, "x scale 1 :", wxString::Format("%d", x));
    m_y = NumberField(this, grid, "y scale 1 :", wxString::Format("%d", y));
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(m_mode, 0, wxEXPAND | wxBOTTOM, FromDIP(6));
    body->Add(m_different, 0, wxBOTTOM, FromDIP(6));
    body->Add(grid, 0, wxEXPAND);
    Finish(this, body, CreateStdDialogButtonSizer(wxOK | wxCANCEL));
}

int CScalingDialog::ShowModal()
{
    const int result = wxDialog::ShowModal();
    if (result == wxID_OK)
    {
        m_nMode = m_mode->GetSelection();
        m_bDifferent = m_different->GetValue();
        // The results are ignored on purpose of the pattern: an entry that does not parse leaves
        // the earlier scale in place.
        ReadLong(m_x, m_nXScale);
        ReadLong(m_y, m_nYScale);
    }
    return result;
}

CDlgFont::CDlgFont(wxWindow* parent, int percent) : wxDialog(parent, wxID_ANY, "Custom Font"), m_nPercent(percent)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Label size (percent)"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    m_spin = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 10, 500,
                            percent);
    row->Add(m_spin, 1);
    Finish(this, row, CreateStdDialogButtonSizer(wxOK | wxCANCEL));
}

int CDlgFont::ShowModal()
{
    const int result = wxDialog::ShowModal();
    // Cancel leaves m_nPercent untouched; on OK the value comes from a spin control limited to 10
    // to 500.
    if (result == wxID_OK)
        m_nPercent = m_spin->GetValue();
    return result;
}

CBitmapDlg::CBitmapDlg(wxWindow* parent, const wxBitmap& bitmap, float xMin, float xMax, float yMin, float yMax)
    : wxDialog(parent, wxID_ANY, "Bitmap Underlay"), m_bitmap(bitmap), m_fXMin(xMin), m_fXMax(xMax), m_fYMin(yMin),
      m_fYMax(yMax)
{
    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(6));
    grid->AddGrowableCol(1);
    const wxString labels[] = {"Left (x minimum)", "Right (x maximum)", "Bottom (y minimum)", "Top (y maximum)"};
    // Same order as the labels above and as the targets in ShowModal; the three lists must change
    // together.
    const float values[] = {xMin, xMax, yMin, yMax};
    // FromCDouble writes a decimal point whatever the locale, which ReadFloat tries first.
    for (int i = 0; i < 4; ++i)
        m_fields[i] = NumberField(this, grid, labels[i], wxString::FromCDouble(values[i]));
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    if (bitmap.IsOk())
    {
        wxImage preview = bitmap.ConvertToImage();
        const int side = FromDIP(120);
        // One factor for both sides keeps the proportions, and the cap of 1.0 keeps small images
        // from being enlarged. With a side of 120, a 480 by 240 image gets min(0.25, 0.5) = 0.25
        // and is shown as 120 by 60.
        const double k = std::min(1.0, std::min(double(side) / preview.GetWidth(), double(side) / preview.GetHeight()));
        // A long thin image could round down to nothing: 2000 by 10 gives a factor of 0.06 and a
        // height of 0.6, which is raised to 1.
        preview.Rescale(std::max(1, int(preview.GetWidth() * k)), std::max(1, int(preview.GetHeight() * k)));
        body->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmap(preview)), 0, wxRIGHT, FromDIP(10));
    }
    body->Add(grid, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kChangeFile, "Change File..."));
    buttons->Add(new wxButton(this, kRemove, "Remove"), 0, wxLEFT, FromDIP(6));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK));
    buttons->Add(new wxButton(this, wxID_CANCEL), 0, wxLEFT, FromDIP(6));
    // Each of these buttons ends the dialog with its own id, so ShowModal returns kChangeFile or
    // kRemove and the edited limits are not read back.
    for (int id : {kChangeFile, kRemove})
        Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { EndModal(id); }, id);
    Finish(this, body, buttons);
}

int CBitmapDlg::ShowModal()
{
    const int result = wxDialog::ShowModal();
    if (result == wxID_OK)
    {
        float* targets[] = {&m_fXMin, &m_fXMax, &m_fYMin, &m_fYMax};
        for (int i = 0; i < 4; ++i)
            ReadFloat(m_fields[i], *targets[i]);
    }
    return result;
}

} // namespace Tarvex
