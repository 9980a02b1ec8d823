/*
 * Keeps a list of numbers for one property of chosen elements in a stage, and moves it between the
 * record, the caller's units and comma-separated text. Write passes the numbers on as stored; a
 * unit factor comes in only through GetValues and SetValuesAsString, with GetValuesAsString
 * building on the former. That factor depends on GetDimension, and so on the element type and
 * property, which must be set before values are converted.
 */
#include "groundelcal/sources/StageProperty.h"

#include "groundelcal/sources/SourceNames.h"
#include "tvutil/format/NumFormat.h"
#include "tvutil/strings/ServeString.h"
#include "tvutil/units/Unit.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace Names = Groundel::Names;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFile;

void CStageProperty::Empty()
{
    m_Stage = -1;
    m_ElementType = TUNNEL;
    m_Refs.SetText("");
    m_TunnelProperty = DIAMETER;
    m_ExcavationProperty = BASE_LEVELS;
}

std::string CStageProperty::GetElementTypeStr(int type)
{
    // The type indexes the table of string ids, so the range is checked first; a number outside it
    // gives an empty string.
    return type >= 0 && type < static_cast<int>(ELEMENT_TYPE_STRING_IDS.size())
               ? ServeString(ELEMENT_TYPE_STRING_IDS[static_cast<std::size_t>(type)])
               : std::string();
}

CStageProperty::EElementType CStageProperty::GetElementTypeFromCStr(const std::string& text)
{
    // Compares with the same served strings that GetElementTypeStr returns, so text stored by
    // Write finds its way back. Text that matches neither string, even empty text, ends as
    // POLYGONAL_EXCAVATION.
    if (text == ServeString(ELEMENT_TYPE_STRING_IDS[TUNNEL]))
    {
        return TUNNEL;
    }
    if (text == ServeString(ELEMENT_TYPE_STRING_IDS[CIRCULAR_EXCAVATION]))
    {
        return CIRCULAR_EXCAVATION;
    }
    return POLYGONAL_EXCAVATION;
}

// The text is not looked at: any input gives DIAMETER, in line with Read, which sets the property
// without using what was stored.
CStageProperty::ETunnelProperty CStageProperty::GetTunnelPropertyFromCStr(const std::string&)
{
    return DIAMETER;
}

CStageProperty::EExcavationProperty CStageProperty::GetExcavationPropertyFromCStr(const std::string&)
{
    return BASE_LEVELS;
}

bool CStageProperty::CheckValuesAsString(const std::string& text)
{
    bool all = true;
    Groundel::RecordIo::ForEachCommaPiece(text,
                                [&all](std::string_view piece)
                                {
                                    double value = 0.0;
                                    // After the first failure the && skips parsing, though the
                                    // remaining pieces are still visited. The parsed number itself
                                    // is dropped, as only success counts here.
                                    all = all && Groundel::RecordIo::ParseWholeNumber(piece, value);
                                });
    return all;
}

void CStageProperty::Write(CDataFile& file) const
{
    file.WriteObjectStart(Names::StageProperty::kIdStageProperty);
    file.WriteInt(m_iVer);
    file.WriteInt(Names::StageProperty::kStage, m_Stage);
    if (file.IsJson())
    {
        file.WriteString(Names::StageProperty::kElementType, GetElementTypeStr(m_ElementType));
        file.WriteString(Names::StageProperty::kRefs, m_Refs.GetText());
        file.WriteString(Names::StageProperty::kTunnelProperty, ServeString(TUNNEL_PROPERTY_STRING_IDS[DIAMETER]));
        file.WriteString(Names::StageProperty::kExcavationProperty, ServeString(EXCAVATION_PROPERTY_STRING_IDS[BASE_LEVELS]));
    }
    else
    {
        // The binary form has integers where JSON has text, but the fields come in the same order.
        // Read takes them by position, so both must change together.
        file.WriteInt(Names::StageProperty::kElementType, m_ElementType);
        file.WriteString(Names::StageProperty::kRefs, m_Refs.GetText());
        file.WriteInt(Names::StageProperty::kTunnelProperty, m_TunnelProperty);
        file.WriteInt(Names::StageProperty::kExcavationProperty, m_ExcavationProperty);
    }
    // The binary reader needs this count to know how many doubles follow; the JSON reader goes by
    // the array's own length instead.
    file.WriteInt(NumValues());
    file.WriteArrayStart(Names::StageProperty::kIdValues);
    for (double v : m_Values)
    {
        file.WriteDouble(v);
    }
    file.WriteArrayEnd();
    file.WriteObjectEnd();
}

CStageProperty& CStageProperty::Read(const CDataFile& file, int /*version*/)
{
    if (file.IsJson())
    {
        Groundel::RecordIo::ReadStored(file, Names::StageProperty::kStage, m_Stage);
        // Text and refs start from the present values, so a member that ReadStored leaves
        // untouched converts back to what the object already held.
        std::string text = GetElementTypeStr(m_ElementType);
        Groundel::RecordIo::ReadStored(file, Names::StageProperty::kElementType, text);
        m_ElementType = GetElementTypeFromCStr(text);
        std::string refs = m_Refs.GetText();
        Groundel::RecordIo::ReadStored(file, Names::StageProperty::kRefs, refs);
        m_Refs.SetText(refs);
        // Each kind has one property only.
        m_TunnelProperty = DIAMETER;
        m_ExcavationProperty = BASE_LEVELS;
        if (file.SelectCurrentArray(Names::StageProperty::kIdValues))
        {
            const auto& array = file.GetCurrentRJObject();
            for (const auto& element : array)
            {
                double value = 0.0;
                Tarvex::FileIO::JsonValueMemberToDouble(value, element);
                m_Values.push_back(value);
            }
            file.FinishCurrentArray();
        }
        return *this;
    }

    file.ReadInt(); // format number: one form so far
    m_Stage = file.ReadInt();
    const int type = file.ReadInt();
    // A number outside the enumeration reads as an unknown text would.
    m_ElementType = type == TUNNEL || type == CIRCULAR_EXCAVATION ? static_cast<EElementType>(type)
                                                                  : POLYGONAL_EXCAVATION;
    m_Refs.SetText(file.ReadString());
    // The two property numbers are read and dropped. They must still be consumed, or the count
    // below would be taken from the wrong position.
    file.ReadInt();
    file.ReadInt();
    m_TunnelProperty = DIAMETER;
    m_ExcavationProperty = BASE_LEVELS;
    const int count = file.ReadCount();
    // Not sized by the count: a double takes more bytes in memory than in the file.
    for (int i = 0; i < count; ++i)
    {
        m_Values.push_back(file.ReadDouble());
    }
    return *this;
}

// Gives length for a tunnel's diameter and for the base levels of either excavation kind, and no
// dimension for any other pairing.
int CStageProperty::GetDimension() const
{
    const bool tunnelDiameter = m_ElementType == TUNNEL && m_TunnelProperty == DIAMETER;
    const bool excavationLevels =
        (m_ElementType == POLYGONAL_EXCAVATION || m_ElementType == CIRCULAR_EXCAVATION) &&
        m_ExcavationProperty == BASE_LEVELS;
    return tunnelDiameter || excavationLevels ? Tarvex::dimLength : Tarvex::dimNone;
}

void CStageProperty::GetValues(std::vector<double>& values, const Tarvex::Data::CUnit& units) const
{
    const double factor = units.Conversion(GetDimension());
    values.clear();
    values.reserve(m_Values.size());
    for (double v : m_Values)
    {
        // Multiplies where SetValuesAsString divides, so the two are inverses: with a factor of
        // 1000 a stored 2.5 comes out as 2500, and 2500 entered as text is stored as 2.5 again.
        values.push_back(v * factor);
    }
}

void CStageProperty::GetValuesAsString(std::string& text, const Tarvex::Data::CUnit& units,
                                       const Tarvex::Util::CNumFormat* format) const
{
    // Used when the caller passes a null format.
    const Tarvex::Util::CNumFormat fallback(Tarvex::Util::Decimal, 3, 0.0, true);
    const Tarvex::Util::CNumFormat& used = format ? *format : fallback;
    std::vector<double> values;
    GetValues(values, units);
    text.clear();
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        std::string number = Helmid::StringFrom(values[i], used);
        // Drops a decimal point with no digits after it, so "12." followed by "2.5" gives
        // "12,2.5".
        if (!number.empty() && number.back() == '.')
        {
            number.pop_back();
        }
        if (i > 0)
        {
            text += ',';
        }
        text += number;
    }
    // Takes unsigned char because std::isspace is undefined for negative char values. Only the two
    // ends of the joined text are trimmed, not the space around inner commas.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    const auto first = std::find_if(text.begin(), text.end(), notSpace);
    text.erase(text.begin(), first);
    // Searched only after the first erase, which invalidates earlier iterators. The base of the
    // reverse iterator is one past the last character to keep; if none is left it equals begin,
    // and the erase does nothing.
    const auto last = std::find_if(text.rbegin(), text.rend(), notSpace).base();
    text.erase(last, text.end());
}

void CStageProperty::SetValuesAsString(const std::string& text, const Tarvex::Data::CUnit& units)
{
    const double factor = units.Conversion(GetDimension());
    m_Values.clear();
    Groundel::RecordIo::ForEachCommaPiece(text,
                                [this, factor](std::string_view piece)
                                {
                                    double value = 0.0;
                                    // A piece that fails to parse is left out without notice, so
                                    // fewer values than pieces may be stored. CheckValuesAsString
                                    // applies the same test and tells beforehand whether that
                                    // would happen.
                                    if (Groundel::RecordIo::ParseWholeNumber(piece, value))
                                    {
                                        m_Values.push_back(value / factor);
                                    }
                                });
}
