/*
 * Gives a building damage property its starting values, works out its bending figures, turns its
 * vertical offsets into display text and moves the record to and from a data file. The three
 * bending getters share one switch: with default properties on they use the caller's height and
 * ignore the stored arrays. Both text forms of the offsets build on the overload that converts
 * units, and the stored offsets themselves stay unconverted. Write and Read must keep the same
 * order of values, because the form that is not JSON is read in sequence.
 */
#include "groundelcal/damage/buildings/BuildingDamageProperties.h"
#include "tvutil/format/DisplayText.h"

#include "groundelcal/damage/buildings/BuildingNames.h"
#include "tvutil/format/NumFormat.h"
#include "tvutil/units/Unit.h"

#include <fmt/printf.h>

#include <cctype>

namespace Names = Groundel::Names;
using namespace Groundel::RecordIo;
using Tarvex::GeoGlobal::ECurvature;

namespace
{

// Anything other than hogging, including no curvature at all, takes the sagging branch of the
// default formulas.
bool IsHogging(ECurvature curvature)
{
    return curvature == Tarvex::GeoGlobal::Hogging;
}
} // namespace

CBuildingDamageProperties::CBuildingDamageProperties(const std::string& name) : Tarvex::NamedEntity(name)
{
    Empty();
}

void CBuildingDamageProperties::Empty()
{
    SetName("Building Damage Property #");
    m_damageCategoryStrains = 1;
    m_poissonsRatio = 0.2;
    m_defaultProperties = true;
    m_eOverG = 2.6;
    // The bending properties of a building 10 high.
    m_I = {1000.0 / 3.0, 1000.0 / 12.0};
    // In these pairs the hogging value comes first. They equal what the getters derive for a
    // height of 10: 10 for hogging and 10 / 2 = 5 for sagging.
    m_strainFromNA = {10.0, 5.0};
    m_naFromTensionEdge = {10.0, 5.0};
    m_endVDispSensitivity = 0.0001;
    // One offset of zero rather than an empty list, so a fresh property already has a level to be
    // assessed at.
    m_verticalOffsets = {0.0};
}

// The default is the second moment of a rectangle of unit width, about its edge in hogging and
// about mid-height in sagging. A height of 6 gives 216 / 3 = 72 and 216 / 12 = 18.
double CBuildingDamageProperties::GetI(ECurvature curvature, double height) const
{
    if (m_defaultProperties)
        return height * height * height / (IsHogging(curvature) ? 3.0 : 12.0);
    // Here the curvature is an array index, and at() throws for a value outside the two entries.
    // The default branch accepts such a value.
    return m_I.at(curvature);
}

double CBuildingDamageProperties::GetStrainFromNA(ECurvature curvature, double height) const
{
    if (m_defaultProperties)
        return IsHogging(curvature) ? height : height / 2.0;
    return m_strainFromNA.at(curvature);
}

// The default formula matches GetStrainFromNA, for example 6 and 3 for a height of 6. The stored
// values are separate, so the two may differ once default properties are off.
double CBuildingDamageProperties::GetNAFromTensionEdge(ECurvature curvature, double height) const
{
    if (m_defaultProperties)
        return IsHogging(curvature) ? height : height / 2.0;
    return m_naFromTensionEdge.at(curvature);
}

void CBuildingDamageProperties::GetVerticalOffsets(std::vector<double>& offsets,
                                                   const Tarvex::Data::CUnit& unit) const
{
    const double conversion = unit.Conversion(Tarvex::dimLength);
    // The caller's earlier contents are dropped, so the result has one entry per stored offset, in
    // the same order.
    offsets.clear();
    for (double offset : m_verticalOffsets)
        offsets.push_back(offset * conversion);
}

void CBuildingDamageProperties::GetVerticalOffsets(std::string& text, const Tarvex::Data::CUnit& unit,
                                                   const Tarvex::Util::CNumFormat* format) const
{
    const Tarvex::Util::CNumFormat threeDecimals(Tarvex::Util::Decimal, 3, 0.0, true);
    const Tarvex::Util::CNumFormat& used = format ? *format : threeDecimals;
    std::vector<double> offsets;
    GetVerticalOffsets(offsets, unit);
    text.clear();
    for (std::size_t i = 0; i < offsets.size(); ++i)
    {
        std::string value = Helmid::StringFrom(offsets[i], used);
        // A format without decimals may leave a bare point, so "3." becomes "3" before the comma
        // is added.
        if (!value.empty() && value.back() == '.')
            value.pop_back();
        if (i > 0)
            text += ',';
        text += value;
    }
    // Trims white space from the end of the joined text only. An empty list gives an empty text.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
}

void CBuildingDamageProperties::GetVerticalOffsetsDescriptions(std::vector<std::string>& descriptions,
                                                               const Tarvex::Data::CUnit& unit, bool numbered) const
{
    const std::string label = unit.Label(Tarvex::dimLength, false, false);
    std::vector<double> offsets;
    GetVerticalOffsets(offsets, unit);
    descriptions.clear();
    for (std::size_t i = 0; i < offsets.size(); ++i)
    {
        // Captions count from 1 while the vector counts from 0. The label follows the number
        // directly, with no space added here.
        descriptions.push_back(numbered ? Tarvex::DisplaySprintf("%i: %.3f%s", static_cast<int>(i + 1), offsets[i], label)
                                        : Tarvex::DisplaySprintf("%.3f%s", offsets[i], label));
    }
}

void CBuildingDamageProperties::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::BuildingDamageProperties::kObject);
    file.WriteInt(m_iVer);
    file.WriteInt(Names::BuildingDamageProperties::kDamageCategoryStrains, m_damageCategoryStrains);
    file.WriteDouble(Names::BuildingDamageProperties::kPoissonsRatio, m_poissonsRatio);
    file.WriteDouble(Names::BuildingDamageProperties::kEOverG, m_eOverG);
    file.WriteBool(Names::BuildingDamageProperties::kDefaultProperties, m_defaultProperties);
    file.WriteArrayStart(Names::BuildingDamageProperties::kCurvatures);
    // The position in the array is the sole sign of which curvature an entry belongs to, so this
    // order must match the index used by ReadCurvature.
    for (std::size_t c = 0; c < 2; ++c)
    {
        file.WriteObjectStart();
        file.WriteDouble(Names::BuildingDamageProperties::kI, m_I[c]);
        file.WriteDouble(Names::BuildingDamageProperties::kStrainFromNA, m_strainFromNA[c]);
        file.WriteDouble(Names::BuildingDamageProperties::kNAFromTensionEdge, m_naFromTensionEdge[c]);
        file.WriteObjectEnd();
    }
    file.WriteArrayEnd();
    file.WriteDouble(Names::BuildingDamageProperties::kEndVDispSensitivity, m_endVDispSensitivity);
    // The count goes before the values because the sequential reader needs it to know how many to
    // take. The JSON branch of Read does not ask for it.
    file.WriteInt(NumberOfVerticalOffsets());
    file.WriteArrayStart(Names::BuildingDamageProperties::kVerticalOffsets);
    for (double offset : m_verticalOffsets)
        file.WriteDouble(offset);
    file.WriteArrayEnd();
    file.WriteObjectEnd();
}

// An index outside 0 and 1 changes nothing, so a surplus element in a JSON array is ignored
// instead of reaching past the arrays.
void CBuildingDamageProperties::ReadCurvature(const CDataFile& file, int index)
{
    if (index < 0 || index > 1)
        return; // only hogging and sagging exist
    const auto c = static_cast<std::size_t>(index);
    ReadStored(file, Names::BuildingDamageProperties::kI, m_I[c]);
    ReadStored(file, Names::BuildingDamageProperties::kStrainFromNA, m_strainFromNA[c]);
    ReadStored(file, Names::BuildingDamageProperties::kNAFromTensionEdge, m_naFromTensionEdge[c]);
}

CBuildingDamageProperties& CBuildingDamageProperties::Read(const CDataFile& file)
{
    file.ReadInt(); // the record version: every stored version holds the same values
    ReadStored(file, Names::BuildingDamageProperties::kDamageCategoryStrains, m_damageCategoryStrains);
    ReadStored(file, Names::BuildingDamageProperties::kPoissonsRatio, m_poissonsRatio);
    ReadStored(file, Names::BuildingDamageProperties::kEOverG, m_eOverG);
    ReadStored(file, Names::BuildingDamageProperties::kDefaultProperties, m_defaultProperties);
    if (file.IsJson())
    {
        // The lambda counts elements as they come: the first fills entry 0, the second entry 1.
        int index = 0;
        ForEachJsonElement(file, Names::BuildingDamageProperties::kCurvatures, [&] { ReadCurvature(file, index++); });
    }
    else
    {
        ReadCurvature(file, 0);
        ReadCurvature(file, 1);
    }
    ReadStored(file, Names::BuildingDamageProperties::kEndVDispSensitivity, m_endVDispSensitivity);
    if (file.IsJson())
    {
        ReadJsonNumbers(file, Names::BuildingDamageProperties::kVerticalOffsets, m_verticalOffsets);
    }
    else
    {
        const int count = file.ReadCount();
        // The values are collected in a local list and moved in at the end, so the old offsets are
        // replaced as a whole and stay as they were if a read throws. A count of 0 leaves no
        // offsets.
        std::vector<double> offsets;
        for (int i = 0; i < count; ++i)
            offsets.push_back(file.ReadDouble());
        m_verticalOffsets = std::move(offsets);
    }
    return *this;
}
