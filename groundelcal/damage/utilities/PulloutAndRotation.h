#pragma once

#include "groundelcal/damage/utilities/UtilityCalculationOptions.h"
#include "tvdata/fileio/DataFile.h"

class CAcceptanceCriteria;

// The result at one pipe joint for one stage and one trial placement of the joints: axial
// pull-outs on either side of the joint, the flexural pull-out, the rotation (radians) and
// whether the ground hogs or sags there.
class CPulloutAndRotation
{
public:
    // What `GetResult` returns.
    enum EUDResultType
    {
        PULLOUT_AXIAL_LEFT = 0,
        PULLOUT_AXIAL_RIGHT = 1,
        PULLOUT_AXIAL_TOTAL = 2,
        PULLOUT_FLEXURAL = 3,
        PULLOUT_FLEXURAL_TOTAL = 4,
        PULLOUT_TOTAL = 5,
        PULLOUT_TOTAL_FACTORED = 6,
        ROTATION_DEGREES = 7,
        ROTATION_DEGREES_FACTORED = 8,
        PULLOUT_AXIAL_LEFT_2 = 9,
    };

    CPulloutAndRotation() = default;
    CPulloutAndRotation(CUtilityLocationInfo location, const double& axialLeft, const double& axialRight,
                        const double& flexural, const double& rotation, const int& verticalCurvature);
    CPulloutAndRotation(const CPulloutAndRotation&) = default;
    CPulloutAndRotation& operator=(const CPulloutAndRotation&) = default;
    CPulloutAndRotation(CPulloutAndRotation&&) = default;
    CPulloutAndRotation& operator=(CPulloutAndRotation&&) = default;
    virtual ~CPulloutAndRotation() = default;

    static int GetVersion() { return m_iVer; }

    // Curvature back to none and the four values to 0; the location is kept.
    void Empty();

    double GetPullout_Axial_Left() const { return m_dPulloutAxialLeft; }
    double GetPullout_Axial_Right() const { return m_dPulloutAxialRight; }
    double GetPullout_Flexural() const { return m_dPulloutFlexural; }
    double GetRotation() const { return m_dRotation; }
    void SetRotation(double rotation) { m_dRotation = rotation; }
    // 0 hogging, 1 sagging, any other value none.
    int GetVerticalCurvature() const { return m_iVerticalCurvature; }
    void SetVerticalCurvature(int curvature) { m_iVerticalCurvature = curvature; }
    int GetReadVersion() const { return m_iReadVersion; }
    const CUtilityLocationInfo& GetLocationInfo() const { return m_location; }
    CUtilityLocationInfo& GetLocationInfo() { return m_location; }
    double GetLocation() const { return m_location.GetLocation(); }
    void SetLocation(double location) { m_location.SetLocation(location); }

    double GetPullout_Axial_Total() const { return m_dPulloutAxialRight - m_dPulloutAxialLeft; }
    double GetPullout_Flexural_Total() const { return 2.0 * m_dPulloutFlexural; }
    // A closing joint (negative axial part) adds nothing to the pull-out.
    double GetPulloutTotal() const;
    double GetPulloutTotal_Factored(const CAcceptanceCriteria& criteria) const;
    double GetRotation_Factored(const CAcceptanceCriteria& criteria) const;
    double GetResult(int type, const CAcceptanceCriteria& criteria) const;

    virtual CPulloutAndRotation& Read(const Tarvex::FileIO::CDataFile& file);
    // Unfactored values in the plain layout.
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;
    virtual void WriteStart(Tarvex::FileIO::CDataFile& file) const;
    virtual void WriteCurvature(Tarvex::FileIO::CDataFile& file) const;
    virtual void WritePullout(Tarvex::FileIO::CDataFile& file, const CAcceptanceCriteria& criteria,
                              bool detailed) const;
    // With `detailed`, a JSON file also gets the factored values beside the unfactored ones.
    virtual void WriteSpecificUtility(Tarvex::FileIO::CDataFile& file, const CAcceptanceCriteria& criteria,
                                      bool detailed) const;
    virtual void WriteRotation(Tarvex::FileIO::CDataFile& file, const CAcceptanceCriteria& criteria,
                               bool detailed) const;

private:
    static constexpr int m_iVer = 5;

    double m_dPulloutAxialLeft = 0.0;
    double m_dPulloutAxialRight = 0.0;
    double m_dPulloutFlexural = 0.0;
    double m_dRotation = 0.0;
    int m_iVerticalCurvature = 2;
    int m_iReadVersion = m_iVer;
    CUtilityLocationInfo m_location;
};
