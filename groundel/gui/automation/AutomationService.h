#pragma once

// The automation service on the session bus: bus name com.tarvex.Groundel, object
// /com/tarvex/Groundel, interface com.tarvex.Groundel.Application. Calls are taken from the
// bus on the UI thread, one at a time, between window events.

#include <memory>
#include <string>

class wxTimer;

namespace Groundel::Automation
{

class CAutomationService
{
public:
    // Connects to the session bus, asks for the name (queueing behind a program that holds
    // it) and starts taking calls. `automationRun`: the program was started for a client
    // and ends when the bus cannot be reached or its last client leaves.
    static bool Start(bool automationRun);
    static void Stop();
    static bool Running();

private:
    struct SImpl;
    static std::unique_ptr<SImpl>& Impl();
};

} // namespace Groundel::Automation
