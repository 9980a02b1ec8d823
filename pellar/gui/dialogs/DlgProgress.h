#pragma once

// A modeless progress window: a title, one message line and a bar. The object outlives its
// window: Escape destroys the window, and later calls then do nothing, since the caller keeps
// reporting until its work ends. The data checks report through it as a progress sink, from
// any thread; calls from other threads reach the window in order on the UI thread.

#include "groundelcal/checks/DataCheck.h"
#include "pellar/core/dialogs/ProgressRange.h"

#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include <memory>
#include <string>

class wxGauge;
class wxStaticText;

class CDlgProgress : public IProgressSink
{
public:
    CDlgProgress(const wxString& title, int lower, int upper, int step, wxWindow* parent);
    ~CDlgProgress() override;

    CDlgProgress(const CDlgProgress&) = delete;
    CDlgProgress& operator=(const CDlgProgress&) = delete;

    // Builds the window, centred over its parent and not yet shown; false when it cannot.
    bool Create();
    // Creates the window when needed and shows it.
    bool Show();

    void SetMessage(const wxString& text);
    void SetMessage(const char* text) { SetMessage(wxString::FromUTF8(text)); }
    // The checks' heading line; safe from any thread.
    void SetMessage(const std::string& text) override;
    int SetStep(int step);
    int StepIt();
    int SetPos(int pos);

    const wxString& GetMessage() const { return m_message; }
    const Pellar::CProgressRange& Range() const { return m_range; }
    // The window, or null before Create and after the user closed it.
    wxDialog* GetWindow() const { return m_window.get(); }

private:
    void ShowRange();

    wxString m_title;
    wxString m_message;
    Pellar::CProgressRange m_range;
    wxWindow* m_parent;
    wxWeakRef<wxDialog> m_window;
    wxGauge* m_gauge = nullptr;
    wxStaticText* m_text = nullptr;
    // Queued calls from other threads hold this only weakly, so they do nothing once the
    // object is gone.
    std::shared_ptr<CDlgProgress*> m_self;
};
