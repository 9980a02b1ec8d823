#pragma once

#include "groundelcal/damage/rail/RailAcceptanceCriteria.h"
#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/DataRecord.h"
#include "tvdata/fileio/Keys.h"
#include "tvdata/fileio/Version.h"
#include "tvdata/model/DisplacementData.h"
#include "tvdata/model/Entity.h"
#include "tvdata/model/GeoDispResult.h"

#include <string>
#include <vector>

// A stretch of one of the model's polylines along which the distortion of a pair of rails is
// assessed: cant (difference between the settlements of the two rails) and twist (change of
// cant over a short and a long base). The polyline runs midway between the rails.
class CRailTrack : public Tarvex::NamedEntity, public Tarvex::Data::IDataRecord
{
public:
    using ESurfaceType = Tarvex::Data::CDisplacementData::ESurfaceType;

    // One assessment point.
    struct SRailResult
    {
        double m_dChainage = 0.0; // from the start of the track
        bool m_bCantValid = false;
        bool m_bTwistValid[2] = {false, false}; // short, long base
        double m_dCant = 0.0;
        double m_dTwistCant[2][2] = {{0.0, 0.0}, {0.0, 0.0}}; // [base][near, far end]
        double m_dTwist[2] = {0.0, 0.0};                      // cant change per metre
        Tarvex::Data::GeoDispResult m_CantPoints[2];          // rail at +width/2, -width/2
        Tarvex::Data::GeoDispResult m_TwistPoints[2][2][2];   // [base][end][rail]
    };

    enum EDamageCategory
    {
        CATEGORY_0 = 0, // no level exceeded
        CATEGORY_1 = 1, // threshold exceeded
        CATEGORY_2 = 2, // limit exceeded
    };

    explicit CRailTrack(const std::string& name = "Rail Track #");
    CRailTrack(const CRailTrack&) = default;
    CRailTrack& operator=(const CRailTrack&) = default;
    CRailTrack(CRailTrack&&) = default;
    CRailTrack& operator=(CRailTrack&&) = default;
    ~CRailTrack() override = default;

    [[nodiscard]] CRailTrack* Clone() const override { return new CRailTrack(*this); }

    static Tarvex::CVersion Version() { return {1, 1}; }
    static Tarvex::Data::Key KeyID() { return Tarvex::Data::Key::RailTracks; }

    // Settings back to their defaults; the name and the results stay.
    void DefaultValues();

    const std::string& GetSubRailTrackName() const { return m_subName.Get(); }
    void SetSubRailTrackName(const std::string& name) { m_subName.Set(name); }
    int GetCriteria() const { return m_iCriteria; }
    void SetCriteria(int criteria) { m_iCriteria = criteria; }
    int GetPolyline() const { return m_iPolyline; }
    void SetPolyline(int polyline) { m_iPolyline = polyline; }
    double GetPolylineStart() const { return m_dPolylineStart; }
    void SetPolylineStart(const double& value) { m_dPolylineStart = value; }
    double GetPolylineEnd() const { return m_dPolylineEnd; }
    void SetPolylineEnd(const double& value) { m_dPolylineEnd = value; }
    double GetWidth() const { return m_dWidth; }
    void SetWidth(const double& value) { m_dWidth = value; }
    double GetAssessmentInterval() const { return m_dAssessmentInterval; }
    void SetAssessmentInterval(const double& value) { m_dAssessmentInterval = value; }
    ESurfaceType GetSurfaceType() const { return m_surfaceType; }
    void SetSurfaceType(ESurfaceType type) { m_surfaceType = type; }
    bool GetShow() const { return m_bShow; }
    void SetShow(bool show) { m_bShow = show; }
    bool GetLabel() const { return m_bLabel; }
    void SetLabel(bool label) { m_bLabel = label; }
    double GetLength() const { return m_dPolylineEnd - m_dPolylineStart; }

    std::vector<std::vector<SRailResult>>& GetResults() { return m_results; }
    const std::vector<std::vector<SRailResult>>& GetResults() const { return m_results; }

    static bool AreRailTracksSelected(const std::vector<CRailTrack>& tracks);

    // Result store: stage 0-based, point 1-based.
    bool ResultExists(int stage, int point) const;
    bool ResultsExist(int stage) const;
    int NumResults(int stage) const;
    SRailResult& GetResult(int stage, int point);
    const SRailResult& GetResult(int stage, int point) const;
    void SetResult(int stage, int point, const SRailResult& result);
    void SetResults(int stage, const std::vector<SRailResult>& results);
    void DeleteResult(int stage, int first, int last);
    void DeleteResults(int stage);
    // Sizes the store for `count` stage slots with as many default points as the track holds
    // assessment points; nothing shrinks.
    void ResizeResults(int count);
    // Assessment points from start to end at the assessment interval; 0 when the interval
    // gives no finite count.
    int NumAssessmentPoints() const;

    // type: CRailAcceptanceCriteria::ERailAcceptanceCriteriaType.
    bool AnyValidResults(int stage, int type) const;
    double GetMaxResultValue(int stage, int type) const;
    EDamageCategory GetDamageCategory(int stage, const CRailAcceptanceCriteria& criteria, int type) const;

    CRailTrack& Read(const Tarvex::FileIO::CDataFile& file);
    CRailTrack& Read(const Tarvex::FileIO::CDataFile& file, int version) override;
    void Write(Tarvex::FileIO::CDataFile& file) const override;

private:
    Tarvex::Storage<std::string> m_subName;
    int m_iCriteria = 1;
    int m_iPolyline = 1;
    double m_dPolylineStart = 0.0;
    double m_dPolylineEnd = 0.0;
    double m_dWidth = 1.5;
    double m_dAssessmentInterval = 3.0;
    ESurfaceType m_surfaceType = Tarvex::Data::CDisplacementData::Surface;
    bool m_bShow = true;
    bool m_bLabel = true;
    std::vector<std::vector<SRailResult>> m_results;
};
