#pragma once

#include "groundelcal/damage/buildings/BuildingDamageResult.h"
#include "groundelcal/damage/buildings/MovementStore.h"
#include "tvdata/geometry/Vec.h"
#include "tvdata/model/GeoDispResult.h"

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace Tarvex::FileIO
{
class CDataFile;
}

// One straight row of result points laid across the footprint of a generic building. For
// every stage it holds the movements at its points (horizontal movements) and at the points
// raised by each vertical offset of the building (vertical movements), and the damage results
// per vertical offset and L/H value, once per segment as computed and once after the user's
// segment combinations.
//
// Indices: stage, vertical offset and L/H value 0-based; points and segments 1-based. Entries
// of every level may exist and be empty. Get members do not check their numbers (they throw
// std::out_of_range for one that is not there); use the Exists and Num members first.
class CBuildingTransect
{
public:
    using SegmentResults = std::vector<CBuildingDamageResult>;
    using LOverHResults = std::vector<SegmentResults>;  // per L/H value
    using OffsetResults = std::vector<LOverHResults>;   // per vertical offset
    using MovementResults = std::vector<Tarvex::Data::GeoDispResult>;

    static constexpr int m_iVer = 3;
    static int GetVersion() { return m_iVer; }

    CBuildingTransect() = default;
    CBuildingTransect(const CBuildingTransect&) = default;
    CBuildingTransect& operator=(const CBuildingTransect&) = default;
    CBuildingTransect(CBuildingTransect&&) = default;
    CBuildingTransect& operator=(CBuildingTransect&&) = default;
    virtual ~CBuildingTransect() = default;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    // Where the transect crosses the building's polyline; NaN until it is laid.
    Vec3<double> GetPolyineIntersection() const { return m_intersection; }
    void SetPolylineIntersection(const Vec3<double>& point) { m_intersection = point; }

    // ---- points: the horizontal movement results of a stage, from one end to the other
    void AddResult(int stage, const Tarvex::Data::GeoDispResult& result);
    int NumberOfPoints(int stage) const { return NumHorizontalMovementResults(stage); }
    double GetX(int stage, int point) const { return GetHorizontalMovementResult(stage, point).GetXpoint(); }
    double GetY(int stage, int point) const { return GetHorizontalMovementResult(stage, point).GetYpoint(); }
    double GetZ(int stage, int point) const { return GetHorizontalMovementResult(stage, point).GetZpoint(); }
    Vec3<double> GetPoint(int stage, int point) const { return GetHorizontalMovementResult(stage, point).GetPoint(); }
    void MoveBy(int stage, int point, const Vec3<double>& d);
    // One point, or both ends level within 1e-4 (also true without points).
    bool IsHorizontal(int stage) const;
    // Distance between the first and last points, in space and in plan; 0 without two points.
    double GetLength(int stage) const;
    double GetTransectPlanLength(int stage) const;

    bool HorizontalMovementResultExists(int stage, int point) const;
    int NumHorizontalMovementResults(int stage) const;
    const Tarvex::Data::GeoDispResult& GetHorizontalMovementResult(int stage, int point) const;
    Tarvex::Data::GeoDispResult& GetHorizontalMovementResult(int stage, int point);
    void SetHorizontalMovementResult(int stage, int point, const Tarvex::Data::GeoDispResult& result);
    // Points first..last; last -1 removes `first` alone.
    void DeleteHorizontalMovementResult(int stage, int first, int last);
    // Empties the stage's list; the stage entry stays.
    void ClearHorizontalMovementResults(int stage);
    // Grows (never shrinks) to `stages` entries of `points` results each.
    void ResizeHorizontalMovementResults(int stages, int points);
    // Removes every stage entry of the horizontal movement results.
    void RemoveResults() { m_movements.horizontal.clear(); }

    // ---- vertical movement results, per vertical offset
    bool VerticalMovementResultExists(int stage, int offset, int point) const;
    int NumVerticalMovementResults(int stage, int offset) const;
    const Tarvex::Data::GeoDispResult& GetVerticalMovementResult(int stage, int offset, int point) const;
    Tarvex::Data::GeoDispResult& GetVerticalMovementResult(int stage, int offset, int point);
    void SetVerticalMovementResult(int stage, int offset, int point, const Tarvex::Data::GeoDispResult& result);
    void DeleteVerticalMovementResult(int stage, int offset, int first, int last);
    // Removes the stage's offset entries; the stage entry stays.
    void ClearVerticalMovementResults(int stage);
    void ResizeVerticalMovementResults(int stages, int offsets, int points);
    void ClearMovementResults(int stage);

    // ---- damage results; `combined` selects the results of the user's segment combinations
    void SetBuildingDamageResults(int stage, bool combined, OffsetResults results);
    void SetBuildingDamageResults(int stage, bool combined, int offset, int lh, SegmentResults results);
    void SetBuildingDamageResult(int stage, bool combined, int offset, int lh, int segment,
                                 const CBuildingDamageResult& result);
    // The list, created empty when missing.
    const SegmentResults& GetBuildingDamageResults(int stage, bool combined, int offset, int lh);
    const CBuildingDamageResult& GetBuildingDamageResult(int stage, bool combined, int offset, int lh,
                                                         int segment) const;
    CBuildingDamageResult& GetBuildingDamageResult(int stage, bool combined, int offset, int lh, int segment);
    int NumBuildingDamageResults(int stage, bool combined, int offset, int lh) const;
    // The count of the offset's first L/H list.
    int NumBuildingDamageResults(int stage, bool combined, int offset) const;
    bool BuildingDamageResultExists(int stage, bool combined, int offset, int lh, int segment) const;
    bool BuildingDamageResultExists(int stage, bool combined, int offset, int lh) const;
    // Whether one of the L/H values 0..numLOverH-1 has a result at this stage and offset.
    bool AnyBuildingDamageResultExistsForAnOffset(int stage, bool combined, int offset, int numLOverH) const;
    void DeleteBuildingDamageResult(int stage, bool combined, int offset, int lh, int first, int last);
    // Removes the L/H lists of the offset; the offset entry stays.
    void DeleteBuildingDamageResultsForAnOffset(int stage, bool combined, int offset);
    // Empties the stage entry, or every stage entry for -1; the entries stay.
    void DeleteBuildingDamageResults(int stage, bool combined);
    // The largest tensile strain of the list; 0 for an empty or missing list.
    double GetMaximumTensileStrain(int stage, bool combined, int offset, int lh) const;
    // Whether the user has joined a per-segment result to the one before it (-1: any).
    bool CombinedSegmentsExist(int stage, int offset) const;
    // The largest damage category of the stage (of every stage for -1); 0 without results.
    int GetMaxBuildingDamageCategory(int stage, bool combined) const;

    // ---- movements along and across the transect (plan direction from its first point to
    // its last); 0 for a stage without points
    double GetDisplacementParallelToTransect(int stage, const Tarvex::Data::GeoDispResult& result) const;
    double GetDisplacementPerpendicularToTransect(int stage, const Tarvex::Data::GeoDispResult& result) const;
    // Extremes of the vertical movement at the stage and offset; -/+DBL_MAX without results.
    double GetMaxDisplacementVertical(int stage, int offset) const;
    double GetMinDisplacementVertical(int stage, int offset) const;
    // Extremes of the movement along the transect at the stage's points (the offset plays no
    // part); -/+DBL_MAX without points.
    double GetMaxDisplacementHorizontalParallelToTransect(int stage, int offset) const;
    double GetMinDisplacementHorizontalParallelToTransect(int stage, int offset) const;

    virtual CBuildingTransect& Read(const Tarvex::FileIO::CDataFile& file);
    virtual void Write(Tarvex::FileIO::CDataFile& file) const;

    bool operator==(const CBuildingTransect& other) const;

private:
    using DamageStore = std::vector<OffsetResults>; // per stage

    const DamageStore& Damage(bool combined) const { return m_damage[combined ? 1 : 0]; }
    DamageStore& Damage(bool combined) { return m_damage[combined ? 1 : 0]; }
    const SegmentResults* FindSegments(int stage, bool combined, int offset, int lh) const;
    SegmentResults* MakeSegments(int stage, bool combined, int offset, int lh);
    template <class Compare>
    double VerticalExtreme(int stage, int offset, double start, Compare better) const;
    template <class Compare>
    double ParallelExtreme(int stage, double start, Compare better) const;
    double AlongOrAcross(int stage, const Tarvex::Data::GeoDispResult& result, bool along) const;
    void ReadDamageAndMovements(const Tarvex::FileIO::CDataFile& file, int count);

    std::string m_name;
    CBuildingMovementStore m_movements;
    std::array<DamageStore, 2> m_damage; // per-segment, combined
    Vec3<double> m_intersection{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::quiet_NaN()};
};
