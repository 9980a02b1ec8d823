/*
 * Asks which of several hits near one click was meant and hands back its position in the hit list.
 * Choose is the way in: it takes a scripted answer if one is set and otherwise runs the dialog
 * modally. The constructor fills the list in hit order, and TransferDataFromWindow turns the
 * selected line into the position that Choose returns.
 */
#include "groundel/gui/view3d/input/AmbiguousSelection.h"

#include "groundel/core/view3d/InputEditing.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CAmbiguousSelection::CAmbiguousSelection(wxWindow* parent, const GroundelData* model,
                                         const std::vector<Groundel::View3D::SelectedEntity>* hits)
    : wxDialog(parent, wxID_ANY, "Ambiguos selection"), m_hits(hits), m_model(model)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                "Multiple items are present in the vicinity of the clicked point.\n"
                                "Select the intended element."),
               0, wxALL, FromDIP(10));
    m_list = new wxListBox(this, kIdList, wxDefaultPosition, FromDIP(wxSize(300, 120)), 0, nullptr,
                           wxLB_SINGLE | wxLB_HSCROLL | wxLB_NEEDED_SB);
    // The hit list's order, not sorted: line i is hit i.
    if (m_model && m_hits)
    {
        for (std::size_t i = 0; i < m_hits->size(); ++i)
        {
            m_list->Insert(wxString::FromUTF8(Groundel::View3D::AmbiguousEntryText(*m_model, (*m_hits)[i])),
                           static_cast<unsigned>(i));
        }
    }
    if (m_list->GetCount() > 0)
    {
        m_list->SetSelection(0);
    }
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(sizer);
    if (wxWindow* ok = FindWindow(wxID_OK))
    {
        ok->SetFocus();
    }
}

bool CAmbiguousSelection::TransferDataFromWindow()
{
    // wxDialog calls this on OK before it closes, so m_chosen is settled by the time Choose reads
    // it. With no line selected it falls back to 0, the first hit.
    m_chosen = m_list->GetSelection() == wxNOT_FOUND ? 0 : m_list->GetSelection();
    return true;
}

CAmbiguousSelection::Answer& CAmbiguousSelection::ScriptedAnswer()
{
    static Answer answer;
    return answer;
}

std::optional<int> CAmbiguousSelection::Choose(wxWindow* parent, const GroundelData& model,
                                               const std::vector<Groundel::View3D::SelectedEntity>& hits)
{
    // An empty std::function tests false, so the dialog runs unless an answer has been put in its
    // place.
    if (ScriptedAnswer())
    {
        return ScriptedAnswer()(hits);
    }
    CAmbiguousSelection dialog(parent, &model, &hits);
    if (dialog.ShowModal() != wxID_OK)
    {
        return std::nullopt;
    }
    return dialog.Chosen();
}
