/*
 * Turns utility records, utility dimensions, acceptance criteria and the strain option into the
 * values a dialog shows in the user's units, and turns the edited values back into records. The
 * constructors fill the fields from a record and keep what was shown. The checks then report the
 * first failure they meet, and the Get methods build the record. The Get methods validate nothing
 * themselves, so the checks have to run first. A number left as shown goes back as the stored
 * number, not as one converted there and back. The reference lists translate between the 1-based
 * numbers in the records and the positions in the dialogs' lists.
 */
#include "groundel/core/dialogs/UtilityDialogRules.h"

#include "groundelcal/model/GroundelData.h"
#include "pellar/core/numbers/DecimalPlaces.h"
#include "tvutil/units/Unit.h"

#include <fmt/printf.h>

#include <cmath>

namespace Groundel::Dialogs
{

namespace
{

// Passed in place of a control id by the criteria checks, which use this one value for whichever
// box fails.
constexpr int kUtilityFocusStays = -1;

// A value the user left as the dialog showed it keeps the stored one, so that opening and
// closing a dialog never stores a rounding.
double ShownOrStored(double value, double shown, double stored, double factor)
{
    // The comparison is exact on purpose, so `shown` has to come from the same calculation that
    // filled the box. With 2.5 stored and a factor of 1000 the box shows 2500: left alone it gives
    // back 2.5, edited to 3000 it gives 3. A zero factor cannot be divided by, so the stored value
    // is kept even after an edit.
    return value == shown || factor == 0 ? stored : value / factor;
}

// The getter's type is deduced apart from the record's, so a getter declared in the base CUtility
// also works on a vector of derived records.
template <class Record, class Get>
std::vector<int> References(const std::vector<Record>& records, Get get, int own)
{
    // The dialog's own number goes in first, so it is present even when no record of the model
    // holds it yet. Duplicates are kept: own 2 with records that refer to 2 and 5 gives 2, 2, 5.
    std::vector<int> numbers{own};
    numbers.reserve(records.size() + 1);
    for (const Record& r : records)
    {
        numbers.push_back((r.*get)());
    }
    return numbers;
}

} // namespace

// The positions follow the 0 and 1 coding that the pullout and strain fields use, so the order of
// the two texts matters.
const std::vector<std::string>& NoYesEntries()
{
    static const std::vector<std::string> entries = {"No", "Yes"};
    return entries;
}

// Numbers are 1-based and are tested against the count of the chosen kind before the model is
// asked. A number outside that range, such as 0, gives a length of 0.
double FollowedLength(const GroundelData& model, bool polyline, int number, const Tarvex::Data::CUnit& units)
{
    double metres = 0;
    if (!polyline && number >= 1 && number <= model.NumDisplacementLines(false))
    {
        metres = model.GetDisplacementLineLengthInPlan(number);
    }
    else if (polyline && number >= 1 && number <= model.NumDisplacementPolylines(false))
    {
        metres = model.GetDisplacementPolylineLength(number);
    }
    return metres * units.Conversion(Tarvex::dimLength);
}

// The list receives the count of lines, the numbers already referred to and a lookup for names.
// The lookup captures the model by reference, so the model must outlive its use.
Tables::CReferenceList SpecificUtilityLines(const GroundelData& model, int own)
{
    return Tables::CReferenceList(model.NumDisplacementLines(false),
                                  References(model.GetSpecificUtilities(), &CSpecificUtility::GetDisplacementLine, own),
                                  [&model](int i) { return model.GetDisplacementLine(i).GetName(); });
}

Tables::CReferenceList SpecificUtilityPolylines(const GroundelData& model, int own)
{
    return Tables::CReferenceList(model.NumDisplacementPolylines(false),
                                  References(model.GetSpecificUtilities(), &CSpecificUtility::GetDisplacementPolyline, own),
                                  [&model](int i) { return model.GetDisplacementPolyline(i).GetName(); });
}

// Only the references of the same kind of utility are gathered, specific or generic, while the
// dimensions offered are the same for both.
Tables::CReferenceList UtilityDimensions(const GroundelData& model, bool specific, int own)
{
    return Tables::CReferenceList(model.NumUtilityDimensions(),
                                  specific ? References(model.GetSpecificUtilities(), &CUtility::GetDimension, own)
                                           : References(model.GetGenericUtilities(), &CUtility::GetDimension, own),
                                  [&model](int i) { return model.GetUtilityDimension(i).GetName(); });
}

Tables::CReferenceList UtilityCriteria(const GroundelData& model, bool specific, int own)
{
    return Tables::CReferenceList(model.NumAcceptanceCriteria(),
                                  specific ? References(model.GetSpecificUtilities(), &CUtility::GetCriteria, own)
                                           : References(model.GetGenericUtilities(), &CUtility::GetCriteria, own),
                                  [&model](int i) { return model.GetAcceptanceCriteria(i).GetName(); });
}

// Unlike specific utilities, which refer to displacement polylines, generic ones refer to the
// model's plain polylines, and the count, the getter and the name lookup have to agree on that.
Tables::CReferenceList GenericUtilityPolylines(const GroundelData& model, int own)
{
    return Tables::CReferenceList(model.NumPolylines(),
                                  References(model.GetGenericUtilities(), &CGenericUtility::GetPolyline, own),
                                  [&model](int i) { return model.GetPolyline(i).GetName(); });
}

// ---- specific utility

CSpecificUtilityDialogLogic::CSpecificUtilityDialogLogic(int n, const CSpecificUtility& record,
                                                         const GroundelData& model, const Tarvex::Data::CUnit& units)
    : m_model(model), m_units(units), m_record(record), m_dimensions(UtilityDimensions(model, true, record.GetDimension())),
      m_criteria(UtilityCriteria(model, true, record.GetCriteria())),
      m_lines(SpecificUtilityLines(model, record.GetDisplacementLine())),
      m_polylines(SpecificUtilityPolylines(model, record.GetDisplacementPolyline()))
{
    // Multiplying by f takes a stored length to the user's unit; GetSpecificUtility repeats these
    // products to recognise untouched boxes, so both places must change together.
    const double f = units.Conversion(Tarvex::dimLength);
    ref = fmt::sprintf("%i", n);
    name = record.GetName();
    subName = record.GetSubUtilityName();
    jointed = record.GetUtilityType() == CUtility::JOINTED ? 1 : 0;
    dimensionPosition = m_dimensions.PositionOf(record.GetDimension());
    criteriaPosition = m_criteria.PositionOf(record.GetCriteria());
    dataType = record.GetDisplacementDataType() == CSpecificUtility::DISPLACEMENT_POLYLINE ? 1 : 0;
    linePosition = m_lines.PositionOf(record.GetDisplacementLine());
    polylinePosition = m_polylines.PositionOf(record.GetDisplacementPolyline());
    pipeLength = record.GetPipeLength() * f;
    // The length shown belongs to the kind the record follows; the position of the other kind is
    // still filled in above, so switching over finds a selection.
    lineLength = dataType == 1 ? FollowedLength(model, true, record.GetDisplacementPolyline(), units)
                               : FollowedLength(model, false, record.GetDisplacementLine(), units);
    start = record.GetLineStart() * f;
    end = record.GetLineEnd() * f;
    pullout = record.GetPolySegContinuousPullouts() ? 1 : 0;
    strain = record.GetPolySegContinuousStrains() ? 1 : 0;
    unitLabel = units.Label(Tarvex::dimLength, false, false);
    // Taken last, once the fields hold their opening values; taken earlier, the snapshot would
    // differ from what the user first sees.
    m_opened = Shown();
}

void CSpecificUtilityDialogLogic::ChooseLine(int position)
{
    linePosition = position;
    // The fallback 0 is no valid line number, so a position without a line shows a length of 0.
    // Start and end distances are left as they stand.
    lineLength = FollowedLength(m_model, false, m_lines.NumberAt(position, 0), m_units);
}

void CSpecificUtilityDialogLogic::ChoosePolyline(int position)
{
    polylinePosition = position;
    lineLength = FollowedLength(m_model, true, m_polylines.NumberAt(position, 0), m_units);
}

std::optional<SCheckFailure> CSpecificUtilityDialogLogic::Check() const
{
    if (auto f = CheckNotNegative("Start Distance Along Line", start, kIdUtilityStart))
    {
        return f;
    }
    if (auto f = CheckNotNegative("End Distance Along Line", end, kIdUtilityEnd))
    {
        return f;
    }
    // Comes after the sign checks and before the pipe check, which relies on end - start not being
    // negative.
    if (auto f = CheckNotGreater("Start Distance Along Line", start, "End Distance Along Line", end, kIdUtilityStart))
    {
        return f;
    }
    // Only jointed pipes have their segment length compared. The three values are in the same
    // shown unit, so no conversion is needed: with start 5 and end 25 a segment of 20 passes and
    // one of 21 fails.
    if (jointed == 1)
    {
        return CheckNotGreater("Pipe Segment Length", pipeLength, "Utility Length", end - start, kIdUtilityPipeLength);
    }
    return std::nullopt;
}

CSpecificUtility CSpecificUtilityDialogLogic::GetSpecificUtility() const
{
    const double f = m_units.Conversion(Tarvex::dimLength);
    const CSpecificUtility& r = m_record;
    // The record itself, so that whether it is shown and labelled in the views and its lever
    // arm stay; its results do not.
    CSpecificUtility u = r;
    // The copy brought the old results along, and they belong to the values before the edit.
    u.ClearMovementResults(-1);
    u.DeleteResults(-1);
    u.SetName(name);
    u.SetSubUtilityName(subName);
    // The record's own number is handed in as the fallback, so a position that matches no entry
    // leaves the reference as it was. The three calls below work the same way.
    u.SetDimension(m_dimensions.NumberAt(dimensionPosition, r.GetDimension()));
    u.SetCriteria(m_criteria.NumberAt(criteriaPosition, r.GetCriteria()));
    // Line and polyline are both stored whichever data type is chosen; the type set further down
    // decides between them.
    u.SetLine(m_lines.NumberAt(linePosition, r.GetDisplacementLine()));
    u.SetDisplacementPolyline(m_polylines.NumberAt(polylinePosition, r.GetDisplacementPolyline()));
    // The shown value is worked out again with the constructor's product, so an untouched box
    // compares equal and the stored metres survive unrounded.
    u.SetLineStart(ShownOrStored(start, r.GetLineStart() * f, r.GetLineStart(), f));
    u.SetLineEnd(ShownOrStored(end, r.GetLineEnd() * f, r.GetLineEnd(), f));
    u.SetPipeLength(ShownOrStored(pipeLength, r.GetPipeLength() * f, r.GetPipeLength(), f));
    u.SetDisplacementDataType(dataType == 1 ? CSpecificUtility::DISPLACEMENT_POLYLINE
                                            : CSpecificUtility::DISPLACEMENT_LINE);
    u.SetUtilityType(jointed == 1 ? CUtility::JOINTED : CUtility::CONTINUOUS);
    u.SetPolySegContinuousPullouts(pullout == 1);
    u.SetPolySegContinuousStrains(strain == 1);
    return u;
}

// ---- generic utility

CGenericUtilityDialogLogic::CGenericUtilityDialogLogic(int n, const CGenericUtility& record,
                                                       const GroundelData& model, const Tarvex::Data::CUnit& units)
    : m_units(units), m_record(record), m_dimensions(UtilityDimensions(model, false, record.GetDimension())),
      m_criteria(UtilityCriteria(model, false, record.GetCriteria())),
      m_polylines(GenericUtilityPolylines(model, record.GetPolyline()))
{
    const double f = units.Conversion(Tarvex::dimLength);
    ref = fmt::sprintf("%i", n);
    name = record.GetName();
    jointed = record.GetUtilityType() == CUtility::JOINTED ? 1 : 0;
    dimensionPosition = m_dimensions.PositionOf(record.GetDimension());
    criteriaPosition = m_criteria.PositionOf(record.GetCriteria());
    polylinePosition = m_polylines.PositionOf(record.GetPolyline());
    pipeLength = record.GetPipeLength() * f;
    interval = record.GetInterval() * f;
    length = record.GetLength() * f;
    // A count, so no unit factor is applied here or when it is stored.
    points = record.GetDispPoints();
    unitLabel = units.Label(Tarvex::dimLength, false, false);
    m_opened = Shown();
}

std::optional<SCheckFailure> CGenericUtilityDialogLogic::Check() const
{
    if (auto f = CheckNotNegative("Transect Interval", interval, kIdGenericInterval))
    {
        return f;
    }
    if (auto f = CheckNotNegative("Transect Length", length, kIdGenericLength))
    {
        return f;
    }
    // The last check's result is returned directly: empty when it passes, which tells the caller
    // that the dialog may close.
    return CheckNotNegative("Number of Displacement points", points, kIdGenericPoints);
}

CGenericUtility CGenericUtilityDialogLogic::GetGenericUtility() const
{
    const double f = m_units.Conversion(Tarvex::dimLength);
    const CGenericUtility& r = m_record;
    CGenericUtility u = r;
    // The copied transects were made for the old polyline, interval and length, which the setters
    // below may change.
    u.DeleteTransects();
    u.SetName(name);
    u.SetDimension(m_dimensions.NumberAt(dimensionPosition, r.GetDimension()));
    u.SetCriteria(m_criteria.NumberAt(criteriaPosition, r.GetCriteria()));
    u.SetPolyline(m_polylines.NumberAt(polylinePosition, r.GetPolyline()));
    u.SetPipeLength(ShownOrStored(pipeLength, r.GetPipeLength() * f, r.GetPipeLength(), f));
    u.SetUtilityType(jointed == 1 ? CUtility::JOINTED : CUtility::CONTINUOUS);
    u.SetDispPoints(points);
    u.SetInterval(ShownOrStored(interval, r.GetInterval() * f, r.GetInterval(), f));
    u.SetLength(ShownOrStored(length, r.GetLength() * f, r.GetLength(), f));
    return u;
}

// ---- utility dimension

std::optional<SCheckFailure> CheckUtilityDimension(const SUtilityDimensionDialogData& data)
{
    // Only the sign is tested, so the unit of the values does not matter; zero passes. The
    // internal diameter is tested first and is the one reported when both are negative.
    if (data.internalDiameter < 0)
    {
        return SCheckFailure{kInternalDiameterNegative, kIdDimensionInternal};
    }
    if (data.wallThickness < 0)
    {
        return SCheckFailure{kWallThicknessNegative, kIdDimensionWall};
    }
    return std::nullopt;
}

// ---- acceptance criteria

const std::array<SCriterionAccess, kCriteria>& CriterionAccess()
{
    using C = CAcceptanceCriteria;
    // The row number is the criterion index used by checks, values and m_shownValues, so rows must
    // not be reordered alone; UnitLabel also relies on the rotation rows standing before the
    // strain rows. A dimension of 0 means no conversion, and a null caption means that Check skips
    // the sign test for that row.
    static const std::array<SCriterionAccess, kCriteria> access = {{
        {&C::GetPullout_Threshold, &C::SetPullout_Threshold, &C::IsPullout_Threshold_Used,
         &C::SetPullout_Threshold_Used, Tarvex::dimDisplacement, nullptr},
        {&C::GetPullout_Limit, &C::SetPullout_Limit, &C::IsPullout_Limit_Used, &C::SetPullout_Limit_Used,
         Tarvex::dimDisplacement, nullptr},
        {&C::GetRotation_Threshold, &C::SetRotation_Threshold, &C::IsRotation_Threshold_Used,
         &C::SetRotation_Threshold_Used, 0, nullptr},
        {&C::GetRotation_Limit, &C::SetRotation_Limit, &C::IsRotation_Limit_Used, &C::SetRotation_Limit_Used, 0,
         nullptr},
        {&C::GetAllowableStrain_Tension, &C::SetAllowableStrain_Tension, &C::IsAllowableStrain_Tension_Used,
         &C::SetAllowableStrain_Tension_Used, 0, "Allowable strain in tension"},
        {&C::GetAllowableStrain_Compression, &C::SetAllowableStrain_Compression,
         &C::IsAllowableStrain_Compression_Used, &C::SetAllowableStrain_Compression_Used, 0,
         "Allowable strain in compression"},
        {&C::GetRAD_Threshold, &C::SetRAD_Threshold, &C::IsRAD_Threshold_Used, &C::SetRAD_Threshold_Used,
         Tarvex::dimLength, nullptr},
        {&C::GetRAD_Limit, &C::SetRAD_Limit, &C::IsRAD_Limit_Used, &C::SetRAD_Limit_Used, Tarvex::dimLength, nullptr},
    }};
    return access;
}

const std::array<SFactorAccess, kFactors>& FactorAccess()
{
    using C = CAcceptanceCriteria;
    // Row numbers index factors and m_shownFactors. Each row has a caption because Check tests the
    // sign of every factor.
    static const std::array<SFactorAccess, kFactors> access = {{
        {&C::GetPulloutRF_Axial, &C::SetPulloutRF_Axial, "Axial pullout factor"},
        {&C::GetPulloutRF_Flexural, &C::SetPulloutRF_Flexural, "Flexural pullout factor"},
        {&C::GetRotationFactor, &C::SetRotationFactor, "Rotation factor"},
        {&C::GetAxialStrainRF_Tension, &C::SetAxialStrainRF_Tension,
         "Factor to be applied for axial strain in tension"},
        {&C::GetAxialStrainRF_Compression, &C::SetAxialStrainRF_Compression,
         "Factor to be applied for axial strain in compression"},
        {&C::GetBendingFactorTension, &C::SetBendingFactorTension,
         "Factor to be applied for flexural strain in tension"},
        {&C::GetBendingFactorCompression, &C::SetBendingFactorCompression,
         "Factor to be applied for flexural strain in compression"},
    }};
    return access;
}

CAccCriteriaDialogLogic::CAccCriteriaDialogLogic(int n, const CAcceptanceCriteria& record,
                                                 const Tarvex::Data::CUnit& units)
    : m_record(record), m_displacement(units.Conversion(Tarvex::dimDisplacement)),
      m_length(units.Conversion(Tarvex::dimLength))
{
    using Tarvex::GeoGlobal::CutDownDecimalPlaces;
    ref = fmt::sprintf("%i", n);
    name = record.GetName();
    displacementLabel = units.Label(Tarvex::dimDisplacement, false, false);
    lengthLabel = units.Label(Tarvex::dimLength, false, false);
    for (int c = 0; c < kCriteria; ++c)
    {
        const SCriterionAccess& a = CriterionAccess()[static_cast<std::size_t>(c)];
        const auto i = static_cast<std::size_t>(c);
        checks[i] = (record.*a.isUsed)() ? 1 : 0;
        // Converted first and cut to three decimals afterwards, so the precision is that of the
        // shown unit. A stored 0.0012344 with a factor of 1000 shows as 1.234.
        values[i] = CutDownDecimalPlaces((record.*a.get)() * Factor(c), 3);
        // The cut value has to be remembered, as it is what the box is compared with later.
        // Compared with the uncut 1.2344, an untouched 1.234 would count as an edit and be stored
        // as 0.001234.
        m_shownValues[i] = values[i];
    }
    for (std::size_t i = 0; i < FactorAccess().size(); ++i)
    {
        factors[i] = CutDownDecimalPlaces((record.*FactorAccess()[i].get)(), 3);
        m_shownFactors[i] = factors[i];
    }
    // Taken after both loops so that it covers the name, ticks, values and factors as first shown.
    m_opened = std::tie(name, checks, values, factors);
}

double CAccCriteriaDialogLogic::Factor(int criterion) const
{
    const int d = CriterionAccess()[static_cast<std::size_t>(criterion)].dimension;
    // Takes a stored value to its shown unit; rotations and strains have no length dimension and
    // pass through with 1.0.
    return d == Tarvex::dimDisplacement ? m_displacement : d == Tarvex::dimLength ? m_length : 1.0;
}

std::string CAccCriteriaDialogLogic::UnitLabel(int criterion) const
{
    const int d = CriterionAccess()[static_cast<std::size_t>(criterion)].dimension;
    if (d == Tarvex::dimDisplacement)
    {
        return displacementLabel;
    }
    if (d == Tarvex::dimLength)
    {
        return lengthLabel;
    }
    // Pullout rows have already returned above, so below 4 this leaves rows 2 and 3, the
    // rotations, in degrees. The strains in rows 4 and 5 get an empty label.
    return criterion < 4 ? degreesLabel : std::string();
}

std::optional<SCheckFailure> CAccCriteriaDialogLogic::Check() const
{
    for (int c = 0; c < kCriteria; ++c)
    {
        const char* caption = CriterionAccess()[static_cast<std::size_t>(c)].negativeCaption;
        // A value that is not enabled is skipped, so a negative number left in it does not keep
        // the dialog open.
        if (caption && IsValueEnabled(c))
        {
            if (auto f = CheckNotNegative(caption, values[static_cast<std::size_t>(c)], kUtilityFocusStays))
            {
                return f;
            }
        }
    }
    // Factors have no tick to switch them off, so they are tested unconditionally, after the
    // criteria.
    for (std::size_t i = 0; i < FactorAccess().size(); ++i)
    {
        if (auto f = CheckNotNegative(FactorAccess()[i].negativeCaption, factors[i], kUtilityFocusStays))
        {
            return f;
        }
    }
    return std::nullopt;
}

CAcceptanceCriteria CAccCriteriaDialogLogic::GetAcceptanceCriteria() const
{
    // Starts from a new object, not from a copy as the utilities do, so a property added to the
    // criteria must be set here too or an edit drops it. The name given here is replaced at once.
    CAcceptanceCriteria r(true, "Acceptance Criteria #");
    r.SetName(name);
    // The value is stored whether or not its criterion is ticked, so unticking one does not lose
    // its number.
    for (int c = 0; c < kCriteria; ++c)
    {
        const SCriterionAccess& a = CriterionAccess()[static_cast<std::size_t>(c)];
        const auto i = static_cast<std::size_t>(c);
        (r.*a.setUsed)(checks[i] != 0);
        (r.*a.set)(ShownOrStored(values[i], m_shownValues[i], (m_record.*a.get)(), Factor(c)));
    }
    // With a factor of 1.0 an edited number is stored as typed, while an untouched one regains the
    // decimals that were cut for display.
    for (std::size_t i = 0; i < FactorAccess().size(); ++i)
    {
        const SFactorAccess& a = FactorAccess()[i];
        (r.*a.set)(ShownOrStored(factors[i], m_shownFactors[i], (m_record.*a.get)(), 1.0));
    }
    return r;
}

// ---- strain options

CUtilityCalculationOptions UtilityCalculationOptions(bool neglectBeneficialContribution)
{
    // Starts from default options instead of the model's current ones, and sets the single choice
    // on them.
    CUtilityCalculationOptions options;
    options.SetNeglectBenificialContribution(neglectBeneficialContribution);
    return options;
}

// Returns true only when the options were stored. `dialog` and `confirmResults` must hold a
// function, since calling an empty std::function throws; `stored` may be empty.
bool EditUtilityStrainOptions(GroundelData& model, bool analysisRunning,
                              const std::function<std::optional<bool>(bool)>& dialog,
                              const std::function<bool()>& confirmResults, const std::function<void()>& stored)
{
    // Tested before the dialog opens, so the user is not asked for a choice that could not be
    // stored during a run.
    if (analysisRunning)
    {
        return false;
    }
    const std::optional<bool> neglect = dialog(model.GetUtilityCalcOptions().GetNeglectBenificialContribution());
    // The order matters: a cancelled dialog returns nothing and ends here without the question
    // about results being asked. Refusing that question also leaves the model unchanged.
    if (!neglect || !confirmResults())
    {
        return false;
    }
    model.SetUtilityCalcOptions(UtilityCalculationOptions(*neglect));
    // Called after the model has the new options, so the callback can read them from it.
    if (stored)
    {
        stored();
    }
    return true;
}

} // namespace Groundel::Dialogs
