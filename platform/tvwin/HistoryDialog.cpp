/*
 * Turns the sessions of a history into rows of text and lists them in a resizable dialog.
 * HistoryRows does the formatting without any window, and SetHistory copies its rows into the list
 * the constructor built.
 */
#include "tvwin/HistoryDialog.h"

#include "tvdata/model/Settings.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <algorithm>

namespace Tarvex
{
namespace
{
std::string ShownDate(const std::string& iso)
{
    if (iso.empty())
    {
        return "-";
    }
    // Nineteen characters reach to the seconds: "2024-05-01T10:20:30.5Z" becomes "2024-05-01
    // 10:20:30". A shorter text stays whole.
    std::string shown = iso.substr(0, 19);
    std::replace(shown.begin(), shown.end(), 'T', ' ');
    return shown;
}
} // namespace

std::vector<std::array<std::string, 4>> HistoryRows(const Data::CHistory& history)
{
    std::vector<std::array<std::string, 4>> rows;
    const auto& sessions = history.Sessions();
    // Sessions are stored oldest first, so walking backwards puts the newest on top.
    for (auto it = sessions.rbegin(); it != sessions.rend(); ++it)
    {
        rows.push_back({it->user.empty() ? std::string("-") : it->user, ShownDate(it->opened), ShownDate(it->saved),
                        it->programVersion.empty() ? std::string("-") : it->programVersion});
    }
    return rows;
}

CHistoryDialog::CHistoryDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "File History", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(620, 260)),
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    // The column order must match the cell order of HistoryRows, as SetHistory pairs them by
    // index.
    const char* const headers[] = {"User", "Opened", "Saved", "Program version"};
    const int widths[] = {140, 170, 170, 120};
    for (int c = 0; c < 4; ++c)
    {
        m_list->AppendColumn(headers[c], wxLIST_FORMAT_LEFT, FromDIP(widths[c]));
    }
    sizer->Add(m_list, 1, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(sizer);
}

void CHistoryDialog::SetHistory(const Data::CHistory& history)
{
    // Emptied first, so a second call replaces the rows instead of adding to them.
    m_list->DeleteAllItems();
    long row = 0;
    for (const auto& cells : HistoryRows(history))
    {
        // InsertItem creates the row with its first cell; SetItem can only fill cells of a row
        // that exists.
        m_list->InsertItem(row, wxString::FromUTF8(cells[0]));
        for (int c = 1; c < 4; ++c)
        {
            m_list->SetItem(row, c, wxString::FromUTF8(cells[static_cast<size_t>(c)]));
        }
        ++row;
    }
}

} // namespace Tarvex
