// The error checks of the model's general options, tunnels, displacement items and stages.
#include "groundelcal/checks/CheckProtocol.h"
#include "groundelcal/model/GroundelData.h"

#include <algorithm>
#include <cmath>

using Tarvex::Data::CBasicList;
using Tarvex::Data::SinkelGroundelData;

namespace
{

// Numbers of texts that the checks below hand to AddString. The arguments of each call have to
// suit the text behind its number, so a text and its call must be changed together.
constexpr unsigned kVerticalTunnel = 3558;
constexpr unsigned kStageTunnelMissing = 3588;
constexpr unsigned kStagePolygonalMissing = 3589;
constexpr unsigned kStageCircularMissing = 3590;
constexpr unsigned kPropertyStageMissing = 199;
constexpr unsigned kPropertyWithoutValues = 190;
constexpr unsigned kPropertyElementMissing = 4072;

// The singular and plural words of a stage property's element type.
struct SElementWords
{
    unsigned singular;
    unsigned plural;
};
// Indexed directly by the element type of a stage property, so the entries must stand in the order
// of those types: tunnel, polygonal excavation, circular excavation. StageErrors tests the type's
// range before it uses the index.
constexpr SElementWords kElementWords[] = {{3673, 3674}, {351, 352}, {353, 354}};

using BaseCheck = bool (SinkelGroundelData::*)(std::vector<std::string>&) const;

// The full form of a displacement error check: the base model's check under the protocol's
// heading and codes. Those checks cannot be cancelled.
bool DisplacementErrorsFullForm(const GroundelData& model, BaseCheck check, ECheckCode code,
                                std::vector<std::string>& messages, IProgressSink* progress,
                                ICheckWindow* window, unsigned message)
{
    // The base checks do not take part in the protocol, so emptying the list, writing the heading
    // and sending the codes are all done around the call.
    messages.clear();
    SetCheckProgressHeading(progress, "errors");
    const bool found = (model.*check)(messages);
    // Sent only after the base check has returned, so the list is complete when the receiver reads
    // it. The tick goes first and is sent whether or not anything was found; the check's own code
    // follows only for a finding.
    SendCheckCode(window, message, CHECK_TICK);
    if (found)
    {
        SendCheckCode(window, message, code);
    }
    return found;
}

// Does the same work without a window, so no tick and no code is sent; a caller learns of findings
// from the result and the list.
bool DisplacementErrorsShortForm(const GroundelData& model, BaseCheck check,
                                 std::vector<std::string>& messages, IProgressSink* progress)
{
    messages.clear();
    SetCheckProgressHeading(progress, "errors");
    return (model.*check)(messages);
}

// Appends a text for every entry of a stage's list that names no object: numbers below 1
// (the list's own markers aside) or above the count.
void CheckStageList(CCheckProtocol& check, const CBasicList& list, int count, unsigned text,
                    const std::string& stageName)
{
    // Each bad entry gives a text of its own. With a count of 3, the entries 0 and 4 are reported
    // and 1 to 3 pass; with a count of 0, every positive entry is reported.
    for (const int d : list.Entries())
    {
        const bool marker = d == CBasicList::AllMarker || d == CBasicList::RangeMarker;
        // The marker exemption covers only the lower bound. A marker still has to be no larger
        // than the count, which holds as long as the markers are values below 1.
        if ((!marker && d < 1) || d > count)
        {
            check.AddString(text, stageName, d);
        }
    }
}

} // namespace

bool GroundelData::GeneralErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                 unsigned msg, const CheckCancelFlag* c) const
{
    // The check object binds the caller's list and cancelled flag to the heading and the codes.
    // The tests below only add texts to it and leave through Finish, or return false once it
    // reports a cancel.
    CCheckProtocol check(CCheckProtocol::ERRORS, m, cancelled, p, w, msg, c);
    // The flag is polled just once here, since the tests that follow do not walk through objects
    // in this function.
    if (check.Cancelled())
    {
        return false;
    }
    // Imported displacements are enough on their own for either problem type, so a model without
    // tunnels, excavations or mines can still pass.
    const bool imported = NumImportedDisplacementsSets() > 0;
    switch (GetGeneral().GetProblemType())
    {
    case GeoGroundelGeneral::TUNNEL:
        if (NumTunnels() == 0 && NumExcavations() == 0 && !imported)
        {
            check.Add("There should be at least a tunnel or an excavation or a set of imported displacements "
                      "for the analysis to proceed.");
        }
        break;
    case GeoGroundelGeneral::MINE:
        if (NumMines() == 0 && !imported)
        {
            check.Add("There should be at least a mine or a set of imported displacements for the analysis "
                      "to proceed.");
        }
        break;
    }
    // Refused here, before anything is sized, rather than by running out of memory later.
    ResultStorageErrors(check.Messages());
    // A value that the formulas cannot evaluate would end as silent zeros in the results.
    UnusableValueErrors(check.Messages());
    // The results of the two calls above are not used. They append to the list itself, so
    // AnyMessage covers their findings as well as the text of the switch.
    return check.Finish(CHECK_GENERAL_ERRORS, check.AnyMessage());
}
GROUNDEL_CHECK_SHORT_FORM(GeneralErrors)

bool GroundelData::TunnelErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                unsigned msg, const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::ERRORS, m, cancelled, p, w, msg, c);
    for (int i = 1; i <= NumTunnels(); ++i)
    {
        if (check.Cancelled())
        {
            return false;
        }
        const GeoTunnel& t = GetTunnel(i);
        const double dx = t.GetXCentreLine2() - t.GetXCentreLine1();
        const double dy = t.GetYCentreLine2() - t.GetYCentreLine1();
        // Only the plan length counts; the levels of the two ends do not enter. Offsets of 0.0003
        // and 0.0004 give a length of 0.0005 and are reported, while 0.003 and 0.004 give 0.005
        // and pass.
        if (std::sqrt(dx * dx + dy * dy) < 0.001)
        {
            check.AddString(kVerticalTunnel, i);
        }
    }
    return check.Finish(CHECK_TUNNEL_ERRORS, check.AnyMessage());
}
GROUNDEL_CHECK_SHORT_FORM(TunnelErrors)

bool GroundelData::DisplacementPointErrors(CheckList& m, bool&, IProgressSink* p, ICheckWindow* w,
                                           unsigned msg, const CheckCancelFlag*) const
{
    // The cancelled flag and the cancel pointer are left unused in the four displacement checks. A
    // cancel raised while they run therefore takes effect at the first later check that polls it.
    return DisplacementErrorsFullForm(*this, &SinkelGroundelData::DisplacementPointErrors,
                                      CHECK_DISPLACEMENT_POINT_ERRORS, m, p, w, msg);
}

// The window is accepted but gets nothing. This overload has no message number and no cancel flag
// either, so it does not fit the ShortCheck pointers of the summary queries, which call the base
// checks directly.
bool GroundelData::DisplacementPointErrors(CheckList& m, IProgressSink* p, ICheckWindow*) const
{
    return DisplacementErrorsShortForm(*this, &SinkelGroundelData::DisplacementPointErrors, m, p);
}

bool GroundelData::DisplacementLineErrors(CheckList& m, bool&, IProgressSink* p, ICheckWindow* w,
                                          unsigned msg, const CheckCancelFlag*) const
{
    return DisplacementErrorsFullForm(*this, &SinkelGroundelData::DisplacementLineErrors,
                                      CHECK_DISPLACEMENT_LINE_ERRORS, m, p, w, msg);
}

bool GroundelData::DisplacementLineErrors(CheckList& m, IProgressSink* p, ICheckWindow*) const
{
    return DisplacementErrorsShortForm(*this, &SinkelGroundelData::DisplacementLineErrors, m, p);
}

bool GroundelData::DisplacementPolylineErrors(CheckList& m, bool&, IProgressSink* p, ICheckWindow* w,
                                              unsigned msg, const CheckCancelFlag*) const
{
    return DisplacementErrorsFullForm(*this, &SinkelGroundelData::DisplacementPolylineErrors,
                                      CHECK_DISPLACEMENT_POLYLINE_ERRORS, m, p, w, msg);
}

bool GroundelData::DisplacementPolylineErrors(CheckList& m, IProgressSink* p, ICheckWindow*) const
{
    return DisplacementErrorsShortForm(*this, &SinkelGroundelData::DisplacementPolylineErrors, m, p);
}

bool GroundelData::DisplacementGridErrors(CheckList& m, bool&, IProgressSink* p, ICheckWindow* w,
                                          unsigned msg, const CheckCancelFlag*) const
{
    return DisplacementErrorsFullForm(*this, &SinkelGroundelData::DisplacementGridErrors,
                                      CHECK_DISPLACEMENT_GRID_ERRORS, m, p, w, msg);
}

bool GroundelData::DisplacementGridErrors(CheckList& m, IProgressSink* p, ICheckWindow*) const
{
    return DisplacementErrorsShortForm(*this, &SinkelGroundelData::DisplacementGridErrors, m, p);
}

bool GroundelData::StageErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                               const CheckCancelFlag* c) const
{
    CCheckProtocol check(CCheckProtocol::ERRORS, m, cancelled, p, w, msg, c);
    // Each stage record is examined once, under the name of its own stage index; the smoothed
    // indices share the records and would only repeat the same texts.
    for (int i = 1; i <= NumStageRecords(); ++i)
    {
        if (check.Cancelled())
        {
            return false;
        }
        // Records are numbered from 1, and i serves both as the record's number and as the stage
        // index whose name goes into the texts.
        const CStage& stage = m_Stages.Get(i);
        const std::string name = GetStageName(i);
        CheckStageList(check, stage.GetTunnels(), NumTunnels(), kStageTunnelMissing, name);
        CheckStageList(check, stage.GetPolygonalExcavations(), NumPolygonalExcavations(),
                       kStagePolygonalMissing, name);
        CheckStageList(check, stage.GetCircularExcavations(), NumCircularExcavations(), kStageCircularMissing,
                       name);
    }
    for (int i = 1; i <= NumStageProperties(); ++i)
    {
        if (check.Cancelled())
        {
            return false;
        }
        const CStageProperty& property = GetStageProperty(i);
        // The tests of a property do not exclude one another: one that names a missing stage, has
        // no values and refers to a missing element gets three texts.
        if (!StageExists(property.GetStage()))
        {
            check.AddString(kPropertyStageMissing, i, property.GetStage());
        }
        if (property.NumValues() == 0)
        {
            check.AddString(kPropertyWithoutValues, i);
        }
        const int type = property.GetElementType();
        const std::vector<int>& refs = property.GetRefs().Entries();
        // Both conditions protect the code below: the type becomes an index into kElementWords,
        // and max_element of an empty list would give the end iterator, which must not be
        // dereferenced.
        if (type < CStageProperty::TUNNEL || type > CStageProperty::CIRCULAR_EXCAVATION || refs.empty())
        {
            continue;
        }
        const int count = type == CStageProperty::TUNNEL                 ? NumTunnels()
                          : type == CStageProperty::POLYGONAL_EXCAVATION ? NumPolygonalExcavations()
                                                                         : NumCircularExcavations();
        // Comparing the largest reference is enough to find out whether any is too high, and it
        // gives one text per property. With references 2, 5 and 7 and a count of 4, the text names
        // 7 and 4, and 5 is not mentioned.
        const int largest = *std::max_element(refs.begin(), refs.end());
        if (largest > count)
        {
            const SElementWords& words = kElementWords[type];
            check.AddString(kPropertyElementMissing, i, CCheckProtocol::Text(words.singular), largest, count,
                            CCheckProtocol::Text(words.plural));
        }
    }
    return check.Finish(CHECK_STAGE_ERRORS, check.AnyMessage());
}
GROUNDEL_CHECK_SHORT_FORM(StageErrors)
