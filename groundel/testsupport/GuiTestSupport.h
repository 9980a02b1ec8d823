#pragma once

// What the window tests share: pumping events until something holds, counting files, and a
// picture of a window as the screen shows it.

#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"

#include "tvwin/WindowTestSupport.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

namespace Groundel::Tables
{
class CTableGridView;
}

namespace GroundelGuiTest
{

// <build>/screenshots, and a model of examples/ by file name. Defined out of line so that this
// header names no folder of the checkout.
std::filesystem::path ScreenshotDir();
std::string ExampleModel(const std::string& file);

// A file's whole text (empty when it cannot be read).
std::string FileText(const std::filesystem::path& path);

// A site whose `side` x `side` grid carries results at two stage indices, saved as
// big-site.gnd in `folder` (some 12 MB at side 300: well past the size read off the window's
// thread); empty when it could not be written.
std::filesystem::path WriteBigSiteModel(const std::filesystem::path& folder, int side = 300);

// The GTK criticals and GObject warnings the program has printed so far, in order (kept by the
// window tests' main). A window checked for them compares the list before and after.
std::vector<std::string> ToolkitFaults();
inline std::vector<std::string> ToolkitFaultsSince(std::size_t before)
{
    const std::vector<std::string> all = ToolkitFaults();
    return before < all.size() ? std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end())
                               : std::vector<std::string>{};
}

// The built program on a test list, as a child process with no display to connect to; its exit
// status (-1 when it could not run). Its error output goes to `errors`, and its standard output
// too when asked, else nowhere.
int RunBatchWithoutDisplay(const std::filesystem::path& list, const std::filesystem::path& errors,
                           bool withStandardOutput);
// The same for any arguments; `display` (when given) is put in the child's DISPLAY, one that
// cannot be reached, say.
int RunProgramWithoutDisplay(const std::vector<std::string>& arguments, const std::filesystem::path& errors,
                             bool withStandardOutput, const char* display = nullptr);

inline void PumpEvents(const std::function<bool()>& done, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end && !(done && done()))
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
}

// Ticks every 10 ms and keeps the longest time between two ticks: how long the window's
// thread was held.
class CGapTimer : public wxTimer
{
public:
    CGapTimer() { Start(10); }
    void Notify() override
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_ticks > 0)
            m_longest = std::max(m_longest, std::chrono::duration<double>(now - m_last).count());
        m_last = now;
        ++m_ticks;
    }
    void Reset()
    {
        m_ticks = 0;
        m_longest = 0.0;
    }
    int Ticks() const { return m_ticks; }
    double Longest() const { return m_longest; }

private:
    std::chrono::steady_clock::time_point m_last;
    int m_ticks = 0;
    double m_longest = 0.0;
};

inline int FilesBelow(const std::filesystem::path& folder)
{
    int files = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        files += it->is_regular_file() ? 1 : 0;
    }
    return files;
}

// The first open view of that class on the document, or null.
template <class View> View* OpenedView(CGroundelDoc& doc)
{
    for (Tarvex::TvWin::ITarvexView* view : doc.Views().Views())
        if (auto* found = dynamic_cast<View*>(view))
            return found;
    return nullptr;
}

// Saves the window's picture to <build>/screenshots/<name> and returns it.
inline wxImage SaveScreenshot(wxWindow* window, const std::string& name)
{
    const std::filesystem::path file = ScreenshotDir() / name;
    Tarvex::TvWin::SaveWindowPicture(window, file);
    // A picture that could not be read back is an empty image to the test; wx's own error log
    // would otherwise wait in a modal box when the session ends, until the test times out.
    wxLogNull quiet;
    return wxImage(wxString(file.string()), wxBITMAP_TYPE_PNG);
}

// The whole grid drawn into <build>/screenshots/<name>, whatever part the window shows.
inline bool RenderGrid(wxGrid* grid, const std::string& name)
{
    const wxSize size = grid->GetVirtualSize();
    wxBitmap bitmap(std::max(size.x, 200), std::max(size.y, 100), 24);
    wxMemoryDC memory(bitmap);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    grid->Render(memory, wxPoint(0, 0), wxDefaultSize, wxGridCellCoords(-1, -1), wxGridCellCoords(-1, -1),
                 wxGRID_DRAW_DEFAULT & ~wxGRID_DRAW_SELECTION);
    memory.SelectObject(wxNullBitmap);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
    {
        wxImage::AddHandler(new wxPNGHandler);
    }
    std::filesystem::create_directories(ScreenshotDir());
    return bitmap.ConvertToImage().SaveFile(wxString((ScreenshotDir() / name).string()), wxBITMAP_TYPE_PNG);
}

// The timers of WhenDialogShown still waiting or not yet deleted: the session deletes those
// that a test leaves (a dialog that never came, a deletion queued as the test ended).
inline std::vector<wxTimer*>& DialogWaiters()
{
    static std::vector<wxTimer*> waiters;
    return waiters;
}

inline void DeleteDialogWaiter(wxTimer* timer)
{
    auto& waiters = DialogWaiters();
    waiters.erase(std::remove(waiters.begin(), waiters.end(), timer), waiters.end());
    delete timer;
}

// The program started in this process on a model, in a private home; closed again at the end.
class CProgramSession
{
public:
    explicit CProgramSession(const std::string& name, std::string model = ExampleModel("station-box.gnd"))
        : m_home(std::filesystem::temp_directory_path() / ("groundel-" + name + "-" + std::to_string(::getpid()))),
          m_model(std::move(model))
    {
        std::filesystem::remove_all(m_home);
        ::setenv("XDG_STATE_HOME", (m_home / "state").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_home / "data").c_str(), 1);
        ::setenv("GDK_BACKEND", "x11", 0);
        m_app = new CGroundelApp;
        wxApp::SetInstance(m_app);
        // The program works on a copy: a test that ends badly must not save over the examples.
        if (!m_model.empty() && std::filesystem::is_regular_file(m_model))
        {
            const std::filesystem::path copy = m_home / "models" / std::filesystem::path(m_model).filename();
            std::filesystem::create_directories(copy.parent_path());
            std::filesystem::copy_file(m_model, copy, std::filesystem::copy_options::overwrite_existing);
            m_model = copy.string();
        }
        char* argv[] = {m_program, m_model.data(), nullptr};
        int argc = 2;
        m_started = wxEntryStart(argc, argv) && m_app->CallOnInit() && m_app->MainFrame();
        if (m_started)
        {
            m_app->MainFrame()->SetSize(1100, 720);
            WaitForOpens();
            PumpEvents({}, 800);
        }
    }
    ~CProgramSession()
    {
        if (m_started)
        {
            if (CGroundelDoc* doc = m_app->MainFrame()->ActiveDocument())
            {
                doc->Modify(false);
            }
            m_app->MainFrame()->Close(true);
            PumpEvents([] { return wxTheApp->GetTopWindow() == nullptr; }, 3000);
            m_app->OnExit();
        }
        while (!DialogWaiters().empty())
        {
            DeleteDialogWaiter(DialogWaiters().back());
        }
        wxEntryCleanup();
        std::filesystem::remove_all(m_home);
    }
    CProgramSession(const CProgramSession&) = delete;
    CProgramSession& operator=(const CProgramSession&) = delete;

    bool Started() const { return m_started; }
    // A big model is read on a worker: its document comes when the read is done, which a
    // loaded machine can take a while over.
    void WaitForOpens() const { PumpEvents([this] { return m_app->OpeningCount() == 0; }, 300000); }
    CGroundelApp* App() const { return m_app; }
    // The private home of the run, removed at the end.
    const std::filesystem::path& Home() const { return m_home; }
    CMainFrame* Frame() const { return m_app->MainFrame(); }
    CGroundelDoc* Doc() const { return m_app->MainFrame()->ActiveDocument(); }
    // Sends a command as a menu, a button or a key would.
    void Command(int id) const
    {
        wxCommandEvent command(wxEVT_MENU, id);
        Frame()->GetEventHandler()->ProcessEvent(command);
    }

private:
    std::filesystem::path m_home;
    std::string m_model;
    char m_program[9] = "groundel";
    CGroundelApp* m_app = nullptr;
    bool m_started = false;
};

// The session's model solved as Analyse solves it, the main window first given `size` when one
// is named; null when the program did not start, opened no model or the model got no results.
inline CGroundelDoc* SolvedDocument(CProgramSession& program, wxSize size = wxDefaultSize)
{
    if (!program.Started())
        return nullptr;
    if (size != wxDefaultSize)
        program.Frame()->SetSize(size);
    PumpEvents({}, 400);
    CGroundelDoc* doc = program.Doc();
    if (doc == nullptr)
        return nullptr;
    doc->SolveSynchronously();
    return doc->Data().ResultsExist(-1) ? doc : nullptr;
}

// Runs `act` on the first shown dialog of that class once it is up (a command shows it modally).
// It looks on a timer, so that a dialog closing meanwhile can end its own loop first.
template <class Dialog> void WhenDialogShown(std::function<void(Dialog&)> act)
{
    auto* timer = new wxTimer;
    DialogWaiters().push_back(timer);
    timer->Bind(wxEVT_TIMER,
                [timer, act](wxTimerEvent&)
                {
                    for (wxWindow* window : wxTopLevelWindows)
                    {
                        if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->IsShown())
                        {
                            timer->Stop();
                            // The timer goes only once `act` is done: an act that pumps events
                            // (a screenshot) would otherwise run on after its own closure.
                            act(*dialog);
                            wxTheApp->CallAfter([timer] { DeleteDialogWaiter(timer); });
                            return;
                        }
                    }
                });
    timer->Start(50);
}

// Presses a button of a dialog as a click would.
inline void PressButton(wxWindow& dialog, int id)
{
    if (wxWindow* button = dialog.FindWindow(id))
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
}

// Chooses a radio button as a click would: selected, then its event.
inline void ClickRadio(wxRadioButton& radio)
{
    radio.SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio.GetId());
    event.SetEventObject(&radio);
    event.SetInt(1);
    radio.GetEventHandler()->ProcessEvent(event);
}

// Sends a table's command (its command id, not yet a wx id) as the ribbon would and returns the
// table view it opened on the session's document, or null.
Groundel::Tables::CTableGridView* OpenTableByCommand(const CProgramSession& session, int command,
                                                     const char* viewClass);

} // namespace GroundelGuiTest
