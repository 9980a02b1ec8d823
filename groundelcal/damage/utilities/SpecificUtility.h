#pragma once

#include "groundelcal/damage/utilities/AcceptanceCriteria.h"
#include "groundelcal/damage/utilities/PulloutAndRotation.h"
#include "groundelcal/damage/utilities/Utility.h"
#include "groundelcal/damage/utilities/UtilityResults.h"
#include "groundelcal/damage/utilities/UtilityStrain.h"
#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Keys.h"
#include "tvdata/fileio/Version.h"
#include "tvdata/geometry/Vec.h"
#include "tvdata/model/GeoDispResult.h"

#include <string>
#include <vector>

// A utility laid along a displacement line or displacement polyline of the base model between
// two distances along it. Per stage it holds the movements at its points, the strains along it
// and the joint results, grouped in iterations (trial placements of the joint pattern). Stage
// indices are 0-based (-1 selects every stage where noted); point, iteration and joint numbers
// are 1-based.
class CSpecificUtility : public CUtility, public Groundel::UtilityResults::CResultStores
{
public:
    enum EDisplacementDataType
    {
        DISPLACEMENT_LINE = 0,
        DISPLACEMENT_POLYLINE = 1,
    };

    using JointStore = Groundel::UtilityResults::JointStore;
    using StrainStore = Groundel::UtilityResults::StrainStore;
    using Iteration = Groundel::UtilityResults::Iteration;
    using Iterations = Groundel::UtilityResults::Iterations;
    using EDamageCategory = CAcceptanceCriteria::EDamageCategory;

    explicit CSpecificUtility(const std::string& name = "Specific Utility #");
    CSpecificUtility(const CSpecificUtility&) = default;
    CSpecificUtility& operator=(const CSpecificUtility&) = default;
    CSpecificUtility(CSpecificUtility&&) = default;
    CSpecificUtility& operator=(CSpecificUtility&&) = default;
    ~CSpecificUtility() override = default;

    [[nodiscard]] CSpecificUtility* Clone() const override { return new CSpecificUtility(*this); }

    static Tarvex::CVersion Version() { return {15, 1}; }
    static Tarvex::Data::Key KeyID() { return Tarvex::Data::Key::SpecificUtilities; }

    const std::string& GetSubUtilityName() const { return m_subName.Get(); }
    void SetSubUtilityName(std::string name) { m_subName.Set(std::move(name)); }
    int GetDisplacementLine() const { return m_iLine; }
    void SetLine(int line) { m_iLine = line; }
    int GetDisplacementPolyline() const { return m_iPolyline; }
    void SetDisplacementPolyline(int polyline) { m_iPolyline = polyline; }
    double GetLineStart() const { return m_dLineStart; }
    void SetLineStart(double start) { m_dLineStart = start; }
    double GetLineEnd() const { return m_dLineEnd; }
    void SetLineEnd(double end) { m_dLineEnd = end; }
    EDisplacementDataType GetDisplacementDataType() const { return m_eDataType; }
    void SetDisplacementDataType(EDisplacementDataType type) { m_eDataType = type; }
    bool GetPolySegContinuousPullouts() const { return m_bContinuousPullouts; }
    void SetPolySegContinuousPullouts(bool continuous) { m_bContinuousPullouts = continuous; }
    bool GetPolySegContinuousStrains() const { return m_bContinuousStrains; }
    void SetPolySegContinuousStrains(bool continuous) { m_bContinuousStrains = continuous; }
    int GetReadVersion() const { return m_iReadVersion; }

    double GetUtilityLength() const { return m_dLineEnd - m_dLineStart; }
    double GetLength() const { return GetUtilityLength(); }
    bool IsOnPolylineAndAreSegmentsContinousForStrains() const;
    bool IsOnPolylineAndAreSegmentsContinousForPullouts() const;
    // Joints along the utility, and those with a pipe on both sides; 0 when the pipe length
    // gives no finite count.
    int GetNumberOfJoints() const;
    int GetNumberOfJointsWhereResultsExist() const;

    // ---- movement results
    bool HorizontalMovementResultsExist(int s) const;
    void ClearMovementResults(int s);
    void ClearHorizontalMovementResults(int s) { ClearMovementResults(s); }

    // ---- joint results
    bool PulloutAndRotationExists(int s, int i) const;
    bool PulloutAndRotationsExist(int s) const;

    // ---- strain results
    int NumUtilityStrains(int s) const;
    bool UtilityStrainExists(int s, int p) const;
    bool UtilityStrainsExist(int s) const;

    bool ResultsExist(int s) const;
    // Joint and strain results of a stage (-1: all); movements are left to ClearMovementResults.
    void DeleteResults(int s);

    // ---- maxima, (location, value)
    bool GetMaximumTensileStrain(int s, double& value, double& location, const CAcceptanceCriteria& criteria,
                                 bool neglect) const;
    bool GetMaximumCompressiveStrain(int s, double& value, double& location,
                                     const CAcceptanceCriteria& criteria, bool neglect) const;
    // As the transects' categories, except that a stage holding a single strain is assessed
    // on that strain's radius of curvature when it could be determined.
    EDamageCategory GetStrainCategory(int s, int type, const CAcceptanceCriteria& criteria, bool neglect) const;
    // Over the joints of stage s (-1: every stage); lowest (largest) double when there are none.
    double GetMaxPulloutOrRotationValue(int s, int type, const CAcceptanceCriteria& criteria) const;
    double GetMinPulloutOrRotationValue(int s, int type, const CAcceptanceCriteria& criteria) const;

    // Factored total pull-out (CPulloutAndRotation type 6) or rotation in degrees (type 8).
    EDamageCategory GetPulloutOrRotationCategory(int s, int type, const CAcceptanceCriteria& criteria) const;

    // ---- stored form
    using CUtility::Read;
    using CUtility::Write;
    // `version` is the version of the module being read.
    virtual CSpecificUtility& Read(const Tarvex::FileIO::CDataFile& file, int version);
    virtual CSpecificUtility& ReadOldData(const Tarvex::FileIO::CDataFile& file, int version);
    // The detailed JSON form carries values factored by `criteria` (unfactored when null) and
    // totals formed with `neglect`.
    virtual void Write(Tarvex::FileIO::CDataFile& file, const CAcceptanceCriteria* criteria,
                       bool neglect) const;
    // The same with the utility's own criteria record and the neglect option of the model.
    template <class Model> void Write(Tarvex::FileIO::CDataFile& file, const Model& model) const;

private:
    template <class F> void ForSelectedJoints(int s, F&& visit) const;
    void ReadJson(const Tarvex::FileIO::CDataFile& file);
    void ReadBinaryStores(const Tarvex::FileIO::CDataFile& file, int olderLayoutStages);

    Tarvex::Storage<std::string> m_subName;
    int m_iLine = 1;
    int m_iPolyline = 1;
    double m_dLineStart = 0.0;
    double m_dLineEnd = 0.0;
    EDisplacementDataType m_eDataType = DISPLACEMENT_LINE;
    int m_iReadVersion = 15;
    bool m_bContinuousPullouts = true;
    bool m_bContinuousStrains = true;
};

template <class Model> void CSpecificUtility::Write(Tarvex::FileIO::CDataFile& file, const Model& model) const
{
    const int n = GetCriteria();
    const CAcceptanceCriteria* criteria =
        (n >= 1 && n <= model.NumAcceptanceCriteria()) ? &model.GetAcceptanceCriteria(n) : nullptr;
    Write(file, criteria, model.GetUtilityCalcOptions().GetNeglectBenificialContribution());
}
