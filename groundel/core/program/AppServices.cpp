/*
 * Holds the one registered application pointer and asks it for the main frame afresh on each call.
 */
#include "groundel/core/program/AppServices.h"

namespace Groundel
{
namespace
{
IApplication* runningApplication = nullptr;
} // namespace

IApplication* Application()
{
    return runningApplication;
}

IMainWindow* MainWindow()
{
    return runningApplication != nullptr ? runningApplication->MainWindow() : nullptr;
}

void SetApplication(IApplication* application)
{
    // Replaces without deleting: the interface's protected destructor rules out ownership here.
    runningApplication = application;
}

} // namespace Groundel
