#pragma once

// A long write (a document's save, a report's export) done on a thread of its own while a
// small window shows how many megabytes have gone and takes a Cancel. The program's other
// windows are disabled meanwhile, so nothing the user does can change what is being written;
// the window's thread goes on drawing and answering, never held by the write.

#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class wxDialog;
class wxEventLoopBase;
class wxEvtHandler;
class wxGauge;
class wxStaticText;
class wxWindow;
class wxWindowDisabler;

namespace Tarvex::TvWin
{

class CWriteProgress
{
public:
    // Told the bytes written so far (from the work's thread); false once Cancel was pressed,
    // and the work then gives up, leaving its file as it was.
    using Progress = std::function<bool(std::uint64_t)>;
    using Work = std::function<void(const Progress&)>;

    // The window is titled `caption`, says `text` above its gauge and stands over the middle
    // of `over` (of the screen without one).
    CWriteProgress(wxString caption, wxString text, wxWindow* over);
    ~CWriteProgress(); // as Stop
    CWriteProgress(const CWriteProgress&) = delete;
    CWriteProgress& operator=(const CWriteProgress&) = delete;

    // Starts the work with the window shown at once and returns; `finished` is called on
    // `owner`'s thread, a turn of the event loop after the work has ended (it may destroy this).
    void Start(Work work, wxEvtHandler& owner, std::function<void()> finished);
    // Does the work and returns once it has ended, the window's events handled meanwhile; the
    // window shows only once the work has taken `quiet` (a short write is over before a user
    // could read it), less what the window's thread spent since it was last idle. An
    // exception the work let out comes out here.
    void Run(Work work, std::chrono::milliseconds quiet);
    // Does `step` over and over on the window's thread, each call a short piece of the work
    // (a few tens of milliseconds), until it answers true, the window's events handled between
    // the pieces; the window shows only once the work has taken `quiet` (less, as Run). False when Cancel was
    // pressed first: the work is then left where it stood, for the caller to drop.
    bool RunInSteps(const std::function<bool()>& step, std::chrono::milliseconds quiet);
    // What the window says under its gauge: the count last given (bytes written unless told
    // otherwise), and how far the work is, 0 to 1 (the gauge pulses while it is unknown).
    void SetCountText(std::function<wxString(std::uint64_t)> text) { m_countText = std::move(text); }
    void SetCount(std::uint64_t count) { m_bytes.store(count); }
    void SetFraction(double done) { m_fraction = done; }
    // Whether the user pressed Cancel (or Stop gave the work up).
    bool Cancelled() const { return m_cancel.load(); }
    // Gives the work up, waits for its end and takes the window away.
    void Stop();
    // Told by the program each time its window's thread has run out of events. A job started
    // late in a long handler then waits unseen only for what is left of its quiet (never less
    // than a few tens of milliseconds): the user has waited for the handler already, and the
    // wait on top held the window past what the quiet was meant to hide. Until told once, the
    // quiet counts from the job's start.
    static void NoteIdle();

private:
    void Launch(Work work);
    void Show();
    void Tick();
    void Join();
    void Hide();
    bool Done() const { return m_done.load(); }

    wxString m_caption;
    wxString m_text;
    wxWindow* m_over;
    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_done{false};
    std::atomic<std::uint64_t> m_bytes{0};
    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::exception_ptr m_failure; // the work's, read once it is done
    wxWeakRef<wxDialog> m_dialog;
    wxWeakRef<wxWindow> m_focusBefore; // held the keyboard when the window came
    wxGauge* m_gauge = nullptr;
    wxStaticText* m_written = nullptr;
    std::unique_ptr<wxWindowDisabler> m_others;
    wxTimer m_timer;
    std::function<void()> m_onDone; // on the timer's tick that finds the work ended
    std::function<wxString(std::uint64_t)> m_countText;
    double m_fraction = -1.0; // unknown
};

} // namespace Tarvex::TvWin
