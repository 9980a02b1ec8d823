#pragma once

// Deleting and editing picked entities in the 3D view's select mode, without a window, and the
// text that names one picked entity in the ambiguity list.

#include "groundel/view3d/core/InputCreators.h"
#include "groundel/view3d/core/Picking.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Groundel::View3D
{

inline constexpr const char* kBuildingsOnLines =
    "Buildings which refer to selected displacement lines will also be deleted.\ne.g. %s refers to %s.\n\n"
    "Do you wish to continue?";
inline constexpr const char* kUtilitiesOnLines =
    "Utilities which refer to selected displacement lines will also be deleted.\ne.g. %s refers to %s.\n\n"
    "Do you wish to continue?";
inline constexpr const char* kBuildingsAndUtilitiesOnLines =
    "Buildings and Utilities which refer to selected displacement lines will also be deleted.\ne.g. %s refers to %s "
    "and %s refers to %s.\n\nDo you wish to continue?";
inline constexpr const char* kGenericBuildingsOnPolylines3D =
    "Generic Buildings which refer to selected polylines will also be deleted.\ne.g. %s refers to %s.";
inline constexpr const char* kGenericUtilitiesOnPolylines3D =
    "Generic Utilities which refer to selected polylines will also be deleted.\ne.g. %s refers to %s.";
inline constexpr const char* kRailTracksOnPolylines3D =
    "Rail Tracks which refer to selected polylines will also be deleted.\ne.g. %s refers to %s.";
inline constexpr const char* kDisplacementLocationsOnPolylines3D =
    "Displacement Locations that refer to selected polylines will also be deleted.\ne.g. %s refers to %s.\n";

// "%i : name" of one picked entity (a tunnel by its 1-based number); empty for another kind.
std::string AmbiguousEntryText(const GroundelData& model, const SelectedEntity& e);

// The position the user chose in the ambiguity list, or nothing on Cancel.
using AmbiguityChooser = std::function<std::optional<int>(const std::vector<SelectedEntity>& hits)>;

class CEntityDeleter
{
public:
    explicit CEntityDeleter(IInputDocument& doc) : m_doc(doc) {}

    // The Delete command: the entity under the pointer when there is one (the user settles
    // several), else every selected entity. The selection is empty afterwards. True when
    // anything was deleted.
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
