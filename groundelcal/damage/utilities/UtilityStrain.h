#pragma once

#include "tvdata/fileio/DataFile.h"

class CAcceptanceCriteria;

// The strain result at one location along a utility for one stage: axial strain (tension
// positive), flexural strain, the orientation of the bending and the radius of curvature.
class CUtilityStrain
{
public:
    // What `GetResult` returns.
    enum EStrainType
    {
        AXIAL = 0,
        AXIAL_FACTORED = 1,
        FLEXURAL = 2,
        FLEXURAL_FACTORED = 3,
        TOTAL_TENSILE = 4,
        TOTAL_TENSILE_FACTORED = 5,
        TOTAL_COMPRESSIVE = 6,
        TOTAL_COMPRESSIVE_FACTORED = 7,
        RADIUS_OF_CURVATURE = 8,
    };

    CUtilityStrain() = default;
    CUtilityStrain(const double& location, const double& axialStrain, const double& flexuralStrain,
                   const bool& orientationAngleValid, const double& orientationAngle, const bool& radiusValid,
                   const double& radius);
    CUtilityStrain(const CUtilityStrain&) = default;
    CUtilityStrain& operator=(const CUtilityStrain&) = default;
    CUtilityStrain(CUtilityStrain&&) = default;
    CUtilityStrain& operator=(CUtilityStrain&&) = default;
    virtual ~CUtilityStrain() = default;

    static int GetVersion() { return m_iVer; }

    // Every value to 0 and both flags to valid.
    void Empty();

    double GetLocation() const { return m_dLocation; }
    void SetLocation(double location) { m_dLocation = location; }
    double GetAxialStrain() const { return m_dAxialStrain; }
    void SetAxialStrain(double strain) { m_dAxialStrain = strain; }
    double GetAxialStrainInMicro() const { return m_dAxialStrain * 1e6; }
    double GetFlexuralStrain() const { return m_dFlexuralStrain; }
    void SetFlexuralStrain(double strain) { m_dFlexuralStrain = strain; }
    double GetFlexuralStrainInMicro() const { return m_dFlexuralStrain * 1e6; }
    bool IsOrientationAngle() const { return m_bOrientationAngleValid; }
    double GetOrientationAngle() const { return m_dOrientationAngle; }
    bool IsRadiusofCurvature() const { return m_bRadiusValid; }
    double GetRadiusofCurvature() const { return m_dRadius; }
    void SetRadiusofCurvature(double radius) { m_dRadius = radius; }
    double GetCurvature() const { return 1.0 / m_dRadius; }
    int GetReadVersion() const { return m_iReadVersion; }

    double GetAxialStrain_Factored(const CAcceptanceCriteria& criteria) const;
    double GetAxialStrainInMicro_Factored(const CAcceptanceCriteria& criteria) const;
    double GetFlexuralStrain_Factored(const CAcceptanceCriteria& criteria, bool tension) const;
    double GetFlexuralStrainInMicro_Factored(const CAcceptanceCriteria& criteria, bool tension) const;
    // Totals in micro-strain, compression negative. With `neglect` an axial part that would
    // reduce the total is left out.
    double GetTotalTensileStrainInMicro(const CAcceptanceCriteria& criteria, bool neglect,
                                        bool factored) const;
    double GetTotalCompressiveStrainInMicro(const CAcceptanceCriteria& criteria, bool neglect,
                                            bool factored) const;
    // `flag` is the tension side for type 3 and the neglect flag for types 4 to 7.
    double GetResult(int type, const CAcceptanceCriteria& criteria, bool flag) const;

    virtual CUtilityStrain& Read(const Tarvex::FileIO::CDataFile& file);
    // Unfactored values in the plain layout.
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;
    // With `detailed`, a JSON file also gets the factored values and totals.
    virtual void WriteSpecificUtility(Tarvex::FileIO::CDataFile& file, const CAcceptanceCriteria& criteria,
                                      bool neglect, bool detailed) const;

private:
    static constexpr int m_iVer = 2;

    double m_dLocation = 0.0;
    double m_dAxialStrain = 0.0;
    double m_dFlexuralStrain = 0.0;
    bool m_bOrientationAngleValid = true;
    double m_dOrientationAngle = 0.0;
    int m_iReadVersion = m_iVer;
    bool m_bRadiusValid = true;
    double m_dRadius = 0.0;
};
