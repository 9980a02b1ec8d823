#pragma once

// The file history of a model: who worked on the file, when it was opened and saved, and with
// which program version, one row per editing session.

#include <wx/dialog.h>

#include <array>
#include <string>
#include <vector>

class wxListCtrl;

namespace Tarvex
{
namespace Data
{
class CHistory;
}

// The rows the dialog lists, newest session first: user, opened, saved, program version.
// Dates show as "YYYY-MM-DD hh:mm:ss"; a session never saved shows "-".
std::vector<std::array<std::string, 4>> HistoryRows(const Data::CHistory& history);

class CHistoryDialog : public wxDialog
{
public:
    explicit CHistoryDialog(wxWindow* parent);

    void SetHistory(const Data::CHistory& history);
    wxListCtrl* List() const { return m_list; }

private:
    wxListCtrl* m_list = nullptr;
};

} // namespace Tarvex
