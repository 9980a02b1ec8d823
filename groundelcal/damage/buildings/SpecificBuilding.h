#pragma once

#include "groundelcal/damage/buildings/BuildingDamageProperties.h"
#include "groundelcal/damage/buildings/BuildingDamageResult.h"
#include "groundelcal/damage/buildings/MovementStore.h"
#include "tvdata/fileio/DataRecord.h"
#include "tvdata/model/Entity.h"
#include "tvdata/model/GeoDispResult.h"

#include <array>
#include <string>
#include <vector>

// One building (or one part of a building, a sub-building) assessed along the stretch of a
// displacement line between two distances from the line's start, rising by its height. It
// holds the movements and the damage results of every stage and vertical offset.
//
// Indices: stage 0 is the base model (-1 means every stage where a member says so); vertical
// offsets are 0-based positions in the damage properties' list; segments and locations are
// numbered from 1. The four result stores are independent and may hold different numbers of
// stage entries.
class CSpecificBuilding : public Tarvex::NamedEntity, public Tarvex::Data::IDataRecord
{
public:
    using SegmentResults = std::vector<CBuildingDamageResult>;
    using OffsetResults = std::vector<SegmentResults>; // per vertical offset
    using MovementResults = std::vector<Tarvex::Data::GeoDispResult>;

    static Tarvex::Data::Key KeyID() { return Tarvex::Data::Key::SpecificBuildings; }
    static Tarvex::CVersion Version() { return Tarvex::CVersion(7, 1); }
    static constexpr int m_iVer = 7;

    CSpecificBuilding();
    CSpecificBuilding(const CSpecificBuilding&) = default;
    CSpecificBuilding& operator=(const CSpecificBuilding&) = default;
    CSpecificBuilding(CSpecificBuilding&&) = default;
    CSpecificBuilding& operator=(CSpecificBuilding&&) = default;
    ~CSpecificBuilding() override = default;
    [[nodiscard]] CSpecificBuilding* Clone() const override { return new CSpecificBuilding(*this); }

    // Defaults back, results gone; show and label stay.
    void Empty();
    // The damage results of the stage in both sets, then its movement results.
    void DeleteResults(int stage);

    const std::string& GetSubBuildingName() const { return m_subBuildingName; }
    void SetSubBuildingName(std::string name) { m_subBuildingName = std::move(name); }
    // 1-based number of the model's displacement line.
    int GetLine() const { return m_line; }
    void SetLine(int line) { m_line = line; }
    double GetLineStart() const { return m_lineStart; }
    void SetLineStart(double value) { m_lineStart = value; }
    double GetLineEnd() const { return m_lineEnd; }
    void SetLineEnd(double value) { m_lineEnd = value; }
    double GetLength() const { return m_lineEnd - m_lineStart; }
    double GetHeight() const { return m_height; }
    void SetHeight(double value) { m_height = value; }
    const CBuildingDamageProperties& GetBuildingDamageProperties() const { return m_properties; }
    CBuildingDamageProperties& GetBuildingDamageProperties() { return m_properties; }
    void SetBuildingDamageProperties(CBuildingDamageProperties properties) { m_properties = std::move(properties); }
    bool GetShow() const { return m_show; }
    void SetShow(bool show) { m_show = show; }
    bool GetLabel() const { return m_label; }
    void SetLabel(bool label) { m_label = label; }

    // ---- damage results; `combined` selects the results of the user's segment combinations
    // Results at [stage][offset]; with stage -1 the sum over every stage.
    int NumBuildingDamageResults(int stage, bool combined, int offset) const;
    bool BuildingDamageResultExists(int stage, bool combined, int offset, int segment) const;
    bool BuildingDamageResultExists(int stage, bool combined, int offset) const;
    // Whether some vertical offset of the damage properties has a result.
    bool BuildingDamageResultExists(int stage, bool combined) const;
    // Whether some stored offset list of the stage (of any stage for -1) holds a result.
    bool BuildingDamageResultsExist(int stage, bool combined) const;
    // The result must exist (see BuildingDamageResultExists).
    const CBuildingDamageResult& GetBuildingDamageResult(int stage, bool combined, int offset, int segment) const;
    // The list at [stage][offset], created empty when missing.
    const SegmentResults& GetBuildingDamageResults(int stage, bool combined, int offset);
    void SetBuildingDamageResults(int stage, bool combined, const OffsetResults& results);
    void SetBuildingDamageResults(int stage, bool combined, int offset, const SegmentResults& results);
    void SetBuildingDamageResult(int stage, bool combined, int offset, int segment,
                                 const CBuildingDamageResult& result);
    // Segments first..last; last -1 removes `first` alone.
    void DeleteBuildingDamageResult(int stage, bool combined, int offset, int first, int last);
    // -1 removes every stage entry; a stored stage is emptied (its entry stays).
    void DeleteBuildingDamageResults(int stage, bool combined);
    void DeleteBuildingDamageResults(int stage);
    // The largest damage category of the stage (of every stage for -1); 0 when there is none.
    int GetMaxBuildingDamageCategory(int stage, bool combined) const;
    // Whether the user has joined a segment to the one before it (-1: any stage or offset).
    bool CombinedSegmentsExist(int stage, int offset) const;

    // ---- maxima over the per-segment results of one stage and offset: the value of largest
    // magnitude, signed; on equal magnitudes the later segment wins; 0 without segments
    double GetMaxDeflnRatio(int stage, int offset) const;
    double GetMaxHorizStrain(int stage, int offset) const;
    double GetMaxSlope(int stage, int offset) const;
    double GetMaxGradientOfVDispCurve(int stage, int offset) const;
    double GetMaxSettlement(int stage, int offset) const;
    double GetMaxTensileStrain(int stage, int offset) const;
    double GetMaxGradientOfHDispCurve(int stage, int offset) const;
    // Largest magnitude of the maximum curvature among the segments of that curvature; >= 0.
    double GetMaxCurvature(int stage, int offset, Tarvex::GeoGlobal::ECurvature curvature) const;
    // Largest damage category; -1 without segments.
    int GetMaxDamageCategory(int stage, int offset) const;
    bool GetMaxGradientOfHDispCurveSet(int stage, int offset) const;
    bool GetMaxGradientOfVDispCurveSet(int stage, int offset) const;

    // ---- movement results at the line's locations: vertical ones per offset, horizontal ones
    int NumVerticalMovementResults(int stage, int offset) const;
    bool VerticalMovementResultExists(int stage, int offset, int location) const;
    bool VerticalMovementResultExists(int stage, int offset) const;
    const Tarvex::Data::GeoDispResult& GetVerticalMovementResult(int stage, int offset, int location) const;
    Tarvex::Data::GeoDispResult& GetVerticalMovementResult(int stage, int offset, int location);
    void SetVerticalMovementResult(int stage, int offset, int location, const Tarvex::Data::GeoDispResult& result);
    void DeleteVerticalMovementResult(int stage, int offset, int first, int last);
    void DeleteVerticalMovementResults(int stage);
    // Grows (never shrinks) to `stages` entries, each with an entry per vertical offset of
    // `locations` results.
    void ResizeVerticalMovementResults(int stages, int locations);

    int NumHorizontalMovementResults(int stage) const;
    bool HorizontalMovementResultExists(int stage, int location) const;
    const Tarvex::Data::GeoDispResult& GetHorizontalMovementResult(int stage, int location) const;
    Tarvex::Data::GeoDispResult& GetHorizontalMovementResult(int stage, int location);
    void SetHorizontalMovementResult(int stage, int location, const Tarvex::Data::GeoDispResult& result);
    void DeleteHorizontalMovementResult(int stage, int first, int last);
    void DeleteHorizontalMovementResults(int stage);
    void ResizeHorizontalMovementResults(int stages, int locations);

    void DeleteMovementResults(int stage);

    // ---- data file
    CSpecificBuilding& Read(const Tarvex::FileIO::CDataFile& file);
    CSpecificBuilding& Read(const Tarvex::FileIO::CDataFile& file, int) override { return Read(file); }
    void Write(Tarvex::FileIO::CDataFile& file) const override;
    // Record versions 1 to 4, which held the damage properties as fields of their own and
    // results of one stage only.
    virtual CSpecificBuilding& ReadBuildingWithoutCBDProperties(const Tarvex::FileIO::CDataFile& file, int version);

    bool operator==(const CSpecificBuilding& other) const;

private:
    using DamageStore = std::vector<OffsetResults>; // per stage

    const DamageStore& Damage(bool combined) const { return m_damage[combined ? 1 : 0]; }
    DamageStore& Damage(bool combined) { return m_damage[combined ? 1 : 0]; }
    const SegmentResults* FindSegments(int stage, bool combined, int offset) const;
    template <class T>
    T MaxByMagnitude(int stage, int offset, T empty, T (CBuildingDamageResult::*value)() const) const;

    std::string m_subBuildingName;
    int m_line = 1;
    double m_lineStart = 0.0;
    double m_lineEnd = 0.0;
    double m_height = 10.0;
    std::array<DamageStore, 2> m_damage; // per-segment, combined
    CBuildingMovementStore m_movements;
    CBuildingDamageProperties m_properties;
    bool m_show = true;
    bool m_label = false;
};
