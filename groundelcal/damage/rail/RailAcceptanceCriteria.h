#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/DataRecord.h"
#include "tvdata/fileio/Keys.h"
#include "tvdata/fileio/Version.h"
#include "tvdata/model/Entity.h"

#include <array>
#include <string>

// How much cant and twist a rail track may suffer: per criterion (cant, twist over a short
// base, twist over a long base) a threshold and a limit with their switches, and for the
// twists the length of the base. Levels are displacements in metres, bases lengths in metres.
class CRailAcceptanceCriteria : public Tarvex::NamedEntity, public Tarvex::Data::IDataRecord
{
public:
    enum ERailAcceptanceCriteriaType
    {
        CANT = 0,
        TWIST_SHORT = 1,
        TWIST_LONG = 2,
    };
    static constexpr int NUM_TYPES = 3;

    static const std::array<std::string, NUM_TYPES> CRITERIA_TITLES;
    static const std::array<int, NUM_TYPES> CRITERIA_DIMENSION;

    explicit CRailAcceptanceCriteria(const std::string& name = "Rail Acceptance Criteria #");
    CRailAcceptanceCriteria(const CRailAcceptanceCriteria&) = default;
    CRailAcceptanceCriteria& operator=(const CRailAcceptanceCriteria&) = default;
    CRailAcceptanceCriteria(CRailAcceptanceCriteria&&) = default;
    CRailAcceptanceCriteria& operator=(CRailAcceptanceCriteria&&) = default;
    ~CRailAcceptanceCriteria() override = default;

    [[nodiscard]] CRailAcceptanceCriteria* Clone() const override { return new CRailAcceptanceCriteria(*this); }

    static Tarvex::CVersion Version() { return {2, 2}; }
    static Tarvex::Data::Key KeyID() { return Tarvex::Data::Key::RailAcceptanceCriteria; }

    // Every level, switch and base at its default; the name is kept.
    void DefaultValues();

    // The type must be 0..2.
    double GetThresholdValue(int type) const { return m_dThreshold[Index(type)]; }
    void SetThresholdValue(int type, const double& value) { m_dThreshold[Index(type)] = value; }
    bool IsThresholdUsed(int type) const { return m_bThresholdUsed[Index(type)]; }
    void SetThresholdUsed(int type, bool used) { m_bThresholdUsed[Index(type)] = used; }
    double GetLimitValue(int type) const { return m_dLimit[Index(type)]; }
    void SetLimitValue(int type, const double& value) { m_dLimit[Index(type)] = value; }
    bool IsLimitUsed(int type) const { return m_bLimitUsed[Index(type)]; }
    void SetLimitUsed(int type, bool used) { m_bLimitUsed[Index(type)] = used; }
    // The cant entry is neither used nor stored.
    double GetBase(int type) const { return m_dBase[Index(type)]; }
    void SetBase(int type, const double& value) { m_dBase[Index(type)] = value; }

    CRailAcceptanceCriteria& Read(const Tarvex::FileIO::CDataFile& file);
    CRailAcceptanceCriteria& Read(const Tarvex::FileIO::CDataFile& file, int version) override;
    void Write(Tarvex::FileIO::CDataFile& file) const override;

private:
    static std::size_t Index(int type) { return static_cast<std::size_t>(type); }
    void ReadType(const Tarvex::FileIO::CDataFile& file, int type, bool withBase);

    std::array<bool, NUM_TYPES> m_bThresholdUsed{};
    std::array<bool, NUM_TYPES> m_bLimitUsed{};
    std::array<double, NUM_TYPES> m_dThreshold{};
    std::array<double, NUM_TYPES> m_dLimit{};
    std::array<double, NUM_TYPES> m_dBase{};
};
