#pragma once

#include "groundelcal/damage/buildings/BuildingDamageProperties.h"
#include "groundelcal/damage/buildings/BuildingTransect.h"
#include "tvdata/fileio/DataRecord.h"
#include "tvdata/model/Entity.h"

#include <string>
#include <vector>

namespace Tarvex::Data
{
class CUnit;
}

// A building known only by its footprint, a polyline of the model. Its damage is assessed
// along transects laid across the polyline at a fixed interval, for every value of a list of
// length-to-height ratios and every vertical offset of its damage properties. It owns the
// transects with all their results.
class CGenericBuilding : public Tarvex::NamedEntity, public Tarvex::Data::IDataRecord
{
public:
    static Tarvex::Data::Key KeyID() { return Tarvex::Data::Key::GenericBuildings; }
    static Tarvex::CVersion Version() { return Tarvex::CVersion(7, 1); }
    static constexpr int m_iVer = 7;

    explicit CGenericBuilding(const std::string& name = "Generic Building #");
    CGenericBuilding(const CGenericBuilding&) = default;
    CGenericBuilding& operator=(const CGenericBuilding&) = default;
    CGenericBuilding(CGenericBuilding&&) = default;
    CGenericBuilding& operator=(CGenericBuilding&&) = default;
    ~CGenericBuilding() override = default;
    [[nodiscard]] CGenericBuilding* Clone() const override { return new CGenericBuilding(*this); }

    // 1-based number of the model polyline that is the footprint.
    int GetPolyline() const { return m_polyline; }
    void SetPolyline(int polyline) { m_polyline = polyline; }
    // Length of each transect.
    double GetLength() const { return m_length; }
    void SetLength(double length) { m_length = length; }
    // Spacing of the transects along the polyline.
    double GetInterval() const { return m_interval; }
    void SetInterval(double interval) { m_interval = interval; }
    // Points per transect.
    int GetDispPoints() const { return m_dispPoints; }
    void SetDispPoints(int points) { m_dispPoints = points; }
    bool GetShow() const { return m_show; }
    void SetShow(bool show) { m_show = show; }
    bool GetLabel() const { return m_label; }
    void SetLabel(bool label) { m_label = label; }
    // The record version found by the last binary read.
    int GetReadVersion() const { return m_readVersion; }
    const CBuildingDamageProperties& GetBuildingDamageProperties() const { return m_properties; }
    void SetBuildingDamageProperties(CBuildingDamageProperties properties) { m_properties = std::move(properties); }

    // ---- L/H values, numbered from 1 by these members (the result stores index them from 0)
    int NumLOverH() const { return static_cast<int>(m_lOverH.size()); }
    double GetLOverH(int number) const { return m_lOverH.at(static_cast<std::size_t>(number - 1)); }
    void GetLOverH(std::vector<double>& values) const { values = m_lOverH; }
    void SetLOverH(const std::vector<double>& values) { m_lOverH = values; }
    // The list as text: "0.5,1,2".
    void GetLOverH(std::string& text) const;
    std::string StringifyLOverH(int number) const;
    // The logarithmic subdivision from 0.1 to 10 that new buildings are offered.
    static void GetDefaultLOverH(std::vector<double>& values);
    // The default list as text, each value cut to two decimal places.
    static void GetDefaultLOverH(std::string& text);
    bool IsAnyLOverHZero() const;
    bool IsAnyLOverHNegative() const;

    // ---- transects, numbered from 1
    int NumTransects() const { return static_cast<int>(m_transects.size()); }
    const CBuildingTransect& GetTransect(int number) const
    {
        return m_transects.at(static_cast<std::size_t>(number - 1));
    }
    CBuildingTransect& GetTransect(int number) { return m_transects.at(static_cast<std::size_t>(number - 1)); }
    void SetTransect(int number, const CBuildingTransect& transect) { GetTransect(number) = transect; }
    void AddTransect(const CBuildingTransect& transect) { m_transects.push_back(transect); }
    void DeleteTransects() { m_transects.clear(); }
    // Distance of the transect from the start of the polyline.
    double GetTransectChainage(int number) const { return (number - 1) * m_interval; }
    void ResizeHorizontalMovementResults(int stages);
    void ResizeVerticalMovementResults(int stages);

    // ---- results over transects (transect numbers from 1; stage, offset and L/H from 0)
    // The largest tensile strain of the transect at the stage and offset over every L/H value,
    // or for one; 0 when the transect has no per-segment results there.
    double GetMaximumTensileStrain_Offset(int stage, int transect, int offset, bool combined) const;
    double GetMaximumTensileStrain_Offset_Height(int stage, int transect, int offset, int lh, bool combined) const;
    // -1 for stage, transect or offset means any.
    bool CombinedSegmentsExist(int stage, int transect, int offset) const;
    int GetMaxBuildingDamageCategory(int stage, bool combined) const;
    double GetMaxDisplacementVertical(int stage, int transect, int offset) const;
    double GetMinDisplacementVertical(int stage, int transect, int offset) const;
    double GetMaxDisplacementHorizontal(int stage, int transect, int offset) const;
    double GetMinDisplacementHorizontal(int stage, int transect, int offset) const;

    // ---- captions: "Transect 2: 10.000m", "L/H 1: 0.500" and their shorter forms
    void GetTransectDescription(std::string& text, int transect, const Tarvex::Data::CUnit& unit, bool withWord,
                                bool withNumber) const;
    void GetTransectsDescriptions(std::vector<std::string>& texts, const Tarvex::Data::CUnit& unit, bool withWord,
                                  bool withNumber) const;
    void GetLOverHDescription(std::string& text, int lh, bool withWord, bool withNumber) const;
    void GetLOverHDescriptions(std::vector<std::string>& texts, bool withWord, bool withNumber) const;

    CGenericBuilding& Read(const Tarvex::FileIO::CDataFile& file);
    CGenericBuilding& Read(const Tarvex::FileIO::CDataFile& file, int) override { return Read(file); }
    void Write(Tarvex::FileIO::CDataFile& file) const override;

    bool operator==(const CGenericBuilding& other) const;

private:
    int m_polyline = 1;
    std::vector<double> m_lOverH;
    std::vector<CBuildingTransect> m_transects;
    CBuildingDamageProperties m_properties;
    int m_readVersion = m_iVer;
    double m_length = 10.0;
    double m_interval = 10.0;
    int m_dispPoints = 11;
    bool m_show = true;
    bool m_label = false;
};
