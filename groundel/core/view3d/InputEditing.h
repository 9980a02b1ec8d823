#pragma once

// Deleting and editing picked entities in the 3D view's select mode, without a window, and the
// text that names one picked entity in the ambiguity list.

#include "groundel/core/view3d/InputCreators.h"
#include "groundel/core/view3d/Picking.h"
#include "groundelcal/model/DependantTexts.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Groundel::View3D
{

// "%i : name" of one picked entity (a tunnel by its 1-based number); empty for another kind.
std::string AmbiguousEntryText(const GroundelData& model, const SelectedEntity& e);

// The name of what lies under the pointer, for the status line: "Ambiguous Selection" over
// several entities; over one its number, " : " and its name, an excavation's number after its
// prefix ("CE2 : Shaft"); empty over a polyline, whose name says little there, or over nothing.
std::string HoverEntityName(const GroundelData& model, const std::vector<SelectedEntity>& hover);
// The status line's pointer position in the document's length unit (conversion and label),
// with the name of the entity under the pointer when there is one.
std::string PointerStatusText(const Vec3<double>& p, double conversion, const std::string& unit,
                              const std::string& entity);

// The position the user chose in the ambiguity list, or nothing on Cancel.
using AmbiguityChooser = std::function<std::optional<int>(const std::vector<SelectedEntity>& hits)>;

// Two or more hits are narrowed to the one the user chooses; Cancel (or no chooser) empties them.
void SettleHits(C3DSelection& selection, const AmbiguityChooser& choose);
// The entity the Edit command opens: with the hit flag of the last hover test set, the one hit
// left once settled (nothing after Cancel); without it, the selection's entry when it holds
// exactly one.
std::optional<SelectedEntity> EditTarget(C3DSelection& selection, const AmbiguityChooser& choose);

class CEntityDeleter
{
public:
    explicit CEntityDeleter(IInputDocument& doc) : m_doc(doc) {}

    // The Delete command: the entity under the pointer when the last hover test found one (the
    // user settles several), else every selected entity. The selection is empty and the
    // document marked modified afterwards, whatever went. True when anything was deleted.
    bool OnDelete(C3DSelection& selection, const AmbiguityChooser& choose);
    // One entity, with its dependants after the user agreed. True when anything was deleted.
    bool DeleteEntity(const SelectedEntity& e);

private:
    enum EGroup
    {
        kTunnels,
        kDisplacementData,
        kCircular,
        kPolygonal,
        kBuildings,
        kUtilities,
        kPolylines,
        kGenericBuildings,
        kGenericUtilities,
        kRailTracks,
        kGroups
    };
    struct SRun
    {
        int deleted[10] = {};
        bool linesWithDependants = false;
        bool linesDeclined = false;
        bool polylinesWithDependants = false;
        bool polylinesDeclined = false;
        bool changed[kGroups] = {};
    };
    // With the selection when deleting from it (its dependants leave it), null for one entity.
    bool DeleteLine(int line, SRun& run, C3DSelection* selection);
    bool DeletePolyline(int polyline, SRun& run);
    bool DeleteOne(const SelectedEntity& e, SRun& run, C3DSelection* selection);
    void Finish(const SRun& run);

    IInputDocument& m_doc;
};

class CEntityEditor
{
public:
    CEntityEditor(IInputDocument& doc, IInputDialogs& dialogs) : m_doc(doc), m_dialogs(dialogs) {}
    // The record's dialog; true when the edited record was stored. A record that no longer
    // exists is not edited.
    bool EditPickedEntity(const SelectedEntity& e);
    bool EditTunnel(int n);
    bool EditCircularExcavation(int n);
    bool EditSpecificBuilding(int n);

private:
    bool Mining() const;
    IInputDocument& m_doc;
    IInputDialogs& m_dialogs;
};

} // namespace Groundel::View3D
