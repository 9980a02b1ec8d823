#pragma once

#include "groundelcal/damage/utilities/AcceptanceCriteria.h"
#include "groundelcal/damage/utilities/Utility.h"
#include "groundelcal/damage/utilities/UtilityTransect.h"
#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Keys.h"
#include "tvdata/fileio/Version.h"
#include "tvutil/units/Unit.h"

#include <string>
#include <vector>

// A utility that may cross the ground anywhere along a polyline: it is assessed at transects
// laid across the polyline at a regular interval, each a straight run of points centred on it.
class CGenericUtility : public CUtility
{
public:
    using EDamageCategory = CAcceptanceCriteria::EDamageCategory;

    explicit CGenericUtility(const std::string& name = "Generic Utility #");
    CGenericUtility(const CGenericUtility&) = default;
    CGenericUtility& operator=(const CGenericUtility&) = default;
    CGenericUtility(CGenericUtility&&) = default;
    CGenericUtility& operator=(CGenericUtility&&) = default;
    ~CGenericUtility() override = default;

    [[nodiscard]] CGenericUtility* Clone() const override { return new CGenericUtility(*this); }

    static Tarvex::CVersion Version() { return {8, 1}; }
    static Tarvex::Data::Key KeyID() { return Tarvex::Data::Key::GenericUtilities; }

    int GetReadVersion() const { return m_iReadVersion; }
    int GetPolyline() const { return m_iPolyline; }
    void SetPolyline(int polyline) { m_iPolyline = polyline; }
    // Transect length, spacing of the transects and points per transect.
    double GetLength() const { return m_dLength; }
    void SetLength(double length) { m_dLength = length; }
    double GetInterval() const { return m_dInterval; }
    void SetInterval(double interval) { m_dInterval = interval; }
    int GetDispPoints() const { return m_iDispPoints; }
    void SetDispPoints(int points) { m_iDispPoints = points; }

    // Transects are numbered from 1.
    int NumTransects() const { return static_cast<int>(m_transects.size()); }
    CUtilityTransect& GetTransect(int n) { return m_transects[static_cast<std::size_t>(n - 1)]; }
    const CUtilityTransect& GetTransect(int n) const { return m_transects[static_cast<std::size_t>(n - 1)]; }
    void SetTransect(int n, const CUtilityTransect& transect) { GetTransect(n) = transect; }
    void AddTransect(const CUtilityTransect& transect) { m_transects.push_back(transect); }
    void DeleteTransects() { m_transects.clear(); }
    double GetTransectChainage(int n) const { return (n - 1) * m_dInterval; }

    void ResizeHorizontalMovementResults(int stages);
    bool HorizontalMovementResultsExist(int s) const;
    bool UtilityStrainsExist(int s) const;
    bool PulloutAndRotationsExist(int s) const;
    bool ResultsExist(int s) const;

    // "Transect 3: 5.00 m" and its shorter forms; the position in the unit's length unit.
    void GetTransectDescription(std::string& text, int n, const Tarvex::Data::CUnit& unit, bool withWord,
                                bool withNumber) const;
    void GetTransectsDescriptions(std::vector<std::string>& texts, const Tarvex::Data::CUnit& unit,
                                  bool withWord, bool withNumber) const;

    // The worst category over the transects (transects compare unfactored pull-outs and
    // rotations).
    EDamageCategory GetPulloutOrRotationCategory(int s, int type, const CAcceptanceCriteria& criteria) const;
    EDamageCategory GetStrainCategory(int s, int type, const CAcceptanceCriteria& criteria,
                                      bool neglect) const;

    CGenericUtility& Read(const Tarvex::FileIO::CDataFile& file) override;
    void Write(Tarvex::FileIO::CDataFile& file) const override;
    virtual CGenericUtility& ReadOldData(const Tarvex::FileIO::CDataFile& file);

private:
    void ReadTransects(const Tarvex::FileIO::CDataFile& file);

    int m_iReadVersion = 8;
    int m_iPolyline = 1;
    std::vector<CUtilityTransect> m_transects;
    double m_dLength = 10.0;
    double m_dInterval = 10.0;
    int m_iDispPoints = 11;
};
