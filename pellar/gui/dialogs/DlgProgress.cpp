/*
 * Keeps a progress range and a message apart from the window that shows them. Create builds the
 * window and Show calls it when needed; the message can be set before that and appears once the
 * window is built. Position changes go to the range first and are then copied to the gauge, and
 * they are skipped while there is no window. The weak window reference becomes null when wxWidgets
 * deletes the window, so the methods test it before touching the controls.
 */
#include "pellar/gui/dialogs/DlgProgress.h"

#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>

CDlgProgress::CDlgProgress(const wxString& title, int lower, int upper, int step, wxWindow* parent)
    : m_title(title), m_range(lower, upper, step), m_parent(parent),
      m_self(std::make_shared<CDlgProgress*>(this))
{
}

CDlgProgress::~CDlgProgress()
{
    if (m_window)
    {
        m_window->Destroy();
    }
}

bool CDlgProgress::Create()
{
    if (m_window)
    {
        return true;
    }
    auto* dialog = new wxDialog();
    if (!dialog->Create(m_parent, wxID_ANY, m_title, wxDefaultPosition, wxDefaultSize, wxCAPTION))
    {
        // The window was never created, so plain delete is right here; m_window is still null and
        // a later call can try again.
        delete dialog;
        return false;
    }
    m_window = dialog;
    // The label keeps its width whatever text comes later, and a longer message ends in an
    // ellipsis instead of changing the layout.
    m_text = new wxStaticText(dialog, wxID_ANY, m_message, wxDefaultPosition,
                              dialog->FromDIP(wxSize(380, -1)), wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    // The range of 1 is a placeholder until ShowRange sets the real one below.
    m_gauge = new wxGauge(dialog, wxID_ANY, 1, wxDefaultPosition, dialog->FromDIP(wxSize(380, 20)),
                          wxGA_HORIZONTAL | wxGA_SMOOTH);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_text, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, dialog->FromDIP(20));
    sizer->Add(m_gauge, 0, wxEXPAND | wxALL, dialog->FromDIP(20));
    dialog->SetSizerAndFit(sizer);
    // Enter leaves the window open; Escape closes it without telling the caller.
    dialog->Bind(wxEVT_CHAR_HOOK,
                 [dialog](wxKeyEvent& event)
                 {
                     if (event.GetKeyCode() == WXK_ESCAPE)
                     {
                         dialog->Destroy();
                         return;
                     }
                     if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
                     {
                         return;
                     }
                     event.Skip();
                 });
    // By default wxDialog only hides a modeless dialog on close; destroying it lets m_window
    // become null.
    dialog->Bind(wxEVT_CLOSE_WINDOW, [dialog](wxCloseEvent&) { dialog->Destroy(); });
    ShowRange();
    dialog->CentreOnParent();
    return true;
}

bool CDlgProgress::Show()
{
    if (!Create())
    {
        return false;
    }
    m_window->Show();
    // Paints at once, since the caller's work may keep the event loop from running.
    m_window->Update();
    return true;
}

void CDlgProgress::ShowRange()
{
    if (!m_window)
    {
        return;
    }
    // A span of 0 still gives the gauge a range of 1. The range goes first because the value must
    // lie within it.
    m_gauge->SetRange(std::max(1, m_range.Span()));
    m_gauge->SetValue(m_range.Offset());
}

void CDlgProgress::SetMessage(const wxString& text)
{
    m_message = text;
    if (!m_window)
    {
        return;
    }
    m_text->SetLabel(text);
    m_window->Update();
}

void CDlgProgress::SetMessage(const std::string& text)
{
    if (wxThread::IsMain())
    {
        SetMessage(wxString::FromUTF8(text));
        return;
    }
    // Locking this keeps the shared pointer alive but not the dialog, so the test in the queued
    // call relies on the dialog being destroyed on the UI thread.
    std::weak_ptr<CDlgProgress*> self = m_self;
    wxTheApp->CallAfter(
        [self, text]()
        {
            if (auto alive = self.lock())
            {
                (*alive)->SetMessage(wxString::FromUTF8(text));
            }
        });
}

int CDlgProgress::SetStep(int step)
{
    if (!m_window)
    {
        // Without a window the range keeps its old step and the argument itself is returned.
        return step;
    }
    return m_range.SetStep(step);
}

int CDlgProgress::StepIt()
{
    if (!m_window)
    {
        return m_range.Position();
    }
    const int previous = m_range.StepIt();
    ShowRange();
    return previous;
}

int CDlgProgress::SetPos(int pos)
{
    if (!m_window)
    {
        return m_range.Position();
    }
    const int previous = m_range.SetPos(pos);
    ShowRange();
    return previous;
}
