#include "tvwin/PaneModifyProperties.h"

#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>

namespace Tarvex
{

CPaneModifyProperties::CPaneModifyProperties(std::unique_ptr<CPropGridUtils> utils)
    : m_utils(std::move(utils))
{
}

CPaneModifyProperties::~CPaneModifyProperties() = default;

bool CPaneModifyProperties::Create(wxWindow* parent, const wxString& caption, unsigned id)
{
    if (!wxPanel::Create(parent, static_cast<wxWindowID>(id), wxDefaultPosition,
                         parent->FromDIP(wxSize(200, 200))))
    {
        return false;
    }
    m_caption = caption;
    SetName(caption);
    m_grid = new wxPropertyGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxPG_SPLITTER_AUTO_CENTER | wxPG_BOLD_MODIFIED);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
    m_grid->Bind(wxEVT_PG_CHANGED, &CPaneModifyProperties::OnGridChanged, this);
    if (m_utils)
    {
        m_utils->SetGrid(m_grid);
        if (m_utils->IsValidDocData())
        {
            m_utils->AddProperties();
            m_utils->SetValues();
        }
    }
    return true;
}

void CPaneModifyProperties::OnUpdate(long)
{
    if (m_utils && m_grid && m_utils->IsValidDocData())
    {
        if (m_grid->GetRoot()->GetChildCount() == 0)
        {
            m_utils->AddProperties();
        }
        m_utils->SetValues();
    }
}

void CPaneModifyProperties::SetUtils(std::unique_ptr<CPropGridUtils> utils)
{
    m_utils = std::move(utils);
    if (m_utils && m_grid)
    {
        m_grid->Clear();
        m_utils->SetGrid(m_grid);
        if (m_utils->IsValidDocData())
        {
            m_utils->AddProperties();
            m_utils->SetValues();
        }
    }
}

void CPaneModifyProperties::OnGridChanged(wxPropertyGridEvent&)
{
    if (m_utils && m_utils->IsValidDocData())
    {
        m_utils->GetValues();
    }
    OnPropertiesChanged();
    // The grid writes a property's description to the status bar only when it is selected;
    // an edit may have changed it (a unit's conversion factor), so show it again.
    if (const wxPGProperty* selected = m_grid ? m_grid->GetSelection() : nullptr)
    {
        if (auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame))
        {
            if (frame->GetStatusBar())
            {
                frame->SetStatusText(selected->GetHelpString());
            }
        }
    }
}

} // namespace Tarvex
