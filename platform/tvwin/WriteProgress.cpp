#include "tvwin/WriteProgress.h"

#include "tvwin/WxPrompts.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace Tarvex::TvWin
{

namespace
{
constexpr int kTickMs = 100;
// A job this short is over unseen however long its handler ran before it.
constexpr auto kLeastQuiet = std::chrono::milliseconds(30);

// When the window's thread last ran out of events (steady clock ticks); 0 until told.
std::atomic<std::chrono::steady_clock::rep> g_idleAt{0};

std::chrono::steady_clock::duration QuietLeft(std::chrono::milliseconds quiet)
{
    using Clock = std::chrono::steady_clock;
    const Clock::rep idle = g_idleAt.load(std::memory_order_relaxed);
    if (idle == 0 || quiet <= kLeastQuiet)
        return quiet;
    const Clock::duration busy = Clock::now() - Clock::time_point(Clock::duration(idle));
    return std::clamp<Clock::duration>(quiet - busy, kLeastQuiet, quiet);
}

wxString CountText(const std::function<wxString(std::uint64_t)>& text, std::uint64_t count)
{
    return text ? text(count) : wxString::Format("%.0f MB written", static_cast<double>(count) / 1e6);
}
} // namespace

CWriteProgress::CWriteProgress(wxString caption, wxString text, wxWindow* over)
    : m_caption(std::move(caption)), m_text(std::move(text)), m_over(over)
{
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
}

CWriteProgress::~CWriteProgress()
{
    Stop();
}

void CWriteProgress::Launch(Work work)
{
    m_worker = std::thread(
        [this, work = std::move(work)]
        {
            try
            {
                work(
                    [this](std::uint64_t bytes)
                    {
                        m_bytes.store(bytes);
                        return !m_cancel.load();
                    });
            }
            catch (...)
            {
                m_failure = std::current_exception();
            }
            std::lock_guard lock(m_mutex);
            m_done.store(true);
            m_ended.notify_all();
        });
}

void CWriteProgress::Show()
{
    m_focusBefore = wxWindow::FindFocus();
    auto* dialog = new wxDialog(nullptr, wxID_ANY, m_caption, wxDefaultPosition, wxDefaultSize, wxCAPTION);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(dialog, wxID_ANY, m_text), 0, wxALL, 20);
    m_gauge = new wxGauge(dialog, wxID_ANY, 100, wxDefaultPosition, dialog->FromDIP(wxSize(240, 16)),
                          wxGA_HORIZONTAL | wxGA_SMOOTH);
    sizer->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    m_written = new wxStaticText(dialog, wxID_ANY, CountText(m_countText, 0), wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL);
    sizer->Add(m_written, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    sizer->Add(new wxButton(dialog, wxID_CANCEL, "Cancel"), 0, wxALIGN_CENTRE | wxALL, 12);
    dialog->SetSizerAndFit(sizer);
    dialog->SetEscapeId(wxID_NONE); // Cancel is read while the file is written, never as a modal answer
    dialog->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_cancel.store(true); }, wxID_CANCEL);
    if (m_over)
    {
        const wxRect r = m_over->GetScreenRect();
        const wxSize size = dialog->GetSize();
        dialog->Move(r.x + r.width / 2 - size.x / 2, r.y + r.height / 2 - size.y / 2);
    }
    else
    {
        dialog->CentreOnScreen();
    }
    dialog->Show();
    m_dialog = dialog;
    m_others = std::make_unique<wxWindowDisabler>(dialog);
}

void CWriteProgress::Tick()
{
    if (Done())
    {
        m_timer.Stop();
        if (m_onDone)
            m_onDone();
        return;
    }
    if (m_dialog)
    {
        if (m_fraction < 0.0)
            m_gauge->Pulse();
        else
            m_gauge->SetValue(static_cast<int>(std::clamp(m_fraction, 0.0, 1.0) * 100.0));
        m_written->SetLabel(CountText(m_countText, m_bytes.load()));
    }
}

void CWriteProgress::Start(Work work, wxEvtHandler& owner, std::function<void()> finished)
{
    Show();
    Launch(std::move(work));
    m_onDone = [&owner, finished = std::move(finished)] { owner.CallAfter(finished); };
    m_timer.Start(kTickMs);
}

void CWriteProgress::NoteIdle()
{
    g_idleAt.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

void CWriteProgress::Run(Work work, std::chrono::milliseconds quiet)
{
    const auto unseen = QuietLeft(quiet);
    Launch(std::move(work));
    {
        std::unique_lock lock(m_mutex);
        m_ended.wait_for(lock, unseen, [this] { return Done(); });
    }
    if (!Done())
    {
        // The others are disabled while this loop runs: only the window's own drawing, its
        // Cancel and the program's timers are handled until the work has ended.
        Show();
        wxGUIEventLoop loop;
        m_onDone = [&loop] { loop.ScheduleExit(); };
        m_timer.Start(kTickMs);
        loop.Run();
        m_onDone = {};
    }
    Join();
    Hide();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, {}));
}

bool CWriteProgress::RunInSteps(const std::function<bool()>& step, std::chrono::milliseconds quiet)
{
    // A short job is done before its window could be read: it runs at once, unseen.
    const auto shown = std::chrono::steady_clock::now() + QuietLeft(quiet);
    bool done = false;
    while (!done && std::chrono::steady_clock::now() < shown)
        done = step();
    if (done)
        return true;
    Show();
    {
        // The others are disabled while this loop runs: only the window's own drawing, its
        // Cancel and the program's timers are handled between the pieces. Their commands'
        // states are not asked for after every piece either, which would cost the work a
        // good part of its time.
        const long updates = wxUpdateUIEvent::GetUpdateInterval();
        wxUpdateUIEvent::SetUpdateInterval(-1);
        struct SRestore
        {
            long interval;
            ~SRestore() { wxUpdateUIEvent::SetUpdateInterval(interval); }
        } restore{updates};
        wxGUIEventLoop loop;
        wxTimer next;
        next.Bind(wxEVT_TIMER,
                  [&](wxTimerEvent&)
                  {
                      if (m_cancel.load() || (done = step()))
                          loop.ScheduleExit();
                      else
                          next.StartOnce(1);
                  });
        next.StartOnce(1);
        m_timer.Start(kTickMs);
        loop.Run();
        m_timer.Stop();
        next.Stop();
    }
    Hide();
    return done;
}

void CWriteProgress::Join()
{
    m_timer.Stop();
    if (m_worker.joinable())
        m_worker.join();
}

void CWriteProgress::Hide()
{
    m_others.reset();
    if (m_dialog)
    {
        m_dialog->Destroy();
        // With the other windows enabled again nothing may hold the keyboard (no window manager
        // hands it back), and the frame's keys would do nothing until a click.
        CWxPrompts::GiveFocusBack(m_focusBefore.get());
    }
    m_dialog = nullptr;
}

void CWriteProgress::Stop()
{
    m_cancel.store(true);
    Join();
    Hide();
}

} // namespace Tarvex::TvWin
