#pragma once

#include "groundelcal/damage/utilities/AcceptanceCriteria.h"
#include "groundelcal/damage/utilities/PulloutAndRotation.h"
#include "groundelcal/damage/utilities/UtilityResults.h"
#include "groundelcal/damage/utilities/UtilityStrain.h"
#include "tvdata/fileio/DataFile.h"
#include "tvdata/geometry/Vec.h"
#include "tvdata/model/GeoDispResult.h"

#include <string>
#include <vector>

// One transect of a generic utility: a straight run of points crossing the utility's polyline.
// Per stage it holds the movements at its points (the results carry the points), the strains
// along it and the joint results, grouped in iterations (trial placements of the joints).
// Stage indices are 0-based; point, iteration and joint numbers 1-based.
class CUtilityTransect : public Groundel::UtilityResults::CResultStores
{
public:
    using JointStore = Groundel::UtilityResults::JointStore;
    using StrainStore = Groundel::UtilityResults::StrainStore;
    using Iteration = Groundel::UtilityResults::Iteration;
    using Iterations = Groundel::UtilityResults::Iterations;
    using EDamageCategory = CAcceptanceCriteria::EDamageCategory;

    CUtilityTransect();
    CUtilityTransect(const CUtilityTransect&) = default;
    CUtilityTransect& operator=(const CUtilityTransect&) = default;
    CUtilityTransect(CUtilityTransect&&) = default;
    CUtilityTransect& operator=(CUtilityTransect&&) = default;
    virtual ~CUtilityTransect() = default;

    static int GetVersion() { return m_iVer; }

    const std::string& GetName() const { return m_name.Get(); }
    void SetName(const std::string& name) { m_name.Set(name); }
    int GetReadVersion() const { return m_iReadVersion; }
    const Vec3<double>& GetPolyineIntersection() const { return m_intersection; }
    void SetPolylineIntersection(const Vec3<double>& point) { m_intersection = point; }

    // ---- geometry of the points of stage s
    int NumberOfPoints(int s) const { return NumHorizontalMovementResults(s); }
    double GetX(int s, int p) const { return GetHorizontalMovementResult(s, p).GetXpoint(); }
    double GetY(int s, int p) const { return GetHorizontalMovementResult(s, p).GetYpoint(); }
    double GetZ(int s, int p) const { return GetHorizontalMovementResult(s, p).GetZpoint(); }
    Vec3<double> GetPoint(int s, int p) const { return GetHorizontalMovementResult(s, p).GetPoint(); }
    // First to last point, in space and in plan.
    double GetLength(int s) const;
    double GetTransectPlanLength(int s) const;
    // Point 1 to point 2; 0 without two points.
    double GetInterval(int s) const;
    bool IsHorizontal(int s) const;

    // ---- movement results
    void AddResult(int s, const Tarvex::Data::GeoDispResult& result);
    void DeleteHorizontalMovementResults(int s);

    // ---- joint results
    bool PulloutAndRotationExists(int s, int n) const;
    bool PulloutAndRotationsExist(int s) const { return NumPulloutAndRotations(s) > 0; }
    void DeletePulloutAndRotations(int s);

    // ---- strain results
    int NumUtilityStrains(int s) const;
    bool UtilityStrainExists(int s, int p) const;
    bool UtilityStrainsExist(int s) const;
    void DeleteUtilityStrains(int s);

    void DeleteResults(int s);

    // ---- maxima, (location, value); stage -1 selects every stored stage where noted
    bool GetMaxCurvature(int s, Vec2<double>& out) const;
    // Micro-strain; stage -1: over all stages.
    bool GetMaximumAxialStrainInTension_Factored(int s, double& value, double& location,
                                                 const CAcceptanceCriteria& criteria) const;
    bool GetMaximumAxialStrainInCompression_Factored(int s, double& value, double& location,
                                                     const CAcceptanceCriteria& criteria) const;
    bool GetMaximumFlexuralStrainInTension_Factored(int s, double& value, double& location,
                                                    const CAcceptanceCriteria& criteria) const;
    bool GetMaximumFlexuralStrainInCompression_Factored(int s, double& value, double& location,
                                                        const CAcceptanceCriteria& criteria) const;
    bool GetMaximumTensileStrain_Factored(int s, double& value, double& location,
                                          const CAcceptanceCriteria& criteria, bool neglect) const;
    bool GetMaximumCompressiveStrain_Factored(int s, double& value, double& location,
                                              const CAcceptanceCriteria& criteria, bool neglect) const;
    // Strain at 0-based index k of stage s.
    bool GetTensileStrain(int s, int k, double& out, const CAcceptanceCriteria& criteria, bool neglect) const;
    bool GetCompressiveStrain(int s, int k, double& out, const CAcceptanceCriteria& criteria,
                              bool neglect) const;

    // Pull-out (CPulloutAndRotation type 6) and rotation (type 8) compare unfactored maxima.
    EDamageCategory GetPulloutOrRotationCategory(int s, int type, const CAcceptanceCriteria& criteria) const;

    virtual CUtilityTransect& Read(const Tarvex::FileIO::CDataFile& file);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;

private:
    static constexpr int m_iVer = 6;

    template <class F> void ForSelectedStrains(int s, F&& visit) const;
    void ReadBinary(const Tarvex::FileIO::CDataFile& file);
    void ReadJson(const Tarvex::FileIO::CDataFile& file);

    Tarvex::Storage<std::string> m_name;
    int m_iReadVersion = 0;
    Vec3<double> m_intersection;
};
