/*
 * Asks for a file and, in the same dialog, for the units of its numbers. The constructor turns its
 * arguments into a prompt request; DoModal publishes the units and dimensions through a
 * thread-local pointer while that request runs. The attach and read functions reach them through
 * that pointer, one to put a panel of choosers into the dialog, the other to copy the selections
 * back into the caller's unit set.
 */
#include "tvwin/UnitsFileDialog.h"

#include "tvutil/units/Unit.h"

#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <filesystem>

namespace Tarvex
{

CUnitsFileDialog::CUnitsFileDialog(bool open, Data::CUnit& units, std::vector<int> dimensions,
                                   const std::string& defaultExtension, const std::string& fileName, unsigned flags,
                                   const std::string& filter, const std::string& title)
    : m_units(units), m_dimensions(std::move(dimensions))
{
    m_request.save = !open;
    m_request.title = title;
    const std::filesystem::path p(fileName);
    m_request.folder = p.parent_path().string();
    m_request.fileName = p.filename().string();
    m_request.defaultExtension = defaultExtension;
    // The dialog takes "a|b|" pairs; the closing "||" of the old form adds nothing.
    std::string f = filter;
    // A filter "Text|*.txt||" becomes "Text|*.txt"; one made of bars alone ends up empty.
    while (!f.empty() && f.back() == '|')
    {
        f.pop_back();
    }
    m_request.filter = f;
    m_request.overwritePrompt = (flags & kOverwritePrompt) != 0;
    m_request.mustExist = (flags & kPathMustExist) != 0;
}

namespace TvWin
{
namespace
{
struct SUnitChoosers
{
    Data::CUnit* units;
    const std::vector<int>* dimensions;
};
// The units of the file dialog being asked on this thread, if it is a units file dialog.
thread_local const SUnitChoosers* t_pending = nullptr;
} // namespace
} // namespace TvWin

bool CUnitsFileDialog::DoModal()
{
    // This lives on the stack, so the pointer to it is good only during the prompt and is cleared
    // straight after; the choosers must be attached and read on this same thread, within the call.
    const TvWin::SUnitChoosers choosers{&m_units, &m_dimensions};
    TvWin::t_pending = &choosers;
    const auto path = TvWin::Prompts().FileDialog(m_request);
    TvWin::t_pending = nullptr;
    if (!path)
    {
        return false;
    }
    m_path = *path;
    return true;
}

namespace TvWin
{

namespace
{

class CUnitChoosers : public wxPanel
{
public:
    CUnitChoosers(wxWindow* parent, const SUnitChoosers& request) : wxPanel(parent)
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        const Data::CBaseUnits names;
        for (int d : *request.dimensions)
        {
            row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(Data::CUnit::DimensionLabel(d, true) + ":")),
                     0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
            auto* choice = new wxChoice(this, wxID_ANY);
            for (int i = 0; i < names.NumUnits(d); ++i)
            {
                // Units are appended in index order, so a choice's selection number is the unit
                // index that GetCurSel and SetCurSel use.
                choice->Append(wxString::FromUTF8(names.String(d, i)));
            }
            choice->SetSelection(request.units->GetCurSel(d));
            row->Add(choice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
            m_choices.push_back(choice);
        }
        SetSizerAndFit(row);
    }

    void Read(const SUnitChoosers& request) const
    {
        for (std::size_t i = 0; i < m_choices.size() && i < request.dimensions->size(); ++i)
        {
            // With nothing selected the dimension keeps the unit it had.
            if (m_choices[i]->GetSelection() != wxNOT_FOUND)
            {
                request.units->SetCurSel((*request.dimensions)[i], m_choices[i]->GetSelection());
            }
        }
    }

private:
    // In the order of the requested dimensions, which Read relies on to pair them by position; the
    // panel, as their wx parent, deletes them.
    std::vector<wxChoice*> m_choices;
};

// wxFileDialog builds its extra panel through a plain function.
wxWindow* CreateChoosers(wxWindow* parent) { return new CUnitChoosers(parent, *t_pending); }

} // namespace

void AttachUnitChoosers(wxFileDialog& dialog)
{
    if (t_pending && t_pending->units && !t_pending->dimensions->empty())
    {
        dialog.SetExtraControlCreator(&CreateChoosers);
    }
}

void ReadUnitChoosers(wxFileDialog& dialog)
{
    // The cast is null when the dialog has no extra control or a different one.
    if (auto* panel = dynamic_cast<CUnitChoosers*>(dialog.GetExtraControl()); panel && t_pending)
    {
        panel->Read(*t_pending);
    }
}

} // namespace TvWin
} // namespace Tarvex
