#pragma once

// The windowing library's small dialogs behind the plot view's commands: the scale dialog, the
// label-size dialog and the bitmap-underlay placement dialog. Each holds the values it
// exchanges in public members, set before ShowModal and read after it.

#include <wx/bitmap.h>
#include <wx/dialog.h>

class wxChoice;
class wxCheckBox;
class wxRadioBox;
class wxSpinCtrl;
class wxTextCtrl;

namespace Tarvex
{

class CScalingDialog : public wxDialog
{
public:
    // mode: 0 fixed scale, 1 fitted to the window, 2 fitted and rounded.
    CScalingDialog(wxWindow* parent, int mode, bool differentScales, int xDenominator, int yDenominator);
    int ShowModal() override;

    int m_nMode;
    bool m_bDifferent;
    int m_nXScale;
    int m_nYScale;

private:
    wxRadioBox* m_mode = nullptr;
    wxCheckBox* m_different = nullptr;
    wxTextCtrl* m_x = nullptr;
    wxTextCtrl* m_y = nullptr;
};

class CDlgFont : public wxDialog
{
public:
    CDlgFont(wxWindow* parent, int percent);
    int ShowModal() override;

    int m_nPercent;

private:
    wxSpinCtrl* m_spin = nullptr;
};

class CBitmapDlg : public wxDialog
{
public:
    // Results besides OK and Cancel: choose another file, or remove the underlay.
    static constexpr int kChangeFile = 31182;
    static constexpr int kRemove = 31177;

    CBitmapDlg(wxWindow* parent, const wxBitmap& bitmap, float xMin, float xMax, float yMin, float yMax);
    int ShowModal() override;

    wxBitmap m_bitmap;
    float m_fXMin, m_fXMax, m_fYMin, m_fYMax;

private:
    wxTextCtrl* m_fields[4] = {};
};

} // namespace Tarvex
