// The toolkit learns that a child it started has ended through a SIGCHLD handler that hands the
// signal to the application object of the start that installed it, by way of a pipe that only
// such a start makes. The toolkit leaves that handler in place when it is cleaned up: in a
// process that starts the toolkit again (an embedding host, a test program that runs the
// program's sessions one after another), the next child to end, whoever started it, would reach
// an application object that never made the pipe, and the process would crash in the signal
// handler. The disposition the start found is put back when it ends.

#include <wx/module.h>

#include <dlfcn.h>

#include <csignal>

namespace
{

using SignalHandler = void (*)(int);

// The toolkit's own handler, which it installs for every signal it watches.
SignalHandler ToolkitHandler()
{
    return reinterpret_cast<SignalHandler>(::dlsym(RTLD_DEFAULT, "_ZN12wxAppConsole12HandleSignalEi"));
}

class CChildSignalLifetime : public wxModule
{
public:
    bool OnInit() override
    {
        m_found = ::sigaction(SIGCHLD, nullptr, &m_before) == 0;
        return true;
    }

    void OnExit() override
    {
        struct sigaction now
        {
        };
        const SignalHandler toolkit = ToolkitHandler();
        // Only the toolkit's handler is taken back: one the host set meanwhile is the host's.
        if (m_found && toolkit != nullptr && ::sigaction(SIGCHLD, nullptr, &now) == 0 &&
            (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == toolkit)
        {
            ::sigaction(SIGCHLD, &m_before, nullptr);
        }
    }

private:
    struct sigaction m_before
    {
    };
    bool m_found = false;

    wxDECLARE_DYNAMIC_CLASS(CChildSignalLifetime);
};

wxIMPLEMENT_DYNAMIC_CLASS(CChildSignalLifetime, wxModule);

} // namespace
