#include "groundelcal/damage/buildings/GenericBuilding.h"

#include "groundelcal/damage/buildings/RecordIO.h"
#include "pellar/core/numbers/DecimalPlaces.h"
#include "tvnumeric/numeric/Numeric.h"
#include "tvutil/units/Unit.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace GroundelBuildingIO;

namespace
{
constexpr JsonNameID kObject = 398;
constexpr StorageName kPolyline{0, 1399};
constexpr StorageName kInterval{Tarvex::dimLength, 1005};
constexpr StorageName kLength{Tarvex::dimLength, 1087};
constexpr StorageName kDispPoints{0, 1275};
constexpr StorageName kShow{0, 1565};
constexpr StorageName kLabel{0, 1068};
constexpr JsonNameID kLOverH = 1134;
constexpr JsonNameID kPropertiesObject = 78;
constexpr JsonNameID kTransects = 1716;
constexpr JsonNameID kTransectObject = 100;

constexpr double kZeroLOverH = 1e-10;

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
    return version != 2 && version != 3 && version != 6;
}
} // namespace

CGenericBuilding::CGenericBuilding(const std::string& name) : Tarvex::NamedEntity(name)
{
}

bool CGenericBuilding::operator==(const CGenericBuilding& o) const
{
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
    return fmt::sprintf("%.14g", GetLOverH(number));
}

void CGenericBuilding::GetDefaultLOverH(std::vector<double>& values)
{
    Tarvex::IntervalsLogScale(0.1, 10.0, 10, 10.0, values);
}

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
    return std::any_of(m_lOverH.begin(), m_lOverH.end(), [](double v) { return std::fabs(v) < kZeroLOverH; });
}

bool CGenericBuilding::IsAnyLOverHNegative() const
{
    return std::any_of(m_lOverH.begin(), m_lOverH.end(), [](double v) { return v < 0.0; });
}

// ------------------------------------------------------------ transects

void CGenericBuilding::ResizeHorizontalMovementResults(int stages)
{
    for (CBuildingTransect& transect : m_transects)
        transect.ResizeHorizontalMovementResults(stages, m_dispPoints);
}

void CGenericBuilding::ResizeVerticalMovementResults(int stages)
{
    // The vertical stores are sized when the transects are laid, with the building's offsets.
    ResizeHorizontalMovementResults(stages);
}

double CGenericBuilding::GetMaximumTensileStrain_Offset(int stage, int transect, int offset, bool combined) const
{
    const CBuildingTransect& t = GetTransect(transect);
    if (!t.AnyBuildingDamageResultExistsForAnOffset(stage, false, offset, NumLOverH()))
        return 0.0;
    double largest = 0.0;
    bool found = false;
    for (int lh = 0; lh < NumLOverH(); ++lh)
    {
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
    if (!t.AnyBuildingDamageResultExistsForAnOffset(stage, false, offset, NumLOverH()))
        return 0.0;
    return t.GetMaximumTensileStrain(stage, combined, offset, lh);
}

bool CGenericBuilding::CombinedSegmentsExist(int stage, int transect, int offset) const
{
    if (transect != -1)
        return GetTransect(transect).CombinedSegmentsExist(stage, offset);
    return std::any_of(m_transects.begin(), m_transects.end(),
                       [&](const CBuildingTransect& t) { return t.CombinedSegmentsExist(stage, offset); });
}

int CGenericBuilding::GetMaxBuildingDamageCategory(int stage, bool combined) const
{
    int category = 0;
    for (const CBuildingTransect& transect : m_transects)
        category = std::max(category, transect.GetMaxBuildingDamageCategory(stage, combined));
    return category;
}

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
    const double chainage = GetTransectChainage(transect) * unit.Conversion(Tarvex::dimLength);
    const std::string label = unit.Label(Tarvex::dimLength, false, false);
    if (withWord && withNumber)
        text = fmt::sprintf("Transect %i: %.3f%s", transect, chainage, label);
    else if (withWord)
        text = fmt::sprintf("Transect %.3f%s", chainage, label);
    else if (withNumber)
        text = fmt::sprintf("%i: %.3f%s", transect, chainage, label);
    else
        text = fmt::sprintf("%.3f%s", chainage, label);
}

void CGenericBuilding::GetTransectsDescriptions(std::vector<std::string>& texts, const Tarvex::Data::CUnit& unit,
                                                bool withWord, bool withNumber) const
{
    texts.clear();
    for (int transect = 1; transect <= NumTransects(); ++transect)
        GetTransectDescription(texts.emplace_back(), transect, unit, withWord, withNumber);
}

void CGenericBuilding::GetLOverHDescription(std::string& text, int lh, bool withWord, bool withNumber) const
{
    const double value = GetLOverH(lh + 1);
    if (withWord && withNumber)
        text = fmt::sprintf("L/H %i: %.3f", lh + 1, value);
    else if (withWord)
        text = fmt::sprintf("L/H %.3f", value);
    else if (withNumber)
        text = fmt::sprintf("%i: %.3f", lh + 1, value);
    else
        text = fmt::sprintf("%.3f", value);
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
    file.WriteObjectStart(kObject);
    file.WriteString(NameStorage());
    file.WriteInt(kPolyline, m_polyline);
    file.WriteDouble(kInterval, m_interval);
    file.WriteDouble(kLength, m_length);
    file.WriteInt(kDispPoints, m_dispPoints);
    file.WriteInt(NumLOverH());
    file.WriteArrayStart(kLOverH);
    for (double value : m_lOverH)
        file.WriteDouble(value);
    file.WriteArrayEnd();
    m_properties.Write(file);
    file.WriteInt(NumTransects());
    file.WriteArrayStart(kTransects);
    for (const CBuildingTransect& transect : m_transects)
    {
        file.WriteObjectStart();
        file.WriteInt(CBuildingTransect::GetVersion());
        transect.Write(file);
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
    if (file.IsJson())
    {
        file.WriteBool(kShow, m_show);
        file.WriteBool(kLabel, m_label);
    }
    else
    {
        file.WriteChar(m_show ? 1 : 0);
        file.WriteChar(m_label ? 1 : 0);
    }
    file.WriteObjectEnd();
}

CGenericBuilding& CGenericBuilding::Read(const CDataFile& file)
{
    if (file.IsJson())
    {
        file.ReadString(NameStorage());
        ReadStored(file, kPolyline, m_polyline);
        ReadStored(file, kInterval, m_interval);
        ReadStored(file, kLength, m_length);
        ReadStored(file, kDispPoints, m_dispPoints);
        std::vector<double> values;
        if (ReadJsonNumbers(file, kLOverH, values))
            m_lOverH.insert(m_lOverH.end(), values.begin(), values.end());
        InJsonObject(file, kPropertiesObject, [&] { m_properties.Read(file); });
        ForEachJsonElement(file, kTransects, [&] {
            InJsonObject(file, kTransectObject, [&] { m_transects.emplace_back().Read(file); });
        });
        ReadStored(file, kShow, m_show);
        ReadStored(file, kLabel, m_label);
        return *this;
    }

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
    if (version == 6)
        m_transects.clear(); // laid again from the polyline before an analysis
    if (version > 5)
    {
        m_show = file.ReadChar() != 0;
        m_label = file.ReadChar() != 0;
    }
    Tarvex::FileIO::ReadToElementEnd(file);
    return *this;
}
