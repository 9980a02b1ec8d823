#pragma once

// What the utility dialogs do apart from their windows: the specific and generic utility
// dialogs, the pipe dimension dialog, the acceptance criteria dialog and the strain-option
// dialog with the command that opens it. Each holds the values the user sees, its lists and
// enabling, the checks of its OK and the record it gives back.

#include "groundel/core/dialogs/RecordChecks.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "groundelcal/damage/utilities/AcceptanceCriteria.h"
#include "groundelcal/damage/utilities/GenericUtility.h"
#include "groundelcal/damage/utilities/SpecificUtility.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class GroundelData;
namespace Tarvex::Data
{
class CUnit;
}

namespace Groundel::Dialogs
{

// Control ids of the specific utility dialog (31121).
inline constexpr int kIdUtilityRef = 31110;
inline constexpr int kIdUtilityName = 31636;
inline constexpr int kIdSubUtilityName = 31123;
inline constexpr int kIdUtilityJointed = 31654;
inline constexpr int kIdUtilityDimension = 31122;
inline constexpr int kIdUtilityCriteria = 31125;
inline constexpr int kIdUtilityLineRadio = 1082;
inline constexpr int kIdUtilityPolylineRadio = 31184;
inline constexpr int kIdUtilityLine = 31128;
inline constexpr int kIdUtilityPolyline = 31140;
inline constexpr int kIdUtilityPipeLength = 31165;
inline constexpr int kIdUtilityLineLength = 31142;
inline constexpr int kIdUtilityStart = 31162;
inline constexpr int kIdUtilityEnd = 31160;
inline constexpr int kIdUtilityPullout = 31655;
inline constexpr int kIdUtilityStrain = 31656;
// The box of the two segment choices.
inline constexpr int kIdUtilitySegmentsBox = Cmd::WxId(33382);
// Control ids of the generic utility dialog (31163).
inline constexpr int kIdGenericName = 31120;
inline constexpr int kIdGenericJointed = 31655;
inline constexpr int kIdGenericPolyline = 31653;
inline constexpr int kIdGenericInterval = 31621;
inline constexpr int kIdGenericLength = 31622;
inline constexpr int kIdGenericPoints = 31626;
// Control ids of the utility dimension dialog (31109).
inline constexpr int kIdDimensionRef = 31108;
inline constexpr int kIdDimensionName = 1068;
inline constexpr int kIdDimensionInternal = 1069;
inline constexpr int kIdDimensionWall = 1070;
// The check box of the strain-option dialog (31887).
inline constexpr int kIdNeglectAxial = 1080;
// Control ids of the acceptance criteria dialog (31124): per criterion in column order
// (pull-out threshold and limit, rotation threshold and limit, strain in tension and in
// compression, radius threshold and limit) its check, value box and unit caption (0: none);
// then the seven factor boxes.
inline constexpr int kIdAccCriteriaRef = 31164;
inline constexpr int kIdAccCriteriaName = 31120;
inline constexpr std::array<int, 8> kIdCriterionChecks = {1080, 1081, 1078, 1079, 1076, 1077, 1082, 1085};
inline constexpr std::array<int, 8> kIdCriterionValues = {1073, 1074, 1071, 1072, 1069, 1070, 1084, 1087};
inline constexpr std::array<int, 8> kIdCriterionUnits = {31785, 31180, 31166, 31168, 0, 0, 31786, 31182};
inline constexpr std::array<int, 7> kIdFactors = {1088, 1068, 1075, 1083, 1086, 31654, 31655};

// "No", "Yes": position 1 is "Yes".
const std::vector<std::string>& NoYesEntries();

// The length a specific utility follows, in the user's length unit: the plan length of its
// displacement line or the length of its displacement polyline; 0 when the number names
// nothing. Never cut down: a shown length rounds as every shown value does.
double FollowedLength(const GroundelData& model, bool polyline, int number, const Tarvex::Data::CUnit& units);

// The reference lists of the utilities, by the numbers all utilities of the kind hold and, for
// a dialog, the number its own record holds (`own`; 0 for none).
Tables::CReferenceList SpecificUtilityLines(const GroundelData& model, int own = 0);
Tables::CReferenceList SpecificUtilityPolylines(const GroundelData& model, int own = 0);
Tables::CReferenceList UtilityDimensions(const GroundelData& model, bool specific, int own = 0);
Tables::CReferenceList UtilityCriteria(const GroundelData& model, bool specific, int own = 0);
Tables::CReferenceList GenericUtilityPolylines(const GroundelData& model, int own = 0);

// A drop list over a reference list: 0-based positions, and the number a position names (the
// record's own number while nothing listed is chosen).
class CReferenceChoice
{
public:
    explicit CReferenceChoice(Tables::CReferenceList list) : m_list(std::move(list)) {}
    const std::vector<std::string>& Entries() const { return m_list.Texts(); }
    int PositionOf(int number) const { return m_list.PositionOf(number) - 1; }
    int NumberAt(int position, int fallback) const
    {
        const int number = m_list.NumberAt(position + 1);
        return number != 0 ? number : fallback;
    }

private:
    Tables::CReferenceList m_list;
};

class CSpecificUtilityDialogLogic
{
public:
    CSpecificUtilityDialogLogic(int n, const CSpecificUtility& record, const GroundelData& model,
                                const Tarvex::Data::CUnit& units);

    std::string ref;
    std::string name;
    std::string subName;
    int jointed = 1; // 0 "No", 1 "Yes"
    int dimensionPosition = 0;
    int criteriaPosition = 0;
    int dataType = 0; // 0 line, 1 polyline
    int linePosition = 0;
    int polylinePosition = 0;
    double pipeLength = 0;
    double lineLength = 0;
    double start = 0;
    double end = 0;
    int pullout = 1;
    int strain = 1;
    std::string unitLabel;

    const std::vector<std::string>& DimensionEntries() const { return m_dimensions.Entries(); }
    const std::vector<std::string>& CriteriaEntries() const { return m_criteria.Entries(); }
    const std::vector<std::string>& LineEntries() const { return m_lines.Entries(); }
    const std::vector<std::string>& PolylineEntries() const { return m_polylines.Entries(); }

    bool IsPipeLengthEnabled() const { return jointed == 1; }
    bool IsLineEnabled() const { return dataType == 0; }
    bool IsPolylineEnabled() const { return dataType == 1; }
    // A new line or polyline chosen: its length is shown (a choice of data type alone keeps
    // the length last shown).
    void ChooseLine(int position);
    void ChoosePolyline(int position);
    std::optional<SCheckFailure> Check() const;
    // The dialog's utility: the record's own view switches and lever arm, no results, and
    // what the user left in the dialog (a number left as shown keeps the stored value).
    CSpecificUtility GetSpecificUtility() const;
    // Whether every value is as the dialog opened (OK then changes nothing).
    bool Unedited() const { return Shown() == m_opened; }

private:
    using SShown = std::tuple<std::string, std::string, int, int, int, int, int, int, double, double, double, int, int>;
    SShown Shown() const
    {
        return {name, subName, jointed, dimensionPosition, criteriaPosition, dataType, linePosition,
                polylinePosition, pipeLength, start, end, pullout, strain};
    }

    const GroundelData& m_model;
    const Tarvex::Data::CUnit& m_units;
    CSpecificUtility m_record;
    CReferenceChoice m_dimensions;
    CReferenceChoice m_criteria;
    CReferenceChoice m_lines;
    CReferenceChoice m_polylines;
    SShown m_opened; // the values as the dialog opened
};

class CGenericUtilityDialogLogic
{
public:
    CGenericUtilityDialogLogic(int n, const CGenericUtility& record, const GroundelData& model,
                               const Tarvex::Data::CUnit& units);

    std::string ref;
    std::string name;
    int jointed = 1; // 0 "No", 1 "Yes"
    int dimensionPosition = 0;
    int criteriaPosition = 0;
    int polylinePosition = 0;
    double pipeLength = 0;
    double interval = 0;
    double length = 0;
    int points = 0;
    std::string unitLabel;

    const std::vector<std::string>& DimensionEntries() const { return m_dimensions.Entries(); }
    const std::vector<std::string>& CriteriaEntries() const { return m_criteria.Entries(); }
    const std::vector<std::string>& PolylineEntries() const { return m_polylines.Entries(); }
    bool IsPipeLengthEnabled() const { return jointed == 1; }
    std::optional<SCheckFailure> Check() const;
    // As the specific utility dialog: view switches and lever arm kept, no transects.
    CGenericUtility GetGenericUtility() const;
    // Whether every value is as the dialog opened (OK then changes nothing).
    bool Unedited() const { return Shown() == m_opened; }

private:
    using SShown = std::tuple<std::string, int, int, int, int, double, double, double, int>;
    SShown Shown() const
    {
        return {name, jointed, dimensionPosition, criteriaPosition, polylinePosition, pipeLength, interval, length,
                points};
    }

    const Tarvex::Data::CUnit& m_units;
    CGenericUtility m_record;
    CReferenceChoice m_dimensions;
    CReferenceChoice m_criteria;
    CReferenceChoice m_polylines;
    SShown m_opened; // the values as the dialog opened
};

// The utility dimension dialog's members, which its creator (the dimensions table) fills
// and reads back itself.
struct SUtilityDimensionDialogData
{
    std::string ref;
    std::string name;
    double internalDiameter = 0; // the user's displacement unit
    double wallThickness = 0;
    std::string unitLabel;
};
inline constexpr const char* kInternalDiameterNegative = "Internal Diameter must not be negative.";
inline constexpr const char* kWallThicknessNegative = "Wall Thickness must not be negative.";
std::optional<SCheckFailure> CheckUtilityDimension(const SUtilityDimensionDialogData& data);

// How the table and the dialog reach each criterion of a set (in column order) and each
// factor: accessors, the unit dimension of the shown value (0: shown as stored) and the
// caption of its negative check (null: none).
struct SCriterionAccess
{
    double (CAcceptanceCriteria::*get)() const;
    void (CAcceptanceCriteria::*set)(double);
    bool (CAcceptanceCriteria::*isUsed)() const;
    void (CAcceptanceCriteria::*setUsed)(bool);
    int dimension;
    const char* negativeCaption;
};
struct SFactorAccess
{
    double (CAcceptanceCriteria::*get)() const;
    void (CAcceptanceCriteria::*set)(double);
    const char* negativeCaption;
};
inline constexpr int kCriteria = 8;
inline constexpr int kFactors = 7;
const std::array<SCriterionAccess, kCriteria>& CriterionAccess();
const std::array<SFactorAccess, kFactors>& FactorAccess();

class CAccCriteriaDialogLogic
{
public:
    CAccCriteriaDialogLogic(int n, const CAcceptanceCriteria& record, const Tarvex::Data::CUnit& units);

    std::string ref;
    std::string name;
    std::array<int, kCriteria> checks{}; // 0 "No", 1 "Yes"
    std::array<double, kCriteria> values{}; // as shown: cut to 3 places
    std::array<double, kFactors> factors{};
    std::string displacementLabel;
    std::string lengthLabel;
    std::string degreesLabel = "[Deg]";

    // The unit caption of a criterion; empty for the strains.
    std::string UnitLabel(int criterion) const;
    bool IsValueEnabled(int criterion) const { return checks[static_cast<std::size_t>(criterion)] != 0; }
    std::optional<SCheckFailure> Check() const;
    // A new editable set with the dialog's name, switches and values; a value left as shown
    // keeps the stored one, so that an untouched box never stores its cut.
    CAcceptanceCriteria GetAcceptanceCriteria() const;
    // Whether every value is as the dialog opened (OK then changes nothing).
    bool Unedited() const { return std::tie(name, checks, values, factors) == m_opened; }

private:
    double Factor(int criterion) const;

    CAcceptanceCriteria m_record;
    double m_displacement;
    double m_length;
    std::array<double, kCriteria> m_shownValues{};
    std::array<double, kFactors> m_shownFactors{};
    // The values as the dialog opened.
    std::tuple<std::string, std::array<int, kCriteria>, std::array<double, kCriteria>, std::array<double, kFactors>>
        m_opened;
};

// The options the strain-option dialog gives back: the defaults, with only the neglect flag.
CUtilityCalculationOptions UtilityCalculationOptions(bool neglectBeneficialContribution);

// The command that opens the strain-option dialog: nothing while an analysis runs; the
// dialog (given the model's flag, nothing on Cancel), the results question, then the options
// stored and `stored` called. True when the options were stored.
bool EditUtilityStrainOptions(GroundelData& model, bool analysisRunning,
                              const std::function<std::optional<bool>(bool)>& dialog,
                              const std::function<bool()>& confirmResults, const std::function<void()>& stored);

} // namespace Groundel::Dialogs
