#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/model/Entity.h"
#include "tvutil/strings/TextTables.h"

#include <array>
#include <string>

// One bored tunnel: a straight centre line between two ends with the ground and soil-interface
// levels at each end, the bore, the volume loss and the choices of the ground-movement formulas.
// Lengths in metres, levels as elevations (z upwards). Surface-type arguments are 0 (surface)
// or 1 (sub-surface).
class GeoTunnel : public Tarvex::BaseEntity
{
public:
    enum ESoilType : int
    {
        SOIL_NOT_USED = 0,
        COHESIVE = 1,
        GRANULAR = 2
    };
    enum EkDerivation : int
    {
        K_NOT_USED = 0,
        K_OREILLY_AND_NEW = 1,
        K_BOSCARDIN = 2,
        K_MAIR_ET_AL = 3,
        K_USER_SPECIFIED = 4,
        K_SELBY = 5
    };
    enum ESubSurfaceMethod : int
    {
        SSM_MAIR_ET_AL = 0,
        SSM_NEW_AND_BOWERS = 1,
        SSM_HARRIS_AND_ALVARADO = 2
    };

    static constexpr const auto& SOIL_TYPE_STRINGS = Tarvex::Strings::kSoilTypeStrings;
    static constexpr const auto& K_DERIVATION_STRINGS = Tarvex::Strings::kKDerivationStrings;
    static constexpr const auto& SUB_SURFACE_METHOD_STRINGS = Tarvex::Strings::kSubSurfaceMethodStrings;
    // The k derivations offered for each surface type, in display order.
    static constexpr std::array<EkDerivation, 4> SURFACE_K_DERIVATIONS = {K_USER_SPECIFIED, K_OREILLY_AND_NEW,
                                                                          K_BOSCARDIN, K_SELBY};
    static constexpr std::array<EkDerivation, 3> SUB_SURFACE_K_DERIVATIONS = {K_USER_SPECIFIED,
                                                                              K_OREILLY_AND_NEW, K_BOSCARDIN};

    static constexpr int m_iVer = 10;
    static int GetVersion() { return m_iVer; }

    GeoTunnel();
    GeoTunnel(const GeoTunnel&) = default;
    GeoTunnel& operator=(const GeoTunnel&) = default;
    GeoTunnel(GeoTunnel&&) = default;
    GeoTunnel& operator=(GeoTunnel&&) = default;
    ~GeoTunnel() override = default;

    [[nodiscard]] GeoTunnel* Clone() const override { return new GeoTunnel(*this); }
    // `version` is the stored version of a binary record; the JSON form ignores it.
    virtual GeoTunnel& Read(const Tarvex::FileIO::CDataFile& file, int version);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;

    // Every default but the display flags.
    void Empty();

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    double GetXCentreLine1() const { return m_XCentreLine1; }
    double GetXCentreLine2() const { return m_XCentreLine2; }
    double GetYCentreLine1() const { return m_YCentreLine1; }
    double GetYCentreLine2() const { return m_YCentreLine2; }
    double GetZCentreLine1() const { return m_ZCentreLine1; }
    double GetZCentreLine2() const { return m_ZCentreLine2; }
    void SetXCentreLine1(double v) { m_XCentreLine1 = v; }
    void SetXCentreLine2(double v) { m_XCentreLine2 = v; }
    void SetYCentreLine1(double v) { m_YCentreLine1 = v; }
    void SetYCentreLine2(double v) { m_YCentreLine2 = v; }
    void SetZCentreLine1(double v) { m_ZCentreLine1 = v; }
    void SetZCentreLine2(double v) { m_ZCentreLine2 = v; }
    double GetSoilInterfaceLevel1() const { return m_SoilInterfaceLevel1; }
    double GetSoilInterfaceLevel2() const { return m_SoilInterfaceLevel2; }
    void SetSoilInterfaceLevel1(double v) { m_SoilInterfaceLevel1 = v; }
    void SetSoilInterfaceLevel2(double v) { m_SoilInterfaceLevel2 = v; }
    double GetGroundLevel1() const { return m_GroundLevel1; }
    double GetGroundLevel2() const { return m_GroundLevel2; }
    void SetGroundLevel1(double v) { m_GroundLevel1 = v; }
    void SetGroundLevel2(double v) { m_GroundLevel2 = v; }
    double GetDiameter() const { return m_Diameter; }
    void SetDiameter(double v) { m_Diameter = v; }
    // Volume loss in per cent.
    double GetPercentLoss() const { return m_PercentLoss; }
    void SetPercentLoss(double v) { m_PercentLoss = v; }
    double Getk(int surfaceType) const { return m_k[Index(surfaceType)]; }
    void Setk(int surfaceType, double k) { m_k[Index(surfaceType)] = k; }
    double Getm() const { return m_m; }
    void Setm(double m) { m_m = m; }
    ESoilType GetSoilType() const { return m_SoilType; }
    void SetSoilType(ESoilType t) { m_SoilType = t; }
    int GetNumLayers() const { return m_NumLayers; }
    void SetNumLayers(int n) { m_NumLayers = n; }
    EkDerivation GetkDerivation(int surfaceType) const { return m_kDerivation[Index(surfaceType)]; }
    void SetkDerivation(int surfaceType, EkDerivation d) { m_kDerivation[Index(surfaceType)] = d; }
    ESubSurfaceMethod GetSubSurfaceMethod() const { return m_SubSurfaceMethod; }
    void SetSubSurfaceMethod(ESubSurfaceMethod m) { m_SubSurfaceMethod = m; }
    bool GetShow() const { return m_Show; }
    void SetShow(bool b) { m_Show = b; }
    bool GetLabel() const { return m_Label; }
    void SetLabel(bool b) { m_Label = b; }

    // Distance between the ends in space, and in plan.
    double GetLength() const;
    double GetPlanLength() const;

    // Extents of the plan strip of the bore (the centre line widened by half the diameter to
    // each side); z from the two axis levels.
    double GetXMax() const;
    double GetXMin() const;
    double GetYMax() const;
    double GetYMin() const;
    double GetZMax() const;
    double GetZMin() const;

    // Texts back to values; unknown texts fall back as the stored form expects.
    static ESoilType GetSoilTypeFromCStr(const std::string& text);
    static EkDerivation GetKDerivationFromCStr(const std::string& text);
    static ESubSurfaceMethod GetSubSurfaceMethodFromCStr(const std::string& text);

    bool operator==(const GeoTunnel&) const = default;

private:
    static int Index(int surfaceType) { return surfaceType == 1 ? 1 : 0; }
    std::array<double, 4> PlanCornerCoords(int axis) const;
    void ReadJson(const Tarvex::FileIO::CDataFile& file);
    void ReadBinary(const Tarvex::FileIO::CDataFile& file, int version);

    std::string m_name;
    double m_XCentreLine1 = 0.0;
    double m_XCentreLine2 = 0.0;
    double m_YCentreLine1 = 0.0;
    double m_YCentreLine2 = 0.0;
    double m_ZCentreLine1 = 0.0;
    double m_ZCentreLine2 = 0.0;
    double m_SoilInterfaceLevel1 = 0.0;
    double m_SoilInterfaceLevel2 = 0.0;
    double m_GroundLevel1 = 0.0;
    double m_GroundLevel2 = 0.0;
    double m_Diameter = 0.0;
    double m_PercentLoss = 0.0;
    std::array<double, 2> m_k{};
    double m_m = 0.0;
    ESoilType m_SoilType = COHESIVE;
    int m_NumLayers = 1;
    std::array<EkDerivation, 2> m_kDerivation{};
    ESubSurfaceMethod m_SubSurfaceMethod = SSM_NEW_AND_BOWERS;
    bool m_Show = true;
    bool m_Label = false;
};
