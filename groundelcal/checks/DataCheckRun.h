#pragma once

#include "groundelcal/checks/DataCheck.h"

#include <map>
#include <string>
#include <vector>

class GroundelData;

// One message list per check, keyed by the check's own code (CHECK_TUNNEL_ERRORS for
// TunnelErrors...). A receiver of a check's code finds that check's texts under the code.
using CheckLists = std::map<ECheckCode, std::vector<std::string>>;

enum class ECheckRunResult
{
    PASSED,   // no error: the solver may run (warnings never stop it)
    FAILED,   // some error check found something; no warning check ran
    CANCELLED // a check saw the cancel flag; no further check ran
};

// The checks of an analysis run, in their order:
//   errors:   general, tunnels, excavations, displacement points, lines, polylines, grids,
//             specific buildings, generic buildings, specific utilities, generic utilities,
//             rail tracks, stages;
//   warnings: imported displacement sets, tunnels, excavations, specific buildings, generic
//             buildings, specific utilities, generic utilities, rail tracks, displacement
//             points, lines, polylines, grids, stages.
// Every error check runs, so that every error of the model is listed, unless one is cancelled;
// the warning checks run only when no error was found. Each check that runs to its end sends
// one tick (26 in a run that passes). Every list is emptied first.
//
// An analysis that may go on (PASSED) calls model.PrepareForAnalysis() next, then the solver.
ECheckRunResult RunDataChecks(const GroundelData& model, CheckLists& lists, IProgressSink* progress,
                              ICheckWindow* window, unsigned message, const CheckCancelFlag* cancel);

// What GroundelData::ErrorsExist finds, as texts appended to `texts` in the order of its
// checks; true when there is any.
bool CollectErrors(const GroundelData& model, std::vector<std::string>& texts);

// The opening of the box that lists the errors of a FAILED run: "Analysis cannot proceed
// with these errors." and two line breaks.
std::string AnalysisErrorsHeading();
