#pragma once

// The records that graphical input creates, without a window: each takes the entered geometry,
// builds the record with its generated name and rounded coordinates, lets the record's dialog
// complete it and, on OK, stores it, marks the document and tells the explorer and the views.

#include "groundelcal/damage/buildings/GenericBuilding.h"
#include "groundelcal/damage/buildings/SpecificBuilding.h"
#include "groundelcal/damage/rail/RailTrack.h"
#include "groundelcal/damage/utilities/GenericUtility.h"
#include "groundelcal/damage/utilities/SpecificUtility.h"
#include "groundelcal/sources/Tunnel.h"
#include "groundelcal/sources/excavations/CircularExcavation.h"
#include "groundelcal/sources/excavations/PolygonalExcavation.h"
#include "tvdata/model/DisplacementData.h"
#include "tvdata/model/PolylinePlus.h"
#include "vistane/core/elements/InputElements.h"

#include <optional>
#include <string>
#include <vector>

class GroundelData;
namespace Tarvex
{
class CUndoRedoManager;
}
namespace Tarvex::Data
{
class CUnit;
}

namespace Groundel::View3D
{

inline constexpr const char* kReentrantCorners = "This excavation has one or more re-entrant corners. ";
inline constexpr const char* kReentrantCornersAdvice =
    "The use of re-entrant corners is permitted but not recommended.\n\nCIRIA C580/C760, on which Groundel's "
    "method for modelling ground movements behind walls of excavations is based, considers only movements for "
    "points lying at right angles behind single walls.  It does not consider how movements should be calculated "
    "within the zone of influence of re-entrant corners, i.e. where movements would be influenced by two walls "
    "adjacent to the re-entrant corner.  By default, Groundel will merely sum the effects from both walls, making "
    "no allowance for interaction or stiffening of the corner. Please refer to help manual for artificial smoothing "
    "options.\n\nRe-entrant corners should be used with caution.  Results in their vicinity should be validated "
    "independently.";

// What input changes of its document.
class IInputDocument
{
public:
    virtual ~IInputDocument() = default;
    virtual GroundelData& Model() = 0;
    virtual const Tarvex::Data::CUnit& Units() const = 0;
    virtual void SetModified() = 0;
    // Where the records input adds, changes and deletes are logged for Undo.
    virtual Tarvex::CUndoRedoManager& UndoLog() = 0;
    virtual void RefreshExplorer(int moduleId) = 0;
    // To the other views, or to all of them (the sending view included).
    virtual void SendHint(long hint, bool toAll) = 0;
};

// The record dialogs; each gives back the edited record on OK and nothing on Cancel.
class IInputDialogs
{
public:
    virtual ~IInputDialogs() = default;
    // `ref` replaces the reference text the dialog would show for `n` (empty: keep it).
    virtual std::optional<GeoTunnel> Tunnel(int n, const std::string& ref, bool nameEditable, const GeoTunnel& tunnel,
                                            const Tarvex::Data::CUnit& units, bool hasSubSurfaceData) = 0;
    virtual std::optional<Tarvex::Data::CDisplacementLine> DisplacementLine(const Tarvex::Data::CDisplacementLine& line,
                                                                            const Tarvex::Data::CUnit& units,
                                                                            bool mining) = 0;
    virtual std::optional<Tarvex::Data::CDisplacementPoint> DisplacementPoint(
        const Tarvex::Data::CDisplacementPoint& point, const Tarvex::Data::CUnit& units, bool mining) = 0;
    virtual std::optional<Tarvex::Data::CDisplacementGrid> DisplacementGrid(const Tarvex::Data::CDisplacementGrid& grid,
                                                                            const Tarvex::Data::CUnit& units,
                                                                            bool mining) = 0;
    virtual std::optional<Tarvex::Data::CDisplacementPolyline> DisplacementPolyline(
        const Tarvex::Data::CDisplacementPolyline& polyline, const Tarvex::Data::CUnit& units,
        const std::vector<Tarvex::Data::CPolylinePlus>& polylines, bool mining) = 0;
    // The excavation dialogs work on the whole list: the list after OK.
    virtual std::optional<std::vector<CPolygonalExcavation>> PolygonalExcavations(const CPolygonalExcavation& e,
                                                                                  int n) = 0;
    virtual std::optional<std::vector<CCircularExcavation>> CircularExcavations(const CCircularExcavation& e,
                                                                                int n) = 0;
    virtual std::optional<CSpecificBuilding> SpecificBuilding(int n, const CSpecificBuilding& b, const GroundelData& m,
                                                              const Tarvex::Data::CUnit& units) = 0;
    virtual std::optional<CGenericBuilding> GenericBuilding(int n, const CGenericBuilding& b, const GroundelData& m,
                                                            const Tarvex::Data::CUnit& units) = 0;
    virtual std::optional<CSpecificUtility> SpecificUtility(int n, const CSpecificUtility& u, const GroundelData& m,
                                                            const Tarvex::Data::CUnit& units) = 0;
    virtual std::optional<CGenericUtility> GenericUtility(int n, const CGenericUtility& u, const GroundelData& m,
                                                          const Tarvex::Data::CUnit& units) = 0;
    virtual std::optional<CRailTrack> RailTrack(int n, const CRailTrack& t, const GroundelData& m,
                                                const Tarvex::Data::CUnit& units) = 0;
    virtual std::optional<Tarvex::Data::CPolylinePlus> Polyline(int n, const Tarvex::Data::CPolylinePlus& p,
                                                                const Tarvex::Data::CUnit& units) = 0;
};

// A coordinate, length or level of a new record: 3 decimal places.
double Rounded3(double v);

class CEntityCreator
{
public:
    CEntityCreator(IInputDocument& doc, IInputDialogs& dialogs) : m_doc(doc), m_dialogs(dialogs) {}

    // Each returns true when a record was stored. The element it reads is cleared afterwards
    // (but for a polygon whose re-entrant warning was cancelled).
    bool CreateTunnels(Tarvex::CMultipleLinesElement& element);
    bool CreateDisplacementLine(const Vec3<double>& start, const Vec3<double>& end);
    bool CreateDisplacementPoint(const Vec3<double>& p);
    bool CreateDisplacementGrid(Tarvex::CGridElement& grid);
    bool CreateDisplacementPolyline(int polyline);
    bool CreatePolygonalExcavation(Tarvex::CPolygonalElement& element);
    bool CreateCircularExcavation(const Vec3<double>& centre, const Vec3<double>& rim);
    bool CreateSpecificBuilding(int line);
    bool CreateSpecificUtility(int line);
    bool CreatePolyline(Tarvex::CMultipleLinesElement& element);
    bool CreateGenericUtility(int polyline);
    bool CreateGenericBuilding(int polyline);
    bool CreateRailTrack(int polyline);

private:
    bool Mining() const;
    // Stored: modified, the explorer's item and the kind's hint to the other views.
    void Stored(int moduleId, long hint, bool toAll = false);

    IInputDocument& m_doc;
    IInputDialogs& m_dialogs;
};

} // namespace Groundel::View3D
