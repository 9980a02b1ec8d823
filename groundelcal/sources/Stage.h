#pragma once

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/Version.h"
#include "tvdata/model/BasicList.h"
#include "tvdata/model/Entity.h"

#include <string>

// One construction stage: which tunnels, polygonal and circular excavations and imported
// displacement sets act in it (lists of object numbers from 1, or "all"), whether it is
// enabled, and whether smoothed results are calculated for it.
class CStage : public Tarvex::NamedEntity
{
public:
    static constexpr int m_iVer = 4;
    static int GetVersion() { return m_iVer; }
    static Tarvex::CVersion Version() { return {}; }

    CStage();
    CStage(const CStage&) = default;
    CStage& operator=(const CStage&) = default;
    CStage(CStage&&) = default;
    CStage& operator=(CStage&&) = default;
    ~CStage() override = default;

    [[nodiscard]] CStage* Clone() const override { return new CStage(*this); }
    // The record carries its own format number; `version` is not used.
    virtual CStage& Read(const Tarvex::FileIO::CDataFile& file, int version = -1);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;

    // Name, lists and the smoothed-results flag; Enabled is left alone.
    void Empty();

    const Tarvex::Data::CBasicList& GetTunnels() const { return m_Tunnels; }
    Tarvex::Data::CBasicList& GetTunnels() { return m_Tunnels; }
    const Tarvex::Data::CBasicList& GetPolygonalExcavations() const { return m_PolygonalExcavations; }
    Tarvex::Data::CBasicList& GetPolygonalExcavations() { return m_PolygonalExcavations; }
    const Tarvex::Data::CBasicList& GetCircularExcavations() const { return m_CircularExcavations; }
    Tarvex::Data::CBasicList& GetCircularExcavations() { return m_CircularExcavations; }
    const Tarvex::Data::CBasicList& GetImportedDisplacementSets() const { return m_ImportedDisplacementSets; }
    Tarvex::Data::CBasicList& GetImportedDisplacementSets() { return m_ImportedDisplacementSets; }
    void SetTunnels(Tarvex::Data::CBasicList list) { m_Tunnels = std::move(list); }
    void SetPolygonalExcavations(Tarvex::Data::CBasicList list) { m_PolygonalExcavations = std::move(list); }
    void SetCircularExcavations(Tarvex::Data::CBasicList list) { m_CircularExcavations = std::move(list); }
    void SetImportedDisplacementSets(Tarvex::Data::CBasicList list)
    {
        m_ImportedDisplacementSets = std::move(list);
    }

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool b) { m_Enabled = b; }
    bool AreSmoothedResultsCalculated() const { return m_SmoothedResults; }
    void SetSmoothedResults(bool b) { m_SmoothedResults = b; }

    bool operator==(const CStage&) const = default;

private:
    bool m_Enabled = true;
    bool m_SmoothedResults = false;
    Tarvex::Data::CBasicList m_Tunnels;
    Tarvex::Data::CBasicList m_PolygonalExcavations;
    Tarvex::Data::CBasicList m_CircularExcavations;
    Tarvex::Data::CBasicList m_ImportedDisplacementSets;
};
