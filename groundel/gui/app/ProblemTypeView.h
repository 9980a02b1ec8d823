#pragma once

// The problem-type form: the problem type, the utility strain option and re-entrant
// corner smoothing, edited on screen and stored on Apply. A view of the document in a tab of
// the main frame, opened by command 31764.

#include "groundel/core/dialogs/ProblemTypeForm.h"
#include "tvwin/ViewRegistry.h"

#include <wx/docview.h>

#include <memory>

class wxButton;
class wxCheckBox;
class wxPanel;
class wxRadioButton;
class CGroundelDoc;

namespace Groundel::Tables
{
class CGroundelTableDocument;
}

class ProblemType : public wxView, public Tarvex::TvWin::ITarvexView
{
public:
    static constexpr const char* kTitle = "Specification";

    ProblemType();
    ~ProblemType() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;

    int TemplateSlot() const override;
    std::string ViewTitle() const override { return kTitle; }
    void CloseView() override;

    Groundel::Dialogs::CProblemTypeForm& Form() { return *m_form; }
    wxPanel* Panel() const { return m_panel; }
    // The buttons as a click sends them (tests).
    void Apply();
    void Undo();

private:
    void ReadControls();
    void WriteControls();
    void ApplyEnabling();
    void OnClicked();

    std::unique_ptr<Groundel::Tables::CGroundelTableDocument> m_seam;
    std::unique_ptr<Groundel::Dialogs::CProblemTypeForm> m_form;
    wxPanel* m_panel = nullptr;
    wxRadioButton* m_tunnelling = nullptr;
    wxRadioButton* m_mining = nullptr;
    wxCheckBox* m_neglect = nullptr;
    wxCheckBox* m_smoothing = nullptr;
    wxButton* m_apply = nullptr;
    wxButton* m_undo = nullptr;

    wxDECLARE_DYNAMIC_CLASS(ProblemType);
};
