#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// The data checks of GroundelData look at the model before an analysis and append one text
// per finding to a list that the caller owns. Error checks find data the analysis cannot
// use; warning checks find data whose results need care. Every check is const: it never
// changes the model (the defaults some findings announce are applied by
// GroundelData::PrepareForAnalysis).
//
// A check in its full form takes:
//   messages   emptied first, then one text per finding in the order of the tests;
//   cancelled  set to true when the check saw the cancel flag, never reset;
//   progress   where the heading line goes ("errors" or "warnings"), may be null;
//   window     where the progress codes go, with `message` as the message number, may be
//              null (nothing is sent then);
//   cancel     polled before each object examined, may be null.
// It returns whether it found anything. A cancelled check returns false at once and sends
// nothing; the texts appended so far stay in the list. The short form is the full form with
// a cancelled flag of its own, so its caller cannot tell a cancelled check from a clean one.

// The progress dialog's message line, as far as the checks need it.
class IProgressSink
{
public:
    virtual ~IProgressSink() = default;
    virtual void SetMessage(const std::string& text) = 0;
};

// The receiver of the checks' progress codes (the analysis window). A check calls it on its
// own thread and waits for it to return; during the call the check's message list is
// complete for the code sent and does not change, so the receiver may read or copy it then.
class ICheckWindow
{
public:
    virtual ~ICheckWindow() = default;
    // wparam is always 0 from a check; lparam is an ECheckCode.
    virtual void SendCheckMessage(unsigned message, std::uint64_t wparam, std::int64_t lparam) = 0;
};

// Set (by any thread) to ask a running check to stop.
using CheckCancelFlag = std::atomic<bool>;

// The progress codes a check sends: a tick when it has run to its end, then its own code
// when it found something. The values are those of the analysis progress stream.
enum ECheckCode : std::int64_t
{
    CHECK_TICK = 0,
    CHECK_GENERAL_ERRORS = 6,
    CHECK_TUNNEL_ERRORS = 7,
    CHECK_EXCAVATION_ERRORS = 8,
    CHECK_DISPLACEMENT_POINT_ERRORS = 9,
    CHECK_DISPLACEMENT_LINE_ERRORS = 10,
    CHECK_DISPLACEMENT_POLYLINE_ERRORS = 11,
    CHECK_DISPLACEMENT_GRID_ERRORS = 12,
    CHECK_BUILDING_ERRORS = 13,
    CHECK_GENERIC_BUILDING_ERRORS = 14,
    CHECK_UTILITY_ERRORS = 15,
    CHECK_GENERIC_UTILITY_ERRORS = 16,
    CHECK_RAIL_TRACK_ERRORS = 17,
    CHECK_STAGE_ERRORS = 18,
    CHECK_TUNNEL_WARNINGS = 19,
    CHECK_EXCAVATION_WARNINGS = 20,
    CHECK_DISPLACEMENT_POINT_WARNINGS = 21,
    CHECK_DISPLACEMENT_LINE_WARNINGS = 22,
    CHECK_DISPLACEMENT_POLYLINE_WARNINGS = 23,
    CHECK_DISPLACEMENT_GRID_WARNINGS = 24,
    CHECK_BUILDING_WARNINGS = 25,
    CHECK_GENERIC_BUILDING_WARNINGS = 26,
    CHECK_UTILITY_WARNINGS = 27,
    CHECK_GENERIC_UTILITY_WARNINGS = 28, // never sent: the check tests nothing yet
    CHECK_RAIL_TRACK_WARNINGS = 29,
    CHECK_STAGE_WARNINGS = 30, // never sent: the check tests nothing yet
    CHECK_IMPORTED_DISPLACEMENT_SET_WARNINGS = 39
};

// Writes the heading line "Checking data for <word>..." (string 31587) to the progress
// sink; nothing with a null sink. The checks pass "errors" or "warnings".
void SetCheckProgressHeading(IProgressSink* progress, const std::string& word);
