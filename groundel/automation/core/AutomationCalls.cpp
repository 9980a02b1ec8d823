/*
 * Carries out automation calls on the document's model and answers with status codes, while the
 * values read go out through reference parameters. Numbered objects are read and edited through
 * two local macros, which check the object number and run the body inside Guarded. An edit keeps a
 * fixed order: BeforeEdit drops stale results, the record changes, then ModelChanged names the
 * table view class concerned. The macros test the object number only, so methods that take a
 * further index, such as a curve or criteria, check it before they enter the macro. Text export
 * and unit selection have guarded bodies of their own.
 */
#include "groundel/automation/core/AutomationCalls.h"

#include "groundel/automation/core/PartnerRule.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <functional>

namespace Groundel::Automation
{
namespace
{
// View class names handed to ModelChanged. DialogRecordNotices compares its argument with the
// polygonal and circular ones as text, so the spelling matters.
constexpr const char* kTunnels = "CTableTunnels";
constexpr const char* kPolygonal = "CTablePolygonalExcavations";
constexpr const char* kCircular = "CTableCircularExcavations";
constexpr const char* kBuildings = "CTableSpecificBuildings";
constexpr const char* kUtilities = "CTableSpecificUtilities";
constexpr const char* kCriteria = "CTableAcceptanceCriteria";
constexpr const char* kDimensions = "CTableUtilitiesDimensions";
// Each of these two numbers serves as both the explorer item and the hint in DialogRecordNotices.
constexpr int kModulePolygonal = 14;
constexpr int kModuleCircular = 15;

// Numbers start at 1: with a count of 3, the numbers 1 to 3 pass while 0 and 4 fail. A count of 0
// rejects every number.
bool InRange(int i, int count)
{
    return i >= 1 && i <= count;
}

// Runs `work` and turns whatever it throws into a failure.
short Guarded(const std::function<short()>& work)
{
    // The catch-all also takes exceptions that do not derive from std::exception. The caller
    // learns only that the call failed, not why.
    try
    {
        return work();
    }
    catch (...)
    {
        return kFailed;
    }
}
} // namespace

std::optional<SRecordNotices> DialogRecordNotices(const std::string& tableViewClass)
{
    if (tableViewClass == kPolygonal)
    {
        // The braces fill the members in their declared order, explorerItems first and hints
        // second.
        return SRecordNotices{{kModulePolygonal}, {kModulePolygonal}};
    }
    if (tableViewClass == kCircular)
    {
        return SRecordNotices{{kModuleCircular}, {kModuleCircular}};
    }
    return std::nullopt;
}

std::string TextExportExtension(int format)
{
    switch (format)
    {
    case 1: return ".html";
    case 2: return ".rtf";
    case 3: return ".txt";
    // An unknown format does not fail an export: 7 gives .csv just as 0 does.
    default: return ".csv";
    }
}

// The document is called only when there are results, so an edit to a model without them closes no
// windows. It has to run before the record changes, while the results still match the model.
void CAutomationCalls::BeforeEdit()
{
    if (Model().ResultsExist(-1))
    {
        m_doc.DeleteResultsAndCloseViews();
    }
}

// An empty table is not a failure: it gives a count of 0 and kOk. The int is narrowed to the short
// that the interface uses.
short CAutomationCalls::Count(int n, short& count)
{
    count = static_cast<short>(n);
    return kOk;
}

short CAutomationCalls::ErrorsExist()
{
    // The answer is in the status itself: kFailed means that the model has errors and kOk that it
    // has none. An exception during the check also reads as kFailed.
    return Guarded([&] { return Model().ErrorsExist() ? kFailed : kOk; });
}

short CAutomationCalls::Analyse()
{
    return Guarded(
        [&]
        {
            // Old results go first, so that the ResultsExist test after Solve speaks for this run
            // alone.
            Model().DeleteResults();
            if (Model().ErrorsExist())
            {
                return kFailed;
            }
            m_doc.Solve();
            // Solve returns nothing, so success is judged by whether results exist afterwards.
            return Model().ResultsExist(-1) ? kOk : kFailed;
        });
}

short CAutomationCalls::DeleteResults()
{
    return Guarded(
        [&]
        {
            // Shares the step that edits use, so a call when there are no results does nothing and
            // still succeeds.
            BeforeEdit();
            return kOk;
        });
}

// ---- generic helpers: check the number, edit a record, tell the document
#define GROUNDEL_EDIT(count, table, body)                                                                              \
    Guarded(                                                                                                           \
        [&]() -> short                                                                                                 \
        {                                                                                                              \
            if (!InRange(i, (count)))                                                                                  \
            {                                                                                                          \
                return kFailed;                                                                                        \
            }                                                                                                          \
            BeforeEdit();                                                                                              \
            body;                                                                                                      \
            m_doc.ModelChanged(table);                                                                                 \
            return kOk;                                                                                                \
        })
// The reading twin of GROUNDEL_EDIT, which keeps the results and sends no notice. Both macros use
// the name `i` from the method around them, so the object number must be called that. The count is
// evaluated inside the guard, so an exception from it becomes kFailed too. Commas in a body must
// stay within parentheses, because braces do not stop the preprocessor from splitting the argument
// there.
#define GROUNDEL_READ(count, body)                                                                                     \
    Guarded(                                                                                                           \
        [&]() -> short                                                                                                 \
        {                                                                                                              \
            if (!InRange(i, (count)))                                                                                  \
            {                                                                                                          \
                return kFailed;                                                                                        \
            }                                                                                                          \
            body;                                                                                                      \
            return kOk;                                                                                                \
        })

short CAutomationCalls::NumTunnels(short& count)
{
    return Count(Model().NumTunnels(), count);
}
short CAutomationCalls::SetTunnelPercentLoss(short i, double percent)
{
    // With 3 tunnels, i = 3 drops any results, sets the value and sends the notice; i = 4 returns
    // kFailed with the results still in place.
    return GROUNDEL_EDIT(Model().NumTunnels(), kTunnels, Model().GetTunnel(i).SetPercentLoss(percent));
}
short CAutomationCalls::DeleteTunnel(short i)
{
    return GROUNDEL_EDIT(Model().NumTunnels(), kTunnels, Model().DeleteTunnel(i, -1));
}

short CAutomationCalls::NumPolygonalExcavations(short& count)
{
    return Count(Model().NumPolygonalExcavations(), count);
}
short CAutomationCalls::NumPolygonalExcavationEdges(short i, short& count)
{
    // When i is out of range, count keeps the value that the caller passed in.
    return GROUNDEL_READ(Model().NumPolygonalExcavations(),
                         count = static_cast<short>(Model().GetPolygonalExcavation(i).GetNumEdges()));
}

namespace
{
// The corner's curves through the partner rule; false for a corner or curve out of range.
bool SetCornerCurve(GroundelData& model, int i, int corner, int curve, bool vertical)
{
    CPolygonalExcavation& excavation = model.GetPolygonalExcavation(i);
    const auto direction = vertical ? Tarvex::GeoGlobal::VERTICAL : Tarvex::GeoGlobal::HORIZONTAL;
    // Repeats the checks that the callers make before the macro. The macro discards this
    // function's bool, so a refusal here would not reach the client by itself.
    if (!excavation.ExcavationCornerExists(corner) || !InRange(curve, model.NumGMCurves(direction)))
    {
        return false;
    }
    // The corner is changed as a copy, and only SetExcavationCorner below puts it back into the
    // excavation. Without that call the new curves would be lost.
    CExcavationCorner copy = excavation.GetExcavationCorner(corner);
    SCurvePair pair{copy.GetGMCurve(Tarvex::GeoGlobal::VERTICAL), copy.GetGMCurve(Tarvex::GeoGlobal::HORIZONTAL)};
    // Clients count curves from 1 and the partner rule takes them from 0, so curve 3 is passed as
    // 2.
    vertical ? ChooseVerticalCurve(pair, curve - 1) : ChooseHorizontalCurve(pair, curve - 1);
    // Both directions are stored, because the rule works on the whole pair and not just on the
    // direction that was asked for.
    copy.SetGMCurve(Tarvex::GeoGlobal::VERTICAL, pair.vertical);
    copy.SetGMCurve(Tarvex::GeoGlobal::HORIZONTAL, pair.horizontal);
    excavation.SetExcavationCorner(corner, copy);
    return true;
}

// The circular counterpart of SetCornerCurve. The excavation has one pair of curves for itself,
// not one for each corner, and it is changed through a reference, so there is no copy to put back.
bool SetCircleCurve(GroundelData& model, int i, int curve, bool vertical)
{
    CCircularExcavation& excavation = model.GetCircularExcavation(i);
    const auto direction = vertical ? Tarvex::GeoGlobal::VERTICAL : Tarvex::GeoGlobal::HORIZONTAL;
    if (!InRange(curve, model.NumGMCurves(direction)))
    {
        return false;
    }
    SCurvePair pair{excavation.GetGMCurve(Tarvex::GeoGlobal::VERTICAL),
                    excavation.GetGMCurve(Tarvex::GeoGlobal::HORIZONTAL)};
    vertical ? ChooseVerticalCurve(pair, curve - 1) : ChooseHorizontalCurve(pair, curve - 1);
    excavation.SetGMCurve(Tarvex::GeoGlobal::VERTICAL, pair.vertical);
    excavation.SetGMCurve(Tarvex::GeoGlobal::HORIZONTAL, pair.horizontal);
    return true;
}

// Lets a method refuse a bad curve before GROUNDEL_EDIT, which would otherwise drop the results
// and send a notice for a change that was never made. Vertical and horizontal curves are counted
// separately, so a number can be valid in one direction and not in the other.
bool CurveInRange(const GroundelData& model, int curve, bool vertical)
{
    return InRange(curve, model.NumGMCurves(vertical ? Tarvex::GeoGlobal::VERTICAL : Tarvex::GeoGlobal::HORIZONTAL));
}
} // namespace

short CAutomationCalls::SetPolygonalExcavationVerticalGMCurve(short i, short corner, short curve)
{
    // The object number is tested first, so that GetPolygonalExcavation is not asked for a record
    // outside the table. A bad i skips this block and is refused by the macro below.
    if (InRange(i, Model().NumPolygonalExcavations()) &&
        (!Model().GetPolygonalExcavation(i).ExcavationCornerExists(corner) || !CurveInRange(Model(), curve, true)))
    {
        return kFailed;
    }
    return GROUNDEL_EDIT(Model().NumPolygonalExcavations(), kPolygonal, SetCornerCurve(Model(), i, corner, curve, true));
}
short CAutomationCalls::SetPolygonalExcavationHorizontalGMCurve(short i, short corner, short curve)
{
    // Same order of checks as for the vertical curve, but against the number of horizontal curves.
    if (InRange(i, Model().NumPolygonalExcavations()) &&
        (!Model().GetPolygonalExcavation(i).ExcavationCornerExists(corner) || !CurveInRange(Model(), curve, false)))
    {
        return kFailed;
    }
    return GROUNDEL_EDIT(Model().NumPolygonalExcavations(), kPolygonal,
                         SetCornerCurve(Model(), i, corner, curve, false));
}
short CAutomationCalls::DeletePolygonalExcavation(short i)
{
    return GROUNDEL_EDIT(Model().NumPolygonalExcavations(), kPolygonal, Model().DeletePolygonalExcavation(i, -1));
}
short CAutomationCalls::GetPolygonalExcavationSurfaceLevel(short i, double& level)
{
    return GROUNDEL_READ(Model().NumPolygonalExcavations(), level = Model().GetPolygonalExcavation(i).GetSurfaceLevel());
}
short CAutomationCalls::GetPolygonalExcavationAllowGMCalcnToLevel(short i, int& flag)
{
    return GROUNDEL_READ(Model().NumPolygonalExcavations(),
                         flag = Model().GetPolygonalExcavation(i).GetAllowGMCalcnToLevel() ? 1 : 0);
}
short CAutomationCalls::GetPolygonalExcavationAllowGMCalcnToLevelValue(short i, double& level)
{
    return GROUNDEL_READ(Model().NumPolygonalExcavations(),
                         level = Model().GetPolygonalExcavation(i).GetAllowGMCalcnToLevelValue());
}
short CAutomationCalls::GetPolygonalExcavationName(short i, std::string& name)
{
    return GROUNDEL_READ(Model().NumPolygonalExcavations(), name = Model().GetPolygonalExcavation(i).GetName());
}
short CAutomationCalls::SetPolygonalExcavationSurfaceLevel(short i, double level)
{
    return GROUNDEL_EDIT(Model().NumPolygonalExcavations(), kPolygonal,
                         Model().GetPolygonalExcavation(i).SetSurfaceLevel(level));
}
short CAutomationCalls::SetPolygonalExcavationAllowGMCalcnToLevel(short i, int flag)
{
    // Any non-zero flag switches the setting on, so 5 and -1 count the same as 1.
    return GROUNDEL_EDIT(Model().NumPolygonalExcavations(), kPolygonal,
                         Model().GetPolygonalExcavation(i).SetAllowGMCalcnToLevel(flag != 0));
}
short CAutomationCalls::SetPolygonalExcavationAllowGMCalcnToLevelValue(short i, double level)
{
    return GROUNDEL_EDIT(Model().NumPolygonalExcavations(), kPolygonal,
                         Model().GetPolygonalExcavation(i).SetAllowGMCalcnToLevelValue(level));
}
short CAutomationCalls::SetPolygonalExcavationName(short i, const std::string& name)
{
    return GROUNDEL_EDIT(Model().NumPolygonalExcavations(), kPolygonal, Model().GetPolygonalExcavation(i).SetName(name));
}
short CAutomationCalls::SetPolygonalExcavationNegative(short i, short flag)
{
    // The sign is held in the model as one of two contributions, not as a flag: 0 gives POSITIVE
    // and any other number NEGATIVE.
    return GROUNDEL_EDIT(Model().NumPolygonalExcavations(), kPolygonal,
                         Model().GetPolygonalExcavation(i).SetContribution(flag != 0 ? CExcavation::NEGATIVE
                                                                                     : CExcavation::POSITIVE));
}
short CAutomationCalls::GetPolygonalExcavationNegative(short i, short& flag)
{
    // Only NEGATIVE reads as 1, so the answer is 0 or 1 whatever non-zero number was used to set
    // it.
    return GROUNDEL_READ(Model().NumPolygonalExcavations(),
                         flag = Model().GetPolygonalExcavation(i).GetContribution() == CExcavation::NEGATIVE ? 1 : 0);
}

short CAutomationCalls::NumCircularExcavations(short& count)
{
    return Count(Model().NumCircularExcavations(), count);
}
short CAutomationCalls::SetCircularExcavationVerticalGMCurve(short i, short curve)
{
    // Only a valid i with a bad curve is refused here, before any results are dropped. A bad i
    // falls through to the macro's own check.
    if (InRange(i, Model().NumCircularExcavations()) && !CurveInRange(Model(), curve, true))
    {
        return kFailed;
    }
    return GROUNDEL_EDIT(Model().NumCircularExcavations(), kCircular, SetCircleCurve(Model(), i, curve, true));
}
short CAutomationCalls::SetCircularExcavationHorizontalGMCurve(short i, short curve)
{
    if (InRange(i, Model().NumCircularExcavations()) && !CurveInRange(Model(), curve, false))
    {
        return kFailed;
    }
    return GROUNDEL_EDIT(Model().NumCircularExcavations(), kCircular, SetCircleCurve(Model(), i, curve, false));
}
short CAutomationCalls::DeleteCircularExcavation(short i)
{
    return GROUNDEL_EDIT(Model().NumCircularExcavations(), kCircular, Model().DeleteCircularExcavation(i, -1));
}
short CAutomationCalls::GetCircularExcavationName(short i, std::string& name)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), name = Model().GetCircularExcavation(i).GetName());
}
short CAutomationCalls::SetCircularExcavationName(short i, const std::string& name)
{
    return GROUNDEL_EDIT(Model().NumCircularExcavations(), kCircular, Model().GetCircularExcavation(i).SetName(name));
}
short CAutomationCalls::GetCircularExcavationNegative(short i, short& flag)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(),
                         flag = Model().GetCircularExcavation(i).GetContribution() == CExcavation::NEGATIVE ? 1 : 0);
}
short CAutomationCalls::SetCircularExcavationNegative(short i, short flag)
{
    // Takes the flag as the polygonal setter does: zero is positive, anything else negative.
    return GROUNDEL_EDIT(Model().NumCircularExcavations(), kCircular,
                         Model().GetCircularExcavation(i).SetContribution(flag != 0 ? CExcavation::NEGATIVE
                                                                                    : CExcavation::POSITIVE));
}
short CAutomationCalls::GetCircularExcavationSurfaceLevel(short i, double& level)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), level = Model().GetCircularExcavation(i).GetSurfaceLevel());
}
short CAutomationCalls::SetCircularExcavationSurfaceLevel(short i, double level)
{
    return GROUNDEL_EDIT(Model().NumCircularExcavations(), kCircular,
                         Model().GetCircularExcavation(i).SetSurfaceLevel(level));
}
short CAutomationCalls::GetCircularExcavationBaseLevel(short i, double& level)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), level = Model().GetCircularExcavation(i).GetBaseLevel());
}
short CAutomationCalls::SetCircularExcavationBaseLevel(short i, double level)
{
    return GROUNDEL_EDIT(Model().NumCircularExcavations(), kCircular, Model().GetCircularExcavation(i).SetBaseLevel(level));
}
short CAutomationCalls::GetCircularExcavationDiameter(short i, double& diameter)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), diameter = Model().GetCircularExcavation(i).GetDiameter());
}
short CAutomationCalls::SetCircularExcavationDiameter(short i, double diameter)
{
    return GROUNDEL_EDIT(Model().NumCircularExcavations(), kCircular,
                         Model().GetCircularExcavation(i).SetDiameter(diameter));
}
short CAutomationCalls::GetCircularExcavationCentreX(short i, double& x)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), x = Model().GetCircularExcavation(i).GetCentre().x);
}
short CAutomationCalls::SetCircularExcavationCentreX(short i, double x)
{
    // The centre can only be set whole here, so the present y is read and passed along: x = 10 on
    // a centre of (4, 7) gives (10, 7). `e` must be a reference, or the change would go to a copy.
    return GROUNDEL_EDIT(Model().NumCircularExcavations(), kCircular,
                         {
                             CCircularExcavation& e = Model().GetCircularExcavation(i);
                             e.SetCentre(Vec2<double>(x, e.GetCentre().y));
                         });
}
short CAutomationCalls::GetCircularExcavationCentreY(short i, double& y)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(), y = Model().GetCircularExcavation(i).GetCentre().y);
}
short CAutomationCalls::SetCircularExcavationCentreY(short i, double y)
{
    // Keeps the present x. A client that moves a centre from (4, 7) to (10, 2) with both calls
    // passes through (10, 7), and the document gets a notice after each step.
    return GROUNDEL_EDIT(Model().NumCircularExcavations(), kCircular,
                         {
                             CCircularExcavation& e = Model().GetCircularExcavation(i);
                             e.SetCentre(Vec2<double>(e.GetCentre().x, y));
                         });
}
short CAutomationCalls::GetCircularExcavationAllowGMCalcnToLevel(short i, int& flag)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(),
                         flag = Model().GetCircularExcavation(i).GetAllowGMCalcnToLevel() ? 1 : 0);
}
short CAutomationCalls::SetCircularExcavationAllowGMCalcnToLevel(short i, int flag)
{
    return GROUNDEL_EDIT(Model().NumCircularExcavations(), kCircular,
                         Model().GetCircularExcavation(i).SetAllowGMCalcnToLevel(flag != 0));
}
short CAutomationCalls::GetCircularExcavationAllowGMCalcnToLevelValue(short i, double& level)
{
    return GROUNDEL_READ(Model().NumCircularExcavations(),
                         level = Model().GetCircularExcavation(i).GetAllowGMCalcnToLevelValue());
}
short CAutomationCalls::SetCircularExcavationAllowGMCalcnToLevelValue(short i, double level)
{
    return GROUNDEL_EDIT(Model().NumCircularExcavations(), kCircular,
                         Model().GetCircularExcavation(i).SetAllowGMCalcnToLevelValue(level));
}

short CAutomationCalls::NumVerticalGMCurves(short& count)
{
    // This count is also the highest curve number that the vertical curve setters accept.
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
short CAutomationCalls::SetSpecificBuildingEOverG(short i, double value)
{
    // The damage properties are fetched as a copy, changed in one value and stored back whole,
    // which keeps the other properties as they were. Without the last call the building would not
    // change.
    return GROUNDEL_EDIT(Model().NumSpecificBuildings(), kBuildings,
                         {
                             CSpecificBuilding& b = Model().GetSpecificBuilding(i);
                             CBuildingDamageProperties properties = b.GetBuildingDamageProperties();
                             properties.SetEOverG(value);
                             b.SetBuildingDamageProperties(properties);
                         });
}
short CAutomationCalls::DeleteSpecificBuilding(short i)
{
    return GROUNDEL_EDIT(Model().NumSpecificBuildings(), kBuildings, Model().DeleteSpecificBuilding(i, -1));
}
short CAutomationCalls::NumSpecificUtilities(short& count)
{
    return Count(Model().NumSpecificUtilities(), count);
}
short CAutomationCalls::SetSpecificUtilityCriteria(short i, short criteria)
{
    // The criteria must exist in the table, so with no acceptance criteria defined every number is
    // refused. The test comes before the macro so that a refusal leaves the results alone.
    if (InRange(i, Model().NumSpecificUtilities()) && !InRange(criteria, Model().NumAcceptanceCriteria()))
    {
        return kFailed;
    }
    // The criteria number is passed on counted from 1, unlike a curve number, which is first
    // reduced by one.
    return GROUNDEL_EDIT(Model().NumSpecificUtilities(), kUtilities, Model().GetSpecificUtility(i).SetCriteria(criteria));
}
short CAutomationCalls::DeleteSpecificUtility(short i)
{
    return GROUNDEL_EDIT(Model().NumSpecificUtilities(), kUtilities, Model().DeleteSpecificUtility(i, -1));
}
short CAutomationCalls::NumAcceptanceCriteria(short& count)
{
    return Count(Model().NumAcceptanceCriteria(), count);
}
// The delete and the index adjustment form one edit, so ModelChanged is sent only after both are
// done.
short CAutomationCalls::DeleteAcceptanceCriteria(short i)
{
    // The utilities keep naming the criteria they named before, as after a delete in the table.
    return GROUNDEL_EDIT(Model().NumAcceptanceCriteria(), kCriteria,
                         {
                             Model().DeleteAcceptanceCriteria(i, -1);
                             Model().AdjustCriteriaIndicesOfSpecificAndGenericUtilities(i, i);
                         });
}
short CAutomationCalls::NumUtilityDimensions(short& count)
{
    return Count(Model().NumUtilityDimensions(), count);
}
short CAutomationCalls::DeleteUtilityDimensions(short i)
{
    // As with the criteria, the utilities' dimension indices are adjusted after the delete and
    // before the notice, so that listeners do not hear of a half-finished change.
    return GROUNDEL_EDIT(Model().NumUtilityDimensions(), kDimensions,
                         {
                             Model().DeleteUtilityDimensions(i, -1);
                             Model().AdjustDimensionIndicesOfSpecificAndGenericUtilities(i, i);
                         });
}

#undef GROUNDEL_EDIT
#undef GROUNDEL_READ

bool CAutomationCalls::ValidStage(short stage)
{
    // Both ends are included: when NumStages gives 4, the stages -1 to 4 pass, 0 among them, while
    // -2 and 5 fail.
    return stage >= -1 && stage <= Model().NumStages(false, false);
}

short CAutomationCalls::ExportAllResults(const std::string& path, int format, short stage)
{
    // Code 53 is the lowest that ExportTextOutput accepts, and the element -1 stays -1 there, so
    // no single element is picked.
    return ExportTextOutput(path, format, 53, stage, -1);
}

short CAutomationCalls::ExportTextOutput(const std::string& path, int format, int code, short stage, short element)
{
    return Guarded(
        [&]() -> short
        {
            // The range test comes before IsItemAvailable, so the document is asked only about
            // codes 53 to 96. An empty path is refused because the file name would otherwise be
            // nothing but the extension.
            if (code < 53 || code > 96 || !m_doc.IsItemAvailable(code) || !ValidStage(stage) || path.empty())
            {
                return kFailed;
            }
            // Elements are counted from 1 by clients and from 0 by the document: 3 becomes 2,
            // while 0 and negative numbers become -1.
            const int elementIndex = element > 0 ? element - 1 : -1;
            // The extension is added whatever the path ends in: `out` with format 2 gives
            // `out.rtf`, and `out.csv` with format 1 gives `out.csv.html`.
            return m_doc.ExportText(path + TextExportExtension(format), code, stage, elementIndex) ? kOk : kFailed;
        });
}

short CAutomationCalls::SetUnits(int displacement, int length, int strain)
{
    return Guarded(
        [&]() -> short
        {
            Tarvex::Data::CUnit units;
            // The choices are tried on a local CUnit, and the first one refused ends the call. The
            // document's units are replaced only after all three are accepted, so a bad strain
            // index does not leave a new length unit behind.
            if (!units.SetCurSel(Tarvex::dimDisplacement, displacement) || !units.SetCurSel(Tarvex::dimLength, length) ||
                !units.SetCurSel(Tarvex::dimStrain, strain))
            {
                return kFailed;
            }
            m_doc.Units() = units;
            return kOk;
        });
}

} // namespace Groundel::Automation
