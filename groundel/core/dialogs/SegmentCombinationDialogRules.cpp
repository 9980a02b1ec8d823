/*
 * Lets the user join neighbouring building damage segments into combined ones and separate them
 * again, for one stage, building, transect and offset. The current choice is held as 0-based list
 * positions, and a new building rebuilds the transect and offset lists that depend on it. A
 * combination is stored only as start marks on the segments: a marked segment opens a group and
 * unmarked ones continue it. Combine rewrites those marks, removes the old combined results, has
 * them recomputed and then reports the change. Separate hands a scope to the model, with -1
 * standing for everything at a level.
 */
#include "groundel/core/dialogs/SegmentCombinationDialogRules.h"
#include "tvutil/format/DisplayText.h"

#include "groundel/core/dialogs/JoinIndexList.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>

namespace Groundel::Dialogs
{

namespace
{

// An empty list also gives 0, so position 0 does not prove that an entry exists; users of the
// position check the list or the model's count as well.
int Clamp(int position, const std::vector<std::string>& entries)
{
    return entries.empty() ? 0 : std::clamp(position, 0, static_cast<int>(entries.size()) - 1);
}

} // namespace

CSegmentCombinationLogic::CSegmentCombinationLogic(GroundelData& model, const Tarvex::Data::CUnit& units, bool generic,
                                                   int stage, int building, int transect, int offset,
                                                   Recompute recompute, Changed changed)
    : m_model(model), m_units(units), m_generic(generic), m_recompute(std::move(recompute)),
      m_changed(std::move(changed))
{
    model.GetStagesDescriptions(m_stages, false, true, false);
    const int count = generic ? model.NumGenericBuildings() : model.NumSpecificBuildings();
    for (int i = 1; i <= count; ++i)
    {
        std::string text;
        if (generic)
        {
            model.GetGenericBuildingDescription(text, i, false, true);
        }
        else
        {
            model.GetSpecificBuildingDescription(text, i, true, false, true);
        }
        m_buildings.push_back(text);
    }
    m_stage = Clamp(stage, m_stages);
    m_building = Clamp(building, m_buildings);
    // Stored unclamped because their lists do not exist yet; RebuildBuildingLists fills the lists
    // and clamps both.
    m_transect = transect;
    m_offset = offset;
    RebuildBuildingLists();
}

void CSegmentCombinationLogic::RebuildBuildingLists()
{
    m_offsets.clear();
    m_transects.clear();
    // Buildings are numbered from 1 in the model. With no buildings the position is 0 and b is 1,
    // which the count checks below catch, leaving both lists empty.
    const int b = m_building + 1;
    const CBuildingDamageProperties* properties = nullptr;
    if (m_generic && b <= m_model.NumGenericBuildings())
    {
        const CGenericBuilding& g = m_model.GetGenericBuilding(b);
        properties = &g.GetBuildingDamageProperties();
        for (int t = 1; t <= g.NumTransects(); ++t)
        {
            m_transects.push_back(fmt::sprintf("%i", t));
        }
    }
    else if (!m_generic && b <= m_model.NumSpecificBuildings())
    {
        properties = &m_model.GetSpecificBuilding(b).GetBuildingDamageProperties();
    }
    if (properties)
    {
        const double f = m_units.Conversion(Tarvex::dimLength);
        const std::string label = m_units.Label(Tarvex::dimLength, false, false);
        for (int o = 1; o <= properties->NumberOfVerticalOffsets(); ++o)
        {
            m_offsets.push_back(Tarvex::DisplaySprintf("%.3f %s", properties->GetVerticalOffset(o) * f, label));
        }
    }
    // The old positions are kept where they still fit: offset position 3 becomes 1 when the new
    // building has two offsets. A specific building has no transects, so its transect position
    // becomes 0.
    m_offset = Clamp(m_offset, m_offsets);
    m_transect = Clamp(m_transect, m_transects);
}

void CSegmentCombinationLogic::ChooseStage(int position)
{
    m_stage = Clamp(position, m_stages);
}

void CSegmentCombinationLogic::ChooseBuilding(int position)
{
    m_building = Clamp(position, m_buildings);
    // The offsets and transects belong to the building, so they must be rebuilt before the next
    // query uses their positions.
    RebuildBuildingLists();
}

void CSegmentCombinationLogic::ChooseTransect(int position)
{
    m_transect = Clamp(position, m_transects);
}

void CSegmentCombinationLogic::ChooseOffset(int position)
{
    m_offset = Clamp(position, m_offsets);
}

std::string CSegmentCombinationLogic::TransectPositionText() const
{
    const int b = m_building + 1;
    // The first transect lies at distance 0: with an interval of 2.5 m, position 3 gives 7.5 m
    // before conversion. A specific building gives 0.
    const double interval = m_generic && b <= m_model.NumGenericBuildings() ? m_model.GetGenericBuilding(b).GetInterval() : 0;
    return Tarvex::DisplaySprintf("%.3f", interval * m_transect * m_units.Conversion(Tarvex::dimLength)) +
           m_units.Label(Tarvex::dimLength, false, false);
}

std::vector<std::string> CSegmentCombinationLogic::ColumnHeaders(const Tarvex::Data::CUnit& units)
{
    const std::string unit = units.UnitString(Tarvex::dimLength, true);
    return {"Segment", "Start " + unit, "Length " + unit, "Curvature", "Combined Segment"};
}

int CSegmentCombinationLogic::NumSegments() const
{
    const int b = m_building + 1;
    // Without offsets the clamped position 0 refers to nothing, so the results are not asked for.
    if (m_offsets.empty())
    {
        return 0;
    }
    if (!m_generic)
    {
        return b <= m_model.NumSpecificBuildings()
                   ? m_model.GetSpecificBuilding(b).NumBuildingDamageResults(m_stage, false, m_offset)
                   : 0;
    }
    if (b > m_model.NumGenericBuildings() || m_transects.empty())
    {
        return 0;
    }
    // Level 0 of L/H is read on behalf of all levels, which works because SetMark writes the same
    // mark to every level that has the segment.
    return m_model.GetGenericBuilding(b).GetTransect(m_transect + 1).NumBuildingDamageResults(m_stage, false, m_offset, 0);
}

bool CSegmentCombinationLogic::Mark(int segment) const
{
    const int b = m_building + 1;
    // Also protects the lookup below: a count above zero already implies a valid building, offset
    // and, for a generic building, transect.
    if (segment < 1 || segment > NumSegments())
    {
        return false;
    }
    const CBuildingDamageResult& r =
        m_generic ? m_model.GetGenericBuilding(b).GetTransect(m_transect + 1).GetBuildingDamageResult(m_stage, false,
                                                                                                      m_offset, 0, segment)
                  : m_model.GetSpecificBuilding(b).GetBuildingDamageResult(m_stage, false, m_offset, segment);
    return r.GetStartOfCombinedSegment();
}

std::vector<std::vector<std::string>> CSegmentCombinationLogic::Rows() const
{
    const double f = m_units.Conversion(Tarvex::dimLength);
    // Built from the same NumSegments as the rows, so entry s - 1 exists for every row s.
    const std::vector<int> combined = CombinedColumn();
    std::vector<std::vector<std::string>> rows;
    const int b = m_building + 1;
    for (int s = 1; s <= NumSegments(); ++s)
    {
        const CBuildingDamageResult& r =
            m_generic ? m_model.GetGenericBuilding(b).GetTransect(m_transect + 1).GetBuildingDamageResult(m_stage, false,
                                                                                                          m_offset, 0, s)
                      : m_model.GetSpecificBuilding(b).GetBuildingDamageResult(m_stage, false, m_offset, s);
        const int curvature = r.GetCurvature();
        rows.push_back({fmt::sprintf("      %i", s), Tarvex::DisplaySprintf("%.3f", r.GetStart() * f),
                        Tarvex::DisplaySprintf("%.3f", r.GetLength() * f),
                        curvature == 0 ? "Hogging" : curvature == 1 ? "Sagging" : "None",
                        fmt::sprintf("%i", combined[static_cast<std::size_t>(s - 1)])});
    }
    return rows;
}

std::vector<int> CSegmentCombinationLogic::CombinedColumn() const
{
    std::vector<int> column;
    int count = 0;
    for (int s = 1; s <= NumSegments(); ++s)
    {
        // The group number is a running count of start marks: marks 1, 0, 1, 0, 0 give 1, 1, 2, 2,
        // 2. Segments ahead of the first mark get 0.
        count += Mark(s) ? 1 : 0;
        column.push_back(count);
    }
    return column;
}

bool CSegmentCombinationLogic::CanCombine(const std::vector<int>& selected) const
{
    bool marked = false;
    bool consecutive = false;
    // Starts at the second entry, so fewer than two segments never qualify. A mark on the first
    // entry does not count, since that segment opens the group anyway: 2 and 3 can be combined
    // when 3 is marked, but not when 3 already continues the group of 2.
    for (std::size_t i = 1; i < selected.size(); ++i)
    {
        marked = marked || Mark(selected[i]);
        consecutive = consecutive || selected[i] == selected[i - 1] + 1;
    }
    return marked && consecutive;
}

bool CSegmentCombinationLogic::CombinedExist(int stage, int building, int transect, int offset) const
{
    if (m_generic)
    {
        // The building number is checked first, so the model is not asked about a building beyond
        // its count; -1 passes as all buildings.
        return (building == -1 || building <= m_model.NumGenericBuildings()) &&
               m_model.CombinedSegmentsExist_GenericBuilding(stage, building, transect, offset);
    }
    return (building == -1 || building <= m_model.NumSpecificBuildings()) &&
           m_model.CombinedSegmentsExist_SpecificBuilding(stage, building, offset);
}

SSegmentEnabling CSegmentCombinationLogic::Enabling(const std::vector<int>& selected) const
{
    const int b = m_building + 1;
    // Specific buildings have no transects, so -1 is passed and the transect plays no part.
    const int t = m_generic ? m_transect + 1 : -1;
    const bool hasBuilding = !m_buildings.empty();
    SSegmentEnabling e;
    e.all = CombinedExist(-1, -1, -1, -1);
    e.stage = CombinedExist(m_stage, -1, -1, -1);
    // Only generic buildings have this step. For a specific building, all its offsets already make
    // up the whole building, which the next flag covers.
    e.building = m_generic && hasBuilding && CombinedExist(m_stage, b, -1, -1);
    e.offsets = hasBuilding && (!m_generic || !m_transects.empty()) && CombinedExist(m_stage, b, t, -1);
    e.offset = hasBuilding && !m_offsets.empty() && (!m_generic || !m_transects.empty()) &&
               CombinedExist(m_stage, b, t, m_offset);
    e.combine = CanCombine(selected);
    return e;
}

std::vector<int> CSegmentCombinationLogic::IsolatedSegments(const std::vector<int>& selected)
{
    std::vector<int> isolated;
    for (std::size_t i = 0; i < selected.size(); ++i)
    {
        // Looks only at the neighbouring entries, so the selection must be in ascending order: 1,
        // 2, 5, 7, 8 leaves just 5 isolated.
        const bool before = i > 0 && selected[i - 1] == selected[i] - 1;
        const bool after = i + 1 < selected.size() && selected[i + 1] == selected[i] + 1;
        if (!before && !after)
        {
            isolated.push_back(selected[i]);
        }
    }
    return isolated;
}

std::string CSegmentCombinationLogic::IsolatedQuestion(const std::vector<int>& isolated)
{
    if (isolated.empty())
    {
        return {};
    }
    return fmt::sprintf(isolated.size() == 1 ? kIsolatedOne : kIsolatedMany, JoinIndexList(isolated, ", ", true));
}

SCombineChoice CSegmentCombinationLogic::ChooseCombination(std::vector<int> selected) const
{
    SCombineChoice choice;
    if (!CanCombine(selected))
    {
        // The outcome stays at its initial value here, which tells this case apart from a declined
        // question.
        return choice;
    }
    const std::vector<int> isolated = IsolatedSegments(selected);
    if (!isolated.empty())
    {
        if (Tarvex::TvWin::MessageBox(IsolatedQuestion(isolated), Tarvex::TvWin::kYesNo) != Tarvex::TvWin::kAnswerYes)
        {
            choice.outcome = SCombineChoice::Declined;
            return choice;
        }
        // Works on the by-value copy, so the caller's selection stays intact. At least two
        // segments remain, because CanCombine required a consecutive pair and neither of its
        // members is isolated.
        std::erase_if(selected,
                      [&isolated](int s) { return std::find(isolated.begin(), isolated.end(), s) != isolated.end(); });
    }
    choice.outcome = SCombineChoice::Combine;
    choice.segments = std::move(selected);
    return choice;
}

void CSegmentCombinationLogic::SetMark(int segment, bool mark)
{
    const int b = m_building + 1;
    if (!m_generic)
    {
        CSpecificBuilding& building = m_model.GetSpecificBuilding(b);
        if (building.BuildingDamageResultExists(m_stage, false, m_offset, segment))
        {
            // The specific building's result is changed as a copy and must be set back, unlike the
            // generic branch, which changes it in place.
            CBuildingDamageResult r = building.GetBuildingDamageResult(m_stage, false, m_offset, segment);
            r.SetStartOfCombinedSegment(mark);
            building.SetBuildingDamageResult(m_stage, false, m_offset, segment, r);
        }
        return;
    }
    CGenericBuilding& building = m_model.GetGenericBuilding(b);
    CBuildingTransect& t = building.GetTransect(m_transect + 1);
    // A combination holds for every L/H level alike.
    for (int lh = 0; lh < building.NumLOverH(); ++lh)
    {
        // Checked per level, as a level may lack this segment.
        if (t.BuildingDamageResultExists(m_stage, false, m_offset, lh, segment))
        {
            t.GetBuildingDamageResult(m_stage, false, m_offset, lh, segment).SetStartOfCombinedSegment(mark);
        }
    }
}

void CSegmentCombinationLogic::Combine(const std::vector<int>& selected)
{
    // Segments outside 1 to this count are dropped, and nothing is touched or reported when none
    // remain.
    const int segments = NumSegments();
    std::vector<int> inRange;
    std::copy_if(selected.begin(), selected.end(), std::back_inserter(inRange),
                 [segments](int s) { return s >= 1 && s <= segments; });
    if (inRange.empty())
    {
        return;
    }
    for (std::size_t i = 0; i < inRange.size(); ++i)
    {
        // Only the first segment opens the group; the others lose their marks and so continue it.
        // With six segments all marked, combining 2, 3 and 4 gives marks 1, 1, 0, 0, 1, 1 and
        // groups 1, 2, 2, 2, 3, 4.
        SetMark(inRange[i], i == 0);
    }
    if (inRange.back() < segments)
    {
        // The segment after the selection must open its own group, or it would be drawn into this
        // one. With 2, 3 and 4 already combined, combining 1 and 2 marks 3, so 3 and 4 stay
        // together as a separate group.
        SetMark(inRange.back() + 1, true);
    }
    const int b = m_building + 1;
    // The combined results of this stage and offset rest on the old marks, so they go before the
    // recompute. The uncombined results, which carry the marks, stay.
    if (m_generic)
    {
        m_model.GetGenericBuilding(b).GetTransect(m_transect + 1).DeleteBuildingDamageResultsForAnOffset(m_stage, true,
                                                                                                          m_offset);
    }
    else
    {
        CSpecificBuilding& building = m_model.GetSpecificBuilding(b);
        const int combined = building.NumBuildingDamageResults(m_stage, true, m_offset);
        // Deletes the range from 1 to the count, so an empty set is skipped.
        if (combined > 0)
        {
            building.DeleteBuildingDamageResult(m_stage, true, m_offset, 1, combined);
        }
    }
    if (m_recompute)
    {
        // The callback gets the building and transect counted from 1, but the stage and offset
        // from 0. For a specific building the transect is 1.
        m_recompute(m_model, m_stage, b, m_transect + 1, m_offset);
    }
    if (m_changed)
    {
        // Comes last, so that whoever is notified finds the new marks and recomputed results.
        m_changed(Code());
    }
}

std::string CSegmentCombinationLogic::SeparateQuestion(ESeparateScope scope) const
{
    const auto chosen = [](const std::vector<std::string>& list, int position) {
        return position >= 0 && position < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(position)]
                                                                          : std::string();
    };
    // The comparisons rely on the scopes being declared from widest to narrowest: each narrower
    // scope also fixes the levels above it. The thresholds must match those in Separate, so that
    // the question describes what will be deleted.
    const int level = static_cast<int>(scope);
    std::string text = "You have chosen to delete any combined segments that have previously be set\n\n";
    text += level >= static_cast<int>(ESeparateScope::Offset) ? "\t- in Offset: " + chosen(m_offsets, m_offset) + "\n"
                                                              : "\t- in all Offsets\n";
    if (m_generic)
    {
        text += level >= static_cast<int>(ESeparateScope::Offsets) ? "\t- in Transect: " + chosen(m_transects, m_transect) + "\n"
                                                                   : "\t- in all Transects\n";
    }
    const char* kind = m_generic ? "Generic" : "Specific";
    // For a specific building the Offsets scope is the one that fixes the building, as it has no
    // transect level in between.
    const auto buildingLevel = m_generic ? ESeparateScope::Building : ESeparateScope::Offsets;
    text += level >= static_cast<int>(buildingLevel)
                ? fmt::sprintf("\t- in %s Building: ", kind) + chosen(m_buildings, m_building) + "\n"
                : fmt::sprintf("\t- in all %s Buildings\n", kind);
    text += level >= static_cast<int>(ESeparateScope::Stage) ? "\t- in Stage: " + chosen(m_stages, m_stage) + "\n"
                                                             : "\t- in all Stages\n";
    text += "\nThis operation cannot be undone.  If combined segments are required for this selection then they will "
            "need to be reset. \n\nDo you wish to continue?";
    return text;
}

void CSegmentCombinationLogic::Separate(ESeparateScope scope)
{
    const int level = static_cast<int>(scope);
    // For a generic building at position 2 with transect position 0 and stage 1, the Offsets scope
    // gives stage 1, building 3, transect 1 and offset -1, which means all offsets of that
    // transect.
    const int s = level >= static_cast<int>(ESeparateScope::Stage) ? m_stage : -1;
    const auto buildingLevel = m_generic ? ESeparateScope::Building : ESeparateScope::Offsets;
    const int b = level >= static_cast<int>(buildingLevel) ? m_building + 1 : -1;
    const int t = level >= static_cast<int>(ESeparateScope::Offsets) ? m_transect + 1 : -1;
    const int o = level >= static_cast<int>(ESeparateScope::Offset) ? m_offset : -1;
    if (m_generic)
    {
        // With no buildings, b would be 1 from the clamped position 0; the count check keeps that
        // from reaching the model.
        if (b == -1 || b <= m_model.NumGenericBuildings())
        {
            m_model.CombinedSegmentsSeparate_GenericBuilding(s, b, t, o);
        }
    }
    else if (b == -1 || b <= m_model.NumSpecificBuildings())
    {
        m_model.CombinedSegmentsSeparate_SpecificBuilding(s, b, o);
    }
    if (m_changed)
    {
        m_changed(Code());
    }
}

} // namespace Groundel::Dialogs
