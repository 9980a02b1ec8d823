#pragma once

#include "groundelcal/checks/DataCheck.h"

#include <fmt/printf.h>

#include <string>
#include <vector>

class GroundelData;

// What every full-form check does around its own tests: empty the list and write the heading
// when it starts, poll the cancel flag, and send the tick and its code when it ends.
class CCheckProtocol
{
public:
    enum EFamily
    {
        ERRORS,
        WARNINGS
    };

    CCheckProtocol(EFamily family, std::vector<std::string>& messages, bool& cancelled,
                   IProgressSink* progress, ICheckWindow* window, unsigned message,
                   const CheckCancelFlag* cancel);

    // Whether the caller asked the check to stop; the first time it is seen the cancelled
    // flag is set. A check that gets true returns false at once.
    bool Cancelled();

    std::vector<std::string>& Messages() { return m_messages; }
    bool AnyMessage() const { return !m_messages.empty(); }
    void Add(std::string text) { m_messages.push_back(std::move(text)); }
    // A string resource formatted printf-style.
    template <class... Args> void AddString(unsigned id, const Args&... args)
    {
        Add(fmt::sprintf(Text(id), args...));
    }
    static std::string Text(unsigned id);

    // The tick, then the check's code when it found something; returns `found`.
    bool Finish(ECheckCode code, bool found);

private:
    std::vector<std::string>& m_messages;
    bool& m_cancelled;
    ICheckWindow* m_window;
    unsigned m_message;
    const CheckCancelFlag* m_cancel;
};

// Sends one code to the window when there is one.
void SendCheckCode(ICheckWindow* window, unsigned message, ECheckCode code);

// The short form of a check: the full form with a cancelled flag of its own.
#define GROUNDEL_CHECK_SHORT_FORM(Check)                                                                     \
    bool GroundelData::Check(CheckList& m, IProgressSink* p, ICheckWindow* w, unsigned msg,                  \
                             const CheckCancelFlag* c) const                                                 \
    {                                                                                                        \
        bool cancelled = false;                                                                              \
        return Check(m, cancelled, p, w, msg, c);                                                            \
    }
