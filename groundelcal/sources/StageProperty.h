#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Version.h"
#include "tvdata/model/BasicList.h"
#include "tvdata/model/Entity.h"

#include <array>
#include <string>
#include <vector>

namespace Tarvex::Data
{
class CUnit;
}
namespace Tarvex::Util
{
class CNumFormat;
}

// Overrides one property of some tunnels or excavations in one stage: a tunnel's diameter or
// an excavation's base level(s). Values are SI. A polygonal excavation's side s takes value
// number min(s, number of values), so one value serves every side. The entity name is not used.
class CStageProperty : public Tarvex::NamedEntity
{
public:
    enum EElementType : int
    {
        TUNNEL = 0,
        POLYGONAL_EXCAVATION = 1,
        CIRCULAR_EXCAVATION = 2
    };
    enum ETunnelProperty : int
    {
        DIAMETER = 0
    };
    enum EExcavationProperty : int
    {
        BASE_LEVELS = 0
    };

    // String resources of the display texts, indexed by value.
    static constexpr std::array<unsigned, 3> ELEMENT_TYPE_STRING_IDS = {3673, 351, 353};
    static constexpr std::array<unsigned, 1> TUNNEL_PROPERTY_STRING_IDS = {3688};
    static constexpr std::array<unsigned, 1> EXCAVATION_PROPERTY_STRING_IDS = {69};

    static constexpr int m_iVer = 1;
    static int GetVersion() { return m_iVer; }
    static Tarvex::CVersion Version() { return {}; }

    CStageProperty() { Empty(); }
    CStageProperty(const CStageProperty&) = default;
    CStageProperty& operator=(const CStageProperty&) = default;
    CStageProperty(CStageProperty&&) = default;
    CStageProperty& operator=(CStageProperty&&) = default;
    ~CStageProperty() override = default;

    [[nodiscard]] CStageProperty* Clone() const override { return new CStageProperty(*this); }
    // The record carries its own format number; `version` is not used.
    virtual CStageProperty& Read(const Tarvex::FileIO::CDataFile& file, int version = -1);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;

    // Stage, element type, references and property kinds; the values are left alone.
    void Empty();

    // Stage index the property applies to; -1 is no stage.
    int GetStage() const { return m_Stage; }
    void SetStage(int stage) { m_Stage = stage; }
    EElementType GetElementType() const { return m_ElementType; }
    void SetElementType(EElementType t) { m_ElementType = t; }
    const Tarvex::Data::CBasicList& GetRefs() const { return m_Refs; }
    void SetRefs(Tarvex::Data::CBasicList refs) { m_Refs = std::move(refs); }
    ETunnelProperty GetTunnelProperty() const { return m_TunnelProperty; }
    void SetTunnelProperty(ETunnelProperty p) { m_TunnelProperty = p; }
    EExcavationProperty GetExcavationProperty() const { return m_ExcavationProperty; }
    void SetExcavationProperty(EExcavationProperty p) { m_ExcavationProperty = p; }
    const std::vector<double>& GetValues() const { return m_Values; }
    void SetValues(std::vector<double> values) { m_Values = std::move(values); }
    int NumValues() const { return static_cast<int>(m_Values.size()); }

    // Whether the property applies to element `number` of `type` in stage index `stage`; the
    // stage index is compared as it is, so a smoothed index matches no property.
    bool AppliesTo(int stage, EElementType type, int number) const
    {
        return m_Stage == stage && m_ElementType == type && m_Refs.IsIncluded(number);
    }

    // Unit dimension of the values (length or none).
    int GetDimension() const;
    // The values in the user's units.
    void GetValues(std::vector<double>& values, const Tarvex::Data::CUnit& units) const;
    // The values in the user's units joined with "," (no blanks), each without a trailing
    // point; with no format, three fixed decimal places.
    void GetValuesAsString(std::string& text, const Tarvex::Data::CUnit& units,
                           const Tarvex::Util::CNumFormat* format = nullptr) const;
    // Replaces the values by the numbers of the comma-separated text (user's units, C locale);
    // pieces that are not wholly a number are skipped.
    void SetValuesAsString(const std::string& text, const Tarvex::Data::CUnit& units);
    // True when every comma-separated piece is wholly a number.
    static bool CheckValuesAsString(const std::string& text);

    static std::string GetElementTypeStr(int type);
    static EElementType GetElementTypeFromCStr(const std::string& text);
    static ETunnelProperty GetTunnelPropertyFromCStr(const std::string& text);
    static EExcavationProperty GetExcavationPropertyFromCStr(const std::string& text);

    bool operator==(const CStageProperty&) const = default;

private:
    int m_Stage = -1;
    EElementType m_ElementType = TUNNEL;
    Tarvex::Data::CBasicList m_Refs;
    ETunnelProperty m_TunnelProperty = DIAMETER;
    EExcavationProperty m_ExcavationProperty = BASE_LEVELS;
    std::vector<double> m_Values;
};
