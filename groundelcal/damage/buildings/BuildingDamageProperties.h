#pragma once

#include "groundelcal/damage/buildings/Curvature.h"
#include "tvdata/model/Entity.h"

#include <array>
#include <string>
#include <vector>

namespace Tarvex::FileIO
{
class CDataFile;
}
namespace Tarvex::Data
{
class CUnit;
}
namespace Tarvex::Util
{
class CNumFormat;
}

// The structural properties with which a building's damage is assessed: the strain-limit set
// that applies, stiffness and Poisson's ratio, the bending properties of the building as a
// beam in hogging and sagging, the sensitivity that finds the end of the settlement trough,
// and the vertical offsets at which the building is assessed.
class CBuildingDamageProperties : public Tarvex::NamedEntity
{
public:
    static constexpr int m_iVer = 1;
    static int GetVersion() { return m_iVer; }

    explicit CBuildingDamageProperties(const std::string& name = std::string());
    CBuildingDamageProperties(const CBuildingDamageProperties&) = default;
    CBuildingDamageProperties& operator=(const CBuildingDamageProperties&) = default;
    CBuildingDamageProperties(CBuildingDamageProperties&&) = default;
    CBuildingDamageProperties& operator=(CBuildingDamageProperties&&) = default;
    ~CBuildingDamageProperties() override = default;
    [[nodiscard]] CBuildingDamageProperties* Clone() const override { return new CBuildingDamageProperties(*this); }

    void Empty();

    // 1-based number of the model's damage-category strain set.
    int GetDamageCategoryStrains() const { return m_damageCategoryStrains; }
    void SetDamageCategoryStrains(int number) { m_damageCategoryStrains = number; }
    // True: the bending properties follow from the building's height.
    bool GetDefaultProperties() const { return m_defaultProperties; }
    void SetDefaultProperties(bool value) { m_defaultProperties = value; }
    double GetPoissonsRatio() const { return m_poissonsRatio; }
    void SetPoissonsRatio(double value) { m_poissonsRatio = value; }
    double GetEOverG() const { return m_eOverG; }
    void SetEOverG(double value) { m_eOverG = value; }
    double GetEndVDispSensitivity() const { return m_endVDispSensitivity; }
    void SetEndVDispSensitivity(double value) { m_endVDispSensitivity = value; }

    // Second moment of area, distance from the neutral axis used for strain and neutral-axis
    // distance from the tension edge, for hogging or sagging. With default properties they
    // follow from the height: H^3/3, H, H for hogging and H^3/12, H/2, H/2 for sagging.
    double GetI(Tarvex::GeoGlobal::ECurvature curvature, double height) const;
    double GetStrainFromNA(Tarvex::GeoGlobal::ECurvature curvature, double height) const;
    double GetNAFromTensionEdge(Tarvex::GeoGlobal::ECurvature curvature, double height) const;
    void SetI(Tarvex::GeoGlobal::ECurvature curvature, double value) { m_I.at(curvature) = value; }
    void SetStrainFromNA(Tarvex::GeoGlobal::ECurvature curvature, double value) { m_strainFromNA.at(curvature) = value; }
    void SetNAFromTensionEdge(Tarvex::GeoGlobal::ECurvature curvature, double value)
    {
        m_naFromTensionEdge.at(curvature) = value;
    }

    // Vertical offsets, numbered from 1 here (the result stores index them from 0).
    int NumberOfVerticalOffsets() const { return static_cast<int>(m_verticalOffsets.size()); }
    bool AnyVerticalOffset() const { return !m_verticalOffsets.empty(); }
    double GetVerticalOffset(int number) const { return m_verticalOffsets.at(static_cast<std::size_t>(number - 1)); }
    void SetVerticalOffset(int number, double value)
    {
        m_verticalOffsets.at(static_cast<std::size_t>(number - 1)) = value;
    }
    void AddVerticalOffset(double value) { m_verticalOffsets.push_back(value); }
    void GetVerticalOffsets(std::vector<double>& offsets) const { offsets = m_verticalOffsets; }
    void SetVerticalOffsets(const std::vector<double>& offsets) { m_verticalOffsets = offsets; }
    // The offsets in the unit's length.
    void GetVerticalOffsets(std::vector<double>& offsets, const Tarvex::Data::CUnit& unit) const;
    // The offsets in the unit's length joined with ",": each in the given format, or with three
    // forced decimals when none is given; no value ends in a bare ".".
    void GetVerticalOffsets(std::string& text, const Tarvex::Data::CUnit& unit,
                            const Tarvex::Util::CNumFormat* format = nullptr) const;
    // One caption per offset: "1: 2.500m" when numbered, "2.500m" otherwise.
    void GetVerticalOffsetsDescriptions(std::vector<std::string>& descriptions, const Tarvex::Data::CUnit& unit,
                                        bool numbered) const;

    virtual CBuildingDamageProperties& Read(const Tarvex::FileIO::CDataFile& file);
    virtual void ReadCurvature(const Tarvex::FileIO::CDataFile& file, int index);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;

    bool operator==(const CBuildingDamageProperties&) const = default;

private:
    int m_damageCategoryStrains = 1;
    bool m_defaultProperties = true;
    double m_poissonsRatio = 0.2;
    double m_eOverG = 2.6;
    std::array<double, 2> m_I{};
    std::array<double, 2> m_strainFromNA{};
    std::array<double, 2> m_naFromTensionEdge{};
    double m_endVDispSensitivity = 0.0001;
    std::vector<double> m_verticalOffsets;
};
