#pragma once

// What the specific building, generic building and damage-category strains dialogs do apart
// from their windows: the values and lists they show, their enabling, the checks of their OK
// and the records built from what the user left in them. The building tables share the
// list-valued cells (offsets, L/H values) and the derived bending values from here.

#include "groundel/core/dialogs/RecordChecks.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "groundelcal/damage/buildings/DamageCategoryStrains.h"
#include "groundelcal/damage/buildings/GenericBuilding.h"
#include "groundelcal/damage/buildings/SpecificBuilding.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class GroundelData;
namespace Tarvex::Data
{
class CUnit;
}

namespace Groundel::Dialogs
{

// Control ids of the specific building dialog.
inline constexpr int kIdSbRef = 1115;
inline constexpr int kIdSbName = 1068;
inline constexpr int kIdSbSubName = 1082;
inline constexpr int kIdSbLine = 1076;
inline constexpr int kIdSbLineLength = 1085;
inline constexpr int kIdSbStart = 1079;
inline constexpr int kIdSbEnd = 1081;
inline constexpr int kIdSbOffsets = 31643;
inline constexpr int kIdSbSensitivity = 1086;
inline constexpr int kIdSbStrains = 1101;
inline constexpr int kIdSbPoisson = 1069;
inline constexpr int kIdSbEOverG = 1070;
inline constexpr int kIdSbHeight = 1078;
inline constexpr int kIdSbDefaults = 1080;
// The six bending edits in the order of SBendingValues (hogging I, strain distance, N.A.
// distance, then sagging).
inline constexpr std::array<int, 6> kIdSbBending = {1077, 1075, 1074, 1073, 1072, 1071};

// Control ids of the generic building dialog.
inline constexpr int kIdGbRef = 31620;
inline constexpr int kIdGbName = 31617;
inline constexpr int kIdGbPolyline = 31619;
inline constexpr int kIdGbLOverH = 1069;
inline constexpr int kIdGbOffsets = 1068;
inline constexpr int kIdGbSensitivity = 1086;
inline constexpr int kIdGbStrains = 31627;
inline constexpr int kIdGbPoisson = 31628;
inline constexpr int kIdGbEOverG = 31630;
inline constexpr int kIdGbDefaults = 31644;
inline constexpr std::array<int, 6> kIdGbBending = {31649, 31647, 31645, 31650, 31648, 31646};
inline constexpr std::array<int, 6> kIdGbPlaceholders = {31655, 31653, 31651, 31656, 31654, 31652};
inline constexpr int kIdGbInterval = 31621;
inline constexpr int kIdGbLength = 31622;
inline constexpr int kIdGbPoints = 31626;

// Control ids of the damage-category strains dialog: the name, then the four limits.
inline constexpr int kIdDcsRef = 1122;
inline constexpr int kIdDcsName = 1083;
inline constexpr std::array<int, 4> kIdDcsLimits = {1068, 1069, 1070, 1071};
inline constexpr std::array<int, 4> kIdDcsLabels = {1123, 1124, 1125, 1126};

inline constexpr const char* kInvalidOffsets = "Invalid Input of Vertical Offsets";
inline constexpr const char* kInvalidLOverH = "Invalid Input of L/H values";
inline constexpr const char* kLOverHZero = "L/H value cannot be zero";
inline constexpr const char* kLOverHNegative = "L/H value cannot be negative";
inline constexpr const char* kSensitivityPasteWarning =
    "Trough limit sensitivity is an absolute value. It cannot be negative.\n The program will convert it into a positive value.";
inline constexpr const char* kStrainsNegative = "Damage Category Strain values must not be negative.";
inline constexpr const char* kStrainsDecrease = "Damage Category Strain values must not decrease with increasing category.";

// The pieces of a list-valued text between commas; empty pieces are dropped, so an empty
// text gives none. Every reader of these cells splits alike.
std::vector<std::string> SplitListText(const std::string& text);
// The pieces that convert wholly as numbers, each divided by `factor`, in order; the others
// are skipped. `allConverted` tells whether none was skipped.
std::vector<double> ParseListText(const std::string& text, double factor, bool* allConverted = nullptr);
// The offsets of a table cell (metres): one offset of 0 for a text without pieces.
std::vector<double> TableOffsets(const std::string& text, double lengthFactor);
// The L/H check of the table, piece by piece: the first failure's message.
std::optional<std::string> CheckLOverHText(const std::string& text);
// The L/H values of a text as the table stores them: the default list for a text without
// pieces.
std::vector<double> TableLOverH(const std::string& text);

// The six bending values in the user's units: hogging I, bending-strain distance and
// neutral-axis distance, then the same for sagging (the order of the table's columns).
using SBendingValues = std::array<double, 6>;
inline constexpr std::array<Tarvex::GeoGlobal::ECurvature, 6> kBendingCurvature = {
    Tarvex::GeoGlobal::Hogging, Tarvex::GeoGlobal::Hogging, Tarvex::GeoGlobal::Hogging,
    Tarvex::GeoGlobal::Sagging, Tarvex::GeoGlobal::Sagging, Tarvex::GeoGlobal::Sagging};
// The unit dimension of each bending value (I per unit width, else length).
int BendingDimension(int slot);
// The values the properties give for a building of `height` metres, in the user's units.
SBendingValues BendingValues(const CBuildingDamageProperties& p, double height, const Tarvex::Data::CUnit& units);
// The default-derived values for a height given in the user's length unit: computed in SI and
// converted with each value's own factor, so they agree with what opening the record shows
// whatever unit the second moment of area is in.
SBendingValues DerivedBendingValues(double shownHeight, const Tarvex::Data::CUnit& units);
// Stores the six values (user's units) into the properties.
void SetBendingValues(CBuildingDamageProperties& p, const SBendingValues& values, const Tarvex::Data::CUnit& units);

// The strain-set list (1 .. HighestDamageCategoryStrains), the line list (1 .. HighestLine) and
// the generic buildings' polyline list, as the tables and dialogs show them; `extra` is a
// number the edited record holds that the model may not know yet.
Tables::CReferenceList StrainSetList(const GroundelData& model, int extra = 0);
Tables::CReferenceList LineList(const GroundelData& model, int extra = 0);
Tables::CReferenceList BuildingPolylineList(const GroundelData& model, int extra = 0);
// The length of displacement line p in the user's unit, 0 when p names no line of the model.
// Never cut down: a shown length rounds as every shown value does, in every unit.
double ShownLineLength(const GroundelData& model, int p, const Tarvex::Data::CUnit& units);

class CSpecificBuildingDialogLogic
{
public:
    CSpecificBuildingDialogLogic(int n, const CSpecificBuilding& record, const GroundelData& model,
                                 const Tarvex::Data::CUnit& units);

    std::string ref;
    std::string name;
    std::string subName;
    int linePosition = 0; // 0-based
    double lineLength = 0;
    double start = 0;
    double end = 0;
    std::string offsets;
    double sensitivity = 0;
    int strainPosition = 0; // 0-based
    double poisson = 0;
    double eOverG = 0;
    double height = 0;
    bool defaults = true;
    SBendingValues bending{};
    std::string lengthLabel, displacementLabel, inertiaLabel;

    const std::vector<std::string>& LineEntries() const { return m_lines.Texts(); }
    const std::vector<std::string>& StrainEntries() const { return m_strains.Texts(); }
    bool BendingEnabled() const { return !defaults; }
    void ChooseLine(int position);
    // The check box clicked: checking it refills the six values for the height shown.
    void SetDefaults(bool checked);
    std::optional<SCheckFailure> Check() const;
    // The dialog's building: a new building given the dialog's values, so it comes back shown,
    // not labelled and without results. A value left as shown keeps the stored one exactly.
    CSpecificBuilding GetSpecificBuilding() const;
    // Whether nothing was changed since the dialog opened (OK on it then stores nothing).
    bool Unedited() const;

private:
    const GroundelData& m_model;
    const Tarvex::Data::CUnit& m_units;
    CSpecificBuilding m_record;
    CSpecificBuilding m_opened; // what OK would have built as the dialog opened
    Tables::CReferenceList m_lines;
    Tables::CReferenceList m_strains;
};

class CGenericBuildingDialogLogic
{
public:
    CGenericBuildingDialogLogic(int n, const CGenericBuilding& record, const GroundelData& model,
                                const Tarvex::Data::CUnit& units);

    std::string ref;
    std::string name;
    int polylinePosition = 0;
    std::string lOverH;
    std::string offsets;
    double sensitivity = 0;
    int strainPosition = 0;
    double poisson = 0;
    double eOverG = 0;
    bool defaults = true;
    SBendingValues bending{};
    double interval = 0;
    double length = 0;
    int points = 0;
    std::string lengthLabel, displacementLabel, inertiaLabel;

    const std::vector<std::string>& PolylineEntries() const { return m_polylines.Texts(); }
    const std::vector<std::string>& StrainEntries() const { return m_strains.Texts(); }
    // While default properties are on the six values are not shown at all.
    bool BendingShown() const { return !defaults; }
    std::optional<SCheckFailure> Check() const;
    // A new record given the dialog's values: shown, not labelled, without transects.
    CGenericBuilding GetGenericBuilding() const;
    // Whether nothing was changed since the dialog opened (OK on it then stores nothing).
    bool Unedited() const;

private:
    const Tarvex::Data::CUnit& m_units;
    CGenericBuilding m_record;
    CGenericBuilding m_opened; // what OK would have built as the dialog opened
    Tables::CReferenceList m_polylines;
    Tables::CReferenceList m_strains;
};

class CDamageCategoryStrainsDialogLogic
{
public:
    CDamageCategoryStrainsDialogLogic(int n, const CDamageCategoryStrains& set);

    std::string ref;
    std::string name;
    std::array<double, 4> limits{}; // limit c + 1 at [c]

    // "0 (Negligible) to 1 (Very Slight)" .. "3 (Moderate) to 4 (Severe)".
    static std::string CategoryLabel(int k);
    // The table's three-line caption of column k + 2.
    static std::string CategoryCaption(int k);
    std::optional<SCheckFailure> Check() const;
    CDamageCategoryStrains GetStrains() const;
};

// The order check of four limits: the index (0-based) of the first limit greater than the
// next, or -1.
int FirstDecreasingLimit(const std::array<double, 4>& limits);

} // namespace Groundel::Dialogs
