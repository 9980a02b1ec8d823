#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Keys.h"
#include "tvdata/fileio/Version.h"
#include "tvdata/geometry/Vec.h"

#include <array>
#include <limits>
#include <optional>

// The model-wide options of the utility damage calculation.
class CUtilityCalculationOptions
{
public:
    CUtilityCalculationOptions() = default;
    CUtilityCalculationOptions(const CUtilityCalculationOptions&) = default;
    CUtilityCalculationOptions& operator=(const CUtilityCalculationOptions&) = default;
    CUtilityCalculationOptions(CUtilityCalculationOptions&&) = default;
    CUtilityCalculationOptions& operator=(CUtilityCalculationOptions&&) = default;
    virtual ~CUtilityCalculationOptions() = default;

    static Tarvex::CVersion Version() { return {4, 1}; }
    static Tarvex::Data::Key KeyID() { return Tarvex::Data::Key::UtilityCalculationOptions; }

    // When set, an axial strain that would reduce a total tensile or compressive strain is
    // left out of that total.
    bool GetNeglectBenificialContribution() const { return m_bNeglectBeneficialContribution; }
    void SetNeglectBenificialContribution(bool neglect) { m_bNeglectBeneficialContribution = neglect; }
    // Only files of module version 3 carried this option (now kept per specific utility); it
    // is there for the post-load upgrade and empty for every other record.
    std::optional<bool> GetPolylineSegmentsContinuous() const;
    int GetReadVersion() const { return m_iReadVersion; }

    virtual CUtilityCalculationOptions& Read(const Tarvex::FileIO::CDataFile& file);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;

private:
    bool m_bNeglectBeneficialContribution = false;
    bool m_bPolylineSegmentsContinuous = false;
    int m_iReadVersion = 0;
};

// Where along a utility a joint result lies, with the positions and displacement values that
// the analysis computes at the joint and around it. Written and read by the joint result.
class CUtilityLocationInfo
{
public:
    static constexpr int NUM_POSITIONS = 3;
    static constexpr int NUM_VALUES = 6;

    CUtilityLocationInfo();
    CUtilityLocationInfo(const CUtilityLocationInfo&) = default;
    CUtilityLocationInfo& operator=(const CUtilityLocationInfo&) = default;
    CUtilityLocationInfo(CUtilityLocationInfo&&) = default;
    CUtilityLocationInfo& operator=(CUtilityLocationInfo&&) = default;
    virtual ~CUtilityLocationInfo() = default;

    double GetLocation() const { return m_dLocation; }
    void SetLocation(double location) { m_dLocation = location; }
    // Positions 0..2.
    const Vec3<double>& GetPosition(int index) const
    {
        return m_positions.at(static_cast<std::size_t>(index));
    }
    void SetPosition(int index, const Vec3<double>& position)
    {
        m_positions.at(static_cast<std::size_t>(index)) = position;
    }
    // Displacement values 0..5.
    double GetValue(int index) const { return m_values.at(static_cast<std::size_t>(index)); }
    void SetValue(int index, double value) { m_values.at(static_cast<std::size_t>(index)) = value; }

    // The stored form of these fields inside a joint result.
    void Write(Tarvex::FileIO::CDataFile& file) const;
    void Read(const Tarvex::FileIO::CDataFile& file);

private:
    double m_dLocation = 0.0;
    std::array<Vec3<double>, NUM_POSITIONS> m_positions;
    std::array<double, NUM_VALUES> m_values{};
};
