#pragma once

// The dialog in which the user edits the eight line and eight fill colours of the plots.

#include "pellar/core/plot/PlotColours.h"

#include <wx/dialog.h>

class wxPanel;

namespace Tarvex
{

class CPlot;

class CColourEditDialog : public wxDialog
{
public:
    enum
    {
        IDD = 31184,
        kFillSwatch1 = 31201,
        kLineSwatch1 = 31211,
        kLineButton1 = 31221,
        kFillButton1 = 31231,
        kReset = 31280
    };

    CColourEditDialog(CPlot* view, wxWindow* parent);

    Plot::ColourTable m_lineColours;
    Plot::ColourTable m_fillColours;

    // Edit... beside a swatch: asks for the colour (the prompt service's colour question).
    void Edit(int buttonId);
    void Reset();

private:
    void ShowSwatches();
    CPlot* m_view;
    wxPanel* m_swatches[16] = {};
};

} // namespace Tarvex
