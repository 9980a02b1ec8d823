/*
 * Turns building records and damage-category strain sets into the values their dialogs show,
 * checks what was entered and builds records from it again. The building constructors multiply
 * stored values by unit factors and finish by building a record from the fresh fields; Unedited()
 * later compares a new build with that one. On the way back, unchanged texts and bending values
 * keep what was stored, so that converting there and back cannot alter them. The methods that
 * build records do not run Check(), so refused input has to be stopped before they are called.
 */
#include "groundel/core/dialogs/BuildingDialogRules.h"

#include "groundel/core/program/Globals.h"
#include "groundel/core/tableseam/TableReferences.h"
#include "groundelcal/model/GroundelData.h"
#include "tvdata/model/DisplacementData.h"
#include "tvutil/units/Unit.h"

#include <fmt/printf.h>

#include <cmath>

namespace Groundel::Dialogs
{

namespace
{

// Takes the place of a control id when the text of a number list is refused.
constexpr int kFocusStays = -1;

// The 0-based position of a number in a list; the first entry for one it does not hold.
int PositionOf(int number, const Tables::CReferenceList& list)
{
    // The list counts from 1, so its 3 becomes 2. A result below 1 is raised to 1 first and gives
    // 0, never a negative position.
    return std::max(1, list.PositionOf(number)) - 1;
}

// The number at a 0-based position; `stored` when the position names none.
int NumberAt(int position, const Tables::CReferenceList& list, int stored)
{
    const int number = list.NumberAt(position + 1);
    // 0 is read as "no entry here", so it cannot serve as a real number in these lists.
    return number != 0 ? number : stored;
}

const char* const kNaCaption = "Distance of N.A. from Edge of Beam in Tension";
const char* const kStrainCaption = "Distance of Bending Strain from N.A.";
const char* const kInertiaCaption = "2nd Moment of Area (per unit width)";

// The bending checks in the order both building dialogs ask them: neutral-axis distances,
// bending-strain distances, then the second moments (hogging before sagging each time).
std::optional<SCheckFailure> CheckBending(const SBendingValues& v, const std::array<int, 6>& ids)
{
    // Slots 0 to 2 hold second moment, strain distance and neutral-axis distance for one
    // curvature, 3 to 5 the same for the other. The order asked differs from the slot order: with
    // slots 0 and 2 both negative, slot 2 is the one reported.
    for (const auto& [slot, caption] : {std::pair{2, kNaCaption}, std::pair{5, kNaCaption},
                                        std::pair{1, kStrainCaption}, std::pair{4, kStrainCaption},
                                        std::pair{0, kInertiaCaption}, std::pair{3, kInertiaCaption}})
    {
        const auto i = static_cast<std::size_t>(slot);
        if (auto f = CheckNotNegative(caption, v[i], ids[i]))
        {
            return f;
        }
    }
    return std::nullopt;
}

// The damage properties of either building dialog: the record's, with what the dialog shows.
// `height` is the record's height (0 for a generic building), from which the bending values
// were shown.
template <class Logic>
CBuildingDamageProperties DialogProperties(CBuildingDamageProperties p, const Logic& d, double height,
                                           const Tables::CReferenceList& strains, const Tarvex::Data::CUnit& units)
{
    // `p` is the caller's copy of the stored properties, so whatever is not set below keeps its
    // stored value.
    p.SetEndVDispSensitivity(
        ShownOrStored(d.sensitivity, p.GetEndVDispSensitivity(), units.Conversion(Tarvex::dimDisplacement)));
    p.SetDamageCategoryStrains(NumberAt(d.strainPosition, strains, p.GetDamageCategoryStrains()));
    p.SetPoissonsRatio(d.poisson);
    p.SetEOverG(d.eOverG);
    // Has to be read before the next line overwrites it.
    const bool defaultsBefore = p.GetDefaultProperties();
    p.SetDefaultProperties(d.defaults);
    // The bending values are worked out again exactly as they were for display, so untouched ones
    // compare equal and are not written. Writing them regardless would divide what was multiplied
    // and could change the last digits. The second test is reached only when the defaults flag is
    // unchanged, so `p` still gives the values first shown.
    if (d.defaults != defaultsBefore || d.bending != BendingValues(p, height, units))
    {
        SetBendingValues(p, d.bending, units);
    }
    std::string shownOffsets;
    p.GetVerticalOffsets(shownOffsets, units, nullptr);
    // The stored offsets are turned into text once more; if the dialog's text is the same, the
    // stored numbers stay and do not pass through text and back.
    if (d.offsets != shownOffsets)
    {
        p.SetVerticalOffsets(ParseListText(d.offsets, units.Conversion(Tarvex::dimLength)));
    }
    return p;
}

} // namespace

// Empty pieces are dropped, so "1,,2," gives "1" and "2". Spaces are not trimmed.
std::vector<std::string> SplitListText(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (from <= text.size())
    {
        // Without a further comma, find() returns the largest size value, which min() cuts to the
        // text's end. For "5" the comma is taken at 1, `from` becomes 2 and the loop ends. Uncut,
        // adding 1 would wrap to 0 and start over.
        const std::size_t comma = std::min(text.find(',', from), text.size());
        if (comma > from)
        {
            pieces.push_back(text.substr(from, comma - from));
        }
        from = comma + 1;
    }
    return pieces;
}

// Keeps order and duplicates but leaves out pieces that are not finite numbers, so later values
// move up. With a factor of 1000, "1000,2500" gives 1 and 2.5; a factor of 0 leaves the numbers as
// typed. An empty text gives an empty list and counts as converted.
std::vector<double> ParseListText(const std::string& text, double factor, bool* allConverted)
{
    std::vector<double> values;
    bool all = true;
    for (const std::string& piece : SplitListText(text))
    {
        double v = 0;
        if (ParseWholeDouble(piece, &v) && std::isfinite(v))
        {
            values.push_back(factor != 0 ? v / factor : v);
        }
        else
        {
            all = false;
        }
    }
    if (allConverted)
    {
        *allConverted = all;
    }
    return values;
}

std::vector<double> TableOffsets(const std::string& text, double lengthFactor)
{
    // Only a text without pieces, such as "" or ",", stands for the single offset 0.
    if (SplitListText(text).empty())
    {
        return {0.0};
    }
    return ParseListText(text, lengthFactor);
}

// The first piece that fails decides the message. An empty text passes, because TableLOverH() puts
// the defaults in its place.
std::optional<std::string> CheckLOverHText(const std::string& text)
{
    for (const std::string& piece : SplitListText(text))
    {
        double v = 0;
        if (!ParseWholeDouble(piece, &v) || !std::isfinite(v))
        {
            return std::string(kInvalidLOverH);
        }
        // Asked before the sign, so -1e-12 is reported as zero and not as negative.
        if (std::fabs(v) < 1e-10)
        {
            return std::string(kLOverHZero);
        }
        if (v < 0)
        {
            return std::string(kLOverHNegative);
        }
    }
    return std::nullopt;
}

std::vector<double> TableLOverH(const std::string& text)
{
    if (SplitListText(text).empty())
    {
        std::string defaults;
        CGenericBuilding::GetDefaultLOverH(defaults);
        // The defaults come as text and take the same way as typed input. The factor is 1 here and
        // below, so the numbers are not converted.
        return ParseListText(defaults, 1.0);
    }
    return ParseListText(text, 1.0);
}

int BendingDimension(int slot)
{
    // Slots 0 and 3 are second moments; the other four are distances.
    return slot % 3 == 0 ? Tarvex::dimSecondMomentPerWidth : Tarvex::dimLength;
}

// Fills the six slots in the order that SetBendingValues() reads them; the two must change
// together.
SBendingValues BendingValues(const CBuildingDamageProperties& p, double height, const Tarvex::Data::CUnit& units)
{
    SBendingValues v{};
    for (int s = 0; s < 6; ++s)
    {
        const auto c = kBendingCurvature[static_cast<std::size_t>(s)];
        const double si = s % 3 == 0   ? p.GetI(c, height)
                          : s % 3 == 1 ? p.GetStrainFromNA(c, height)
                                       : p.GetNAFromTensionEdge(c, height);
        v[static_cast<std::size_t>(s)] = si * units.Conversion(BendingDimension(s));
    }
    return v;
}

SBendingValues DerivedBendingValues(double shownHeight, const Tarvex::Data::CUnit& units)
{
    const double f = units.Conversion(Tarvex::dimLength);
    // Starts from newly made properties, so nothing of the record enters except the height, which
    // goes back to metres first: 10000 shown at a factor of 1000 counts as 10.
    return BendingValues(CBuildingDamageProperties(), f != 0 ? shownHeight / f : shownHeight, units);
}

void SetBendingValues(CBuildingDamageProperties& p, const SBendingValues& values, const Tarvex::Data::CUnit& units)
{
    for (int s = 0; s < 6; ++s)
    {
        const auto c = kBendingCurvature[static_cast<std::size_t>(s)];
        const double f = units.Conversion(BendingDimension(s));
        // A factor of 0 is replaced by 1, so the value is stored as it stands.
        const double si = values[static_cast<std::size_t>(s)] / (f != 0 ? f : 1.0);
        if (s % 3 == 0)
        {
            p.SetI(c, si);
        }
        else if (s % 3 == 1)
        {
            p.SetStrainFromNA(c, si);
        }
        else
        {
            p.SetNAFromTensionEdge(c, si);
        }
    }
}

Tables::CReferenceList StrainSetList(const GroundelData& model, int extra)
{
    return Tables::CReferenceList(model.NumDamageCategoryStrains(), {model.HighestDamageCategoryStrains(), extra},
                                  [&model](int i) { return model.GetDamageCategoryStrains(i).GetName(); });
}

// The building constructor passes the record's own line as `extra`, next to the highest line
// number the model reports.
Tables::CReferenceList LineList(const GroundelData& model, int extra)
{
    return Tables::CReferenceList(model.NumDisplacementLines(false), {model.HighestLine(), extra},
                                  [&model](int i) { return model.GetDisplacementLine(i).GetName(); });
}

Tables::CReferenceList BuildingPolylineList(const GroundelData& model, int extra)
{
    return Tables::CReferenceList(model.NumPolylines(), {model.BuildingHighestPolyline(), extra},
                                  [&model](int i) { return model.GetPolyline(i).GetName(); });
}

double ShownLineLength(const GroundelData& model, int p, const Tarvex::Data::CUnit& units)
{
    // Numbers run from 1 to the count, so with three lines a 4 gives length 0 and no line is read.
    if (p < 1 || p > model.NumDisplacementLines(false))
    {
        return 0;
    }
    return model.GetDisplacementLine(p).GetLength(false) * units.Conversion(Tarvex::dimLength);
}

// ---- specific building

CSpecificBuildingDialogLogic::CSpecificBuildingDialogLogic(int n, const CSpecificBuilding& record,
                                                           const GroundelData& model, const Tarvex::Data::CUnit& units)
    : m_model(model), m_units(units), m_record(record), m_lines(LineList(model, record.GetLine())),
      m_strains(StrainSetList(model, record.GetBuildingDamageProperties().GetDamageCategoryStrains()))
{
    const double f = units.Conversion(Tarvex::dimLength);
    const CBuildingDamageProperties& p = record.GetBuildingDamageProperties();
    ref = fmt::sprintf("%i", n);
    name = record.GetName();
    subName = record.GetSubBuildingName();
    // Looks in m_lines, which the initializer list has already filled.
    linePosition = PositionOf(record.GetLine(), m_lines);
    lineLength = ShownLineLength(model, record.GetLine(), units);
    start = record.GetLineStart() * f;
    end = record.GetLineEnd() * f;
    p.GetVerticalOffsets(offsets, units, nullptr);
    sensitivity = p.GetEndVDispSensitivity() * units.Conversion(Tarvex::dimDisplacement);
    strainPosition = PositionOf(p.GetDamageCategoryStrains(), m_strains);
    poisson = p.GetPoissonsRatio();
    eOverG = p.GetEOverG();
    height = record.GetHeight() * f;
    defaults = p.GetDefaultProperties();
    bending = BendingValues(p, record.GetHeight(), units);
    lengthLabel = units.Label(Tarvex::dimLength, false, false);
    displacementLabel = units.Label(Tarvex::dimDisplacement, false, false);
    inertiaLabel = units.Label(Tarvex::dimSecondMomentPerWidth, false, false);
    // Must stay last, since it reads the fields set above. The rebuilt record is kept, and not
    // m_record, because fields the dialog does not show take a new building's values and could
    // differ with nothing edited.
    m_opened = GetSpecificBuilding();
}

void CSpecificBuildingDialogLogic::ChooseLine(int position)
{
    linePosition = position;
    // A position that names no line becomes number 0 and so shows length 0. The start and end
    // distances stay as they are.
    lineLength = ShownLineLength(m_model, NumberAt(position, m_lines, 0), m_units);
}

void CSpecificBuildingDialogLogic::SetDefaults(bool checked)
{
    defaults = checked;
    // Ticking replaces the bending values with ones derived from the height as it now stands in
    // the dialog. Unticking leaves them in place as a starting point for edits.
    if (checked)
    {
        bending = DerivedBendingValues(height, m_units);
    }
}

std::optional<SCheckFailure> CSpecificBuildingDialogLogic::Check() const
{
    const char* startCaption = "Start Distance Along Line";
    const char* endCaption = "End Distance Along Line";
    // All the checks run while this list is built, and the loop returns the first failure, so the
    // order here is the order of reporting. A negative start is named before a start beyond the
    // end.
    for (auto f : {CheckNotNegative(startCaption, start, kIdSbStart), CheckNotNegative(endCaption, end, kIdSbEnd),
                   CheckNotGreater(startCaption, start, endCaption, end, kIdSbStart),
                   CheckNotNegative("Vertical Displacement Limit Sensitivity", sensitivity, kIdSbSensitivity),
                   CheckNotNegative("Height", height, kIdSbHeight),
                   CheckNotNegative("Poisson's Ratio", poisson, kIdSbPoisson),
                   CheckNotNegative("E/G", eOverG, kIdSbEOverG), CheckBending(bending, kIdSbBending)})
    {
        if (f)
        {
            return f;
        }
    }
    bool all = true;
    // Run only for the flag; the numbers are dropped, so the factor does not matter.
    ParseListText(offsets, 1.0, &all);
    if (!all)
    {
        return SCheckFailure{kInvalidOffsets, kFocusStays};
    }
    return std::nullopt;
}

CSpecificBuilding CSpecificBuildingDialogLogic::GetSpecificBuilding() const
{
    const double f = m_units.Conversion(Tarvex::dimLength);
    // What the dialog does not show is a new building's: shown, not labelled, no results.
    CSpecificBuilding b;
    b.SetBuildingDamageProperties(
        DialogProperties(m_record.GetBuildingDamageProperties(), *this, m_record.GetHeight(), m_strains, m_units));
    b.SetName(name);
    b.SetSubBuildingName(subName);
    b.SetLine(NumberAt(linePosition, m_lines, b.GetLine()));
    b.SetLineStart(ShownOrStored(start, m_record.GetLineStart(), f));
    b.SetLineEnd(ShownOrStored(end, m_record.GetLineEnd(), f));
    b.SetHeight(ShownOrStored(height, m_record.GetHeight(), f));
    return b;
}

// Compares results and not keystrokes, so a value changed and then put back counts as unedited.
bool CSpecificBuildingDialogLogic::Unedited() const
{
    return GetSpecificBuilding() == m_opened;
}

// ---- generic building

CGenericBuildingDialogLogic::CGenericBuildingDialogLogic(int n, const CGenericBuilding& record,
                                                         const GroundelData& model, const Tarvex::Data::CUnit& units)
    : m_units(units), m_record(record), m_polylines(BuildingPolylineList(model, record.GetPolyline())),
      m_strains(StrainSetList(model, record.GetBuildingDamageProperties().GetDamageCategoryStrains()))
{
    const double f = units.Conversion(Tarvex::dimLength);
    const CBuildingDamageProperties& p = record.GetBuildingDamageProperties();
    ref = fmt::sprintf("%i", n);
    name = record.GetName();
    polylinePosition = PositionOf(record.GetPolyline(), m_polylines);
    record.GetLOverH(lOverH);
    p.GetVerticalOffsets(offsets, units, nullptr);
    sensitivity = p.GetEndVDispSensitivity() * units.Conversion(Tarvex::dimDisplacement);
    strainPosition = PositionOf(p.GetDamageCategoryStrains(), m_strains);
    poisson = p.GetPoissonsRatio();
    eOverG = p.GetEOverG();
    defaults = p.GetDefaultProperties();
    // A generic building has no height of its own.
    bending = BendingValues(p, 0.0, units);
    interval = record.GetInterval() * f;
    length = record.GetLength() * f;
    points = record.GetDispPoints();
    lengthLabel = units.Label(Tarvex::dimLength, false, false);
    displacementLabel = units.Label(Tarvex::dimDisplacement, false, false);
    inertiaLabel = units.Label(Tarvex::dimSecondMomentPerWidth, false, false);
    // Last for the same reason as in the specific building: it reads the fields set above.
    m_opened = GetGenericBuilding();
}

std::optional<SCheckFailure> CGenericBuildingDialogLogic::Check() const
{
    for (auto f : {CheckNotNegative("Vertical Displacement Limit Sensitivity", sensitivity, kIdGbSensitivity),
                   CheckNotNegative("Poisson's Ratio", poisson, kIdGbPoisson),
                   CheckNotNegative("E/G", eOverG, kIdGbEOverG), CheckBending(bending, kIdGbBending)})
    {
        if (f)
        {
            return f;
        }
    }
    bool all = true;
    ParseListText(lOverH, 1.0, &all);
    if (!all)
    {
        return SCheckFailure{kInvalidLOverH, kFocusStays};
    }
    // `all` can be used again because each call overwrites it, with true as well as false.
    ParseListText(offsets, 1.0, &all);
    if (!all)
    {
        return SCheckFailure{kInvalidOffsets, kFocusStays};
    }
    for (auto f : {CheckNotNegative("Transect Interval", interval, kIdGbInterval),
                   CheckNotNegative("Transect Length", length, kIdGbLength),
                   CheckNotNegative("Number of Displacement points", points, kIdGbPoints)})
    {
        if (f)
        {
            return f;
        }
    }
    return std::nullopt;
}

CGenericBuilding CGenericBuildingDialogLogic::GetGenericBuilding() const
{
    const double f = m_units.Conversion(Tarvex::dimLength);
    // What the dialog does not show is a new record's: shown, not labelled, no transects.
    CGenericBuilding b("Generic Building #");
    // The height of 0 must match the one used for display in the constructor, or the bending
    // values could look edited when nobody touched them.
    b.SetBuildingDamageProperties(
        DialogProperties(m_record.GetBuildingDamageProperties(), *this, 0.0, m_strains, m_units));
    b.SetName(name);
    b.SetPolyline(NumberAt(polylinePosition, m_polylines, b.GetPolyline()));
    std::string shownLOverH;
    m_record.GetLOverH(shownLOverH);
    std::vector<double> storedLOverH;
    m_record.GetLOverH(storedLOverH);
    // A text left as shown keeps the stored values exactly.
    b.SetLOverH(lOverH == shownLOverH ? storedLOverH : ParseListText(lOverH, 1.0));
    b.SetDispPoints(points);
    b.SetInterval(ShownOrStored(interval, m_record.GetInterval(), f));
    b.SetLength(ShownOrStored(length, m_record.GetLength(), f));
    return b;
}

bool CGenericBuildingDialogLogic::Unedited() const
{
    return GetGenericBuilding() == m_opened;
}

// ---- damage-category strains

CDamageCategoryStrainsDialogLogic::CDamageCategoryStrainsDialogLogic(int n, const CDamageCategoryStrains& set)
    : ref(fmt::sprintf("%i", n)), name(set.GetName())
{
    // Categories 1 to 4 go to slots 0 to 3. Negligible gets no slot; GetStrains() writes it as 0.
    for (int c = 1; c <= 4; ++c)
    {
        limits[static_cast<std::size_t>(c - 1)] =
            set.GetStrainLimit(static_cast<CDamageCategoryStrains::EDamageCategory>(c));
    }
}

// Names the step between neighbouring categories, so k + 1 must be a category too.
std::string CDamageCategoryStrainsDialogLogic::CategoryLabel(int k)
{
    return CDamageCategoryStrains::GetDamageCategoryString(k) + " to " +
           CDamageCategoryStrains::GetDamageCategoryString(k + 1);
}

std::string CDamageCategoryStrainsDialogLogic::CategoryCaption(int k)
{
    return CDamageCategoryStrains::GetDamageCategoryString(k) + "\nto\n" +
           CDamageCategoryStrains::GetDamageCategoryString(k + 1);
}

// Returns the position of the earlier limit of the first falling pair: 0.1, 0.2, 0.15, 0.3 gives
// 1. Equal neighbours are accepted, and -1 means that no pair falls.
int FirstDecreasingLimit(const std::array<double, 4>& limits)
{
    for (std::size_t k = 0; k + 1 < limits.size(); ++k)
    {
        if (limits[k] > limits[k + 1])
        {
            return static_cast<int>(k);
        }
    }
    return -1;
}

std::optional<SCheckFailure> CDamageCategoryStrainsDialogLogic::Check() const
{
    // All signs are checked before the order: 0.5 followed by -0.1 is reported as negative at the
    // second field, not as a decrease at the first.
    for (std::size_t k = 0; k < limits.size(); ++k)
    {
        if (limits[k] < 0)
        {
            return SCheckFailure{kStrainsNegative, kIdDcsLimits[k]};
        }
    }
    if (const int k = FirstDecreasingLimit(limits); k >= 0)
    {
        // The focus goes to the earlier, larger limit of the pair.
        return SCheckFailure{kStrainsDecrease, kIdDcsLimits[static_cast<std::size_t>(k)]};
    }
    return std::nullopt;
}

CDamageCategoryStrains CDamageCategoryStrainsDialogLogic::GetStrains() const
{
    CDamageCategoryStrains set;
    set.SetName(name);
    set.SetStrainLimit(CDamageCategoryStrains::Negligible, 0.0);
    for (int c = 1; c <= 4; ++c)
    {
        set.SetStrainLimit(static_cast<CDamageCategoryStrains::EDamageCategory>(c),
                           limits[static_cast<std::size_t>(c - 1)]);
    }
    return set;
}

} // namespace Groundel::Dialogs
