#include "tvwin/PaneModifyProperties.h"

#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>

#include <algorithm>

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
    m_grid = new wxPropertyGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxPG_BOLD_MODIFIED);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
    m_grid->Bind(wxEVT_PG_CHANGED, &CPaneModifyProperties::OnGridChanged, this);
    // Until the user moves the splitter, it follows the pane's width.
    m_grid->Bind(wxEVT_PG_COL_END_DRAG, [this](wxPropertyGridEvent& event) {
        event.Skip();
        m_splitterMoved = true;
    });
    m_grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (!m_splitterMoved)
        {
            FitLabels();
        }
    });
    if (m_utils)
    {
        m_utils->SetGrid(m_grid);
        if (m_utils->IsValidDocData())
        {
            m_utils->AddProperties();
            m_utils->SetValues();
        }
    }
    FitLabels();
    return true;
}

void CPaneModifyProperties::FitLabels()
{
    if (!m_grid)
    {
        return;
    }
    // The labels are shown whole, as long as the values keep a column wide enough to read and
    // edit; a pane narrower than that halves its width between them.
    const int width = m_grid->GetClientSize().x;
    const int valueRoom = m_grid->FromDIP(90);
    m_grid->SetSplitterLeft(true);
    if (width > 0 && m_grid->GetSplitterPosition() > width - valueRoom)
    {
        m_grid->SetSplitterPosition(std::max(width - valueRoom, width / 2));
    }
}

void CPaneModifyProperties::OnUpdate(long)
{
    if (m_utils && m_grid && m_utils->IsValidDocData())
    {
        if (m_grid->GetRoot()->GetChildCount() == 0)
        {
            m_utils->AddProperties();
            FitLabels();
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
        FitLabels();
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
