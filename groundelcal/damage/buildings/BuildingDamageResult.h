/*
 * Carries the outcome of a building damage check as plain values that can be copied, compared,
 * stored and exported. CBuildingDamageResult holds the figures of one segment, filled through its
 * constructor, its setters or Read. CExportBDResult adds the numbers, names and end points that
 * tell where the segment lies, taken once in its constructor and read back through getters. Rows
 * collected this way go to SortExportRowsByLOverH before they are listed.
 */
#pragma once

#include "groundelcal/damage/buildings/Curvature.h"
#include "tvdata/fileio/DataFile.h"

#include <string>
#include <vector>

// The damage assessment of one building segment for one stage and one vertical offset.
class CBuildingDamageResult
{
public:
    static constexpr int m_iVer = 6;
    static int GetVersion() { return m_iVer; }

    CBuildingDamageResult() = default;
    // The maximum tensile and compressive strains and the damage category are not parameters, so a
    // caller that has them must pass them through their setters. Most arguments are doubles, and a
    // bool converts to double silently: a swapped pair still compiles. Each gradient follows its
    // own flag, and the maximum curvature comes before the minimum.
    CBuildingDamageResult(const double& start, const double& end, const double& deflectionRatio,
                          const double& maxSettlement, const double& hStrain,
                          Tarvex::GeoGlobal::ECurvature curvature, const double& maxCurvature,
                          const double& minCurvature, bool hGradientSet, const double& hGradient, bool vGradientSet,
                          const double& vGradient, bool startOfCombinedSegment);
    CBuildingDamageResult(const CBuildingDamageResult&) = default;
    CBuildingDamageResult& operator=(const CBuildingDamageResult&) = default;
    CBuildingDamageResult(CBuildingDamageResult&&) = default;
    CBuildingDamageResult& operator=(CBuildingDamageResult&&) = default;
    // Virtual because CExportBDResult derives from this class. Declaring a destructor suppresses
    // the implicit move operations, which is why the copy and move members are defaulted by name
    // above.
    virtual ~CBuildingDamageResult() = default;

    // Assigns a default-constructed result, so the reset values are the member initialisers below:
    // not all are zero, since the curvature becomes Sagging and the segment again starts a
    // combined segment.
    void Empty() { *this = CBuildingDamageResult(); }

    double GetStart() const { return m_start; }
    void SetStart(const double& value) { m_start = value; }
    double GetEnd() const { return m_end; }
    void SetEnd(const double& value) { m_end = value; }
    // Signed: a segment from 2.0 to 7.5 gives 5.5, and one whose end lies before its start gives a
    // negative length.
    double GetLength() const { return m_end - m_start; }
    double GetDeflectionRatio() const { return m_deflectionRatio; }
    void SetDeflectionRatio(const double& value) { m_deflectionRatio = value; }
    double GetMaxSettlement() const { return m_maxSettlement; }
    void SetMaxSettlement(const double& value) { m_maxSettlement = value; }
    double GetHStrain() const { return m_hStrain; }
    void SetHStrain(const double& value) { m_hStrain = value; }
    double GetMaxGradientOfHDispCurve() const { return m_maxGradientOfHDispCurve; }
    void SetMaxGradientOfHDispCurve(const double& value) { m_maxGradientOfHDispCurve = value; }
    double GetMaxGradientOfVDispCurve() const { return m_maxGradientOfVDispCurve; }
    void SetMaxGradientOfVDispCurve(const double& value) { m_maxGradientOfVDispCurve = value; }
    double GetMaxTensileStrain() const { return m_maxTensileStrain; }
    void SetMaxTensileStrain(double value) { m_maxTensileStrain = value; }
    double GetMaxCompressiveStrain() const { return m_maxCompressiveStrain; }
    void SetMaxCompressiveStrain(double value) { m_maxCompressiveStrain = value; }
    Tarvex::GeoGlobal::ECurvature GetCurvature() const { return m_curvature; }
    void SetCurvature(Tarvex::GeoGlobal::ECurvature value) { m_curvature = value; }
    double GetMaxCurvature() const { return m_maxCurvature; }
    void SetMaxCurvature(double value) { m_maxCurvature = value; }
    double GetMinCurvature() const { return m_minCurvature; }
    void SetMinCurvature(double value) { m_minCurvature = value; }
    int GetDamageCategory() const { return m_damageCategory; }
    void SetDamageCategory(int value) { m_damageCategory = value; }
    // Independent of the gradient value: SetMaxGradientOfHDispCurve leaves this flag alone, so a
    // caller must set both. The flag lets a gradient of 0.0 be told apart from one that was not
    // set.
    bool GetMaxGradientOfHDispCurveSet() const { return m_hGradientSet; }
    void SetMaxGradientOfHDispCurveSet(bool value) { m_hGradientSet = value; }
    bool GetMaxGradientOfVDispCurveSet() const { return m_vGradientSet; }
    void SetMaxGradientOfVDispCurveSet(bool value) { m_vGradientSet = value; }
    // False merges this segment with the segment before it.
    bool GetStartOfCombinedSegment() const { return m_startOfCombinedSegment; }
    void SetStartOfCombinedSegment(bool value) { m_startOfCombinedSegment = value; }

    std::string GetCurvatureAsString() const { return GetCurvatureAsString(m_curvature); }
    // "Hogging", "Sagging", or "None" for any other value.
    static std::string GetCurvatureAsString(Tarvex::GeoGlobal::ECurvature curvature);
    // Exactly "Hogging" or "Sagging" (case counts); anything else is no curvature.
    static Tarvex::GeoGlobal::ECurvature GetCurvatureFromCStr(const std::string& text);

    // CExportBDResult overrides neither this nor Write, so a row handled through either function
    // takes part with its base members alone.
    virtual CBuildingDamageResult& Read(const Tarvex::FileIO::CDataFile& file);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;

    // Compares member by member with exact floating-point equality, so a NaN makes a result
    // unequal even to its own copy. CExportBDResult declares no comparison of its own: comparing
    // two rows lands here and ignores their building, transect and coordinates.
    bool operator==(const CBuildingDamageResult&) const = default;

private:
    double m_start = 0.0;
    double m_end = 0.0;
    double m_deflectionRatio = 0.0;
    double m_maxSettlement = 0.0;
    double m_hStrain = 0.0;
    double m_maxGradientOfHDispCurve = 0.0;
    double m_maxGradientOfVDispCurve = 0.0;
    double m_maxTensileStrain = 0.0;
    double m_maxCompressiveStrain = 0.0;
    // There is no separate "not set" state: a result that was never filled reports sagging.
    Tarvex::GeoGlobal::ECurvature m_curvature = Tarvex::GeoGlobal::Sagging;
    double m_maxCurvature = 0.0;
    double m_minCurvature = 0.0;
    // CBuildingTransect::GetMaxBuildingDamageCategory starts its search at 0, so an unfilled
    // result cannot raise that maximum.
    int m_damageCategory = 0;
    bool m_hGradientSet = false;
    bool m_vGradientSet = false;
    // Flags of true, false, false, true over four segments make two combined segments, 1 to 3 and
    // 4 alone. With the default of true, each segment stands by itself until a caller says
    // otherwise.
    bool m_startOfCombinedSegment = true;
};

// One row of the building-damage CSV export: a result with what identifies its segment. Only
// the result part is stored in data files.
class CExportBDResult : public CBuildingDamageResult
{
public:
    CExportBDResult() = default;
    // The identifying values have no setters, so apart from copying a filled row this is the way
    // to supply them. Numbers and names alternate here, whereas the members below are declared,
    // and so initialised, in another order.
    CExportBDResult(const CBuildingDamageResult& result, int buildingNo, std::string buildingName, int polylineNo,
                    std::string polylineName, int transectNo, double lh, double vertOffset, int segmentNo,
                    double startX, double startY, double startZ, double endX, double endY, double endZ);
    CExportBDResult(const CExportBDResult&) = default;
    CExportBDResult& operator=(const CExportBDResult&) = default;
    CExportBDResult(CExportBDResult&&) = default;
    CExportBDResult& operator=(CExportBDResult&&) = default;
    ~CExportBDResult() override = default;

    const std::string& GetBuildingName() const { return m_buildingName; }
    const std::string& GetPolylineName() const { return m_polylineName; }
    int GetBuildingNo() const { return m_buildingNo; }
    int GetTransectNo() const { return m_transectNo; }
    int GetPolylineNo() const { return m_polylineNo; }
    int GetSegmentNo() const { return m_segmentNo; }
    double GetLH() const { return m_lh; }
    double GetVertOffset() const { return m_vertOffset; }
    double GetStartX() const { return m_startX; }
    double GetStartY() const { return m_startY; }
    double GetStartZ() const { return m_startZ; }
    double GetEndX() const { return m_endX; }
    double GetEndY() const { return m_endY; }
    double GetEndZ() const { return m_endZ; }

private:
    // Hides the public base function, so code holding a CExportBDResult cannot call it; a call
    // through a base reference still reaches the base version. Both reset the result part and
    // leave the names, numbers and coordinates of the row as they were.
    void Empty() { CBuildingDamageResult::Empty(); }

    std::string m_buildingName;
    std::string m_polylineName;
    int m_buildingNo = 0;
    int m_transectNo = 0;
    int m_polylineNo = 0;
    int m_segmentNo = 0;
    double m_lh = 0.0;
    double m_vertOffset = 0.0;
    double m_startX = 0.0;
    double m_startY = 0.0;
    double m_startZ = 0.0;
    double m_endX = 0.0;
    double m_endY = 0.0;
    double m_endZ = 0.0;
};

// Export rows in ascending L/H; rows of equal L/H keep no particular order.
void SortExportRowsByLOverH(std::vector<CExportBDResult>& rows);
