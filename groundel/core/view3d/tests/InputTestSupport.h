/*
 * Stands in for the two interfaces the input code talks to, so a test can run it without windows
 * and then read back what happened. Calls on the document land in public fields or in a real undo
 * log whose records replay against the same model. Dialog calls note their arguments, let an
 * optional callback change a copy, and end in one shared helper that logs the dialog's name and
 * decides between OK and cancel. The excavation dialogs also read the current records through a
 * model pointer that the test has to set first.
 */
#pragma once

// A document and record dialogs for the input tests: the document records what it was told,
// the dialogs give back the record as shown (or a changed one) or cancel.

#include "groundel/core/view3d/InputCreators.h"
#include "groundelcal/model/GroundelData.h"
#include "groundel/core/tables/UndoApplier.h"
#include "tvdata/model/Settings.h"
#include "tvutil/units/Unit.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Groundel::View3D::Testing
{

class CFakeDocument : public IInputDocument
{
public:
    GroundelData model;
    Tarvex::Data::CUnit units;
    // Set by SetModified and not cleared here, so a test that checks a second step has to reset it
    // itself.
    bool modified = false;
    // Ids in call order with repeats kept, so a test can check how often a refresh was asked for
    // as well as which one.
    std::vector<int> explorer;
    std::vector<std::pair<long, bool>> hints;

    GroundelData& Model() override { return model; }
    const Tarvex::Data::CUnit& Units() const override { return units; }
    // Undo and Redo replay through the program's own applier.
    Tarvex::CUndoRedoManager undo;
    CFakeDocument()
    {
        // The applier captures this and writes to this object's model and undo log, so the
        // document must stay at one address for as long as the log is used; a copied applier would
        // still refer to the first document.
        undo.SetApplier([this](const Tarvex::CUndoRedoManager::SEntry& e)
                        { Groundel::Tables::ApplyUndoRecord(model, undo, e); });
    }
    void SetModified() override { modified = true; }
    Tarvex::CUndoRedoManager& UndoLog() override { return undo; }
    void RefreshExplorer(int id) override { explorer.push_back(id); }
    void SendHint(long hint, bool toAll) override { hints.emplace_back(hint, toAll); }
};

// Every dialog answers OK with the record it was shown, unless `cancel` is set; `edit` may
// change a tunnel first. What each dialog was opened with is kept.
class CFakeDialogs : public IInputDialogs
{
public:
    bool cancel = false;
    std::function<void(GeoTunnel&)> editTunnel;
    std::function<void(CCircularExcavation&)> editCircular;
    std::vector<std::string> opened;
    int tunnelNumber = 0;
    std::string tunnelRef;
    bool tunnelNameEditable = true;
    // Shared by the excavation, building, utility, rail track and polyline dialogs, so it holds
    // the number from the latest of them. The displacement dialogs get no number and leave it
    // alone.
    int recordNumber = 0;

    // The name is logged before cancel is looked at, so a cancelled dialog still counts as opened.
    // On OK the caller gets a copy of the record.
    template <typename T>
    std::optional<T> Answer(const std::string& what, const T& record)
    {
        opened.push_back(what);
        return cancel ? std::nullopt : std::optional<T>(record);
    }

    std::optional<GeoTunnel> Tunnel(int n, const std::string& ref, bool nameEditable, const GeoTunnel& tunnel,
                                    const Tarvex::Data::CUnit&, bool) override
    {
        tunnelNumber = n;
        tunnelRef = ref;
        tunnelNameEditable = nameEditable;
        // The shown record is const, so the callback works on a copy. It runs even when cancel is
        // set; its changes are then dropped with the copy.
        GeoTunnel edited = tunnel;
        if (editTunnel)
        {
            editTunnel(edited);
        }
        return Answer("tunnel", edited);
    }
    std::optional<Tarvex::Data::CDisplacementLine> DisplacementLine(const Tarvex::Data::CDisplacementLine& l,
                                                                    const Tarvex::Data::CUnit&, bool) override
    {
        return Answer("line", l);
    }
    std::optional<Tarvex::Data::CDisplacementPoint> DisplacementPoint(const Tarvex::Data::CDisplacementPoint& p,
                                                                      const Tarvex::Data::CUnit&, bool) override
    {
        return Answer("point", p);
    }
    std::optional<Tarvex::Data::CDisplacementGrid> DisplacementGrid(const Tarvex::Data::CDisplacementGrid& g,
                                                                    const Tarvex::Data::CUnit&, bool) override
    {
        return Answer("grid", g);
    }
    std::optional<Tarvex::Data::CDisplacementPolyline> DisplacementPolyline(
        const Tarvex::Data::CDisplacementPolyline& p, const Tarvex::Data::CUnit&,
        const std::vector<Tarvex::Data::CPolylinePlus>&, bool) override
    {
        return Answer("displacement polyline", p);
    }
    // Not owned. Both excavation dialogs dereference it, so point it at the document's model
    // before either is opened.
    GroundelData* model = nullptr;
    // Answers with the whole list, not just the shown record. n counts from 1 and must be at least
    // 1.
    std::optional<std::vector<CPolygonalExcavation>> PolygonalExcavations(const CPolygonalExcavation& e, int n) override
    {
        recordNumber = n;
        std::vector<CPolygonalExcavation> list = model->GetPolygonalExcavations();
        // Grows the list for a new record but never shortens it. With two records and n = 3 it
        // becomes three long and e goes into index 2; with three records and n = 2 the length
        // stays and index 1 is replaced.
        list.resize(static_cast<std::size_t>(std::max<int>(n, static_cast<int>(list.size()))));
        list[static_cast<std::size_t>(n - 1)] = e;
        return Answer("polygonal excavations", list);
    }
    std::optional<std::vector<CCircularExcavation>> CircularExcavations(const CCircularExcavation& e, int n) override
    {
        recordNumber = n;
        std::vector<CCircularExcavation> list = model->GetCircularExcavations();
        list.resize(static_cast<std::size_t>(std::max<int>(n, static_cast<int>(list.size()))));
        list[static_cast<std::size_t>(n - 1)] = e;
        if (editCircular)
        {
            // Edits the entry already placed in the list, so the change reaches the answer while
            // the shown record e stays as it was.
            editCircular(list[static_cast<std::size_t>(n - 1)]);
        }
        return Answer("circular excavations", list);
    }
    std::optional<CSpecificBuilding> SpecificBuilding(int n, const CSpecificBuilding& b, const GroundelData&,
                                                      const Tarvex::Data::CUnit&) override
    {
        recordNumber = n;
        return Answer("specific building", b);
    }
    std::optional<CGenericBuilding> GenericBuilding(int n, const CGenericBuilding& b, const GroundelData&,
                                                    const Tarvex::Data::CUnit&) override
    {
        recordNumber = n;
        return Answer("generic building", b);
    }
    std::optional<CSpecificUtility> SpecificUtility(int n, const CSpecificUtility& u, const GroundelData&,
                                                    const Tarvex::Data::CUnit&) override
    {
        recordNumber = n;
        return Answer("specific utility", u);
    }
    std::optional<CGenericUtility> GenericUtility(int n, const CGenericUtility& u, const GroundelData&,
                                                  const Tarvex::Data::CUnit&) override
    {
        recordNumber = n;
        return Answer("generic utility", u);
    }
    std::optional<CRailTrack> RailTrack(int n, const CRailTrack& t, const GroundelData&,
                                        const Tarvex::Data::CUnit&) override
    {
        recordNumber = n;
        return Answer("rail track", t);
    }
    std::optional<Tarvex::Data::CPolylinePlus> Polyline(int n, const Tarvex::Data::CPolylinePlus& p,
                                                        const Tarvex::Data::CUnit&) override
    {
        recordNumber = n;
        return Answer("polyline", p);
    }
};

inline Tarvex::Data::CDisplacementLine Line(const std::string& name, Vec3<double> a, Vec3<double> b)
{
    Tarvex::Data::CDisplacementLine line(name);
    line.SetStart(a);
    line.SetEnd(b);
    return line;
}

// Sets only the name and the line number; the rest keeps its defaults. The number isn't checked
// against a model here.
inline CSpecificBuilding BuildingOn(const std::string& name, int line)
{
    CSpecificBuilding b;
    b.SetName(name);
    b.SetLine(line);
    return b;
}

} // namespace Groundel::View3D::Testing
