/*
 * Carries out deleting and editing of the entities picked in the 3D view, and builds the texts
 * that name them. A pick is first narrowed to one entity or to the selection list, then each entry
 * is turned into a current 1-based record number before the model is touched. Deletes share one
 * SRun, which remembers the user's answers, the numbers already removed and the groups changed;
 * the lists are captured before the run, and undo logging and notifications follow once at its
 * end. Edits hand a record to its dialog and store the result through the undo log if one comes
 * back.
 */
#include "groundel/core/view3d/InputEditing.h"
#include "tvutil/format/DisplayText.h"

#include "groundel/core/document/ViewHints.h"
#include "groundel/core/view3d/InputUndo.h"
#include "groundelcal/model/GroundelData.h"
#include "tvwin/core/PromptService.h"

#include <fmt/printf.h>

#include <algorithm>

namespace Groundel::View3D
{

namespace
{

using Tarvex::TvWin::kAnswerYes;
using Tarvex::TvWin::kYesNo;

// The upper limit for record numbers in RecordOf. A kind not listed counts 0, so no number of that
// kind is accepted and callers treat the entry as gone.
int Count(const GroundelData& m, int kind)
{
    switch (kind)
    {
    case kTunnel: return m.NumTunnels();
    case kDisplacementLine: return m.NumDisplacementLines(false);
    case kDisplacementPoint: return m.NumDisplacementPoints(false);
    case kDisplacementGrid: return m.NumDisplacementGrids(false);
    case kDisplacementPolyline: return m.NumDisplacementPolylines(false);
    case kCircularExcavation: return m.NumCircularExcavations();
    case kPolygonalExcavation: return m.NumPolygonalExcavations();
    case kSpecificBuilding: return m.NumSpecificBuildings();
    case kSpecificUtility: return m.NumSpecificUtilities();
    case kPolyline: return m.NumPolylines();
    default: return 0;
    }
}

// The 1-based record an entry names (a tunnel's entry holds its position), or 0 when the
// model no longer has it.
int RecordOf(const GroundelData& m, const SelectedEntity& e, int alreadyDeleted = 0)
{
    // The shift turns a number noted before a run into the current one. With points 3 and 5
    // selected, deleting 3 moves 5 down, so 5 - 1 = 4 is the record to delete next. A tunnel entry
    // with index 0 is record 1. The shift is right only if the records already deleted had lower
    // numbers than this one.
    const int record = (e.kind == kTunnel ? e.index + 1 : e.index) - alreadyDeleted;
    return record >= 1 && record <= Count(m, e.kind) ? record : 0;
}

// Erases from the highest number down, since each removal moves the later records down by one. For
// 2 and 5, erasing 2 first would leave the wanted record at 4 and hit its neighbour at 5. The sort
// works on a copy, so the caller's list keeps its order.
template <typename Delete>
void DeleteListed(const std::vector<int>& listed, Delete erase)
{
    std::vector<int> order = listed;
    std::sort(order.begin(), order.end());
    for (auto n = order.rbegin(); n != order.rend(); ++n)
    {
        erase(*n);
    }
}

} // namespace

// Gives the record number and name, such as "1 : North" for a tunnel entry with index 0 and the
// name North. An entry whose record no longer exists gives an empty text, which HoverEntityName
// relies on as its existence check.
std::string AmbiguousEntryText(const GroundelData& m, const SelectedEntity& e)
{
    const int record = RecordOf(m, e);
    if (record == 0)
    {
        return {};
    }
    std::string name;
    switch (e.kind)
    {
    case kTunnel: name = m.GetTunnel(record).GetName(); break;
    case kDisplacementLine: name = m.GetDisplacementLine(record).GetName(); break;
    case kDisplacementPoint: name = m.GetDisplacementPoint(record).GetName(); break;
    case kDisplacementGrid: name = m.GetDisplacementGrid(record).GetName(); break;
    case kDisplacementPolyline: name = m.GetDisplacementPolyline(record).GetName(); break;
    case kCircularExcavation: name = m.GetCircularExcavation(record).GetName(); break;
    case kPolygonalExcavation: name = m.GetPolygonalExcavation(record).GetName(); break;
    case kSpecificBuilding: name = m.GetSpecificBuilding(record).GetName(); break;
    case kSpecificUtility: name = m.GetSpecificUtility(record).GetName(); break;
    case kPolyline: name = m.GetPolyline(record).GetName(); break;
    default: return {};
    }
    return fmt::sprintf("%i", record) + " : " + name;
}

std::string HoverEntityName(const GroundelData& m, const std::vector<SelectedEntity>& hover)
{
    if (hover.size() >= 2)
    {
        return "Ambiguous Selection";
    }
    // A polyline alone under the pointer shows no name, yet it still counts towards the ambiguous
    // case above.
    if (hover.empty() || hover.front().kind == kPolyline)
    {
        return {};
    }
    const SelectedEntity& e = hover.front();
    std::string text = AmbiguousEntryText(m, e);
    if (text.empty())
    {
        return {};
    }
    // Excavations put their prefix in front of the number. The entry's index can be used directly
    // here: only tunnels hold a zero-based position, and a non-empty text has already shown that
    // the record exists.
    if (e.kind == kCircularExcavation)
    {
        text = m.GetCircularExcavation(e.index).GetPrefix() + text;
    }
    else if (e.kind == kPolygonalExcavation)
    {
        text = m.GetPolygonalExcavation(e.index).GetPrefix() + text;
    }
    return text;
}

// Coordinates are multiplied by the conversion factor and shown to one decimal. With a factor of
// 1000 and the unit "mm", an x of 12.34 reads "X = 12340.0mm". The entity name follows after a gap
// when there is one.
std::string PointerStatusText(const Vec3<double>& p, double conversion, const std::string& unit,
                              const std::string& entity)
{
    if (entity.empty())
    {
        return Tarvex::DisplaySprintf("X = %.1lf%s  Y = %.1lf%s  Z = %.1lf%s", p.x * conversion, unit, p.y * conversion, unit,
                            p.z * conversion, unit);
    }
    return Tarvex::DisplaySprintf("X = %.1lf%s  Y = %.1lf%s  Z = %.1lf%s               %s", p.x * conversion, unit,
                        p.y * conversion, unit, p.z * conversion, unit, entity);
}

// Reduces several hits to the chosen one. No chooser, no answer or an index outside the list
// clears the hits, so callers see a cancelled choice as nothing hit. With no hit or a single one
// the chooser is not called.
void SettleHits(C3DSelection& selection, const AmbiguityChooser& choose)
{
    if (selection.m_vecHits.size() < 2)
    {
        return;
    }
    const std::optional<int> chosen = choose ? choose(selection.m_vecHits) : std::nullopt;
    if (chosen && *chosen >= 0 && *chosen < static_cast<int>(selection.m_vecHits.size()))
    {
        selection.KeepHit(selection.m_vecHits[static_cast<std::size_t>(*chosen)]);
    }
    else
    {
        selection.m_vecHits.clear();
    }
}

// A hit under the pointer takes precedence over the selection. If its choice is cancelled the
// result is empty, even when exactly one entity is selected. Without a hit, the selection must
// hold exactly one entry, because an edit works on a single record.
std::optional<SelectedEntity> EditTarget(C3DSelection& selection, const AmbiguityChooser& choose)
{
    if (selection.m_bHit)
    {
        SettleHits(selection, choose);
        return selection.m_vecHits.size() == 1 ? std::optional(selection.m_vecHits.front()) : std::nullopt;
    }
    return selection.m_vecSelected.size() == 1 ? std::optional(selection.m_vecSelected.front()) : std::nullopt;
}

// ---- deleting

bool CEntityDeleter::DeleteLine(int line, SRun& run, C3DSelection* selection)
{
    // Deletes a line together with the specific buildings and utilities on it, asking first where
    // needed. The selection is null for a single delete; in a list run it is passed so that the
    // entries still to come can be corrected. Returns false, with the model untouched, when the
    // user declines.
    GroundelData& m = m_doc.Model();
    int building = 0, buildingLine = 0, utility = 0, utilityLine = 0;
    const bool hasBuilding = m.AnyBuildingOnAnyOfTheLines(building, buildingLine, line, -1);
    const bool hasUtility = m.AnyUtilityOnAnyOfTheLines(utility, utilityLine, line, -1);
    if (hasBuilding || hasUtility)
    {
        // After one No in a list run, further lines with dependants are skipped without asking
        // again. Lines without dependants do not reach this test and are still deleted.
        if (run.linesDeclined)
        {
            return false;
        }
        const std::string lineName = m.GetDisplacementLine(line).GetName();
        std::string question;
        bool selected = false;
        if (hasBuilding && hasUtility)
        {
            question = fmt::sprintf(kBuildingsAndUtilitiesOnLines, m.GetSpecificBuilding(building).GetName(), lineName,
                                    m.GetSpecificUtility(utility).GetName(), lineName);
            selected = selection && selection->IsSelected(building, kSpecificBuilding) &&
                       selection->IsSelected(utility, kSpecificUtility);
        }
        else if (hasBuilding)
        {
            question = fmt::sprintf(kBuildingsOnLines, m.GetSpecificBuilding(building).GetName(), lineName);
            selected = selection && selection->IsSelected(building, kSpecificBuilding);
        }
        else
        {
            question = fmt::sprintf(kUtilitiesOnLines, m.GetSpecificUtility(utility).GetName(), lineName);
            selected = selection && selection->IsSelected(utility, kSpecificUtility);
        }
        // Asked once per run, and not at all when the user picked the dependants too.
        const bool ask = !selection || (!run.linesWithDependants && !selected);
        if (ask && Tarvex::TvWin::MessageBox(question, kYesNo) != kAnswerYes)
        {
            // The refusal is remembered only in a list run; a single delete has no further lines
            // to apply it to.
            run.linesDeclined = selection != nullptr;
            return false;
        }
        run.linesWithDependants = true;
    }
    // Every dependant goes, whichever number it had, before the line itself.
    std::vector<int> buildings, utilities;
    // This call must come before the line is deleted, as it works with the line's present number.
    // The two lists it is given name the dependants to erase next.
    m.AdjustLineIndicesOfBuildingsAndUtilities(buildings, utilities, line, -1);
    DeleteListed(buildings, [&m](int n) { m.DeleteSpecificBuilding(n); });
    DeleteListed(utilities, [&m](int n) { m.DeleteSpecificUtility(n); });
    if (selection)
    {
        // The erased dependants may be selected too, and the selected ones that remain may now
        // have lower numbers. Both are corrected in the selection itself, which is why these
        // removals are not added to run.deleted: counting them there as well would shift the later
        // entries twice.
        selection->RemoveEntities(buildings, kSpecificBuilding);
        selection->RenumberAfterDelete(buildings, kSpecificBuilding);
        selection->RemoveEntities(utilities, kSpecificUtility);
        selection->RenumberAfterDelete(utilities, kSpecificUtility);
    }
    // Flags are combined with their earlier value, so a line without dependants does not wipe out
    // a change made by a previous line in the run.
    run.changed[kBuildings] = run.changed[kBuildings] || !buildings.empty();
    run.changed[kUtilities] = run.changed[kUtilities] || !utilities.empty();
    m.DeleteDisplacementLine(line);
    run.changed[kDisplacementData] = true;
    return true;
}

// Deletes a polyline with the records that follow it. Unlike DeleteLine it collects one sentence
// per kind of dependant and asks a single question, and it does not check whether the dependants
// were selected. A Yes or a No then holds for the later polylines of the run.
bool CEntityDeleter::DeletePolyline(int polyline, SRun& run)
{
    GroundelData& m = m_doc.Model();
    const std::string polylineName = m.GetPolyline(polyline).GetName();
    std::string question;
    int record = 0, on = 0;
    if (m.AnyGenericBuildingOnAnyOfThePolylines(record, on, polyline, -1))
    {
        question += fmt::sprintf(kGenericBuildingsOnPolylines, m.GetGenericBuilding(record).GetName(), polylineName);
    }
    if (m.AnyGenericUtilityOnAnyOfThePolylines(record, on, polyline, -1))
    {
        question += fmt::sprintf(kGenericUtilitiesOnPolylines, m.GetGenericUtility(record).GetName(), polylineName);
    }
    // Rail tracks follow polylines too: left behind they would follow another one.
    if (m.AnyRailTrackOnAnyOfThePolylines(record, on, polyline, -1))
    {
        question += fmt::sprintf(kRailTracksOnPolylines, m.GetRailTrack(record).GetName(), polylineName);
    }
    // The question names one displacement polyline as an example, so the search ends at the first
    // match.
    for (int i = 1; i <= m.NumDisplacementPolylines(false); ++i)
    {
        if (m.GetDisplacementPolyline(i).GetPolyline() == polyline)
        {
            question += fmt::sprintf(kDisplacementLocationsOnPolylines, m.GetDisplacementPolyline(i).GetName(),
                                     polylineName);
            break;
        }
    }
    if (!question.empty())
    {
        if (run.polylinesDeclined)
        {
            return false;
        }
        if (!run.polylinesWithDependants && Tarvex::TvWin::MessageBox(question, kYesNo) != kAnswerYes)
        {
            run.polylinesDeclined = true;
            return false;
        }
        run.polylinesWithDependants = true;
    }
    std::vector<int> buildings, utilities, tracks, displacementPolylines;
    // As with lines, the dependants are gathered and erased while the polyline still has its
    // number; the polyline itself goes last.
    m.AdjustPolylineIndices(buildings, utilities, tracks, displacementPolylines, polyline, -1);
    DeleteListed(buildings, [&m](int n) { m.DeleteGenericBuilding(n); });
    DeleteListed(utilities, [&m](int n) { m.DeleteGenericUtility(n); });
    DeleteListed(tracks, [&m](int n) { m.DeleteRailTrack(n); });
    DeleteListed(displacementPolylines, [&m](int n) { m.DeleteDisplacementPolyline(n); });
    run.changed[kGenericBuildings] = run.changed[kGenericBuildings] || !buildings.empty();
    run.changed[kGenericUtilities] = run.changed[kGenericUtilities] || !utilities.empty();
    run.changed[kRailTracks] = run.changed[kRailTracks] || !tracks.empty();
    run.changed[kDisplacementData] = run.changed[kDisplacementData] || !displacementPolylines.empty();
    m.DeletePolyline(polyline);
    run.changed[kPolylines] = true;
    return true;
}

// Turns one entry into its current record, deletes it and flags the group to refresh. Returns
// false when the record is gone, the kind is not handled here or the user declined.
bool CEntityDeleter::DeleteOne(const SelectedEntity& e, SRun& run, C3DSelection* selection)
{
    GroundelData& m = m_doc.Model();
    // The kind is copied because the entry can be an element of the selection's own list, which
    // DeleteLine alters before the count below is raised.
    const int kind = e.kind;
    // The range test guards the array access. A kind outside it takes a count of 0 here and is
    // then rejected by RecordOf.
    const int already = kind >= 0 && kind < 10 ? run.deleted[kind] : 0;
    const int record = RecordOf(m, e, already);
    // Numbers past the count of their kind name nothing any more.
    if (record == 0)
    {
        return false;
    }
    bool deleted = true;
    switch (kind)
    {
    case kTunnel:
        m.DeleteTunnel(record);
        run.changed[kTunnels] = true;
        break;
    case kDisplacementLine: deleted = DeleteLine(record, run, selection); break;
    case kDisplacementPoint:
        m.DeleteDisplacementPoint(record);
        run.changed[kDisplacementData] = true;
        break;
    case kDisplacementGrid:
        m.DeleteDisplacementGrid(record);
        run.changed[kDisplacementData] = true;
        break;
    case kCircularExcavation:
        m.DeleteCircularExcavation(record);
        run.changed[kCircular] = true;
        break;
    case kPolygonalExcavation:
        m.DeletePolygonalExcavation(record);
        run.changed[kPolygonal] = true;
        break;
    case kSpecificBuilding:
        m.DeleteSpecificBuilding(record);
        run.changed[kBuildings] = true;
        break;
    case kSpecificUtility:
        m.DeleteSpecificUtility(record);
        run.changed[kUtilities] = true;
        break;
    case kPolyline: deleted = DeletePolyline(record, run); break;
    default: deleted = false; break;
    }
    // Counted only in a list run, where later entries of the same kind still carry their old
    // numbers. A declined line leaves the count alone, since nothing moved.
    if (deleted && selection)
    {
        ++run.deleted[kind];
    }
    return deleted;
}

void CEntityDeleter::Finish(const SRun& run)
{
    // Indexed by the change group, so its order must match the group constants used for
    // run.changed. Each value serves both as explorer item and as view hint.
    static constexpr int kModule[kGroups] = {
        kHintTunnels,          kHintDisplacementData,     kHintCircularExcavations,
        kHintPolygonalExcavations, kHintSpecificBuildings, kHintSpecificUtilities,
        kHintPolylines,        kHintGenericBuildings,     kHintGenericUtilities,
        kHintRailTracks};
    // A delete run always leaves the document modified, even one that removed nothing.
    m_doc.SetModified();
    for (int g = 0; g < kGroups; ++g)
    {
        if (run.changed[g])
        {
            m_doc.RefreshExplorer(kModule[g]);
            if (kModule[g] == kHintDisplacementData)
            {
                // The counts are on the group's leaves, one per kind of displacement entity.
                for (const int leaf : {kHintDisplacementPoints, kHintDisplacementLines, kHintDisplacementPolylines,
                                       kHintDisplacementGrids})
                {
                    m_doc.RefreshExplorer(leaf);
                }
            }
            // The tables and the plan view show the same records.
            m_doc.SendHint(kModule[g], false);
        }
    }
}

bool CEntityDeleter::DeleteEntity(const SelectedEntity& e)
{
    SRun run;
    // The lists must be captured before the first deletion, because LogChanges is given the model
    // afterwards to set against them. This also brings the dependants removed along with a line or
    // polyline into the same logging step.
    CRecordListsBefore before(m_doc.Model());
    const bool deleted = DeleteOne(e, run, nullptr);
    before.LogChanges(m_doc.UndoLog(), m_doc.Model());
    Finish(run);
    return deleted;
}

bool CEntityDeleter::OnDelete(C3DSelection& selection, const AmbiguityChooser& choose)
{
    SRun run;
    CRecordListsBefore before(m_doc.Model());
    bool deleted = false;
    // The pointer over an entity decides: the selection goes only when nothing is under it,
    // so a cancelled choice among several deletes nothing.
    if (selection.m_bHit)
    {
        SettleHits(selection, choose);
        if (selection.m_vecHits.size() == 1)
        {
            // The hit is deleted as a single entity, without the selection, so a line with
            // dependants is asked about even if they were selected.
            deleted = DeleteOne(selection.m_vecHits.front(), run, nullptr);
        }
    }
    else if (!selection.m_vecSelected.empty())
    {
        // The loop depends on this order: the shift by run.deleted holds only when lower numbers
        // of a kind are deleted first, and lines must come ahead of the buildings and utilities on
        // them.
        selection.OrderByKind();
        // Dependants of a line leave the selection behind the current entry, never before it.
        for (std::size_t i = 0; i < selection.m_vecSelected.size(); ++i)
        {
            // DeleteOne stands before the "or" so that it runs for each entry; the other way
            // round, the first success would skip the remaining ones. The loop reads the size
            // afresh each time because deleting a line can shorten the list.
            deleted = DeleteOne(selection.m_vecSelected[i], run, &selection) || deleted;
        }
    }
    // Emptied in each case, after a declined or cancelled delete too, as entries left behind could
    // still hold numbers from before the run.
    selection.m_vecSelected.clear();
    before.LogChanges(m_doc.UndoLog(), m_doc.Model());
    Finish(run);
    return deleted;
}

// ---- editing

bool CEntityEditor::Mining() const
{
    // Any problem type other than TUNNEL counts as mining for the displacement dialogs.
    return m_doc.Model().GetGeneral().GetProblemType() != GeoGroundelGeneral::TUNNEL;
}

bool CEntityEditor::EditTunnel(int n)
{
    GroundelData& m = m_doc.Model();
    if (n < 1 || n > m.NumTunnels())
    {
        return false;
    }
    // The dialog works on the record passed to it and the model changes only when it returns one.
    // On Cancel this method leaves early, so neither the explorer nor the views are told.
    const auto edited =
        m_dialogs.Tunnel(n, std::string(), true, m.GetTunnel(n), m_doc.Units(), m.NumSurfaceTypeDisplacements(1) > 0);
    if (!edited)
    {
        return false;
    }
    Tables::UndoableSet(m_doc.UndoLog(), m.GetTunnels(), n, *edited);
    m_doc.SetModified();
    m_doc.RefreshExplorer(kHintTunnels);
    m_doc.SendHint(kHintTunnels, false);
    return true;
}

bool CEntityEditor::EditCircularExcavation(int n)
{
    GroundelData& m = m_doc.Model();
    if (n < 1 || n > m.NumCircularExcavations())
    {
        return false;
    }
    const auto list = m_dialogs.CircularExcavations(m.GetCircularExcavation(n), n);
    // The dialog returns the complete list, so the whole list is replaced and not just record n.
    // The explorer is refreshed after Cancel as well, while the modified mark and the view hint
    // need an OK.
    if (list)
    {
        UndoableStoreAll(m_doc.UndoLog(), m.GetCircularExcavations(), *list);
        m_doc.SetModified();
        m_doc.SendHint(kHintCircularExcavations, false);
    }
    m_doc.RefreshExplorer(kHintCircularExcavations);
    return list.has_value();
}

bool CEntityEditor::EditSpecificBuilding(int n)
{
    GroundelData& m = m_doc.Model();
    if (n < 1 || n > m.NumSpecificBuildings())
    {
        return false;
    }
    const auto edited = m_dialogs.SpecificBuilding(n, m.GetSpecificBuilding(n), m, m_doc.Units());
    if (edited)
    {
        Tables::UndoableSet(m_doc.UndoLog(), m.GetSpecificBuildings(), n, *edited);
        m_doc.SetModified();
        m_doc.SendHint(kHintSpecificBuildings, false);
    }
    m_doc.RefreshExplorer(kHintSpecificBuildings);
    return edited.has_value();
}

// Checks that the picked record still exists, opens the dialog for its kind and returns true when
// something was stored. From here on n is 1-based for tunnels too, so the cases can use it without
// conversion.
bool CEntityEditor::EditPickedEntity(const SelectedEntity& e)
{
    GroundelData& m = m_doc.Model();
    // An entity that vanished after the pick is not edited: its dialog would build a copy.
    const int n = RecordOf(m, e);
    if (n == 0)
    {
        return false;
    }
    const auto& units = m_doc.Units();
    // Shared ending of the displacement cases. Only the modified mark depends on a stored record;
    // the explorer refresh and the view hint go out after Cancel too.
    const auto after = [this](bool stored, int module)
    {
        if (stored)
        {
            m_doc.SetModified();
        }
        m_doc.RefreshExplorer(module);
        m_doc.SendHint(module, false);
        return stored;
    };
    switch (e.kind)
    {
    case kTunnel: return EditTunnel(n);
    case kDisplacementLine:
    {
        const auto edited = m_dialogs.DisplacementLine(m.GetDisplacementLine(n), units, Mining());
        if (edited)
        {
            Tables::UndoableSet(m_doc.UndoLog(), m.GetDisplacementLines(), n, *edited);
        }
        return after(edited.has_value(), kHintDisplacementLines);
    }
    case kDisplacementPoint:
    {
        const auto edited = m_dialogs.DisplacementPoint(m.GetDisplacementPoint(n), units, Mining());
        if (edited)
        {
            Tables::UndoableSet(m_doc.UndoLog(), m.GetDisplacementPoints(), n, *edited);
        }
        return after(edited.has_value(), kHintDisplacementPoints);
    }
    case kDisplacementGrid:
    {
        const auto edited = m_dialogs.DisplacementGrid(m.GetDisplacementGrid(n), units, Mining());
        if (edited)
        {
            Tables::UndoableSet(m_doc.UndoLog(), m.GetDisplacementGrids(), n, *edited);
        }
        return after(edited.has_value(), kHintDisplacementGrids);
    }
    case kDisplacementPolyline:
    {
        std::vector<Tarvex::Data::CPolylinePlus> polylines;
        // The dialog receives copies of the polylines in record order, so element 0 is polyline 1.
        for (int i = 1; i <= m.NumPolylines(); ++i)
        {
            polylines.push_back(m.GetPolyline(i));
        }
        const auto edited = m_dialogs.DisplacementPolyline(m.GetDisplacementPolyline(n), units, polylines, Mining());
        if (edited)
        {
            Tables::UndoableSet(m_doc.UndoLog(), m.GetDisplacementPolylines(), n, *edited);
        }
        return after(edited.has_value(), kHintDisplacementPolylines);
    }
    case kCircularExcavation: return EditCircularExcavation(n);
    case kPolygonalExcavation:
    {
        // Like the circular case this replaces the whole list, but it sends the general hint to
        // all views, including the sending one, and does nothing on Cancel.
        const auto list = m_dialogs.PolygonalExcavations(m.GetPolygonalExcavation(n), n);
        if (list)
        {
            UndoableStoreAll(m_doc.UndoLog(), m.GetPolygonalExcavations(), *list);
            m_doc.SetModified();
            m_doc.SendHint(kHintAll, true);
            m_doc.RefreshExplorer(kHintPolygonalExcavations);
        }
        return list.has_value();
    }
    case kSpecificBuilding: return EditSpecificBuilding(n);
    case kSpecificUtility:
    {
        const auto edited = m_dialogs.SpecificUtility(n, m.GetSpecificUtility(n), m, units);
        if (edited)
        {
            Tables::UndoableSet(m_doc.UndoLog(), m.GetSpecificUtilities(), n, *edited);
            m_doc.SetModified();
            m_doc.SendHint(kHintSpecificUtilities, false);
        }
        m_doc.RefreshExplorer(kHintSpecificUtilities);
        return edited.has_value();
    }
    case kPolyline:
    {
        // The dialog is given a copy, so the stored polyline stays as it is until UndoableSet
        // replaces it.
        const auto edited = m_dialogs.Polyline(n, Tarvex::Data::CPolylinePlus(m.GetPolyline(n)), units);
        if (edited)
        {
            Tables::UndoableSet(m_doc.UndoLog(), m.GetPolylines(), n, *edited);
            m_doc.SetModified();
            m_doc.SendHint(kHintPolylines, false);
        }
        m_doc.RefreshExplorer(kHintPolylines);
        return edited.has_value();
    }
    default: return false;
    }
}

} // namespace Groundel::View3D
