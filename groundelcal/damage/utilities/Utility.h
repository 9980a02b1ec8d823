#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Version.h"
#include "tvdata/model/Entity.h"

#include <array>
#include <cstdint>
#include <string>

// What every buried utility has: the pipe (joint-to-joint) length, whether the pipe is jointed
// or continuous, the numbers of its dimension and acceptance-criteria records (1-based) and
// its display flags.
class CUtility : public Tarvex::NamedEntity
{
public:
    enum EUtilityType
    {
        JOINTED = 0,
        CONTINUOUS = 1,
    };
    // The lever-arm choice of old files, which the post-load upgrade turns into bending
    // factors; a utility made in memory holds 0.
    enum ELeverArm : std::int32_t
    {
    };

    static const std::array<std::string, 2> UTILITY_TYPE_STRINGS;

    explicit CUtility(const std::string& name);
    CUtility(const CUtility&) = default;
    CUtility& operator=(const CUtility&) = default;
    CUtility(CUtility&&) = default;
    CUtility& operator=(CUtility&&) = default;
    ~CUtility() override = default;

    static Tarvex::CVersion Version() { return {1, 1}; }

    // Dimension, pipe length, criteria and type back to their defaults.
    void DefaultValues();

    int GetDimension() const { return m_iDimension; }
    void SetDimension(int dimension) { m_iDimension = dimension; }
    int GetCriteria() const { return m_iCriteria; }
    void SetCriteria(int criteria) { m_iCriteria = criteria; }
    double GetPipeLength() const { return m_dPipeLength; }
    void SetPipeLength(double length) { m_dPipeLength = length; }
    EUtilityType GetUtilityType() const { return m_eUtilityType; }
    void SetUtilityType(EUtilityType type) { m_eUtilityType = type; }
    bool GetShow() const { return m_bShow; }
    void SetShow(bool show) { m_bShow = show; }
    bool GetLabel() const { return m_bLabel; }
    void SetLabel(bool label) { m_bLabel = label; }
    ELeverArm GetLeverArm() const { return m_eLeverArm; }

    // Empty text for a value outside the enumeration.
    static std::string StringifyUtilityType(EUtilityType type);
    // "Jointed" exactly gives jointed; any other text continuous.
    static EUtilityType GetUtilityTypeFromCStr(const std::string& text);

    // The common part in its own object.
    virtual CUtility& Read(const Tarvex::FileIO::CDataFile& file);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;

protected:
    static EUtilityType UtilityTypeFromInt(int value) { return value == JOINTED ? JOINTED : CONTINUOUS; }

    int m_iDimension = 1;
    int m_iCriteria = 1;
    double m_dPipeLength = 3.0;
    EUtilityType m_eUtilityType = JOINTED;
    bool m_bShow = true;
    bool m_bLabel = false;
    ELeverArm m_eLeverArm{0};
};
