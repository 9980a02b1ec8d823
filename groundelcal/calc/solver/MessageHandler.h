#pragma once

#include <cstdint>

// Where an analysis run sends its progress: pairs of (wparam, lparam), lparam a code of
// Tarvex::Progress::ECode and wparam either 0 or, for the codes that carry a stage, a pointer
// to a NUL-terminated UTF-8 text holding the stage index in decimal. The text lives only for
// the call; a receiver that keeps it copies it.
//
// Ticks come from the solver's worker threads, one at a time (the solver serialises them);
// every other code comes from the thread that called Solve. An implementation that hands the
// pair to a UI thread must not block that thread on the analysis.
//
// The interface is never deleted through a MessageHandler pointer: the destructor is
// protected and not virtual.
class MessageHandler
{
public:
    MessageHandler() = default;
    MessageHandler(const MessageHandler&) = default;
    MessageHandler& operator=(const MessageHandler&) = default;

    virtual void Notify(std::uint64_t wparam, std::int64_t lparam) = 0;

protected:
    ~MessageHandler() = default;
};
