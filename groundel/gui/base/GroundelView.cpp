/*
 * Shows what a model holds in a tab: a heading with the title and problem type over a table of
 * input items and their record counts. OnCreate builds the frame and its controls, registers the
 * view with the document and fills it, and a later OnUpdate fills it again from nothing. Fill
 * reads the document directly, so no copy of the model is kept here that could go stale. Closing
 * starts at the frame and ends in the shared closing routine, which OnClose calls.
 */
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

#include <algorithm>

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
    // The tab needs a tabbed main frame as its parent. The check comes before any window is made,
    // so a failure leaves nothing to take down.
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    if (!parent)
    {
        return false;
    }
    auto* frame = new CChildFrame(doc, this, parent, wxID_ANY, doc->GetUserReadableName());
    auto* panel = new wxPanel(frame);
    // With wxST_NO_AUTORESIZE a new label does not resize the control, so it keeps the width the
    // sizer gave it and the ellipsis can work.
    m_heading = new wxStaticText(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_heading->SetFont(m_heading->GetFont().Larger().Bold());
    m_list = new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    m_list->AppendColumn("Input item", wxLIST_FORMAT_LEFT);
    m_list->AppendColumn("Records", wxLIST_FORMAT_RIGHT);
    // Neither asks for more room than a small tab has: in a narrow one the heading is cut
    // short and the list scrolls, where otherwise the tab would clip the list, scroll bars and all.
    m_heading->SetMinSize(panel->FromDIP(wxSize(60, -1)));
    m_list->SetMinSize(panel->FromDIP(wxSize(120, 80)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_heading, 0, wxEXPAND | wxALL, panel->FromDIP(10));
    // Proportion 1 gives the list all the spare height, while the heading above, with 0, keeps its
    // own.
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, panel->FromDIP(10));
    panel->SetSizer(sizer);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    frame->SetSizer(frameSizer);
    SetFrame(frame);
    // The model's overview answers F1 with the main window's page.
    Tarvex::Help::BindHelpKey(*frame, [] { Tarvex::Help::ShowContextHelp(Groundel::Help::kMainWindow); });
    // The cast is unchecked, so this view may only be created for a CGroundelDoc.
    static_cast<CGroundelDoc*>(doc)->Views().Add(this);
    Fill();
    frame->Show();
    frame->Layout();
    return true;
}

// Before SetFrame there is no window to take the scale from, and the value comes back as given.
int CGroundelView::FromDIP(int value) const
{
    return GetFrame() ? GetFrame()->FromDIP(value) : value;
}

void CGroundelView::OnUpdate(wxView*, wxObject*)
{
    // Sender and hint are ignored: whatever changed, the whole table is built again.
    Fill();
}

void CGroundelView::Fill()
{
    auto* doc = static_cast<CGroundelDoc*>(GetDocument());
    if (!doc || !m_list)
    {
        return;
    }
    // Cleared before the opening check, so a file being opened shows an empty table and not the
    // rows from before.
    m_list->DeleteAllItems();
    if (doc->IsOpening())
    {
        // What a damaged file left half read is no model: its messages show over nothing.
        m_heading->SetLabel(wxString());
        return;
    }
    const GroundelData& data = doc->Data();
    const auto& titles = data.GetTitles();
    // The job title comes first and the file's title stands in for an empty one. With neither, the
    // problem type alone is the heading.
    const std::string name = titles.m_jobTitle.empty() ? doc->Files().GetTitle() : titles.m_jobTitle;
    const std::string kind = Groundel::ProblemTypeText(data);
    m_heading->SetLabel(wxString::FromUTF8(name.empty() ? kind : name + " \u2014 " + kind));
    // The tool tip gives the whole text where the heading is cut short.
    m_heading->SetToolTip(m_heading->GetLabel());
    // Each column as wide as its widest text, so that both show whole wherever the tab leaves
    // room for them.
    const int padding = FromDIP(16);
    // Starting from the column titles keeps them readable when the counts are narrower or there
    // are no rows.
    int widths[2] = {m_list->GetTextExtent("Input item").x, m_list->GetTextExtent("Records").x};
    for (const Groundel::SSummaryRow& row : Groundel::ModelSummaryRows(data))
    {
        const wxString texts[2] = {wxString::FromUTF8(row.item), wxString::Format("%d", row.records)};
        // InsertItem fills the first column and returns the row's index, which the second column's
        // text needs.
        const long item = m_list->InsertItem(m_list->GetItemCount(), texts[0]);
        m_list->SetItem(item, 1, texts[1]);
        for (int c = 0; c < 2; ++c)
        {
            widths[c] = std::max(widths[c], m_list->GetTextExtent(texts[c]).x);
        }
    }
    for (int c = 0; c < 2; ++c)
    {
        // A widest text of 90 pixels with a padding of 16 gives a column of 106.
        m_list->SetColumnWidth(c, widths[c] + padding);
    }
}

// The view is passed twice because wxView and ITarvexView are separate bases; a CGroundelView
// hands itself in for both.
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
        // Close sends the frame a close event instead of destroying it outright, so the usual
        // closing steps still run.
        GetFrame()->Close();
    }
}
