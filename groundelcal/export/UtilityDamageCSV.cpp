/*
 * Writes the utility damage results to the CSV file: joint displacements, pull-outs with
 * rotations, and strains, for specific and for generic utilities. The public functions at the end
 * wrap the data, units and formats in a CValues and pass it to one of two section writers, which
 * loop over stages, utilities and, for generic ones, transects. CValues turns a joint or strain
 * record into a list of strings, and the section writer puts the identity columns in front.
 * Specific rows contain every column; generic rows are filtered by position, so the order in which
 * CValues pushes its strings must match the enums in UDAExportItems.h.
 */
#include "groundelcal/export/UtilityDamageCSV.h"

#include "groundelcal/export/CSVConventions.h"
#include "groundelcal/model/GroundelData.h"

#include <fmt/printf.h>

#include <optional>

using namespace Groundel::CSV;
using Tarvex::Data::CUnit;
using Tarvex::Util::CFormat;

namespace
{

// Selects the row tag and the columns. Coordinates and Pullouts both walk the joint records, while
// Strains walks the strain records.
enum class ESection
{
    Coordinates,
    Pullouts,
    Strains
};

// The views refer to string literals, so they stay valid for the whole run.
std::string_view Tag(ESection section, bool generic)
{
    switch (section)
    {
    case ESection::Coordinates:
        return generic ? "UDA_GENERIC_RESULT_COODS_DISPS" : "UDA_SPECIFIC_RESULT_COODS_DISPS";
    case ESection::Pullouts:
        return generic ? "UDA_GENERIC_RESULT_PULLOUTS_ROTATIONS" : "UDA_SPECIFIC_RESULT_PULLOUTS_ROTATIONS";
    // Strains shares the default branch so that every path returns a tag.
    case ESection::Strains:
    default:
        return generic ? "UDA_GENERIC_RESULT_STRAINS" : "UDA_SPECIFIC_RESULT_STRAINS";
    }
}

// Kept as named strings because Check returns a reference to one of them; a temporary would
// dangle.
const std::string kOK = "OK";
const std::string kFails = "Fails";
const std::string kNotChecked(Placeholder);

// Criteria to fall back on for a utility whose criteria record is gone: unfactored values,
// nothing checked.
const CAcceptanceCriteria& NoCriteria()
{
    // Built on first use and kept until the program ends, so the reference handed out by
    // CriteriaOf does not expire.
    static const CAcceptanceCriteria criteria = []
    {
        CAcceptanceCriteria c;
        c.SetAllowableStrain_Tension_Used(false);
        c.SetAllowableStrain_Compression_Used(false);
        c.SetRotation_Threshold_Used(false);
        c.SetRotation_Limit_Used(false);
        c.SetPullout_Threshold_Used(false);
        c.SetPullout_Limit_Used(false);
        c.SetRAD_Threshold_Used(false);
        c.SetRAD_Limit_Used(false);
        return c;
    }();
    return criteria;
}

const CAcceptanceCriteria& CriteriaOf(const GroundelData& data, const CUtility& utility)
{
    // Criteria numbers count from 1. With three records, 1 to 3 are looked up, while 0 or 4 leads
    // to NoCriteria instead of an access out of range.
    const int n = utility.GetCriteria();
    return n >= 1 && n <= data.NumAcceptanceCriteria() ? data.GetAcceptanceCriteria(n) : NoCriteria();
}

// "OK" when the value passes the level, "Fails" when it does not, "-" when the level is not used.
const std::string& Check(bool used, bool passes)
{
    // The unused case is tested first, so a level that is switched off gives the placeholder even
    // when the comparison passed. Callers evaluate that comparison in either case, since it is an
    // ordinary argument.
    return !used ? kNotChecked : passes ? kOK : kFails;
}

// Works for a specific utility as well as for a transect, as both offer the same two calls.
// Iterations count from 1 and the number is passed on for the iteration column; with no iterations
// nothing is visited.
template <class Owner, class Visit> void ForEachJoint(const Owner& owner, int stage, Visit&& visit)
{
    const int iterations = owner.NumPulloutAndRotationIterations(stage);
    for (int iteration = 1; iteration <= iterations; ++iteration)
        for (const CPulloutAndRotation& joint : owner.GetPulloutAndRotationIteration(stage, iteration))
            visit(joint, iteration);
}

template <class Owner, class Visit> void ForEachStrain(const Owner& owner, int stage, Visit&& visit)
{
    // The count is checked first, so the strains of a stage that has none are never requested.
    if (owner.NumUtilityStrains(stage) > 0)
        for (const CUtilityStrain& strain : owner.GetUtilityStrains(stage))
            visit(strain);
}

// The values of the rows after their identity columns, in the order of the column choices.
class CValues
{
public:
    // Only references are stored, so the arguments must outlive the object. The public functions
    // create it as a temporary in the call to a section writer, which ends before the temporary
    // does.
    CValues(const GroundelData& data, const CUnit& units, const CFormat& fixed, const CFormat& engineering,
            const CFormat& scientific)
        : m_data(data), m_units(units), m_fixed(fixed), m_engineering(engineering), m_scientific(scientific)
    {
    }

    const GroundelData& Data() const { return m_data; }

    // Converts from the stored unit to the output unit and then formats. If the conversion for
    // lengths were 1000, a stored 0.0025 would be formatted as 2.5.
    std::string Number(double value, int dimension, const CFormat& format) const
    {
        return Helmid::StringFrom(value * m_units.Conversion(dimension), format);
    }
    std::string Fixed(double value, int dimension) const { return Number(value, dimension, m_fixed); }

    std::string Coordinate(const std::optional<Vec3<double>>& point, int axis) const
    {
        // A missing point gives a placeholder for each axis, so the row keeps its number of
        // columns and later values stay under their headings.
        if (!point)
            return std::string(Placeholder);
        return Fixed(axis == 0 ? point->x : axis == 1 ? point->y : point->z, Tarvex::dimLength);
    }

    // Name, Polyline and the seven transect columns of a generic row.
    std::vector<std::string> GenericIdentity(int u, const CGenericUtility& utility, int t, int stage) const
    {
        const CUtilityTransect& transect = utility.GetTransect(t);
        // The utility number is part of the label, so two generic utilities with the same name can
        // still be told apart. These three values and the six coordinates below make the nine
        // identity values.
        std::vector<std::string> values = {
            Text(fmt::sprintf("Generic Utility %i : %s", u, utility.GetName())),
            PolylineLabel(m_data, utility.GetPolyline()),
            Int(t),
        };
        // The end selected by false comes first, then the one selected by true, with x, y and z
        // for each.
        for (bool last : {false, true})
        {
            const auto point = TransectEnd(transect, stage, last);
            for (int axis = 0; axis < 3; ++axis)
                values.push_back(Coordinate(point, axis));
        }
        return values;
    }

    // Gives the values that follow the identity columns for one joint in one iteration: five
    // common ones, then either 15 displacements or 21 pull-out and rotation values. The totals of
    // 20 and 26 equal the flag counts of the two column classes less Name and Polyline.
    std::vector<std::string> Joint(ESection section, const CPulloutAndRotation& joint, int iteration,
                                   const std::optional<Vec3<double>>& point,
                                   const CAcceptanceCriteria& criteria) const
    {
        std::vector<std::string> values = {Int(iteration), Fixed(joint.GetLocation(), Tarvex::dimLength)};
        for (int axis = 0; axis < 3; ++axis)
            values.push_back(Coordinate(point, axis));
        // Any section other than Coordinates takes the pull-out branch, so this must not be called
        // for Strains.
        if (section == ESection::Coordinates)
            AddDisplacements(values, joint.GetLocationInfo());
        else
            AddPullouts(values, joint, criteria);
        return values;
    }

    // The specific flag affects a single column, the factored total tensile strain.
    std::vector<std::string> Strain(const CUtilityStrain& strain, const std::optional<Vec3<double>>& point,
                                    const CAcceptanceCriteria& criteria, bool specific) const;

private:
    // dX, dY, dZ, parallel and perpendicular at the joint, one pipe length before it and one
    // after it.
    void AddDisplacements(std::vector<std::string>& values, const CUtilityLocationInfo& info) const
    {
        // The extra values are stored in pairs by place: place 0 uses values 0 and 1, place 1 uses
        // 2 and 3, place 2 uses 4 and 5.
        for (int place = 0; place < CUtilityLocationInfo::NUM_POSITIONS; ++place)
        {
            const Vec3<double>& d = info.GetPosition(place);
            for (double value : {d.x, d.y, d.z, info.GetValue(2 * place), info.GetValue(2 * place + 1)})
                values.push_back(Fixed(value, Tarvex::dimDisplacement));
        }
    }

    // Appends 14 pull-outs, two checks, two rotations, two checks and the curvature word, in the
    // order of CUDAExportCSVPR::EFlag from AxialUnfactLeft on.
    void AddPullouts(std::vector<std::string>& values, const CPulloutAndRotation& joint,
                     const CAcceptanceCriteria& criteria) const
    {
        const double fa = criteria.GetPulloutRF_Axial();
        const double ff = criteria.GetPulloutRF_Flexural();
        const double left = joint.GetPullout_Axial_Left();
        const double right = joint.GetPullout_Axial_Right();
        const double flexural = joint.GetPullout_Flexural();
        const double axial = joint.GetPullout_Axial_Total();
        // Obtained from the joint rather than summed from the factored parts here, so that the
        // column and both checks rest on one figure.
        const double factoredTotal = joint.GetPulloutTotal_Factored(criteria);
        // The single flexural value appears twice on purpose of the layout, once after the left
        // and once after the right axial pair; dropping one would shift all later columns.
        for (double value : {left, left * fa, flexural, flexural * ff, right, right * fa, flexural,
                             flexural * ff, axial, axial * fa, joint.GetPullout_Flexural_Total(),
                             joint.GetPullout_Flexural_Total() * ff, joint.GetPulloutTotal(), factoredTotal})
            values.push_back(Fixed(value, Tarvex::dimDisplacement));
        // Pull-outs and their levels are both in metres.
        values.push_back(
            Check(criteria.IsPullout_Threshold_Used(), factoredTotal < criteria.GetPullout_Threshold()));
        // The comparison is strict, so a pull-out equal to the limit fails. It uses the stored
        // value before conversion and rounding, so a printed figure may look equal to the limit
        // and still be marked "OK".
        values.push_back(Check(criteria.IsPullout_Limit_Used(), factoredTotal < criteria.GetPullout_Limit()));

        values.push_back(Fixed(joint.GetRotation(), Tarvex::dimAngle));
        values.push_back(Fixed(joint.GetRotation_Factored(criteria), Tarvex::dimAngle));
        // The rotation levels are in degrees, whatever unit the rotations are written in.
        const double degrees = joint.GetResult(CPulloutAndRotation::ROTATION_DEGREES_FACTORED, criteria);
        // Strict again: with a threshold of 2 degrees, 1.9 gives "OK" and 2.0 gives "Fails".
        values.push_back(
            Check(criteria.IsRotation_Threshold_Used(), degrees < criteria.GetRotation_Threshold()));
        values.push_back(Check(criteria.IsRotation_Limit_Used(), degrees < criteria.GetRotation_Limit()));

        // Only codes 0 and 1 have a word; any other code gives the placeholder.
        const int curvature = joint.GetVerticalCurvature();
        values.push_back(curvature == 0 ? "Hogging" : curvature == 1 ? "Sagging" : std::string(Placeholder));
    }

    // The engineering and scientific formats are used by Strain alone; the joint values need just
    // the fixed one.
    const GroundelData& m_data;
    const CUnit& m_units;
    const CFormat& m_fixed;
    const CFormat& m_engineering;
    const CFormat& m_scientific;
};

// Returns 20 strings, matching CUDAExportCSVStrains::EFlag from Location on. Tension is positive
// and compression negative throughout, and the placeholder and check rules below depend on that
// sign.
std::vector<std::string> CValues::Strain(const CUtilityStrain& strain,
                                         const std::optional<Vec3<double>>& point,
                                         const CAcceptanceCriteria& criteria, bool specific) const
{
    const bool neglect = m_data.GetUtilityCalcOptions().GetNeglectBenificialContribution();
    // The strains are already in micro units, so they are passed with no dimension and only the
    // format varies.
    const auto micro = [&](double value, const CFormat& format)
    { return Number(value, Tarvex::dimNone, format); };
    // Zero counts as not tensile: 120 is printed, while 0 and -5 give the placeholder. The
    // compressive version mirrors this and keeps the minus sign.
    const auto tensile = [&](double value)
    { return value > 0.0 ? micro(value, m_fixed) : std::string(Placeholder); };
    const auto compressive = [&](double value)
    { return value < 0.0 ? micro(value, m_fixed) : std::string(Placeholder); };

    const double axial = strain.GetAxialStrainInMicro();
    const double flexural = strain.GetFlexuralStrainInMicro();
    // The last argument chooses between the unfactored and the factored total; only the factored
    // ones are used in the checks below.
    const double tension = strain.GetTotalTensileStrainInMicro(criteria, neglect, false);
    const double tensionFactored = strain.GetTotalTensileStrainInMicro(criteria, neglect, true);
    const double compression = strain.GetTotalCompressiveStrainInMicro(criteria, neglect, false);
    const double compressionFactored = strain.GetTotalCompressiveStrainInMicro(criteria, neglect, true);

    std::vector<std::string> values = {Fixed(strain.GetLocation(), Tarvex::dimLength)};
    for (int axis = 0; axis < 3; ++axis)
        values.push_back(Coordinate(point, axis));
    // Axial, flexural tension and flexural compression, each unfactored and then factored. The
    // tension and compression sides are factored by separate calls, so the two factored flexural
    // values need not mirror each other.
    for (double value : {axial, strain.GetAxialStrainInMicro_Factored(criteria), flexural,
                         strain.GetFlexuralStrainInMicro_Factored(criteria, true), -flexural,
                         -strain.GetFlexuralStrainInMicro_Factored(criteria, false)})
        values.push_back(micro(value, m_engineering));

    values.push_back(tensile(tension));
    // The two kinds of utility differ here: for a factored total of -12 a specific row shows the
    // placeholder, while a generic row shows the number.
    values.push_back(specific ? tensile(tensionFactored) : micro(tensionFactored, m_fixed));
    // A total that is not tensile has nothing to compare with the tensile allowable, so it is
    // reported as not checked rather than as passing.
    values.push_back(tensionFactored > 0.0 ? Check(criteria.IsAllowableStrain_Tension_Used(),
                                                   tensionFactored < criteria.GetAllowableStrain_Tension())
                                           : kNotChecked);
    values.push_back(compressive(compression));
    values.push_back(compressive(compressionFactored));
    // The allowable is a positive size, so the sign of the strain is turned first: -300 against
    // 500 compares 500 > 300 and gives "OK", while -500 gives "Fails".
    values.push_back(compressionFactored < 0.0
                         ? Check(criteria.IsAllowableStrain_Compression_Used(),
                                 criteria.GetAllowableStrain_Compression() > -compressionFactored)
                         : kNotChecked);

    const bool radiusValid = strain.IsRadiusofCurvature();
    // Read without a condition, but used only where radiusValid is true.
    const double radius = strain.GetRadiusofCurvature();
    values.push_back(radiusValid ? Number(radius, Tarvex::dimLength, m_scientific)
                                 : std::string(Placeholder));
    // The direction is the reverse of the other checks: a larger radius means a gentler bend, so
    // the radius must exceed the level to pass. The stored radius is compared, not the converted
    // one.
    values.push_back(radiusValid
                         ? Check(criteria.IsRAD_Threshold_Used(), radius > criteria.GetRAD_Threshold())
                         : kNotChecked);
    values.push_back(radiusValid ? Check(criteria.IsRAD_Limit_Used(), radius > criteria.GetRAD_Limit())
                                 : kNotChecked);
    // A record without an orientation angle still fills its column.
    values.push_back(strain.IsOrientationAngle() ? Fixed(strain.GetOrientationAngle(), Tarvex::dimAngle)
                                                 : std::string(Placeholder));
    return values;
}

// ---------------------------------------------------------------- the sections

bool Jointed(const CUtility& utility)
{
    return utility.GetUtilityType() == CUtility::JOINTED;
}

// Writes one section for the specific utilities, grouped by stage and then by utility. Utilities
// that are not jointed are left out of all three sections here, strains included.
void WriteSpecificSection(const CValues& values, CCSVTextFile& file, const CUnit& units,
                          const SCSVExportData& selection, ESection section)
{
    const GroundelData& data = values.Data();
    // Written before any result is looked for, so the block appears even when no rows follow.
    WriteUnitBlock(file, units, section != ESection::Coordinates);
    for (int stage : StagesWritten(selection))
    {
        for (int i = 1; i <= data.NumSpecificUtilities(); ++i)
        {
            const CSpecificUtility& utility = data.GetSpecificUtility(i);
            if (!Jointed(utility))
                continue;
            const CAcceptanceCriteria& criteria = CriteriaOf(data, utility);
            // Makes a fresh row for every result, already holding the tag, the stage and the two
            // names; a shared row would collect values from one result to the next.
            const auto row = [&]
            {
                CRow r(Tag(section, false), stage, selection);
                r.Add(Text(utility.GetName())).Add(Text(utility.GetSubUtilityName()));
                return r;
            };
            // Strains are dealt with before the test for joint results, because a stage may have
            // strains to write regardless of that test.
            if (section == ESection::Strains)
            {
                ForEachStrain(
                    utility, stage,
                    [&](const CUtilityStrain& strain)
                    {
                        const auto point = SpecificUtilityPoint(data, utility, strain.GetLocation());
                        row().Add(values.Strain(strain, point, criteria, true)).WriteTerminated(file);
                    });
                continue;
            }
            if (!utility.PulloutAndRotationsExist(stage))
                continue;
            ForEachJoint(utility, stage,
                         [&](const CPulloutAndRotation& joint, int iteration)
                         {
                             const auto point = SpecificUtilityPoint(data, utility, joint.GetLocation());
                             // Held by value, so the row outlives the temporary that row()
                             // returns.
                             CRow r = row().Add(values.Joint(section, joint, iteration, point, criteria));
                             // Pull-out rows of specific utilities end differently from the other
                             // rows, including the generic pull-out rows, which use
                             // WriteTerminated.
                             if (section == ESection::Pullouts)
                                 r.WriteSeparated(file);
                             else
                                 r.WriteTerminated(file);
                         });
        }
    }
}

// Writes one section for the generic utilities with only the chosen columns. The parameter is the
// base type, so the compiler does not notice a column class that belongs to another section; the
// public functions below keep the pairs matched.
void WriteGenericSection(const CValues& values, CCSVTextFile& file, const CUnit& units,
                         const SCSVExportData& selection, ESection section, const CExportItemsCSV& columns)
{
    // With no column chosen the section is left out entirely, its unit block included.
    if (columns.None())
        return;
    const GroundelData& data = values.Data();
    // One flag per value of the full row, fetched once because the choice does not change during
    // the export.
    const std::vector<bool> flags = columns.GetColumnFlags();
    WriteUnitBlock(file, units, section != ESection::Coordinates);
    for (int stage : StagesWritten(selection))
    {
        for (int u = 1; u <= data.NumGenericUtilities(); ++u)
        {
            const CGenericUtility& utility = data.GetGenericUtility(u);
            // Joint results need a jointed utility, but strains are written for generic utilities
            // of any type, unlike in the specific section.
            if (section != ESection::Strains && !Jointed(utility))
                continue;
            const CAcceptanceCriteria& criteria = CriteriaOf(data, utility);
            for (int t = 1; t <= utility.NumTransects(); ++t)
            {
                const CUtilityTransect& transect = utility.GetTransect(t);
                // Skips a transect without joint results before its identity columns are worked
                // out.
                if (section != ESection::Strains && transect.NumPulloutAndRotations(stage) == 0)
                    continue;
                // The same for every row of this transect and stage, so it is built once and
                // copied into each row.
                const std::vector<std::string> identity = values.GenericIdentity(u, utility, t, stage);
                const auto write = [&](const std::vector<std::string>& rest)
                {
                    // A copy is extended because the identity must stay unchanged for the next
                    // row.
                    std::vector<std::string> all = identity;
                    all.insert(all.end(), rest.begin(), rest.end());
                    // The full row is assembled first and filtered afterwards, so positions in the
                    // values and in the flags agree whatever the user has switched off.
                    CRow(Tag(section, true), stage, selection).AddChosen(all, flags).WriteTerminated(file);
                };
                if (section == ESection::Strains)
                    ForEachStrain(transect, stage,
                                  [&](const CUtilityStrain& strain)
                                  {
                                      // The point is looked up for the current stage, so the
                                      // coordinates of the same location may differ between
                                      // stages.
                                      const auto point = TransectPoint(transect, stage, strain.GetLocation());
                                      write(values.Strain(strain, point, criteria, false));
                                  });
                else
                    ForEachJoint(transect, stage,
                                 [&](const CPulloutAndRotation& joint, int iteration)
                                 {
                                     const auto point = TransectPoint(transect, stage, joint.GetLocation());
                                     write(values.Joint(section, joint, iteration, point, criteria));
                                 });
            }
        }
    }
}

} // namespace

// Covers the three specific sections only, in the order coordinates, pull-outs, strains; the
// generic sections have their own functions, each with its own column choice.
void WriteCSVUDAResults(const GroundelData& data, CCSVTextFile& file, const CUnit& units,
                        const SCSVExportData& selection, const CFormat& fixed, const CFormat& engineering,
                        const CFormat& scientific)
{
    WriteCSVUDACoodsDisps(data, file, units, selection, fixed);
    WriteCSVUDAPulloutsRotations(data, file, units, selection, fixed);
    WriteCSVUDAStrains(data, file, units, selection, fixed, engineering, scientific);
}

void WriteCSVUDACoodsDisps(const GroundelData& data, CCSVTextFile& file, const CUnit& units,
                           const SCSVExportData& selection, const CFormat& fixed)
{
    // The fixed format stands in for the other two, which the joint values never use.
    WriteSpecificSection(CValues(data, units, fixed, fixed, fixed), file, units, selection,
                         ESection::Coordinates);
}

void WriteCSVUDAPulloutsRotations(const GroundelData& data, CCSVTextFile& file, const CUnit& units,
                                  const SCSVExportData& selection, const CFormat& fixed)
{
    WriteSpecificSection(CValues(data, units, fixed, fixed, fixed), file, units, selection,
                         ESection::Pullouts);
}

void WriteCSVUDAStrains(const GroundelData& data, CCSVTextFile& file, const CUnit& units,
                        const SCSVExportData& selection, const CFormat& fixed, const CFormat& engineering,
                        const CFormat& scientific)
{
    // Strains need all three formats: engineering for the axial and flexural parts, scientific for
    // the radius, and fixed for the rest.
    WriteSpecificSection(CValues(data, units, fixed, engineering, scientific), file, units, selection,
                         ESection::Strains);
}

void WriteCSVGenericUDACoodsDisps(const GroundelData& data, CCSVTextFile& file, const CUnit& units,
                                  const SCSVExportData& selection, const CUDAExportCSVDisps& columns,
                                  const CFormat& fixed, const CFormat& engineering, const CFormat& scientific)
{
    // The column class and the section value must belong together, since the flags are matched to
    // the values by position alone.
    WriteGenericSection(CValues(data, units, fixed, engineering, scientific), file, units, selection,
                        ESection::Coordinates, columns);
}

void WriteCSVGenericUDAPulloutsRotations(const GroundelData& data, CCSVTextFile& file, const CUnit& units,
                                         const SCSVExportData& selection, const CUDAExportCSVPR& columns,
                                         const CFormat& fixed, const CFormat& engineering,
                                         const CFormat& scientific)
{
    WriteGenericSection(CValues(data, units, fixed, engineering, scientific), file, units, selection,
                        ESection::Pullouts, columns);
}

void WriteCSVGenericUDAStrains(const GroundelData& data, CCSVTextFile& file, const CUnit& units,
                               const SCSVExportData& selection, const CUDAExportCSVStrains& columns,
                               const CFormat& fixed, const CFormat& engineering, const CFormat& scientific)
{
    // Passing the strain columns with another section would apply 29 flags in the wrong order, as
    // this enum has no iteration column.
    WriteGenericSection(CValues(data, units, fixed, engineering, scientific), file, units, selection,
                        ESection::Strains, columns);
}
