#pragma once

// A view of the document in a tab of the main frame: the model summary (what the file holds,
// item by item), opened with the document; the views of the slots come with their own windows.

#include "tvwin/ViewRegistry.h"

#include <wx/docview.h>

class wxListCtrl;
class wxStaticText;

// Closes one view of a document shown in a tab; only the document's last view closes the
// document. The view leaves the document's registry.
bool CloseDocumentTabView(wxView& view, Tarvex::TvWin::ITarvexView& registered, bool deleteWindow);

class CGroundelView : public wxView, public Tarvex::TvWin::ITarvexView
{
public:
    CGroundelView() = default;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;

    // The summary is the document's first window but no slot's: slot 1 opens the 3D view.
    int TemplateSlot() const override { return 0; }
    std::string ViewTitle() const override;
    void CloseView() override;
    // Shows the document's model as it stands (nothing while its file is being opened).
    void Fill();
    wxListCtrl* List() const { return m_list; }

private:
    int FromDIP(int value) const;

    wxStaticText* m_heading = nullptr;
    wxListCtrl* m_list = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CGroundelView);
};
