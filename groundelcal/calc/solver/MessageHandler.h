#pragma once

#include "groundelcal/calc/solver/ProgressCodes.h"

// Where an analysis run sends its progress: one typed event per code (Tarvex::Progress::SEvent),
// with the stage index as text for the codes that carry a stage, and ticks as events of the
// code Tick. The event is passed by reference for the call only; a receiver that keeps it
// copies it.
//
// Ticks come from the solver's worker threads, one at a time (the solver serialises them);
// every other event comes from the thread that called Solve. An implementation that hands the
// event to a UI thread must not block that thread on the analysis. A Notify that throws does
// not stop the run: the solver stops sending to that handler for the rest of the run and keeps
// the reason among its messages.
//
// The interface is never deleted through a MessageHandler pointer: the destructor is
// protected and not virtual.
class MessageHandler
{
public:
    MessageHandler() = default;
    MessageHandler(const MessageHandler&) = default;
    MessageHandler& operator=(const MessageHandler&) = default;

    virtual void Notify(const Tarvex::Progress::SEvent& event) = 0;

protected:
    ~MessageHandler() = default;
};
