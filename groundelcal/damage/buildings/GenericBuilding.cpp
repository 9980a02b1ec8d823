/*
 * Answers questions about a building by gathering them from its transects, makes the captions for
 * transects and L/H values, and stores the building in data files. The result queries hold no
 * results themselves: they pass stage, offset and L/H value down to CBuildingTransect and combine
 * what comes back. Transects are numbered from 1, while the L/H index of the results starts at 0
 * and GetLOverH counts from 1, hence the lh + 1 in the captions. Write and the sequential part of
 * Read depend on the same order of fields, so a change to one needs the matching change in the
 * other.
 */
#include "groundelcal/damage/buildings/GenericBuilding.h"
#include "tvutil/format/DisplayText.h"

#include "groundelcal/damage/buildings/BuildingNames.h"
#include "pellar/core/numbers/DecimalPlaces.h"
#include "tvnumeric/numeric/Numeric.h"
#include "tvutil/units/Unit.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Names = Groundel::Names;
using namespace Groundel::RecordIo;

namespace
{

// Magnitudes below this count as zero, so an L/H of 1e-12 is caught although it is not exactly 0.
constexpr double kZeroLOverH = 1e-10;

// Gives up to 14 significant digits per value with commas and no spaces between them: 0.5 and 2
// become "0.5,2".
std::string Joined(const std::vector<double>& values)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            text += ',';
        text += fmt::sprintf("%.14g", values[i]);
    }
    return Trimmed(text);
}

// Record versions whose transect geometry lived in the polyline records of their files.
bool HoldsTransectGeometry(int version)
{
    // True makes Read take interval, length and point count from the record itself. For versions
    // 2, 3 and 6 it reads none of them, and the members keep the values they had.
    return version != 2 && version != 3 && version != 6;
}
} // namespace

CGenericBuilding::CGenericBuilding(const std::string& name) : Tarvex::NamedEntity(name)
{
}

bool CGenericBuilding::operator==(const CGenericBuilding& o) const
{
    // Ties references, so nothing is copied for the comparison. The read version takes part:
    // buildings with equal content that came from records of different versions compare unequal.
    auto tie = [](const CGenericBuilding& b) {
        return std::tie(b.m_polyline, b.m_lOverH, b.m_transects, b.m_properties, b.m_readVersion, b.m_length,
                        b.m_interval, b.m_dispPoints, b.m_show, b.m_label);
    };
    return Tarvex::NamedEntity::operator==(o) && tie(*this) == tie(o);
}

// ------------------------------------------------------------ L/H values

void CGenericBuilding::GetLOverH(std::string& text) const
{
    text = Joined(m_lOverH);
}

std::string CGenericBuilding::StringifyLOverH(int number) const
{
    // The same format as in Joined, so a single value reads exactly as it does in the full list.
    return fmt::sprintf("%.14g", GetLOverH(number));
}

void CGenericBuilding::GetDefaultLOverH(std::vector<double>& values)
{
    Tarvex::IntervalsLogScale(0.1, 10.0, 10, 10.0, values);
}

// The text carries the default values cut to two decimals, so numbers parsed back from it need not
// equal those of the other overload.
void CGenericBuilding::GetDefaultLOverH(std::string& text)
{
    std::vector<double> values;
    GetDefaultLOverH(values);
    for (double& value : values)
        value = Tarvex::GeoGlobal::CutDownDecimalPlaces(value, 2);
    text = Joined(values);
}

bool CGenericBuilding::IsAnyLOverHZero() const
{
    // The magnitude is tested, so a value of -1e-12 counts as zero here and is also reported by
    // IsAnyLOverHNegative.
    return std::any_of(m_lOverH.begin(), m_lOverH.end(), [](double v) { return std::fabs(v) < kZeroLOverH; });
}

bool CGenericBuilding::IsAnyLOverHNegative() const
{
    return std::any_of(m_lOverH.begin(), m_lOverH.end(), [](double v) { return v < 0.0; });
}

// ------------------------------------------------------------ transects

void CGenericBuilding::ResizeHorizontalMovementResults(int stages)
{
    // The transects' stores only grow, so a second call after lowering the point count leaves the
    // surplus points in place.
    for (CBuildingTransect& transect : m_transects)
        transect.ResizeHorizontalMovementResults(stages, m_dispPoints);
}

void CGenericBuilding::ResizeVerticalMovementResults(int stages)
{
    // The vertical stores are sized when the transects are laid, with the building's offsets.
    ResizeHorizontalMovementResults(stages);
}

// Takes the largest strain over the L/H values of one offset. Per-segment results decide whether
// there is an answer, even when combined ones are asked for: without any at this offset the result
// is 0.
double CGenericBuilding::GetMaximumTensileStrain_Offset(int stage, int transect, int offset, bool combined) const
{
    const CBuildingTransect& t = GetTransect(transect);
    if (!t.AnyBuildingDamageResultExistsForAnOffset(stage, false, offset, NumLOverH()))
        return 0.0;
    double largest = 0.0;
    // Lets the first list found set the maximum whatever its value, so the starting 0 never
    // competes with real strains. Lists with 0.0004 and 0.0011 give 0.0011.
    bool found = false;
    for (int lh = 0; lh < NumLOverH(); ++lh)
    {
        // A missing list would report a strain of 0, which must not be taken for a computed one.
        if (!t.BuildingDamageResultExists(stage, combined, offset, lh))
            continue;
        const double strain = t.GetMaximumTensileStrain(stage, combined, offset, lh);
        if (!found || strain > largest)
            largest = strain;
        found = true;
    }
    return largest;
}

double CGenericBuilding::GetMaximumTensileStrain_Offset_Height(int stage, int transect, int offset, int lh,
                                                               bool combined) const
{
    const CBuildingTransect& t = GetTransect(transect);
    // The test covers the whole offset, not just the L/H value asked for. If only other L/H values
    // have results, the call goes on and the transect returns 0 for the missing list.
    if (!t.AnyBuildingDamageResultExistsForAnOffset(stage, false, offset, NumLOverH()))
        return 0.0;
    return t.GetMaximumTensileStrain(stage, combined, offset, lh);
}

bool CGenericBuilding::CombinedSegmentsExist(int stage, int transect, int offset) const
{
    // Transect -1 asks whether any transect has joined segments; a building without transects then
    // gives false.
    if (transect != -1)
        return GetTransect(transect).CombinedSegmentsExist(stage, offset);
    return std::any_of(m_transects.begin(), m_transects.end(),
                       [&](const CBuildingTransect& t) { return t.CombinedSegmentsExist(stage, offset); });
}

int CGenericBuilding::GetMaxBuildingDamageCategory(int stage, bool combined) const
{
    // Starting at 0 means that a building without transects reports the same category as one with
    // negligible damage. A stage of -1 is passed on and covers every stage.
    int category = 0;
    for (const CBuildingTransect& transect : m_transects)
        category = std::max(category, transect.GetMaxBuildingDamageCategory(stage, combined));
    return category;
}

// This and the next three queries hand on the transect's -/+DBL_MAX for missing results unchanged,
// so callers must rule that case out before they display or scale the value.
double CGenericBuilding::GetMaxDisplacementVertical(int stage, int transect, int offset) const
{
    return GetTransect(transect).GetMaxDisplacementVertical(stage, offset);
}

double CGenericBuilding::GetMinDisplacementVertical(int stage, int transect, int offset) const
{
    return GetTransect(transect).GetMinDisplacementVertical(stage, offset);
}

double CGenericBuilding::GetMaxDisplacementHorizontal(int stage, int transect, int offset) const
{
    return GetTransect(transect).GetMaxDisplacementHorizontalParallelToTransect(stage, offset);
}

double CGenericBuilding::GetMinDisplacementHorizontal(int stage, int transect, int offset) const
{
    return GetTransect(transect).GetMinDisplacementHorizontalParallelToTransect(stage, offset);
}

// ------------------------------------------------------------ captions

void CGenericBuilding::GetTransectDescription(std::string& text, int transect, const Tarvex::Data::CUnit& unit,
                                              bool withWord, bool withNumber) const
{
    // The chainage is converted to the unit whose label follows it, and the label is joined on
    // without a space: 12.5 with factor 1 and label "m" gives "Transect 3: 12.500m" for transect
    // 3.
    const double chainage = GetTransectChainage(transect) * unit.Conversion(Tarvex::dimLength);
    const std::string label = unit.Label(Tarvex::dimLength, false, false);
    if (withWord && withNumber)
        text = Tarvex::DisplaySprintf("Transect %i: %.3f%s", transect, chainage, label);
    else if (withWord)
        text = Tarvex::DisplaySprintf("Transect %.3f%s", chainage, label);
    else if (withNumber)
        text = Tarvex::DisplaySprintf("%i: %.3f%s", transect, chainage, label);
    else
        text = Tarvex::DisplaySprintf("%.3f%s", chainage, label);
}

void CGenericBuilding::GetTransectsDescriptions(std::vector<std::string>& texts, const Tarvex::Data::CUnit& unit,
                                                bool withWord, bool withNumber) const
{
    texts.clear();
    // Each caption is written straight into the new last entry, so transect 1 ends up at index 0.
    for (int transect = 1; transect <= NumTransects(); ++transect)
        GetTransectDescription(texts.emplace_back(), transect, unit, withWord, withNumber);
}

void CGenericBuilding::GetLOverHDescription(std::string& text, int lh, bool withWord, bool withNumber) const
{
    // The 0-based index is raised by one for the lookup and for the number shown: lh 0 with value
    // 0.5 gives "L/H 1: 0.500".
    const double value = GetLOverH(lh + 1);
    if (withWord && withNumber)
        text = Tarvex::DisplaySprintf("L/H %i: %.3f", lh + 1, value);
    else if (withWord)
        text = Tarvex::DisplaySprintf("L/H %.3f", value);
    else if (withNumber)
        text = Tarvex::DisplaySprintf("%i: %.3f", lh + 1, value);
    else
        text = Tarvex::DisplaySprintf("%.3f", value);
}

void CGenericBuilding::GetLOverHDescriptions(std::vector<std::string>& texts, bool withWord, bool withNumber) const
{
    texts.clear();
    for (int lh = 0; lh < NumLOverH(); ++lh)
        GetLOverHDescription(texts.emplace_back(), lh, withWord, withNumber);
}

// ------------------------------------------------------------ data file

void CGenericBuilding::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::GenericBuilding::kObject);
    file.WriteString(NameStorage());
    file.WriteInt(Names::GenericBuilding::kPolyline, m_polyline);
    file.WriteDouble(Names::GenericBuilding::kInterval, m_interval);
    file.WriteDouble(Names::GenericBuilding::kLength, m_length);
    file.WriteInt(Names::GenericBuilding::kDispPoints, m_dispPoints);
    // The sequential read needs this count, and the one before the transects, to know how many
    // entries follow. The JSON read walks the arrays and does not ask for them.
    file.WriteInt(NumLOverH());
    file.WriteArrayStart(Names::GenericBuilding::kLOverH);
    for (double value : m_lOverH)
        file.WriteDouble(value);
    file.WriteArrayEnd();
    m_properties.Write(file);
    file.WriteInt(NumTransects());
    file.WriteArrayStart(Names::GenericBuilding::kTransects);
    for (const CBuildingTransect& transect : m_transects)
    {
        file.WriteObjectStart();
        // Read consumes this number before it hands over to the transect's own Read, so both sides
        // must keep it.
        file.WriteInt(CBuildingTransect::GetVersion());
        transect.Write(file);
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
    // JSON keeps the flags as named booleans; other files hold a character of 1 or 0, which Read
    // turns back with a test for non-zero.
    if (file.IsJson())
    {
        file.WriteBool(Names::GenericBuilding::kShow, m_show);
        file.WriteBool(Names::GenericBuilding::kLabel, m_label);
    }
    else
    {
        file.WriteChar(m_show ? 1 : 0);
        file.WriteChar(m_label ? 1 : 0);
    }
    file.WriteObjectEnd();
}

// L/H values and transects are appended to those already held, so reading into a filled building
// adds to its lists instead of replacing them. The read version is set only for files that are not
// JSON.
CGenericBuilding& CGenericBuilding::Read(const CDataFile& file)
{
    if (file.IsJson())
    {
        file.ReadString(NameStorage());
        ReadStored(file, Names::GenericBuilding::kPolyline, m_polyline);
        ReadStored(file, Names::GenericBuilding::kInterval, m_interval);
        ReadStored(file, Names::GenericBuilding::kLength, m_length);
        ReadStored(file, Names::GenericBuilding::kDispPoints, m_dispPoints);
        std::vector<double> values;
        if (ReadJsonNumbers(file, Names::GenericBuilding::kLOverH, values))
            m_lOverH.insert(m_lOverH.end(), values.begin(), values.end());
        InJsonObject(file, Names::GenericBuilding::kPropertiesObject, [&] { m_properties.Read(file); });
        // The transect joins the list before it is read, whereas the sequential read below adds it
        // only after its Read has succeeded.
        ForEachJsonElement(file, Names::GenericBuilding::kTransects, [&] {
            InJsonObject(file, Names::GenericBuilding::kTransectObject, [&] { m_transects.emplace_back().Read(file); });
        });
        ReadStored(file, Names::GenericBuilding::kShow, m_show);
        ReadStored(file, Names::GenericBuilding::kLabel, m_label);
        return *this;
    }

    // Files below version 5 carry the building's own version at the start of the record; from 5 on
    // the file's version serves. It decides which of the fields below are present.
    const int version = file.Version() >= 5 ? file.Version() : file.ReadInt();
    m_readVersion = version;
    file.ReadString(NameStorage());
    m_polyline = file.ReadInt();
    if (HoldsTransectGeometry(version))
    {
        m_interval = file.ReadDouble();
        m_length = file.ReadDouble();
        m_dispPoints = file.ReadInt();
    }
    const int lhCount = file.ReadCount();
    for (int i = 0; i < lhCount; ++i)
        m_lOverH.push_back(file.ReadDouble());
    // A failure inside the properties or a transect is passed on: what follows could not be
    // found again, so the module reports the building rather than keeping it half read.
    if (version > 2)
        m_properties.Read(file);
    const int transects = file.ReadCount();
    for (int i = 0; i < transects; ++i)
    {
        file.ReadInt(); // the transect's version, which it reads again itself
        CBuildingTransect transect;
        transect.Read(file);
        m_transects.push_back(std::move(transect));
    }
    // The stored transects had to be read all the same, because the two flags come after them in
    // the record.
    if (version == 6)
        m_transects.clear(); // laid again from the polyline before an analysis
    // Records up to version 5 end before the flags, which then keep the values they had.
    if (version > 5)
    {
        m_show = file.ReadChar() != 0;
        m_label = file.ReadChar() != 0;
    }
    Tarvex::FileIO::ReadToElementEnd(file);
    return *this;
}
