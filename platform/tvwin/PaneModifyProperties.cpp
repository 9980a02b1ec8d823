#include "tvwin/PaneModifyProperties.h"

#include <wx/frame.h>
#include <wx/statusbr.h>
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
    Bind(wxEVT_IDLE, &CPaneModifyProperties::OnIdle, this);
    // A click in the grid leaves the focus where it was: the keys then went on working the
    // window before, and nothing could tell when the user left the grid again.
    m_grid->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        CallAfter([this] {
            if (m_grid && !HasFocusWithin(wxWindow::FindFocus()))
            {
                m_grid->SetFocus();
            }
        });
    });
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

bool CPaneModifyProperties::HasFocusWithin(const wxWindow* focus) const
{
    for (const wxWindow* w = focus; w; w = w->GetParent())
    {
        if (w == this)
        {
            return true;
        }
    }
    return false;
}

void CPaneModifyProperties::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame);
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (!m_grid || !bar || bar->GetFieldsCount() == 0)
    {
        return;
    }
    // No focus at all (another program is in front, a popup list is open) says nothing of
    // where the user works.
    const wxWindow* focus = wxWindow::FindFocus();
    if (!focus)
    {
        return;
    }
    const bool focused = HasFocusWithin(focus);
    const wxString shown = bar->GetStatusText(0);
    if (focused)
    {
        // Back in the grid, the property in hand has its say again.
        const wxPGProperty* selected = m_grid->GetSelection();
        if (selected && !m_wasFocused && !selected->GetHelpString().empty() && shown != selected->GetHelpString())
        {
            bar->SetStatusText(selected->GetHelpString(), 0);
            m_statusHelp = selected->GetHelpString();
        }
        else if (selected && shown == selected->GetHelpString())
        {
            m_statusHelp = shown;
        }
    }
    else if (m_statusHelp)
    {
        if (shown == *m_statusHelp)
        {
            bar->SetStatusText(kIdleStatusText, 0);
        }
        m_statusHelp.reset();
    }
    m_wasFocused = focused;
}

} // namespace Tarvex
