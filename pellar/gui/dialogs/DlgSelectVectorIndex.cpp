/*
 * Two modal dialogs that turn a choice among m_names into zero-based indices. Each builds its
 * controls once in the constructor and refills them from m_names whenever ShowModal runs, so one
 * object can be shown again with other names. OK stores the result in a member before the modal
 * loop ends, and the caller reads it afterwards. The indices refer to m_names as it was when the
 * dialog was filled, so the list must not be reordered before they are used.
 */
#include "pellar/gui/dialogs/DlgSelectVectorIndex.h"

#include "pellar/gui/controls/GeoTrCtrl.h"
#include "pellar/core/dialogs/SelectionRules.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

CDlgSelectVectorIndex::CDlgSelectVectorIndex(wxWindow* parent)
    : CDlgSelectVectorIndex("Item Selection", "Select item", true, parent)
{
}

CDlgSelectVectorIndex::CDlgSelectVectorIndex(const wxString& title, const wxString& prompt, bool prefix,
                                             wxWindow* parent)
    : wxDialog(parent, wxID_ANY, title), m_title(title), m_prompt(prompt), m_bPrefix(prefix)
{
    // Build copies the prompt into a control, so m_prompt must be set by now; the title is applied
    // again on each showing.
    Build();
}

void CDlgSelectVectorIndex::Build()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, m_prompt), 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(20));
    m_list = new wxChoice(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(330, -1)));
    sizer->Add(m_list, 0, wxEXPAND | wxALL, FromDIP(20));
    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK);
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(sizer);
    // This handler does not skip the event, so the dialog's own OK handling does not run and OnOK
    // has to close it. Cancel is left to wxDialog.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

int CDlgSelectVectorIndex::ShowModal()
{
    Fill();
    return wxDialog::ShowModal();
}

void CDlgSelectVectorIndex::Fill()
{
    SetTitle(m_title);
    m_list->Clear();
    for (std::size_t i = 0; i < m_names.size(); ++i)
    {
        // Rows are appended in the order of m_names and the control is not a sorting one, so row 2
        // is m_names[2] and OnOK can use the row number as the index.
        m_list->Append(wxString::FromUTF8(
            Pellar::SelectionItemText(static_cast<int>(i), m_names[i].utf8_string(), m_bPrefix, false)));
    }
    // An empty list has no row 0 to select.
    if (!m_names.empty())
    {
        m_list->SetSelection(0);
    }
    // Forgets the choice of an earlier showing: if row 2 was accepted once and the next showing is
    // cancelled, GetSelection gives -1, not 2.
    m_iSelection = -1;
}

void CDlgSelectVectorIndex::OnOK()
{
    m_iSelection = m_list->GetSelection(); // wxNOT_FOUND is -1
    // EndModal is valid only inside a modal loop; the test lets OnOK also be called directly after
    // Fill.
    if (IsModal())
    {
        EndModal(wxID_OK);
    }
}

CDlgSelectVectorIndices::CDlgSelectVectorIndices(wxWindow* parent)
    : CDlgSelectVectorIndices("Chart Selection", "Select items for which charts are required", true, true,
                              parent)
{
}

CDlgSelectVectorIndices::CDlgSelectVectorIndices(const wxString& title, const wxString& prompt, bool prefix,
                                                 bool allItem, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_title(title), m_prompt(prompt), m_bPrefix(prefix), m_bAllItem(allItem)
{
    Build();
}

void CDlgSelectVectorIndices::Build()
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, m_prompt);
    m_tree = new CGeoTrCtrl(box->GetStaticBox(), wxID_ANY, wxDefaultPosition, FromDIP(wxSize(300, 360)),
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN);
    box->Add(m_tree, 1, wxEXPAND | wxALL, FromDIP(8));
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_OK));
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    box->Add(buttons, 0, wxALIGN_RIGHT | wxALL, FromDIP(8));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 1, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(sizer);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

void CDlgSelectVectorIndices::PopulateTree()
{
    m_tree->DeleteAllTreeItems();
    // Stays invalid when there is no "All" item, and the names are then added with the same empty
    // parent that "All" itself gets.
    wxTreeItemId parent;
    if (m_bAllItem)
    {
        // "All" and the first name both carry the number 0, so that number cannot tell them apart;
        // OnOK passes m_bAllItem along with the tree's state.
        parent = m_tree->AddItem(wxTreeItemId(), "All", 0);
    }
    for (std::size_t i = 0; i < m_names.size(); ++i)
    {
        const wxTreeItemId item =
            m_tree->AddItem(parent,
                            wxString::FromUTF8(Pellar::SelectionItemText(
                                static_cast<int>(i), m_names[i].utf8_string(), m_bPrefix, true)),
                            static_cast<std::uint32_t>(i));
        // Opens the "All" branch, so the names show without the user expanding it.
        m_tree->EnsureVisible(item);
    }
}

int CDlgSelectVectorIndices::ShowModal()
{
    SetTitle(m_title);
    PopulateTree();
    return wxDialog::ShowModal();
}

bool CDlgSelectVectorIndices::OnOK()
{
    if (!Pellar::CollectCheckedIndices(m_tree->State(), m_bAllItem, m_selected))
    {
        // Leaving before EndModal is what keeps the dialog open; the button's handler ignores the
        // result.
        return false;
    }
    if (IsModal())
    {
        EndModal(wxID_OK);
    }
    return true;
}

bool CDlgSelectVectorIndices::GetSelection(std::vector<int>& indices) const
{
    // Replaces what the caller's vector held, so it is empty when the result is false.
    indices = m_selected;
    return !indices.empty();
}
