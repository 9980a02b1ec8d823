/*
 * Carries out automation calls on an excavation document and answers each with a short code,
 * keeping the reason for a refusal as text in m_refusal. A call passes through Guarded, which
 * turns it away while an analysis runs and turns exceptions into failures. Edits then follow a
 * fixed path: check the record number and the value, delete stale results, change the model, tell
 * the document which table changed. Excavation edits are first tried on a copy and held to the
 * checks of the matching dialog. Records are numbered from 1 throughout, and the text and chart
 * export calls check their arguments one by one before accepting them.
 */
#include "groundel/core/automation/AutomationCalls.h"

#include "groundel/core/automation/PartnerRule.h"
#include "groundel/core/dialogs/ExcavationDialogRules.h"
#include "groundel/core/dialogs/RecordChecks.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/document/ViewHints.h"
#include "tvwin/core/PromptService.h"
#include "groundelcal/checks/DataCheckRun.h"
#include "groundelcal/model/GroundelData.h"
#include "support/numbers/UsableNumber.h"
#include "tvutil/units/Unit.h"
#include "tvutil/util/FileKind.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace Groundel::Automation
{
namespace
{
// Names of the table views. An edit hands one to ModelChanged to say which table its record
// belongs to; DialogRecordNotices also matches the polygonal and circular ones, so those two must
// stay equal to the class names its callers pass.
constexpr const char* kTunnels = "CTableTunnels";
constexpr const char* kPolygonal = "CTablePolygonalExcavations";
constexpr const char* kCircular = "CTableCircularExcavations";
constexpr const char* kBuildings = "CTableSpecificBuildings";
constexpr const char* kUtilities = "CTableSpecificUtilities";
constexpr const char* kCriteria = "CTableAcceptanceCriteria";
constexpr const char* kDimensions = "CTableUtilitiesDimensions";

// Record numbers start at 1, so with count 3 the numbers 1, 2 and 3 pass, while 0 and 4 do not.
// With count 0 nothing passes.
bool InRange(int i, int count)
{
    return i >= 1 && i <= count;
}
} // namespace

// Pairs a table view with the modification and the view hint that go out for its records. Just the
// two excavation tables have such a pair; for another class the caller gets nullopt and must cope
// without one.
std::optional<SRecordNotices> DialogRecordNotices(const std::string& tableViewClass)
{
    if (tableViewClass == kPolygonal)
    {
        return SRecordNotices{{GroundelData::MOD_POLYGONAL_EXCAVATIONS}, {kHintPolygonalExcavations}};
    }
    if (tableViewClass == kCircular)
    {
        return SRecordNotices{{GroundelData::MOD_CIRCULAR_EXCAVATIONS}, {kHintCircularExcavations}};
    }
    return std::nullopt;
}

// The empty string is the sign for an unknown format, and ExportTextOutput relies on it to refuse
// the number. A new format therefore needs a case here as well as a mention in that refusal's
// text.
std::string TextExportExtension(int format)
{
    switch (format)
    {
    case 0: return ".csv";
    case 1: return ".html";
    case 2: return ".rtf";
    case 3: return ".txt";
    default: return {};
    }
}

// Results belong to the model as it was when they were calculated, so they go before the first
// change. The edit macros call this after their checks, which means a refused edit costs the user
// no results.
void CAutomationCalls::BeforeEdit()
{
    if (Model().ResultsExist(-1))
    {
        m_doc.DeleteResultsAndCloseViews();
    }
}

// Stores the reason and hands back kFailed, so a check can end a call with a single return. Bool
// helpers such as Numbered ignore the code and return false themselves; their callers then return
// kFailed without writing a second reason over the first.
short CAutomationCalls::Refuse(std::string why)
{
    m_refusal = std::move(why);
    return kFailed;
}

short CAutomationCalls::Available()
{
    // The old reason is wiped at the start of a call, before the busy test, so a text found
    // afterwards belongs to the latest call. For the same reason this must not run again in the
    // middle of a call: it would wipe a refusal that a check had just stored.
    m_refusal.clear();
    if (m_doc.AnalysisRunning())
    {
        m_refusal = "an analysis is running on the document; call again when it has ended";
        return kBusy;
    }
    return kOk;
}

// The frame around the work of a call. The work does not start unless Available gives kOk, and
// what it returns is passed on unchanged, so the checks inside it run when the document is known
// to be idle.
short CAutomationCalls::Guarded(const std::function<short()>& work)
{
    if (const short available = Available(); available != kOk)
    {
        return available;
    }
    // Callers get a code and never a C++ exception: what the work throws ends here as kFailed with
    // a text. The second handler covers thrown objects that are not std::exception and so have no
    // what() to quote.
    try
    {
        return work();
    }
    catch (const std::exception& e)
    {
        return Refuse(std::string("the work failed: ") + e.what());
    }
    catch (...)
    {
        return Refuse("the work failed");
    }
}

// Tests a record number and words the refusal. Tunnel 4 of 3 gives "tunnel number 4 is outside
// 1..3"; with no tunnels at all the text is "tunnel number 4: the model has none", as a range of
// 1..0 would tell the caller nothing.
bool CAutomationCalls::Numbered(int i, int count, const char* what)
{
    if (InRange(i, count))
    {
        return true;
    }
    Refuse(count > 0 ? fmt::format("{} number {} is outside 1..{}", what, i, count)
                     : fmt::format("{} number {}: the model has none", what, i));
    return false;
}

bool CAutomationCalls::Usable(double value)
{
    // The words of the dialogs' own refusal of a number they cannot take.
    if (Helmid::Util::IsUsableNumber(value))
    {
        return true;
    }
    Refuse(Helmid::Util::kUnusableNumberMessage);
    return false;
}

// Joins the dialog checks to the automation refusals: an empty optional means the check found
// nothing wrong, and a text becomes the refusal word for word. Being a bool, it can be chained
// with && in the check of an edit, where the first failure stops the rest.
bool CAutomationCalls::Passes(const std::optional<std::string>& failure)
{
    if (!failure)
    {
        return true;
    }
    Refuse(*failure);
    return false;
}

// Shared by the Num... calls. The caller's variable is written inside the guarded work, so after
// kBusy it still holds what it held before.
short CAutomationCalls::Count(int n, short& count)
{
    return Guarded(
        [&]
        {
            count = static_cast<short>(n);
            return kOk;
        });
}

short CAutomationCalls::Save(const std::string& path)
{
    // Save has no path of its own to fall back on: like SaveAs it needs one from the caller, and
    // an empty path is refused there.
    return SaveAs(path);
}

short CAutomationCalls::SaveAs(const std::string& path)
{
    return Guarded(
        [&]
        {
            if (path.empty())
            {
                return Refuse("no file path was given");
            }
            // Saving renames a file into place: never over a pipe, a device or a socket.
            if (const std::string refusal = Tarvex::Util::WriteTargetRefusal(path); !refusal.empty())
            {
                return Refuse(refusal);
            }
            // SaveTo fills this when it can say what went wrong. If it fails and leaves the text
            // empty, a general sentence is used, so a failed save does not come back without a
            // reason.
            std::string why;
            return m_doc.SaveTo(path, why) ? kOk : Refuse(why.empty() ? "the file could not be saved" : why);
        });
}

short CAutomationCalls::ErrorsExist()
{
    // Here kFailed is an answer and not a refusal: it means the model has data errors, and the
    // refusal text stays empty because Guarded has just cleared it. A caller can tell the two
    // apart by that text.
    return Guarded([&] { return Model().ErrorsExist() ? kFailed : kOk; });
}

short CAutomationCalls::GetErrors(std::vector<std::string>& texts)
{
    return Guarded(
        [&]
        {
            // The list is emptied first, so the caller sees the errors of this call alone even
            // when it passes the same vector again. After kBusy the vector is untouched.
            texts.clear();
            CollectErrors(Model(), texts);
            return kOk;
        });
}

// Starts the analysis and returns without its outcome, which goes to `done` later: kOk if results
// exist then, kFailed if not. The code returned here tells only whether the start worked.
short CAutomationCalls::StartAnalyse(std::function<void(short)> done)
{
    return Guarded(
        [&]
        {
            // Old results and the views on them go before the data check, so they are gone even if
            // the model turns out to have errors. The refusal below says so; moving the check up
            // would make that text untrue.
            BeforeEdit();
            Model().DeleteResults();
            if (Model().ErrorsExist())
            {
                return Refuse("the model has data errors (GetErrors lists them); the results were deleted");
            }
            // `done` is moved into the closure because the analysis outlives this call; a
            // reference to the parameter would dangle by the time the run ends.
            const bool started = m_doc.StartAnalysis([done = std::move(done)](bool resultsExist)
                                                     { done(resultsExist ? kOk : kFailed); });
            return started ? kOk : Refuse("the analysis could not be started");
        });
}

// Having nothing to delete counts as success: the call returns kOk with no message and no view
// closed.
short CAutomationCalls::DeleteResults()
{
    return Guarded(
        [&]
        {
            // Told only when there is something to delete; in an automation run the prompt
            // service answers at once, where no window asks.
            if (Groundel::AnyResultsExist(Model()))
            {
                Tarvex::TvWin::MessageBox(Groundel::DocumentTexts::kInvalidateResults, Tarvex::TvWin::kOk);
                m_doc.DeleteResultsAndCloseViews();
            }
            return kOk;
        });
}

// ---- generic helpers: check the number, edit a record, tell the document
// `check` holds the further argument checks (they set the refusal themselves).
#define GROUNDEL_EDIT_IF(count, what, table, check, body)                                                              \
    Guarded(                                                                                                           \
        [&]() -> short                                                                                                 \
        {                                                                                                              \
            if (!Numbered(i, (count), what) || !(check))                                                               \
            {                                                                                                          \
                return kFailed;                                                                                        \
            }                                                                                                          \
            BeforeEdit();                                                                                              \
            body;                                                                                                      \
            m_doc.ModelChanged(table);                                                                                 \
            return kOk;                                                                                                \
        })
// The edit for which a valid record number is enough. The macros use the name `i` from the method
// around them, so such a method must call its record number that. Their check is expanded inside
// the guarded work and evaluated after Numbered, so it may look up record i without testing the
// number again.
#define GROUNDEL_EDIT(count, what, table, body) GROUNDEL_EDIT_IF(count, what, table, true, body)
// A number the model stores: what a dialog cannot take (NaN, an infinity, a size beyond any
// site) is refused with the dialog's words.
#define GROUNDEL_SET(count, what, table, value, body) GROUNDEL_EDIT_IF(count, what, table, Usable(value), body)
// A number of an excavation: the excavation as it would be afterwards must pass its dialog's
// checks on OK, and is refused with their first text otherwise.
#define GROUNDEL_SET_POLYGONAL(value, body)                                                                           \
    GROUNDEL_EDIT_IF(Model().NumPolygonalExcavations(), kPolygonalExcavation, kPolygonal,                             \
                     Usable(value) && Passes(PolygonalDialogFailure(Model(), i, [&](CPolygonalExcavation& e) { body; })), \
                     {                                                                                                \
                         CPolygonalExcavation& e = Model().GetPolygonalExcavation(i);                                 \
                         body;                                                                                        \
                     })
// The circular twin of the macro above. `body` is expanded twice, first on a trial copy and then
// on the model's record, both named `e`. It must therefore speak of the excavation as `e` and have
// no other effect, since that would happen twice.
#define GROUNDEL_SET_CIRCULAR(value, body)                                                                            \
    GROUNDEL_EDIT_IF(Model().NumCircularExcavations(), kCircularExcavation, kCircular,                                \
                     Usable(value) && Passes(CircularDialogFailure(Model(), i, [&](CCircularExcavation& e) { body; })), \
                     {                                                                                                \
                         CCircularExcavation& e = Model().GetCircularExcavation(i);                                   \
                         body;                                                                                        \
                     })
// Reading checks the number like an edit but leaves results alone and does not tell the document
// anything. The output argument is assigned in `body`, so it keeps its old value when the number
// is refused or the document is busy.
#define GROUNDEL_READ(count, what, body)                                                                               \
    Guarded(                                                                                                           \
        [&]() -> short                                                                                                 \
        {                                                                                                              \
            if (!Numbered(i, (count), what))                                                                           \
            {                                                                                                          \
                return kFailed;                                                                                        \
            }                                                                                                          \
            body;                                                                                                      \
            return kOk;                                                                                                \
        })

namespace
{
// The words for a record in a refusal, placed before "number 4 is outside 1..3" by Numbered, so
// they are written in the singular and in lower case where that reads well.
constexpr const char* kTunnel = "tunnel";
constexpr const char* kPolygonalExcavation = "polygonal excavation";
constexpr const char* kCircularExcavation = "circular excavation";
constexpr const char* kBuilding = "specific building";
constexpr const char* kUtility = "specific utility";
constexpr const char* kCriterion = "acceptance criteria";
constexpr const char* kDimension = "utility dimensions";

Tarvex::GeoGlobal::EDirection Direction(bool vertical)
{
    return vertical ? Tarvex::GeoGlobal::VERTICAL : Tarvex::GeoGlobal::HORIZONTAL;
}

// The corner's curves through the partner rule (corner and curve checked before).
void SetCornerCurve(CPolygonalExcavation& excavation, int corner, int curve, bool vertical)
{
    // The corner is changed as a copy and written back whole. Both curves are read and both are
    // stored, although the caller names one, because the partner rule works on the pair and may
    // change the other.
    CExcavationCorner copy = excavation.GetExcavationCorner(corner);
    SCurvePair pair{copy.GetGMCurve(Tarvex::GeoGlobal::VERTICAL), copy.GetGMCurve(Tarvex::GeoGlobal::HORIZONTAL)};
    // Callers count curves from 1 and the rule from 0, so curve 1 goes in as 0. That is why the
    // curve number must have passed CurveExists: a 0 would arrive here as -1.
    vertical ? ChooseVerticalCurve(pair, curve - 1) : ChooseHorizontalCurve(pair, curve - 1);
    copy.SetGMCurve(Tarvex::GeoGlobal::VERTICAL, pair.vertical);
    copy.SetGMCurve(Tarvex::GeoGlobal::HORIZONTAL, pair.horizontal);
    excavation.SetExcavationCorner(corner, copy);
}

// The same as for a corner, but a circular excavation holds its one pair of curves itself, so
// there is nothing to copy and write back. It also runs on the trial copy that
// CircularDialogFailure makes.
void SetCircleCurve(CCircularExcavation& excavation, int curve, bool vertical)
{
    SCurvePair pair{excavation.GetGMCurve(Tarvex::GeoGlobal::VERTICAL),
                    excavation.GetGMCurve(Tarvex::GeoGlobal::HORIZONTAL)};
    vertical ? ChooseVerticalCurve(pair, curve - 1) : ChooseHorizontalCurve(pair, curve - 1);
    excavation.SetGMCurve(Tarvex::GeoGlobal::VERTICAL, pair.vertical);
    excavation.SetGMCurve(Tarvex::GeoGlobal::HORIZONTAL, pair.horizontal);
}

// What the excavation dialogs' OK would refuse in excavation i once `change` is made: its
// levels (and a circular excavation's diameter), first failure first.
template <class Change>
std::optional<std::string> PolygonalDialogFailure(const GroundelData& model, int i, Change change)
{
    // The change is tried on a copy, so a refusal leaves the model's own excavation as it was and
    // no undoing is needed.
    CPolygonalExcavation e = model.GetPolygonalExcavation(i);
    change(e);
    // The levels, the curves and the calculation-to-level settings are judged together. An edit
    // can thus be refused because of a value it did not touch: a new surface level, for example,
    // is compared in the light of the base level already stored.
    const auto failures = Groundel::Dialogs::CheckLevels(
        {e.GetSurfaceLevel(), e.GetMaxBaseLevel(), model.IsThereAnyCurveWith_SurfaceMovementsOnly(e),
         e.GetAllowGMCalcnToLevel(), e.GetAllowGMCalcnToLevelValue()},
        0, 0);
    return failures.empty() ? std::nullopt : std::optional<std::string>(failures.front().text);
}

// Works like the polygonal check, with the single base level of a circle and its diameter as a
// further value. Each circular edit of a number, flag or curve passes through it, even one that
// moves only the centre, so a record that already fails must be put right first.
template <class Change>
std::optional<std::string> CircularDialogFailure(const GroundelData& model, int i, Change change)
{
    CCircularExcavation e = model.GetCircularExcavation(i);
    change(e);
    const auto failures = Groundel::Dialogs::CheckCircularValues(
        {e.GetSurfaceLevel(), e.GetBaseLevel(), model.IsThereAnyCurveWith_SurfaceMovementsOnly(e),
         e.GetAllowGMCalcnToLevel(), e.GetAllowGMCalcnToLevelValue()},
        e.GetDiameter());
    return failures.empty() ? std::nullopt : std::optional<std::string>(failures.front().text);
}

// Drops everything but the text of a single check's failure, which gives Passes the form it takes.
std::optional<std::string> Failure(const std::optional<Groundel::Dialogs::SCheckFailure>& failure)
{
    return failure ? std::optional<std::string>(failure->text) : std::nullopt;
}

// The excavation dialogs refuse a name that another excavation of the kind has, letter case
// aside.
template <class Records>
std::optional<std::string> NameFailure(const Records& records, int i, const std::string& name)
{
    // The names are gathered in table order so that their positions match the records: excavation
    // 3 is entry 2, hence i - 1 below. That position tells NameInUse which entry is the excavation
    // being renamed.
    std::vector<std::string> names;
    for (const auto& r : records)
    {
        names.push_back(r.GetName());
    }
    return Groundel::Dialogs::NameInUse(names, name, i - 1)
               ? std::optional<std::string>(fmt::sprintf(Groundel::Dialogs::kNameExists, name))
               : std::nullopt;
}
} // namespace

short CAutomationCalls::NumTunnels(short& count)
{
    return Count(Model().NumTunnels(), count);
}
// A tunnel has no dialog check here: Usable is the one test its percentage must pass before it is
// stored.
short CAutomationCalls::SetTunnelPercentLoss(short i, double percent)
{
    return GROUNDEL_SET(Model().NumTunnels(), kTunnel, kTunnels, percent, Model().GetTunnel(i).SetPercentLoss(percent));
}
short CAutomationCalls::DeleteTunnel(short i)
{
    return GROUNDEL_EDIT(Model().NumTunnels(), kTunnel, kTunnels, Model().DeleteTunnel(i, -1));
}

short CAutomationCalls::NumPolygonalExcavations(short& count)
{
    return Count(Model().NumPolygonalExcavations(), count);
}
// The excavation is looked up inside the guarded read, after its number has been checked, unlike
// the plain counts, which need no record.
short CAutomationCalls::NumPolygonalExcavationEdges(short i, short& count)
{
    return GROUNDEL_READ(Model().NumPolygonalExcavations(), kPolygonalExcavation,
                         count = static_cast<short>(Model().GetPolygonalExcavation(i).GetNumEdges()));
}

bool CAutomationCalls::CurveExists(int curve, bool vertical)
{
    // Vertical and horizontal curves are numbered separately, each from 1, so the same number can
    // exist in one direction and be refused in the other.
    const int count = Model().NumGMCurves(Direction(vertical));
    if (InRange(curve, count))
    {
        return true;
    }
    Refuse(fmt::format("{} ground-movement curve number {} is outside 1..{}", vertical ? "vertical" : "horizontal",
                       curve, count));
    return false;
}

// Fetches excavation i, so i must have been checked already. The edit macros see to that, as they
// evaluate their check after Numbered.
bool CAutomationCalls::CornerExists(int i, int corner)
{
    if (Model().GetPolygonalExcavation(i).ExcavationCornerExists(corner))
    {
        return true;
    }
    Refuse(fmt::format("polygonal excavation {} has no corner {}", i, corner));
    return false;
}

short CAutomationCalls::SetPolygonalExcavationVerticalGMCurve(short i, short corner, short curve)
{
    // One closure serves the trial and the real change, so what was checked is exactly what is
    // stored. The order of the checks matters: the trial itself runs SetCornerCurve, which needs a
    // corner and a curve that exist.
    const auto change = [&](CPolygonalExcavation& e) { SetCornerCurve(e, corner, curve, true); };
    return GROUNDEL_EDIT_IF(Model().NumPolygonalExcavations(), kPolygonalExcavation, kPolygonal,
                            CornerExists(i, corner) && CurveExists(curve, true) &&
                                Passes(PolygonalDialogFailure(Model(), i, change)),
                            change(Model().GetPolygonalExcavation(i)));
}
short CAutomationCalls::SetPolygonalExcavationHorizontalGMCurve(short i, short corner, short curve)
{
    // Differs from the vertical call in the direction alone, both in the curve list that is
    // searched and in the half of the pair that is chosen. The levels are checked again because
    // the choice of curve is one of the inputs of that check.
    const auto change = [&](CPolygonalExcavation& e) { SetCornerCurve(e, corner, curve, false); };
    return GROUNDEL_EDIT_IF(Model().NumPolygonalExcavations(), kPolygonalExcavation, kPolygonal,
                            CornerExists(i, corner) && CurveExists(curve, false) &&
                                Passes(PolygonalDialogFailure(Model(), i, change)),
                            change(Model().GetPolygonalExcavation(i)));
}
short CAutomationCalls::DeletePolygonalExcavation(short i)
{
    return GROUNDEL_EDIT(Model().NumPolygonalExcavations(), kPolygonalExcavation, kPolygonal,
                         Model().DeletePolygonalExcavation(i, -1));
}
short CAutomationCalls::GetPolygonalExcavationSurfaceLevel(short i, double& level)
{
    return GROUNDEL_READ(Model().NumPolygonalExcavations(), kPolygonalExcavation,
                         level = Model().GetPolygonalExcavation(i).GetSurfaceLevel());
}
// The flag leaves as 1 or 0 and not as a bool; the matching setter takes any value but 0 as on.
short CAutomationCalls::GetPolygonalExcavationAllowGMCalcnToLevel(short i, int& flag)
{
    return GROUNDEL_READ(Model().NumPolygonalExcavations(), kPolygonalExcavation,
                         flag = Model().GetPolygonalExcavation(i).GetAllowGMCalcnToLevel() ? 1 : 0);
}
short CAutomationCalls::GetPolygonalExcavationAllowGMCalcnToLevelValue(short i, double& level)
{
    return GROUNDEL_READ(Model().NumPolygonalExcavations(), kPolygonalExcavation,
                         level = Model().GetPolygonalExcavation(i).GetAllowGMCalcnToLevelValue());
}
short CAutomationCalls::GetPolygonalExcavationName(short i, std::string& name)
{
    return GROUNDEL_READ(Model().NumPolygonalExcavations(), kPolygonalExcavation,
                         name = Model().GetPolygonalExcavation(i).GetName());
}
short CAutomationCalls::SetPolygonalExcavationSurfaceLevel(short i, double level)
{
    return GROUNDEL_SET_POLYGONAL(level, e.SetSurfaceLevel(level));
}
short CAutomationCalls::SetPolygonalExcavationAllowGMCalcnToLevel(short i, int flag)
{
    // A flag has no size to test, so 0.0 stands in for the number and the dialog's check does the
    // work. That check sees the flag together with the stored level value, so the order in which a
    // caller sets the two can matter.
    return GROUNDEL_SET_POLYGONAL(0.0, e.SetAllowGMCalcnToLevel(flag != 0));
}
short CAutomationCalls::SetPolygonalExcavationAllowGMCalcnToLevelValue(short i, double level)
{
    return GROUNDEL_SET_POLYGONAL(level, e.SetAllowGMCalcnToLevelValue(level));
}
// The name is compared with the other polygonal excavations alone, so a circular one may have the
// same name. A rename goes through the common edit path, which means it deletes existing results
// like a change of a number.
short CAutomationCalls::SetPolygonalExcavationName(short i, const std::string& name)
{
    return GROUNDEL_EDIT_IF(Model().NumPolygonalExcavations(), kPolygonalExcavation, kPolygonal,
                            Passes(NameFailure(Model().GetPolygonalExcavations(), i, name)),
                            Model().GetPolygonalExcavation(i).SetName(name));
}
// Any flag other than 0 makes the contribution negative. Setting 5 and reading back therefore
// gives 1, not 5.
short CAutomationCalls::SetPolygonalExcavationNegative(short i, short flag)
{
    return GROUNDEL_EDIT(Model().NumPolygonalExcavations(), kPolygonalExcavation, kPolygonal,
                         Model().GetPolygonalExcavation(i).SetContribution(flag != 0 ? CExcavation::NEGATIVE
                                                                                     : CExcavation::POSITIVE));
}
short CAutomationCalls::GetPolygonalExcavationNegative(short i, short& flag)
{
    return GROUNDEL_READ(Model().NumPolygonalExcavations(), kPolygonalExcavation,
                         flag = Model().GetPolygonalExcavation(i).GetContribution() == CExcavation::NEGATIVE ? 1 : 0);
}

short CAutomationCalls::NumCircularExcavations(short& count)
{
    return Count(Model().NumCircularExcavations(), count);
}
short CAutomationCalls::SetCircularExcavationVerticalGMCurve(short i, short curve)
{
    // No corner is named, as one pair of curves holds for the whole circle. The curve is checked
    // before the trial, which already applies it to a copy.
    const auto change = [&](CCircularExcavation& e) { SetCircleCurve(e, curve, true); };
    return GROUNDEL_EDIT_IF(Model().NumCircularExcavations(), kCircularExcavation, kCircular,
                            CurveExists(curve, true) && Passes(CircularDialogFailure(Model(), i, change)),
                            change(Model().GetCircularExcavation(i)));
}
short CAutomationCalls::SetCircularExcavationHorizontalGMCurve(short i, short curve)
{
    // Again the trial and the edit share this closure; with `false` the curve is looked for among
    // the horizontal ones and the vertical one may follow by the partner rule.
    const auto change = [&](CCircularExcavation& e) { SetCircleCurve(e, curve, false); };
    return GROUNDEL_EDIT_IF(Model().NumCircularExcavations(), kCircularExcavation, kCircular,
                            CurveExists(curve, false) && Passes(CircularDialogFailure(Model(), i, change)),
                            change(Model().GetCircularExcavation(i)));
}
short CAutomationCalls::DeleteCircularExcavation(short i)
{
    return GROUNDEL_EDIT(Model().NumCircularExcavations(), kCircularExcavation, kCircular,
                         Model().DeleteCircularExcavation(i, -1));
}
short CAutomationCalls::GetCircularExcavationName(short i, std::string& name)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), kCircularExcavation,
                         name = Model().GetCircularExcavation(i).GetName());
}
short CAutomationCalls::SetCircularExcavationName(short i, const std::string& name)
{
    // The list searched here holds the circular excavations, so the name need be free among those
    // only.
    return GROUNDEL_EDIT_IF(Model().NumCircularExcavations(), kCircularExcavation, kCircular,
                            Passes(NameFailure(Model().GetCircularExcavations(), i, name)),
                            Model().GetCircularExcavation(i).SetName(name));
}
short CAutomationCalls::GetCircularExcavationNegative(short i, short& flag)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), kCircularExcavation,
                         flag = Model().GetCircularExcavation(i).GetContribution() == CExcavation::NEGATIVE ? 1 : 0);
}
short CAutomationCalls::SetCircularExcavationNegative(short i, short flag)
{
    return GROUNDEL_EDIT(Model().NumCircularExcavations(), kCircularExcavation, kCircular,
                         Model().GetCircularExcavation(i).SetContribution(flag != 0 ? CExcavation::NEGATIVE
                                                                                    : CExcavation::POSITIVE));
}
short CAutomationCalls::GetCircularExcavationSurfaceLevel(short i, double& level)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), kCircularExcavation,
                         level = Model().GetCircularExcavation(i).GetSurfaceLevel());
}
short CAutomationCalls::SetCircularExcavationSurfaceLevel(short i, double level)
{
    return GROUNDEL_SET_CIRCULAR(level, e.SetSurfaceLevel(level));
}
short CAutomationCalls::GetCircularExcavationBaseLevel(short i, double& level)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), kCircularExcavation,
                         level = Model().GetCircularExcavation(i).GetBaseLevel());
}
short CAutomationCalls::SetCircularExcavationBaseLevel(short i, double level)
{
    return GROUNDEL_SET_CIRCULAR(level, e.SetBaseLevel(level));
}
short CAutomationCalls::GetCircularExcavationDiameter(short i, double& diameter)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), kCircularExcavation,
                         diameter = Model().GetCircularExcavation(i).GetDiameter());
}
short CAutomationCalls::SetCircularExcavationDiameter(short i, double diameter)
{
    return GROUNDEL_SET_CIRCULAR(diameter, e.SetDiameter(diameter));
}
short CAutomationCalls::GetCircularExcavationCentreX(short i, double& x)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), kCircularExcavation,
                         x = Model().GetCircularExcavation(i).GetCentre().x);
}
short CAutomationCalls::SetCircularExcavationCentreX(short i, double x)
{
    // The centre is set as a whole point, so the other coordinate is taken from `e` itself. In the
    // trial that is the copy and in the edit the model's record, and both have the same y at that
    // moment. From (10, 20), x = 15 gives (15, 20).
    return GROUNDEL_SET_CIRCULAR(x, e.SetCentre(Vec2<double>(x, e.GetCentre().y)));
}
short CAutomationCalls::GetCircularExcavationCentreY(short i, double& y)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), kCircularExcavation,
                         y = Model().GetCircularExcavation(i).GetCentre().y);
}
short CAutomationCalls::SetCircularExcavationCentreY(short i, double y)
{
    // The mirror case: x is carried over from the record and y is new.
    return GROUNDEL_SET_CIRCULAR(y, e.SetCentre(Vec2<double>(e.GetCentre().x, y)));
}
short CAutomationCalls::GetCircularExcavationAllowGMCalcnToLevel(short i, int& flag)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), kCircularExcavation,
                         flag = Model().GetCircularExcavation(i).GetAllowGMCalcnToLevel() ? 1 : 0);
}
short CAutomationCalls::SetCircularExcavationAllowGMCalcnToLevel(short i, int flag)
{
    // As in the polygonal call, 0.0 only satisfies the number test, and the excavation with the
    // flag changed is what gets checked.
    return GROUNDEL_SET_CIRCULAR(0.0, e.SetAllowGMCalcnToLevel(flag != 0));
}
short CAutomationCalls::GetCircularExcavationAllowGMCalcnToLevelValue(short i, double& level)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), kCircularExcavation,
                         level = Model().GetCircularExcavation(i).GetAllowGMCalcnToLevelValue());
}
short CAutomationCalls::SetCircularExcavationAllowGMCalcnToLevelValue(short i, double level)
{
    return GROUNDEL_SET_CIRCULAR(level, e.SetAllowGMCalcnToLevelValue(level));
}

short CAutomationCalls::NumVerticalGMCurves(short& count)
{
    return Count(Model().NumGMCurves(Tarvex::GeoGlobal::VERTICAL), count);
}
short CAutomationCalls::NumHorizontalGMCurves(short& count)
{
    return Count(Model().NumGMCurves(Tarvex::GeoGlobal::HORIZONTAL), count);
}
short CAutomationCalls::NumSpecificBuildings(short& count)
{
    return Count(Model().NumSpecificBuildings(), count);
}
// E/G is held inside the building's damage properties. They are taken as a copy, changed in that
// one value and put back, so the other properties keep their values.
short CAutomationCalls::SetSpecificBuildingEOverG(short i, double value)
{
    // As the building dialog: zero passes, though the analysis wants a positive ratio.
    return GROUNDEL_EDIT_IF(Model().NumSpecificBuildings(), kBuilding, kBuildings,
                        Usable(value) && Passes(Failure(Groundel::Dialogs::CheckNotNegative("E/G", value, 0))),
                        {
                            CSpecificBuilding& b = Model().GetSpecificBuilding(i);
                            CBuildingDamageProperties properties = b.GetBuildingDamageProperties();
                            properties.SetEOverG(value);
                            b.SetBuildingDamageProperties(properties);
                        });
}
short CAutomationCalls::DeleteSpecificBuilding(short i)
{
    return GROUNDEL_EDIT(Model().NumSpecificBuildings(), kBuilding, kBuildings, Model().DeleteSpecificBuilding(i, -1));
}
short CAutomationCalls::NumSpecificUtilities(short& count)
{
    return Count(Model().NumSpecificUtilities(), count);
}
short CAutomationCalls::SetSpecificUtilityCriteria(short i, short criteria)
{
    // Two numbers are tested, first the utility's and then the criteria's, and the refusal names
    // the one that was wrong. The criteria number is stored as given, counted from 1, with no
    // shift to 0 as the curves have.
    return GROUNDEL_EDIT_IF(Model().NumSpecificUtilities(), kUtility, kUtilities,
                            Numbered(criteria, Model().NumAcceptanceCriteria(), kCriterion),
                            Model().GetSpecificUtility(i).SetCriteria(criteria));
}
short CAutomationCalls::DeleteSpecificUtility(short i)
{
    return GROUNDEL_EDIT(Model().NumSpecificUtilities(), kUtility, kUtilities, Model().DeleteSpecificUtility(i, -1));
}
short CAutomationCalls::NumAcceptanceCriteria(short& count)
{
    return Count(Model().NumAcceptanceCriteria(), count);
}
// Utilities refer to criteria by number, so removing a record can leave those numbers out of step.
// The adjustment belongs to the same edit and comes after the delete but before ModelChanged, so
// the document is not told of a half-finished change.
short CAutomationCalls::DeleteAcceptanceCriteria(short i)
{
    // The utilities keep naming the criteria they named before, as after a delete in the table.
    return GROUNDEL_EDIT(Model().NumAcceptanceCriteria(), kCriterion, kCriteria,
                         {
                             Model().DeleteAcceptanceCriteria(i, -1);
                             Model().AdjustCriteriaIndicesOfSpecificAndGenericUtilities(i, i);
                         });
}
short CAutomationCalls::NumUtilityDimensions(short& count)
{
    return Count(Model().NumUtilityDimensions(), count);
}
// Dimensions are referred to by index in the same way as criteria, so the delete and the
// adjustment must stay together here too.
short CAutomationCalls::DeleteUtilityDimensions(short i)
{
    return GROUNDEL_EDIT(Model().NumUtilityDimensions(), kDimension, kDimensions,
                         {
                             Model().DeleteUtilityDimensions(i, -1);
                             Model().AdjustDimensionIndicesOfSpecificAndGenericUtilities(i, i);
                         });
}

#undef GROUNDEL_SET
#undef GROUNDEL_SET_POLYGONAL
#undef GROUNDEL_SET_CIRCULAR
#undef GROUNDEL_EDIT
#undef GROUNDEL_EDIT_IF
#undef GROUNDEL_READ

// Accepts -1 for all stages and 0 up to and including the number of stages: with 3 stages that is
// -1, 0, 1, 2 and 3. It sets the refusal itself, so its callers just return kFailed.
bool CAutomationCalls::ValidStage(short stage)
{
    const int stages = Model().NumStages(false, false);
    if (stage >= -1 && stage <= stages)
    {
        return true;
    }
    Refuse(fmt::format("stage {} is outside -1 (all stages)..{}", stage, stages));
    return false;
}

// A shorthand for output item 53 with no single element chosen. The checks and the guard are those
// of ExportTextOutput, and calling it directly keeps Available from running twice.
short CAutomationCalls::ExportAllResults(const std::string& path, int format, short stage)
{
    return ExportTextOutput(path, format, 53, stage, -1);
}

// The arguments are checked in turn and the first bad one is reported, so a caller with two
// mistakes learns of them one call at a time. Nothing is written until all checks have passed.
short CAutomationCalls::ExportTextOutput(const std::string& path, int format, int code, short stage, short element)
{
    return Guarded(
        [&]() -> short
        {
            if (code < 53 || code > 96)
            {
                return Refuse(fmt::format("output item {} is outside 53..96", code));
            }
            if (!m_doc.IsItemAvailable(code))
            {
                return Refuse(fmt::format("output item {} is not available for this model", code));
            }
            if (!ValidStage(stage))
            {
                return kFailed;
            }
            if (TextExportExtension(format).empty())
            {
                return Refuse(fmt::format("format {} is not 0 (.csv), 1 (.html), 2 (.rtf) or 3 (.txt)", format));
            }
            if (element < -1)
            {
                return Refuse(fmt::format("element {} is below -1 (all elements)", element));
            }
            if (path.empty())
            {
                return Refuse("no file path was given");
            }
            // The extension is added to whatever the caller gave and replaces nothing: "site" with
            // format 1 becomes "site.html", and "site.csv" with format 0 becomes "site.csv.csv".
            const std::string file = path + TextExportExtension(format);
            // The export replaces `file`, and is named by its stem: nothing is written over or
            // beside a pipe, a device or a socket.
            for (const std::string& refusal : {Tarvex::Util::WriteStemRefusal(path), Tarvex::Util::WriteTargetRefusal(file)})
            {
                if (!refusal.empty())
                {
                    return Refuse(refusal);
                }
            }
            // Elements are counted from 1 outside and from 0 inside, with -1 for all. Element 3
            // becomes 2, while both 0 and -1 become -1, so 0 also means all elements.
            const int elementIndex = element > 0 ? element - 1 : -1;
            return m_doc.ExportText(file, code, stage, elementIndex) ? kOk
                                                                     : Refuse("nothing could be written to " + file);
        });
}

// Only checks the arguments of a chart export: it creates no folder and writes no image. A kOk
// says that the values are in range and that the folder exists or has an existing parent to be
// made in.
short CAutomationCalls::CheckChartExport(const std::string& folder, int layout, int imageFormat, int buildingThreshold,
                                         int utilityThreshold, short stage)
{
    return Guarded(
        [&]() -> short
        {
            if (layout != 0 && layout != 1)
            {
                return Refuse(fmt::format("layout {} is not 0 (flat) or 1 (deep)", layout));
            }
            if (imageFormat < 0 || imageFormat > 2)
            {
                return Refuse(fmt::format("image format {} is not 0 (.jpg), 1 (.bmp) or 2 (.wmf)", imageFormat));
            }
            if (buildingThreshold < 0 || buildingThreshold > 4)
            {
                return Refuse(fmt::format("building threshold {} is not 0..3 (a damage category) or 4 (no filter)",
                                          buildingThreshold));
            }
            if (utilityThreshold < 0 || utilityThreshold > 2)
            {
                return Refuse(fmt::format("utility threshold {} is not 0 (threshold), 1 (limit) or 2 (no filter)",
                                          utilityThreshold));
            }
            if (!ValidStage(stage))
            {
                return kFailed;
            }
            const std::filesystem::path root(folder);
            // A relative path would depend on the working directory of the running program, which
            // the caller may not know, so it is refused.
            if (folder.empty() || !root.is_absolute())
            {
                return Refuse("the folder \"" + folder + "\" is not an absolute path");
            }
            // With an error code the file system calls do not throw. A path that cannot be
            // examined then simply counts as no directory, and the caller gets the refusal below
            // and not the general text of Guarded.
            std::error_code error;
            // A path ending in a slash has no file name, and its parent_path merely drops the
            // slash. "/out/charts/" is therefore first cut to "/out/charts" and then to "/out",
            // the same parent as without the slash. Taking the parent once would test the new
            // folder itself and refuse it for not existing yet.
            const std::filesystem::path parent = (root.has_filename() ? root : root.parent_path()).parent_path();
            if (!std::filesystem::is_directory(parent, error))
            {
                return Refuse("the folder's parent \"" + parent.string() + "\" is not an existing folder");
            }
            // A folder that does not exist yet passes, as its parent has been found. What is
            // refused is a name already taken by something else, such as a file.
            if (std::filesystem::exists(root, error) && !std::filesystem::is_directory(root, error))
            {
                return Refuse("\"" + folder + "\" exists and is not a folder");
            }
            return kOk;
        });
}

short CAutomationCalls::SetUnits(int displacement, int length, int strain)
{
    return Guarded(
        [&]() -> short
        {
            // The three choices are made on a separate set of units and reach the document
            // together. If the strain index is bad, the displacement and length accepted before it
            // are dropped with the local set, and the document keeps its units.
            Tarvex::Data::CUnit units;
            if (!units.SetCurSel(Tarvex::dimDisplacement, displacement) || !units.SetCurSel(Tarvex::dimLength, length) ||
                !units.SetCurSel(Tarvex::dimStrain, strain))
            {
                return Refuse(fmt::format("unit indices {}, {}, {}: one is not a unit of its dimension", displacement,
                                          length, strain));
            }
            // This is no edit of the model: results are not deleted and ModelChanged is not
            // called.
            m_doc.Units() = units;
            return kOk;
        });
}

} // namespace Groundel::Automation
