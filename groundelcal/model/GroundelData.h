#pragma once

#include "groundelcal/checks/DataCheck.h"
#include "groundelcal/damage/buildings/DamageCategoryStrains.h"
#include "groundelcal/damage/buildings/GenericBuilding.h"
#include "groundelcal/damage/buildings/SpecificBuilding.h"
#include "groundelcal/damage/rail/RailAcceptanceCriteria.h"
#include "groundelcal/damage/rail/RailTrack.h"
#include "groundelcal/damage/utilities/AcceptanceCriteria.h"
#include "groundelcal/damage/utilities/GenericUtility.h"
#include "groundelcal/damage/utilities/SpecificUtility.h"
#include "groundelcal/damage/utilities/UtilityCalculationOptions.h"
#include "groundelcal/damage/utilities/UtilityDimension.h"
#include "groundelcal/model/RecordCollection.h"
#include "groundelcal/sources/GroundelGeneral.h"
#include "groundelcal/sources/Mine.h"
#include "groundelcal/sources/ReEntrantCornerOptions.h"
#include "groundelcal/sources/Stage.h"
#include "groundelcal/sources/StageProperty.h"
#include "groundelcal/sources/Tunnel.h"
#include "groundelcal/sources/curves/Direction.h"
#include "groundelcal/sources/curves/GMCurve.h"
#include "groundelcal/sources/excavations/CircularExcavation.h"
#include "groundelcal/sources/excavations/PolygonalExcavation.h"
#include "tvdata/geometry/Vec.h"
#include "tvdata/model/SinkelGroundelData.h"
#include "vistane/core/grids/Grids.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

// One whole project in memory: every record the user enters and every result the analysis
// computes. Records are held by value in 1-based collections and refer to each other only by
// number. Copies and assignments are complete and independent of the original.
//
// Stage indices: 0 is the base model and 1..n the construction stages; with re-entrant-corner
// smoothing on, n+1 is the smoothed base and n+1+j the smoothed twin of stage j.
class GroundelData : public Tarvex::Data::SinkelGroundelData
{
public:
    // The input modules as the program lists them; also the views' update hints.
    enum EModuleID : int
    {
        MOD_TITLES = 1,
        MOD_UNITS = 2,
        MOD_SPECIFICATION = 3,
        MOD_POLYLINES = 4,
        MOD_DISPLACEMENT_DATA = 5,
        MOD_DISPLACEMENT_POINTS = 6,
        MOD_DISPLACEMENT_LINES = 7,
        MOD_DISPLACEMENT_POLYLINES = 8,
        MOD_DISPLACEMENT_GRIDS = 9,
        MOD_IMPORTED_DISPLACEMENTS = 10,
        MOD_BACKGROUND_DATA = 11,
        MOD_TUNNELS = 12,
        MOD_MINES = 13,
        MOD_POLYGONAL_EXCAVATIONS = 14,
        MOD_CIRCULAR_EXCAVATIONS = 15,
        MOD_NONE_16 = 16,
        MOD_HORIZONTAL_GM_CURVES = 17,
        MOD_VERTICAL_GM_CURVES = 18,
        MOD_DAMAGE_CATEGORY_STRAINS = 19,
        MOD_SPECIFIC_BUILDINGS = 20,
        MOD_SPECIFIC_BUILDING_SEGMENT_COMBINATIONS = 21,
        MOD_GENERIC_BUILDINGS = 22,
        MOD_GENERIC_BUILDING_SEGMENT_COMBINATIONS = 23,
        MOD_UTILITY_DIMENSIONS = 24,
        MOD_ACCEPTANCE_CRITERIA = 25,
        MOD_UTILITY_STRAIN_CALCULATION_OPTIONS = 26,
        MOD_SPECIFIC_UTILITIES = 27,
        MOD_GENERIC_UTILITIES = 28,
        MOD_RAIL_ACCEPTANCE_CRITERIA = 29,
        MOD_RAIL_TRACKS = 30,
        MOD_STAGES = 31,
        MOD_STAGE_PROPERTIES = 32,
        MOD_GRAPHICAL_INPUT = 33
    };

    // The levels of a tunnel at one point (metres, z upwards).
    struct SLevels
    {
        double groundLevel = 0.0;
        double axisLevel = 0.0;
        double heightAboveAxis = 0.0;    // dz: the point's z less the axis level
        double heightAboveInvert = 0.0;  // D/2 + dz, D the diameter in force for the stage
        double interfaceAboveAxis = 0.0; // zs
        double groundAboveAxis = 0.0;    // z0
        double interfaceLevel = 0.0;     // the point's own z for a tunnel of one layer
    };

    GroundelData();
    GroundelData(const GroundelData&) = default;
    GroundelData& operator=(const GroundelData&) = default;
    ~GroundelData() override = default;

    GroundelData* Clone() const override { return new GroundelData(*this); }
    // Empties the base model only; the model's own collections and options stay.
    void Empty() override;

    // ---- module table
    int NumRecord(int moduleId) const override;
    static unsigned TitleID(EModuleID moduleId);

    // ---- options
    const GeoGroundelGeneral& GetGeneral() const { return m_General; }
    GeoGroundelGeneral& GetGeneral() { return m_General; }
    void SetGeneral(const GeoGroundelGeneral& general) { m_General = general; }
    const CReEntrantCornerOptions& GetReEntrantCornerOptions() const { return m_ReEntrantCornerOptions; }
    void SetReEntrantCornerOptions(CReEntrantCornerOptions options);
    // Smoothed results are shown and re-entrant-corner smoothing is on.
    bool GetUISmoothed() const;

    const Tarvex::CGrids& GetGrids() const { return m_Grids; }
    Tarvex::CGrids& GetGrids() { return m_Grids; }

    // Stamps today's date into the titles as the save date.
    void SetDateSaved();

    // ---- tunnels
    bool TunnelExists(int i) const { return m_Tunnels.Exists(i); }
    int NumTunnels() const { return m_Tunnels.Num(); }
    const GeoTunnel& GetTunnel(int i) const { return m_Tunnels.Get(i); }
    GeoTunnel& GetTunnel(int i) { return m_Tunnels.Get(i); }
    const std::vector<GeoTunnel>& GetTunnels() const { return m_Tunnels.GetAll(); }
    std::vector<GeoTunnel>& GetTunnels() { return m_Tunnels.GetAll(); }
    void SetTunnels(const std::vector<GeoTunnel>& tunnels) { m_Tunnels.SetAll(tunnels); }
    void SetTunnel(int i, const GeoTunnel& tunnel) { m_Tunnels.Set(i, tunnel); }
    void InsertTunnel(int i, int n) { m_Tunnels.Insert(i, n); }
    void InsertTunnel(int i, const GeoTunnel& tunnel) { m_Tunnels.Insert(i, tunnel); }
    void DeleteTunnel(int first, int last = -1) { m_Tunnels.Delete(first, last); }

    // ---- mines
    bool MineExists(int i) const { return m_Mines.Exists(i); }
    int NumMines() const { return m_Mines.Num(); }
    const GeoMine& GetMine(int i) const { return m_Mines.Get(i); }
    GeoMine& GetMine(int i) { return m_Mines.Get(i); }
    const std::vector<GeoMine>& GetMines() const { return m_Mines.GetAll(); }
    std::vector<GeoMine>& GetMines() { return m_Mines.GetAll(); }
    void SetMines(const std::vector<GeoMine>& mines) { m_Mines.SetAll(mines); }
    void SetMine(int i, const GeoMine& mine) { m_Mines.Set(i, mine); }
    void InsertMine(int i, int n) { m_Mines.Insert(i, n); }
    void InsertMine(int i, const GeoMine& mine) { m_Mines.Insert(i, mine); }
    void DeleteMine(int first, int last = -1) { m_Mines.Delete(first, last); }

    // ==== data checks before an analysis (bodies in groundelcal/checks/) ====
    // The protocol, the parameters and the codes: groundelcal/checks/DataCheck.h; the order of
    // an analysis run: groundelcal/checks/DataCheckRun.h. Full form, then short form.
    using CheckList = std::vector<std::string>;
    bool GeneralErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                       const CheckCancelFlag* c) const;
    bool GeneralErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr, unsigned msg = 0,
                       const CheckCancelFlag* c = nullptr) const;
    bool TunnelErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                      const CheckCancelFlag* c) const;
    bool TunnelErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr, unsigned msg = 0,
                      const CheckCancelFlag* c = nullptr) const;
    bool ExcavationErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                          const CheckCancelFlag* c) const;
    bool ExcavationErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr, unsigned msg = 0,
                          const CheckCancelFlag* c = nullptr) const;
    // The displacement error checks are the base model's own; the short forms send nothing.
    bool DisplacementPointErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                                 const CheckCancelFlag* c) const;
    bool DisplacementPointErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr) const;
    bool DisplacementLineErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                                const CheckCancelFlag* c) const;
    bool DisplacementLineErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr) const;
    bool DisplacementPolylineErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                    unsigned msg, const CheckCancelFlag* c) const;
    bool DisplacementPolylineErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr) const;
    bool DisplacementGridErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                                const CheckCancelFlag* c) const;
    bool DisplacementGridErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr) const;
    bool BuildingErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                        const CheckCancelFlag* c) const;
    bool BuildingErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr, unsigned msg = 0,
                        const CheckCancelFlag* c = nullptr) const;
    bool GenericBuildingErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                               const CheckCancelFlag* c) const;
    bool GenericBuildingErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                               unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool UtilityErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                       const CheckCancelFlag* c) const;
    bool UtilityErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr, unsigned msg = 0,
                       const CheckCancelFlag* c = nullptr) const;
    bool GenericUtilityErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                              const CheckCancelFlag* c) const;
    bool GenericUtilityErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                              unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool RailTrackErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                         const CheckCancelFlag* c) const;
    bool RailTrackErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr, unsigned msg = 0,
                         const CheckCancelFlag* c = nullptr) const;
    bool StageErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                     const CheckCancelFlag* c) const;
    bool StageErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr, unsigned msg = 0,
                     const CheckCancelFlag* c = nullptr) const;

    bool TunnelWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                        const CheckCancelFlag* c) const;
    bool TunnelWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr, unsigned msg = 0,
                        const CheckCancelFlag* c = nullptr) const;
    bool ExcavationWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                            const CheckCancelFlag* c) const;
    bool ExcavationWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                            unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    // The displacement warning checks append to the list without emptying it.
    bool DisplacementPointWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                   unsigned msg, const CheckCancelFlag* c) const;
    bool DisplacementPointWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                                   unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool DisplacementLineWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                                  const CheckCancelFlag* c) const;
    bool DisplacementLineWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                                  unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool DisplacementPolylineWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                      unsigned msg, const CheckCancelFlag* c) const;
    bool DisplacementPolylineWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                                      unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool DisplacementGridWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                                  const CheckCancelFlag* c) const;
    bool DisplacementGridWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                                  unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool BuildingWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                          const CheckCancelFlag* c) const;
    bool BuildingWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr, unsigned msg = 0,
                          const CheckCancelFlag* c = nullptr) const;
    bool GenericBuildingWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                                 const CheckCancelFlag* c) const;
    bool GenericBuildingWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                                 unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool UtilityWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                         const CheckCancelFlag* c) const;
    bool UtilityWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr, unsigned msg = 0,
                         const CheckCancelFlag* c = nullptr) const;
    bool GenericUtilityWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                                const CheckCancelFlag* c) const;
    bool GenericUtilityWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                                unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool RailTrackWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                           const CheckCancelFlag* c) const;
    bool RailTrackWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr, unsigned msg = 0,
                           const CheckCancelFlag* c = nullptr) const;
    bool StageWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                       const CheckCancelFlag* c) const;
    bool StageWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr, unsigned msg = 0,
                       const CheckCancelFlag* c = nullptr) const;
    // The base model's check of the imported sets; codes go out only with a window and a
    // message number other than 0.
    using Tarvex::Data::SinkelGroundelData::ImportedDisplacementSetWarnings;
    bool ImportedDisplacementSetWarnings(CheckList& m, ICheckWindow* w, unsigned msg) const;

    // Whether any error (warning) check but the general (imported-set) one finds something.
    bool ErrorsExist() const;
    bool WarningsExist() const;
    // Whether point p lies outside the range of the Mair et al. sub-surface method of tunnel t
    // (from 1) at stage index s: deeper than 0.8 of the way from ground level to the axis, or
    // below the crown. False for a tunnel of any other method.
    bool WarningMairZOverZ0(int s, int t, const Vec3<double>& p) const;
    // Applies what the checks report as defaults and records what they find: a generic
    // building without vertical offsets gets one offset of 0, and every excavation records
    // the excavations it meets. The analysis calls it once the checks let it run, before the
    // solver; the checks themselves never change the model.
    void PrepareForAnalysis();
    // ==== end of data checks ====

    // ==== damage-assessment records (members 5, 6, 9 and 13 to 19) ====

    // ---- rail tracks
    bool RailTrackExists(int i) const { return m_RailTracks.Exists(i); }
    int NumRailTracks() const { return m_RailTracks.Num(); }
    const CRailTrack& GetRailTrack(int i) const { return m_RailTracks.Get(i); }
    CRailTrack& GetRailTrack(int i) { return m_RailTracks.Get(i); }
    const std::vector<CRailTrack>& GetRailTracks() const { return m_RailTracks.GetAll(); }
    std::vector<CRailTrack>& GetRailTracks() { return m_RailTracks.GetAll(); }
    void SetRailTracks(const std::vector<CRailTrack>& tracks) { m_RailTracks.SetAll(tracks); }
    void SetRailTrack(int i, const CRailTrack& track) { m_RailTracks.Set(i, track); }
    void InsertRailTrack(int i, int n) { m_RailTracks.Insert(i, n); }
    void InsertRailTrack(int i, const CRailTrack& track) { m_RailTracks.Insert(i, track); }
    void DeleteRailTrack(int first, int last = -1) { m_RailTracks.Delete(first, last); }

    // ---- rail acceptance criteria
    bool RailAcceptanceCriteriaExists(int i) const { return m_RailAcceptanceCriteria.Exists(i); }
    int NumRailAcceptanceCriteria() const { return m_RailAcceptanceCriteria.Num(); }
    const CRailAcceptanceCriteria& GetRailAcceptanceCriteria(int i) const
    {
        return m_RailAcceptanceCriteria.Get(i);
    }
    CRailAcceptanceCriteria& GetRailAcceptanceCriteria(int i) { return m_RailAcceptanceCriteria.Get(i); }
    const std::vector<CRailAcceptanceCriteria>& GetRailAcceptanceCriteria() const
    {
        return m_RailAcceptanceCriteria.GetAll();
    }
    std::vector<CRailAcceptanceCriteria>& GetRailAcceptanceCriteria()
    {
        return m_RailAcceptanceCriteria.GetAll();
    }
    void SetRailAcceptanceCriteria(const std::vector<CRailAcceptanceCriteria>& c)
    {
        m_RailAcceptanceCriteria.SetAll(c);
    }
    void SetRailAcceptanceCriteria(int i, const CRailAcceptanceCriteria& c)
    {
        m_RailAcceptanceCriteria.Set(i, c);
    }
    void InsertRailAcceptanceCriteria(int i, int n) { m_RailAcceptanceCriteria.Insert(i, n); }
    void InsertRailAcceptanceCriteria(int i, const CRailAcceptanceCriteria& c)
    {
        m_RailAcceptanceCriteria.Insert(i, c);
    }
    void DeleteRailAcceptanceCriteria(int first, int last = -1)
    {
        m_RailAcceptanceCriteria.Delete(first, last);
    }

    // ---- damage-category strain sets
    bool DamageCategoryStrainsExists(int i) const { return m_DamageCategoryStrains.Exists(i); }
    int NumDamageCategoryStrains() const { return m_DamageCategoryStrains.Num(); }
    const CDamageCategoryStrains& GetDamageCategoryStrains(int i) const
    {
        return m_DamageCategoryStrains.Get(i);
    }
    CDamageCategoryStrains& GetDamageCategoryStrains(int i) { return m_DamageCategoryStrains.Get(i); }
    const std::vector<CDamageCategoryStrains>& GetDamageCategoryStrains() const
    {
        return m_DamageCategoryStrains.GetAll();
    }
    void SetDamageCategoryStrains(const std::vector<CDamageCategoryStrains>& s)
    {
        m_DamageCategoryStrains.SetAll(s);
    }
    void SetDamageCategoryStrains(int i, const CDamageCategoryStrains& s)
    {
        m_DamageCategoryStrains.Set(i, s);
    }
    void InsertDamageCategoryStrains(int i, int n) { m_DamageCategoryStrains.Insert(i, n); }
    void InsertDamageCategoryStrains(int i, const CDamageCategoryStrains& s)
    {
        m_DamageCategoryStrains.Insert(i, s);
    }
    void DeleteDamageCategoryStrains(int first, int last = -1)
    {
        m_DamageCategoryStrains.Delete(first, last);
    }

    // ---- specific buildings
    bool SpecificBuildingExists(int i) const { return m_SpecificBuildings.Exists(i); }
    int NumSpecificBuildings() const { return m_SpecificBuildings.Num(); }
    const CSpecificBuilding& GetSpecificBuilding(int i) const { return m_SpecificBuildings.Get(i); }
    CSpecificBuilding& GetSpecificBuilding(int i) { return m_SpecificBuildings.Get(i); }
    const std::vector<CSpecificBuilding>& GetSpecificBuildings() const
    {
        return m_SpecificBuildings.GetAll();
    }
    std::vector<CSpecificBuilding>& GetSpecificBuildings() { return m_SpecificBuildings.GetAll(); }
    void SetSpecificBuildings(const std::vector<CSpecificBuilding>& b) { m_SpecificBuildings.SetAll(b); }
    void SetSpecificBuilding(int i, const CSpecificBuilding& b) { m_SpecificBuildings.Set(i, b); }
    void InsertSpecificBuilding(int i, int n) { m_SpecificBuildings.Insert(i, n); }
    void InsertSpecificBuilding(int i, const CSpecificBuilding& b) { m_SpecificBuildings.Insert(i, b); }
    void DeleteSpecificBuilding(int first, int last = -1) { m_SpecificBuildings.Delete(first, last); }

    // ---- generic buildings
    int NumGenericBuildings() const { return m_GenericBuildings.Num(); }
    const CGenericBuilding& GetGenericBuilding(int i) const { return m_GenericBuildings.Get(i); }
    CGenericBuilding& GetGenericBuilding(int i) { return m_GenericBuildings.Get(i); }
    const std::vector<CGenericBuilding>& GetGenericBuildings() const { return m_GenericBuildings.GetAll(); }
    std::vector<CGenericBuilding>& GetGenericBuildings() { return m_GenericBuildings.GetAll(); }
    void SetGenericBuildings(const std::vector<CGenericBuilding>& b) { m_GenericBuildings.SetAll(b); }
    void SetGenericBuilding(int i, const CGenericBuilding& b) { m_GenericBuildings.Set(i, b); }
    void InsertGenericBuilding(int i, int n) { m_GenericBuildings.Insert(i, n); }
    void InsertGenericBuilding(int i, const CGenericBuilding& b) { m_GenericBuildings.Insert(i, b); }
    void DeleteGenericBuilding(int first, int last = -1) { m_GenericBuildings.Delete(first, last); }

    // ---- utility dimensions (standard records first, then the user's editable ones)
    int NumUtilityDimensions() const { return m_UtilityDimensions.Num(); }
    int NumStandardUtilityDimensions() const;
    int NumEditableUtilityDimensions() const;
    const CUtilityDimension& GetUtilityDimension(int i) const { return m_UtilityDimensions.Get(i); }
    CUtilityDimension& GetUtilityDimension(int i) { return m_UtilityDimensions.Get(i); }
    const std::vector<CUtilityDimension>& GetUtilityDimensions() const
    {
        return m_UtilityDimensions.GetAll();
    }
    std::vector<CUtilityDimension>& GetUtilityDimensions() { return m_UtilityDimensions.GetAll(); }
    void SetUtilityDimension(int i, const CUtilityDimension& d) { m_UtilityDimensions.Set(i, d); }
    void InsertUtilityDimensions(int i, int n) { m_UtilityDimensions.Insert(i, n); }
    void InsertUtilityDimensions(int i, const CUtilityDimension& d) { m_UtilityDimensions.Insert(i, d); }
    void DeleteUtilityDimensions(int first, int last = -1) { m_UtilityDimensions.Delete(first, last); }

    // ---- utility acceptance criteria (standard records first, then the user's editable ones)
    int NumAcceptanceCriteria() const { return m_AcceptanceCriteria.Num(); }
    int NumStandardAcceptanceCriteria() const;
    int NumEditableAcceptanceCriteria() const;
    const CAcceptanceCriteria& GetAcceptanceCriteria(int i) const { return m_AcceptanceCriteria.Get(i); }
    CAcceptanceCriteria& GetAcceptanceCriteria(int i) { return m_AcceptanceCriteria.Get(i); }
    const std::vector<CAcceptanceCriteria>& GetAcceptanceCriteria() const
    {
        return m_AcceptanceCriteria.GetAll();
    }
    std::vector<CAcceptanceCriteria>& GetAcceptanceCriteria() { return m_AcceptanceCriteria.GetAll(); }
    void SetAcceptanceCriteria(int i, const CAcceptanceCriteria& c) { m_AcceptanceCriteria.Set(i, c); }
    void InsertAcceptanceCriteria(int i, int n) { m_AcceptanceCriteria.Insert(i, n); }
    void InsertAcceptanceCriteria(int i, const CAcceptanceCriteria& c) { m_AcceptanceCriteria.Insert(i, c); }
    void DeleteAcceptanceCriteria(int first, int last = -1) { m_AcceptanceCriteria.Delete(first, last); }

    // ---- specific utilities
    int NumSpecificUtilities() const { return m_SpecificUtilities.Num(); }
    // Those of one displacement data type.
    int NumSpecificUtilities(CSpecificUtility::EDisplacementDataType type) const;
    const CSpecificUtility& GetSpecificUtility(int i) const { return m_SpecificUtilities.Get(i); }
    CSpecificUtility& GetSpecificUtility(int i) { return m_SpecificUtilities.Get(i); }
    const std::vector<CSpecificUtility>& GetSpecificUtilities() const { return m_SpecificUtilities.GetAll(); }
    std::vector<CSpecificUtility>& GetSpecificUtilities() { return m_SpecificUtilities.GetAll(); }
    void SetSpecificUtility(int i, const CSpecificUtility& u) { m_SpecificUtilities.Set(i, u); }
    void InsertSpecificUtility(int i, int n) { m_SpecificUtilities.Insert(i, n); }
    void InsertSpecificUtility(int i, const CSpecificUtility& u) { m_SpecificUtilities.Insert(i, u); }
    void DeleteSpecificUtility(int first, int last = -1) { m_SpecificUtilities.Delete(first, last); }

    // ---- generic utilities
    int NumGenericUtilities() const { return m_GenericUtilities.Num(); }
    const CGenericUtility& GetGenericUtility(int i) const { return m_GenericUtilities.Get(i); }
    CGenericUtility& GetGenericUtility(int i) { return m_GenericUtilities.Get(i); }
    const std::vector<CGenericUtility>& GetGenericUtilities() const { return m_GenericUtilities.GetAll(); }
    std::vector<CGenericUtility>& GetGenericUtilities() { return m_GenericUtilities.GetAll(); }
    void SetGenericUtility(int i, const CGenericUtility& u) { m_GenericUtilities.Set(i, u); }
    void InsertGenericUtility(int i, int n) { m_GenericUtilities.Insert(i, n); }
    void InsertGenericUtility(int i, const CGenericUtility& u) { m_GenericUtilities.Insert(i, u); }
    void DeleteGenericUtility(int first, int last = -1) { m_GenericUtilities.Delete(first, last); }

    // ---- utility calculation options
    const CUtilityCalculationOptions& GetUtilityCalcOptions() const { return m_UtilityCalcOptions; }
    void SetUtilityCalcOptions(CUtilityCalculationOptions options) { m_UtilityCalcOptions = options; }
    // ==== end of damage-assessment records ====

    // ==== excavations and ground-movement curves (members 10 to 12) ====
    // Bodies of the queries: GroundelDataExcavations.cpp and GroundelDataCurves.cpp.

    // Read by the program: re-entrant corner options are offered as a beta feature.
    static constexpr bool c_ReentrantCorners_BetaVersion = true;

    // ---- polygonal excavations
    bool PolygonalExcavationExists(int i) const { return m_PolygonalExcavations.Exists(i); }
    int NumPolygonalExcavations() const { return m_PolygonalExcavations.Num(); }
    const CPolygonalExcavation& GetPolygonalExcavation(int i) const { return m_PolygonalExcavations.Get(i); }
    CPolygonalExcavation& GetPolygonalExcavation(int i) { return m_PolygonalExcavations.Get(i); }
    const CPolygonalExcavation* GetPolygonalExcavationPtr(int i) const
    {
        return &m_PolygonalExcavations.Get(i);
    }
    CPolygonalExcavation* GetPolygonalExcavationPtr(int i) { return &m_PolygonalExcavations.Get(i); }
    const std::vector<CPolygonalExcavation>& GetPolygonalExcavations() const
    {
        return m_PolygonalExcavations.GetAll();
    }
    void SetPolygonalExcavations(const std::vector<CPolygonalExcavation>& e)
    {
        m_PolygonalExcavations.SetAll(e);
    }
    void SetPolygonalExcavation(int i, const CPolygonalExcavation& e) { m_PolygonalExcavations.Set(i, e); }
    void InsertPolygonalExcavation(int i, int n) { m_PolygonalExcavations.Insert(i, n); }
    void InsertPolygonalExcavation(int i, const CPolygonalExcavation& e)
    {
        m_PolygonalExcavations.Insert(i, e);
    }
    void DeletePolygonalExcavation(int first, int last = -1) { m_PolygonalExcavations.Delete(first, last); }

    // ---- circular excavations
    bool CircularExcavationExists(int i) const { return m_CircularExcavations.Exists(i); }
    int NumCircularExcavations() const { return m_CircularExcavations.Num(); }
    const CCircularExcavation& GetCircularExcavation(int i) const { return m_CircularExcavations.Get(i); }
    CCircularExcavation& GetCircularExcavation(int i) { return m_CircularExcavations.Get(i); }
    const CCircularExcavation* GetCircularExcavationPtr(int i) const { return &m_CircularExcavations.Get(i); }
    CCircularExcavation* GetCircularExcavationPtr(int i) { return &m_CircularExcavations.Get(i); }
    const std::vector<CCircularExcavation>& GetCircularExcavations() const
    {
        return m_CircularExcavations.GetAll();
    }
    void SetCircularExcavations(const std::vector<CCircularExcavation>& e)
    {
        m_CircularExcavations.SetAll(e);
    }
    void SetCircularExcavation(int i, const CCircularExcavation& e) { m_CircularExcavations.Set(i, e); }
    void InsertCircularExcavation(int i, int n) { m_CircularExcavations.Insert(i, n); }
    void InsertCircularExcavation(int i, const CCircularExcavation& e) { m_CircularExcavations.Insert(i, e); }
    void DeleteCircularExcavation(int first, int last = -1) { m_CircularExcavations.Delete(first, last); }

    // ---- both shapes
    int NumExcavations() const { return NumPolygonalExcavations() + NumCircularExcavations(); }
    // 0 for a value that names no shape.
    int NumExcavations(CExcavation::EShape shape) const;
    // Null for a value that names no shape.
    const CExcavation* GetExcavation(CExcavation::EShape shape, int i) const;
    CExcavation* GetExcavation(CExcavation::EShape shape, int i);

    // ---- excavation queries
    // Whether the point lies inside an excavation that takes part in stage index k.
    bool IsPointInAnyExcavation(const Vec3<double>& point, int k) const;
    bool IsAnyPolygonalExcavationCornerStiffened() const;
    // Whether a side (or the shaft) uses a surface-only curve; references to no curve count
    // as none.
    bool IsThereAnyCurveWith_SurfaceMovementsOnly(CExcavation::EShape shape, int i) const;
    bool IsThereAnyCurveWith_SurfaceMovementsOnly(const CPolygonalExcavation& excavation) const;
    bool IsThereAnyCurveWith_SurfaceMovementsOnly(const CCircularExcavation& excavation) const;
    // Whether re-entrant-corner smoothing changes anything for construction stage a (1..n).
    bool IsSmoothingOptionRelevantForStage(int a) const;
    bool IsSmoothingOptionRelevantForExcavationList(std::vector<int> excavations) const;
    // After the curve list of a direction changed: `curves` holds the new list keyed by the
    // old positions. References follow their curves; those to curves that went point at the
    // no-movement curve.
    void AdjustGMCurveIndicesOfExcavations(const std::map<int, CGMCurve>& curves,
                                           Tarvex::GeoGlobal::EDirection direction);

    // ---- ground-movement curves, per direction (numbers from 1; the standard curves first)
    bool GMCurveExists(Tarvex::GeoGlobal::EDirection d, int i) const { return Curves(d).Exists(i); }
    int NumGMCurves(Tarvex::GeoGlobal::EDirection d) const { return Curves(d).Num(); }
    int NumEditableGMCurves(Tarvex::GeoGlobal::EDirection d) const;
    const CGMCurve& GetGMCurve(Tarvex::GeoGlobal::EDirection d, int i) const { return Curves(d).Get(i); }
    const std::vector<CGMCurve>& GetGMCurves(Tarvex::GeoGlobal::EDirection d) const
    {
        return Curves(d).GetAll();
    }
    void SetGMCurves(Tarvex::GeoGlobal::EDirection d, const std::vector<CGMCurve>& c) { Curves(d).SetAll(c); }
    void SetGMCurve(Tarvex::GeoGlobal::EDirection d, int i, const CGMCurve& c) { Curves(d).Set(i, c); }
    void InsertGMCurve(Tarvex::GeoGlobal::EDirection d, int i, int n) { Curves(d).Insert(i, n); }
    void InsertGMCurve(Tarvex::GeoGlobal::EDirection d, int i, const CGMCurve& c) { Curves(d).Insert(i, c); }
    void DeleteGMCurve(Tarvex::GeoGlobal::EDirection d, int first, int last = -1)
    {
        Curves(d).Delete(first, last);
    }
    // Whether an excavation refers to curve i; `users` gets one text per referring side or shaft.
    bool IsGMCurveInUse(Tarvex::GeoGlobal::EDirection d, int i, std::vector<std::string>& users) const;
    bool IsGMCurveInUse(Tarvex::GeoGlobal::EDirection d, int i) const;
    bool AnyGMCurvesInUse(Tarvex::GeoGlobal::EDirection d) const;
    // Whether a curve in use is read through its triangulation (linear and not surface-only).
    bool IsGMCurveTriangulationNeeded() const;
    // ==== end of excavations and ground-movement curves ====

    // ---- stage properties
    bool StagePropertyExists(int i) const { return m_StageProperties.Exists(i); }
    int NumStageProperties() const { return m_StageProperties.Num(); }
    const CStageProperty& GetStageProperty(int i) const { return m_StageProperties.Get(i); }
    CStageProperty& GetStageProperty(int i) { return m_StageProperties.Get(i); }
    const std::vector<CStageProperty>& GetStageProperties() const { return m_StageProperties.GetAll(); }
    std::vector<CStageProperty>& GetStageProperties() { return m_StageProperties.GetAll(); }
    void SetStageProperties(const std::vector<CStageProperty>& p) { m_StageProperties.SetAll(p); }
    void SetStageProperty(int i, const CStageProperty& p) { m_StageProperties.Set(i, p); }
    void InsertStageProperty(int i, int n) { m_StageProperties.Insert(i, n); }
    void InsertStageProperty(int i, const CStageProperty& p) { m_StageProperties.Insert(i, p); }
    void DeleteStageProperty(int first, int last = -1) { m_StageProperties.Delete(first, last); }

    // ---- stages: the collection (numbers 1..n)
    const std::vector<CStage>& GetStages() const { return m_Stages.GetAll(); }
    void SetStage(int i, const CStage& stage) { m_Stages.Set(i, stage); }
    void InsertStage(int i, int n) { m_Stages.Insert(i, n); }
    void InsertStage(int i, const CStage& stage) { m_Stages.Insert(i, stage); }
    void DeleteStage(int first, int last = -1) { m_Stages.Delete(first, last); }

    // ---- stages: counts and index mappings
    // The base (when asked) plus the stages (the enabled ones only, when asked).
    int NumActualStages(bool withBase, bool enabledOnly) const;
    // NumActualStages, doubled with smoothing on.
    int NumStages(bool withBase, bool enabledOnly) const;
    // 1 <= k <= n, or k <= 2n with smoothing on.
    bool StageExists(int k) const;
    bool IsBaseStage(int k) const;
    int GetBaseStageIndex() const;
    // The stage record of index k: k itself up to n; above n, k - n - 1 (k - n with alternate).
    const CStage& GetStage(int k, bool alternate = false) const;
    CStage& GetStage(int k, bool alternate = false);
    // The number of the e-th enabled stage; 0 for e = 0, e = n + 1, or too few enabled stages.
    int GetStageIndexFromEnabledStageIndex(int e) const;
    int MaxStageNameLength() const;

    // ---- stages: names and descriptions
    std::string GetStageName(int k) const;
    void GetStageDescription(std::string& text, int k, bool withWord, bool withNumber) const;
    void GetStagesDescriptions(bool all, std::vector<std::string>& list, bool withWord, bool withNumber,
                               bool addAll) const;
    void GetStagesDescriptions(std::vector<std::string>& list, bool withWord, bool withNumber,
                               bool addAll) const
    {
        GetStagesDescriptions(true, list, withWord, withNumber, addAll);
    }

    // ---- stages: membership and stage-dependent values
    bool IsTunnelInStage(int tunnel, int k) const;
    bool IsPolygonalExcavationInStage(int excavation, int k) const;
    bool IsCircularExcavationInStage(int excavation, int k) const;
    // The value of property 0 (a tunnel's diameter, an excavation's base level) of element
    // `element` of `elementType` (CStageProperty::EElementType) in stage index k: the element's
    // own value where it takes part in the stage (else 0), overridden by the last stage property
    // of that very stage index that lists it. `side` (from 1) picks a polygonal excavation's
    // level. With a non-zero `property` the stage properties are not applied.
    double GetStageDependentProperty(int k, int elementType, int element, int property, int side) const;

    // ---- stages: undo-logged edits (record key 202240)
    void SetStageItem(Tarvex::CUndoRedoManager& undo, int k, const CStage& stage);
    void InsertStageItem(Tarvex::CUndoRedoManager& undo, int k, int count);
    void DeleteStageItem(Tarvex::CUndoRedoManager& undo, int first, int last);
    void ClearStageItem(Tarvex::CUndoRedoManager& undo, int k, int count);

    // ---- stages: references to tunnels and excavations (module 12, 14 or 15)
    // Each appends to the list and returns whether the list is non-empty; a list given as
    // "all" never counts.
    bool StagesRefer(int moduleId, int first, int last, std::vector<int>& stages) const;
    bool StagesReferAbove(int moduleId, int last, std::vector<int>& stages) const;
    bool StagePropertiesRefer(int moduleId, int first, int last, std::vector<int>& properties) const;
    bool StagePropertiesReferAbove(int moduleId, int last, std::vector<int>& properties) const;

    // ---- tunnel geometry
    void GetTunnelsOfSubSurfaceMethodAndSoil(GeoTunnel::ESubSurfaceMethod method, GeoTunnel::ESoilType soil,
                                             std::set<int>& tunnels) const;
    // A plan point in the tunnel's axes: x along the tunnel from end 1, y to the left.
    static Vec2<double> LocalXYReTunnelFromGlobalXY(const Vec2<double>& point, const GeoTunnel& tunnel);
    // The levels of tunnel `tunnel` (from 1) at a point given in the tunnel's axes and level z.
    SLevels GetLevelsForTunnelCalcs(int tunnel, int k, const Vec2<double>& local, double z) const;

private:
    int NumStageRecords() const { return m_Stages.Num(); }
    bool Smoothing() const { return m_ReEntrantCornerOptions.GetReEntrantCornerSmoothing(); }
    // The stage record an index refers to (0 for the base and the smoothed base).
    int StageRecordOfIndex(int k) const;
    bool IsInStage(const Tarvex::Data::CBasicList& (CStage::*list)() const, int number, int k) const;
    // The element's own value of property 0 before stage properties apply.
    double StageDependentOwnValue(int elementType, int element, int side) const;
    static const Tarvex::Data::CBasicList* StageList(const CStage& stage, int moduleId);
    void DeleteStageRange(Tarvex::CUndoRedoManager& undo, int first, int last);
    // ==== excavations and ground-movement curves ====
    // Any value but vertical selects the horizontal list.
    const RecordCollection<CGMCurve>& Curves(Tarvex::GeoGlobal::EDirection d) const
    {
        return m_GMCurves[d == Tarvex::GeoGlobal::VERTICAL ? 1 : 0];
    }
    RecordCollection<CGMCurve>& Curves(Tarvex::GeoGlobal::EDirection d)
    {
        return m_GMCurves[d == Tarvex::GeoGlobal::VERTICAL ? 1 : 0];
    }
    void CreateStandardGMCurves();
    // ==== end of excavations and ground-movement curves ====

    // Members in construction order.
    Tarvex::CGrids m_Grids;                                             // 1
    GeoGroundelGeneral m_General;                                       // 2
    RecordCollection<CStage> m_Stages;                                  // 3
    RecordCollection<CStageProperty> m_StageProperties;                 // 4
    RecordCollection<CRailTrack> m_RailTracks;                          // 5
    RecordCollection<CRailAcceptanceCriteria> m_RailAcceptanceCriteria; // 6
    RecordCollection<GeoTunnel> m_Tunnels;                              // 7
    RecordCollection<GeoMine> m_Mines;                                  // 8
    RecordCollection<CDamageCategoryStrains> m_DamageCategoryStrains;   // 9
    // ==== excavations and ground-movement curves ====
    RecordCollection<CPolygonalExcavation> m_PolygonalExcavations; // 10
    RecordCollection<CCircularExcavation> m_CircularExcavations;   // 11
    std::array<RecordCollection<CGMCurve>, 2> m_GMCurves;          // 12, by EDirection
    // ==== end of excavations and ground-movement curves ====
    RecordCollection<CSpecificBuilding> m_SpecificBuildings;    // 13
    RecordCollection<CGenericBuilding> m_GenericBuildings;      // 14
    RecordCollection<CUtilityDimension> m_UtilityDimensions;    // 15
    RecordCollection<CAcceptanceCriteria> m_AcceptanceCriteria; // 16
    RecordCollection<CSpecificUtility> m_SpecificUtilities;     // 17
    RecordCollection<CGenericUtility> m_GenericUtilities;       // 18
    CUtilityCalculationOptions m_UtilityCalcOptions;            // 19
    CReEntrantCornerOptions m_ReEntrantCornerOptions;           // 20
};
