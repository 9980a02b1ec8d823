#pragma once

// The Tunnel Data and Mine Data dialogs: windows over their logic classes.

#include "groundel/core/dialogs/TunnelMineDialogRules.h"

#include <wx/dialog.h>

#include <map>

class wxChoice;
class wxRadioButton;
class wxTextCtrl;

namespace Groundel::Dialogs
{

class CDlgTunnelData : public wxDialog
{
public:
    // The logic holds what the dialog shows (a caller may set its reference text and clear its
    // name-editable flag first) and, after OK, what the user left in it.
    CDlgTunnelData(wxWindow* parent, CTunnelDialogLogic& logic);
    GeoTunnel GetTunnel() const { return m_logic.GetTunnel(); }

private:
    wxTextCtrl* Box(int id) const { return m_boxes.at(id); }
    // Reads the boxes that hold numbers; false (with a message, the focus on the box) at the
    // first that does not, unless `quiet`, which keeps the last good value instead.
    bool ReadControls(bool quiet);
    void WriteControls();
    void ApplyEnabling();
    bool TransferDataFromWindow() override;

    CTunnelDialogLogic& m_logic;
    std::map<int, wxTextCtrl*> m_boxes;
    wxTextCtrl* m_name = nullptr;
    wxChoice* m_surfaceDerivation = nullptr;
    wxChoice* m_layers = nullptr;
    wxChoice* m_method = nullptr;
    wxChoice* m_subDerivation = nullptr;
    wxRadioButton* m_cohesive = nullptr;
    wxRadioButton* m_granular = nullptr;
    wxRadioButton* m_noSoil = nullptr;
};

class CDlgMineData : public wxDialog
{
public:
    CDlgMineData(wxWindow* parent, CMineDialogLogic& logic);
    GeoMine GetMine() const { return m_logic.GetMine(); }

private:
    bool TransferDataFromWindow() override;

    CMineDialogLogic& m_logic;
    wxTextCtrl* m_name = nullptr;
    std::map<int, wxTextCtrl*> m_boxes;
};

} // namespace Groundel::Dialogs
