/*
 * Declares two dialog windows that hand their results back through references taken in the
 * constructors: a selections struct in one, two ints in the other. Those variables belong to the
 * caller and must outlive the dialog.
 */
#pragma once

// The windows of the sibling-product import over their rules in core/dialogs.

#include "groundel/core/dialogs/SiblingImportDialogRules.h"

#include <wx/dialog.h>

#include <array>

class wxCheckBox;
class wxChoice;
class wxRadioButton;

class CDlgSinkelGroundelImport : public wxDialog
{
public:
    CDlgSinkelGroundelImport(const Tarvex::Data::SinkelGroundelData& model,
                             Groundel::Dialogs::SSinkelGroundelImportSelections& selections, wxWindow* parent,
                             const std::string& applicationName = "Groundel");
    void Refresh();

private:
    void Read();
    void OnOk();

    Groundel::Dialogs::CSinkelGroundelImportRules::SModel m_model;
    Groundel::Dialogs::SSinkelGroundelImportSelections& m_selections;
    // Same type as m_selections but held by value, so a change made here does not reach the
    // caller's object until it is assigned over.
    Groundel::Dialogs::SSinkelGroundelImportSelections m_edit;
    std::array<wxCheckBox*, 4> m_checks{};
    std::array<std::array<wxRadioButton*, 2>, 4> m_radios{};
};

class CDlgSinkelResultsImport : public wxDialog
{
public:
    CDlgSinkelResultsImport(const std::vector<std::string>& steps, int& kind, int& step, wxWindow* parent);

private:
    void Refresh();

    Groundel::Dialogs::CSinkelResultsImportRules m_rules;
    int& m_kind;
    int& m_step;
    // Plain pointers suffice for the controls, because wxWidgets deletes child windows together
    // with their parent.
    std::array<wxRadioButton*, 5> m_radios{};
    wxChoice* m_steps = nullptr;
    wxWindow* m_stepLabel = nullptr;
};
