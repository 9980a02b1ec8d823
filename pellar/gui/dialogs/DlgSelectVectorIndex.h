#pragma once

// Pick dialogs over a list of names: one name from a drop-down list (CDlgSelectVectorIndex),
// or several from a check tree, optionally under an "All" item (CDlgSelectVectorIndices).
// The caller fills m_names before showing the dialog.

#include <wx/dialog.h>

#include <vector>

class wxChoice;
class CGeoTrCtrl;

class CDlgSelectVectorIndex : public wxDialog
{
public:
    explicit CDlgSelectVectorIndex(wxWindow* parent = nullptr);
    CDlgSelectVectorIndex(const wxString& title, const wxString& prompt, bool prefix, wxWindow* parent);

    void SetPrefix(bool prefix) { m_bPrefix = prefix; }
    // The zero-based index chosen; -1 when cancelled or nothing was chosen.
    int GetSelection() const { return m_iSelection; }
    int ShowModal() override;

    std::vector<wxString> m_names;

    // Shows the title and the names (ShowModal does it first).
    void Fill();
    // What OK does (also reached by the OK button).
    void OnOK();

private:
    void Build();

    wxString m_title;
    wxString m_prompt;
    wxChoice* m_list = nullptr;
    int m_iSelection = -1;
    bool m_bPrefix = true;
};

class CDlgSelectVectorIndices : public wxDialog
{
public:
    explicit CDlgSelectVectorIndices(wxWindow* parent = nullptr);
    CDlgSelectVectorIndices(const wxString& title, const wxString& prompt, bool prefix, bool allItem,
                            wxWindow* parent);

    void SetPrefix(bool prefix) { m_bPrefix = prefix; }
    // The checked indices in tree order; true when there is at least one.
    bool GetSelection(std::vector<int>& indices) const;
    int ShowModal() override;

    std::vector<wxString> m_names;

    // Fills the tree from m_names (ShowModal does it first).
    void PopulateTree();
    // What OK does: false when the dialog stays open (a tree with no item at all).
    bool OnOK();
    CGeoTrCtrl* GetTree() const { return m_tree; }

private:
    void Build();

    wxString m_title;
    wxString m_prompt;
    std::vector<int> m_selected;
    CGeoTrCtrl* m_tree = nullptr;
    bool m_bPrefix = true;
    bool m_bAllItem = true;
};
