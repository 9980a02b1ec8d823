#include "groundel/gui/base/GroundelView.h"
#include "tvwin/TabChildFrame.h"

#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/commands/HelpTopics.h"
#include "groundel/core/document/ModelSummary.h"
#include "tvwin/Help.h"
#include "tvwin/Hint.h"

#include <wx/aui/aui.h>
#include <wx/aui/tabmdi.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(CGroundelView, wxView);

namespace
{
using CChildFrame = Tarvex::TvWin::CDocTabFrame;
}

bool CGroundelView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
    {
        return false;
    }
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    if (!parent)
    {
        return false;
    }
    auto* frame = new CChildFrame(doc, this, parent, wxID_ANY, doc->GetUserReadableName());
    auto* panel = new wxPanel(frame);
    m_heading = new wxStaticText(panel, wxID_ANY, wxString());
    m_heading->SetFont(m_heading->GetFont().Larger().Bold());
    m_list = new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    m_list->AppendColumn("Input item", wxLIST_FORMAT_LEFT, FromDIP(280));
    m_list->AppendColumn("Records", wxLIST_FORMAT_RIGHT, FromDIP(90));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_heading, 0, wxALL, panel->FromDIP(10));
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, panel->FromDIP(10));
    panel->SetSizer(sizer);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    frame->SetSizer(frameSizer);
    SetFrame(frame);
    // The model's overview answers F1 with the main window's page.
    Tarvex::Help::BindHelpKey(*frame, [] { Tarvex::Help::ShowContextHelp(Groundel::Help::kMainWindow); });
    static_cast<CGroundelDoc*>(doc)->Views().Add(this);
    Fill();
    frame->Show();
    frame->Layout();
    return true;
}

int CGroundelView::FromDIP(int value) const
{
    return GetFrame() ? GetFrame()->FromDIP(value) : value;
}

void CGroundelView::OnUpdate(wxView*, wxObject*)
{
    Fill();
}

void CGroundelView::Fill()
{
    auto* doc = static_cast<CGroundelDoc*>(GetDocument());
    if (!doc || !m_list)
    {
        return;
    }
    m_list->DeleteAllItems();
    if (doc->IsOpening())
    {
        // What a damaged file left half read is no model: its messages show over nothing.
        m_heading->SetLabel(wxString());
        return;
    }
    const GroundelData& data = doc->Data();
    const auto& titles = data.GetTitles();
    const std::string name = titles.m_jobTitle.empty() ? doc->Files().GetTitle() : titles.m_jobTitle;
    const std::string kind = Groundel::ProblemTypeText(data);
    m_heading->SetLabel(wxString::FromUTF8(name.empty() ? kind : name + " \u2014 " + kind));
    for (const Groundel::SSummaryRow& row : Groundel::ModelSummaryRows(data))
    {
        const long item = m_list->InsertItem(m_list->GetItemCount(), wxString::FromUTF8(row.item));
        m_list->SetItem(item, 1, wxString::Format("%d", row.records));
    }
}

bool CloseDocumentTabView(wxView& view, Tarvex::TvWin::ITarvexView& registered, bool deleteWindow)
{
    return Tarvex::CloseModelDocView(view, registered, deleteWindow);
}

bool CGroundelView::OnClose(bool deleteWindow)
{
    return CloseDocumentTabView(*this, *this, deleteWindow);
}

std::string CGroundelView::ViewTitle() const
{
    return GetFrame() ? std::string(GetFrame()->GetLabel().utf8_str()) : std::string();
}

void CGroundelView::CloseView()
{
    if (GetFrame())
    {
        GetFrame()->Close();
    }
}
