#pragma once

// A user or a session that stops the program (SIGTERM, or SIGINT from a terminal) expects it
// to end, unsaved changes or not. The signal handler only notes the signal (nothing else is
// safe inside it); the program looks for the note on its own thread and shuts down there. The
// handler is used once: a second signal of the same kind ends the process at once, so a
// program that cannot shut down (a stuck read) can still be stopped.

namespace Groundel
{

class CTerminationSignals
{
public:
    // Installs the handler for SIGTERM and SIGINT.
    static void Install();
    // The signal that asked the program to end, or 0.
    static int Pending();
    // Forgets a noted signal (tests).
    static void Clear();
};

} // namespace Groundel
