/*
 * Collects, for one building, which segment governs each of five summary parameters.
 * GroundelBuildingSummary keeps a fixed array of CCriticalSegmentInformation, indexed by
 * EParameters, and whoever evaluates the building fills it through SetCriticalSegInfo. Nothing is
 * calculated or checked against other members here. The getters of the summary return copies, so
 * changing an entry means getting it, altering the copy and setting it again.
 */
#pragma once

#include <array>
#include <string>

// What the building-damage export reports for one summary parameter of a building: the
// segment that governs it. -1 and "-" mark a parameter for which no segment was found.
class CCriticalSegmentInformation
{
public:
    CCriticalSegmentInformation() = default;
    CCriticalSegmentInformation(const CCriticalSegmentInformation&) = default;
    CCriticalSegmentInformation(CCriticalSegmentInformation&&) = default;
    CCriticalSegmentInformation& operator=(const CCriticalSegmentInformation&) = default;
    CCriticalSegmentInformation& operator=(CCriticalSegmentInformation&&) = default;
    ~CCriticalSegmentInformation() = default;

    const std::string& GetCriticalSubBuilding() const { return m_criticalSubBuilding; }
    // Chosen for non-const objects and returns a copy, whereas the const overload returns a
    // reference to the member. A name fetched here does not follow a later SetCriticalSubBuilding.
    std::string GetCriticalSubBuilding() { return m_criticalSubBuilding; }
    std::string GetCriticalCurvature() const { return m_criticalCurvature; }
    double GetStart() const { return m_start; }
    double GetEnd() const { return m_end; }
    int GetCriticalVerticalOffset() const { return m_criticalVerticalOffset; }
    int GetCriticalSegment() const { return m_criticalSegment; }
    int GetDamageCategory() const { return m_damageCategory; }
    double GetMaxSettlement() const { return m_maxSettlement; }
    double GetMaxSlope() const { return m_maxSlope; }
    double GetMaxTensileStrain() const { return m_maxTensileStrain; }
    double GetMaxCurvature() const { return m_maxCurvature; }

    void SetCriticalSubBuilding(std::string value) { m_criticalSubBuilding = std::move(value); }
    void SetCriticalCurvature(std::string value) { m_criticalCurvature = std::move(value); }
    void SetStart(double value) { m_start = value; }
    void SetEnd(double value) { m_end = value; }
    void SetMaxSettlement(double value) { m_maxSettlement = value; }
    void SetMaxSlope(double value) { m_maxSlope = value; }
    void SetMaxTensileStrain(double value) { m_maxTensileStrain = value; }
    void SetMaxCurvature(double value) { m_maxCurvature = value; }
    // Stored as given. The first offset is 0 but the first segment is 1, so the two setters must
    // not be fed from one shared counter.
    void SetCriticalVerticalOffset(int value) { m_criticalVerticalOffset = value; }
    void SetCriticalSegment(int value) { m_criticalSegment = value; }
    void SetDamageCategory(int value) { m_damageCategory = value; }

    bool operator==(const CCriticalSegmentInformation&) const = default;

private:
    // Starts empty, unlike the curvature text with its "-".
    std::string m_criticalSubBuilding;
    std::string m_criticalCurvature = "-";
    double m_start = -1.0;
    double m_end = -1.0;
    int m_criticalVerticalOffset = -1; // 0-based
    // Real segments count from 1, which makes this the clearest test for an unfilled entry; a
    // double of -1.0 might be a genuine value.
    int m_criticalSegment = -1;        // 1-based
    int m_damageCategory = -1;
    double m_maxSettlement = -1.0;
    double m_maxSlope = -1.0;
    double m_maxTensileStrain = -1.0;
    double m_maxCurvature = -1.0;
};

// One building's summary: its name, a log text printed instead of critical segments when
// there are none, and the critical segment of each summary parameter.
class GroundelBuildingSummary
{
public:
    enum EParameters : int
    {
        // The values serve as indexes into m_critical and follow the order of
        // PARAMETERS_STRING_IDS. MinRadiusOfCurvatureHogging is 3, so its caption is the fourth
        // id, 3702.
        MaxSlope = 0,
        MaxSettlement = 1,
        MaxTensileStrain = 2,
        MinRadiusOfCurvatureHogging = 3,
        MinRadiusOfCurvatureSagging = 4
    };
    // Kept by hand: a new parameter needs this count, an enum value and a caption id. Raising the
    // count alone still compiles and leaves the last caption id at 0.
    static constexpr int NumParameters = 5;

    // String resources of the parameter captions, in parameter order.
    static constexpr std::array<unsigned, NumParameters> PARAMETERS_STRING_IDS = {3864, 3865, 3854, 3702, 3703};

    GroundelBuildingSummary() = default;
    GroundelBuildingSummary(const GroundelBuildingSummary&) = default;
    GroundelBuildingSummary(GroundelBuildingSummary&&) = default;
    GroundelBuildingSummary& operator=(const GroundelBuildingSummary&) = default;
    GroundelBuildingSummary& operator=(GroundelBuildingSummary&&) = default;
    ~GroundelBuildingSummary() = default;

    std::string GetBuildingName() const { return m_buildingName; }
    void SetBuildingName(std::string name) { m_buildingName = std::move(name); }
    std::string GetLog() const { return m_log; }
    void SetLog(std::string log) { m_log = std::move(log); }

    // The index must lie in 0..4.
    CCriticalSegmentInformation GetCriticalSegInfo(int index) const { return m_critical.at(index); }
    void SetCriticalSegInfo(CCriticalSegmentInformation info, EParameters index)
    {
        // at() throws std::out_of_range for an index outside the array. A negative one becomes a
        // huge unsigned number and throws as well.
        m_critical.at(index) = std::move(info);
    }

    bool operator==(const GroundelBuildingSummary&) const = default;

private:
    std::string m_buildingName;
    std::string m_log;
    // Each entry starts in its "no segment found" state, so parameters that are not set need no
    // extra handling.
    std::array<CCriticalSegmentInformation, NumParameters> m_critical;
};
