#pragma once

// What the two segment-combination dialogs do apart from their windows: the stage, building,
// transect and offset lists, the rows of the segment list, which combinations and
// separations are offered, and the marks they set. Every position a list offers belongs to
// the chosen building, so nothing reaches past its stored results.

#include "groundel/core/ids/Commands.h"

#include <functional>
#include <string>
#include <vector>

class GroundelData;
namespace Tarvex::Data
{
class CUnit;
}

namespace Groundel::Dialogs
{

// Control ids (those from 0x8000 without their top bit).
inline constexpr int kIdSegStage = 1076;
inline constexpr int kIdSegSeparateAll = 1119;
inline constexpr int kIdSegBuilding = 1100;
inline constexpr int kIdSegSeparateStage = 1118;
inline constexpr int kIdSegOffset = 1101;
inline constexpr int kIdSegSeparateOffsets = Cmd::WxId(33365);
inline constexpr int kIdSegList = 1132;
inline constexpr int kIdSegCombine = 1135;
inline constexpr int kIdSegSeparate = Cmd::WxId(33366);
inline constexpr int kIdSegTransect = 31651;
inline constexpr int kIdSegTransectPosition = 31652;
inline constexpr int kIdSegSeparateTransects = Cmd::WxId(33367);
// The context menu's items.
inline constexpr int kIdSegMenuCombine = 31806;
inline constexpr int kIdSegMenuSeparate = 31807;
inline constexpr int kIdSegMenuOffsets = Cmd::WxId(33342);
inline constexpr int kIdSegMenuStage = Cmd::WxId(33343);
inline constexpr int kIdSegMenuAll = Cmd::WxId(33344);
inline constexpr int kIdSegMenuTransects = Cmd::WxId(33347);

inline constexpr const char* kIsolatedOne =
    "Segment %s is not part of a contiguous series of selected segments so will not be combined.  Do you wish to continue?";
inline constexpr const char* kIsolatedMany =
    "Segments %s are not part of any contiguous series of selected segments so will not combined.  Do you wish to continue?";

// What a Separate covers: everything, the chosen stage, the chosen building (generic only:
// all its transects), all offsets of the chosen building (generic: of the chosen transect),
// the chosen offset.
enum class ESeparateScope
{
    All,
    Stage,
    Building,
    Offsets,
    Offset
};

// What a Combine of the selection comes to: nothing to combine, the user kept the isolated
// segments by answering No, or the segments to combine (isolated ones left out).
struct SCombineChoice
{
    enum EOutcome
    {
        Refused,
        Declined,
        Combine
    } outcome = Refused;
    std::vector<int> segments;
};

struct SSegmentEnabling
{
    bool all = false;
    bool stage = false;
    bool building = false; // generic only
    bool offsets = false;
    bool offset = false;
    bool combine = false;
};

class CSegmentCombinationLogic
{
public:
    // Recomputes the combined results of one building (1-based), transect (1-based, generic)
    // and offset (0-based) at a stage.
    using Recompute = std::function<void(GroundelData&, int stage, int building, int transect, int offset)>;
    // After every change of marks: the hint and explorer item to send (21 specific, 23 generic).
    using Changed = std::function<void(int code)>;

    // Positions are the document's chart selection (0-based); each is clamped to what the
    // model holds.
    CSegmentCombinationLogic(GroundelData& model, const Tarvex::Data::CUnit& units, bool generic, int stage,
                             int building, int transect, int offset, Recompute recompute, Changed changed);

    bool Generic() const { return m_generic; }
    int Code() const { return m_generic ? 23 : 21; }
    const std::vector<std::string>& StageEntries() const { return m_stages; }
    const std::vector<std::string>& BuildingEntries() const { return m_buildings; }
    const std::vector<std::string>& TransectEntries() const { return m_transects; }
    const std::vector<std::string>& OffsetEntries() const { return m_offsets; }
    int Stage() const { return m_stage; }
    int Building() const { return m_building; }
    int Transect() const { return m_transect; }
    int Offset() const { return m_offset; }

    void ChooseStage(int position);
    // The offset and transect lists are the new building's, their choices kept where it has them.
    void ChooseBuilding(int position);
    void ChooseTransect(int position);
    void ChooseOffset(int position);
    // The chosen transect's distance along the polyline with the length unit.
    std::string TransectPositionText() const;

    static std::vector<std::string> ColumnHeaders(const Tarvex::Data::CUnit& units);
    int NumSegments() const;
    // Segment, start, length, curvature and combined-segment texts of each row.
    std::vector<std::vector<std::string>> Rows() const;
    // The number of the combined segment each row belongs to.
    std::vector<int> CombinedColumn() const;

    // `selected`: 1-based segment numbers in ascending order.
    bool CanCombine(const std::vector<int>& selected) const;
    SSegmentEnabling Enabling(const std::vector<int>& selected) const;
    static std::vector<int> IsolatedSegments(const std::vector<int>& selected);
    // The question before isolated segments are left out, or empty when there are none.
    static std::string IsolatedQuestion(const std::vector<int>& isolated);
    // Whether and what to combine of the selection; asks (through the prompt service) before
    // isolated segments are left out.
    SCombineChoice ChooseCombination(std::vector<int> selected) const;
    // Marks the selected segments (isolated ones already left out) as one combined segment,
    // ends it before the next segment, and recomputes the combined results.
    void Combine(const std::vector<int>& selected);
    std::string SeparateQuestion(ESeparateScope scope) const;
    void Separate(ESeparateScope scope);

private:
    bool Mark(int segment) const;
    // Sets segment s's start mark at every level the dialog works on.
    void SetMark(int segment, bool mark);
    bool CombinedExist(int stage, int building, int transect, int offset) const;
    void RebuildBuildingLists();

    GroundelData& m_model;
    const Tarvex::Data::CUnit& m_units;
    bool m_generic;
    Recompute m_recompute;
    Changed m_changed;
    std::vector<std::string> m_stages;
    std::vector<std::string> m_buildings;
    std::vector<std::string> m_transects;
    std::vector<std::string> m_offsets;
    int m_stage = 0;
    int m_building = 0;
    int m_transect = 0;
    int m_offset = 0;
};

} // namespace Groundel::Dialogs
