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
#include "tvdata/geometry/Table.h"
#include "tvdata/geometry/Vec.h"
#include "tvdata/model/SinkelGroundelData.h"
#include "vistane/core/grids/Grids.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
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

    [[nodiscard]] GroundelData* Clone() const override { return new GroundelData(*this); }
    // Empties the base model only; the model's own collections and options stay.
    void Empty() override;

    // Parts of the input that a command changes as a whole (an import, a crop, the problem
    // specification), so that its undo step can hold the part as it was.
    enum EInputPart : unsigned
    {
        PART_BACKGROUND = 1u << 0,
        PART_IMPORTED_DISPLACEMENTS = 1u << 1,
        PART_DAMAGE_CATEGORY_STRAINS = 1u << 2,
        PART_SPECIFICATION = 1u << 3, // problem options, re-entrant corners, utility strain options
        PART_GM_CURVES = 1u << 4,
        PART_RECORDS = 1u << 5, // every record list: polylines, displacement data, sources, damage records, stages
        PART_ALL_INPUT = (1u << 6) - 1
    };
    // Exchanges the parts named with those of `other`; everything else of both models stays.
    void SwapInputParts(GroundelData& other, unsigned parts);
    // Takes copies of the parts named from `other`.
    void AssignInputParts(const GroundelData& other, unsigned parts);
    // The input modules whose records the parts hold (the views' hints, the explorer's items).
    static std::vector<int> ModulesOfInputParts(unsigned parts);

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
    void SetTunnel(int i, GeoTunnel tunnel) { m_Tunnels.Set(i, std::move(tunnel)); }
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
    void SetMine(int i, GeoMine mine) { m_Mines.Set(i, std::move(mine)); }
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
    bool ExcavationErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                          unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    // The displacement error checks are the base model's own; the short forms send nothing.
    bool DisplacementPointErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                 unsigned msg, const CheckCancelFlag* c) const;
    bool DisplacementPointErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr) const;
    bool DisplacementLineErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                unsigned msg, const CheckCancelFlag* c) const;
    bool DisplacementLineErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr) const;
    bool DisplacementPolylineErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                    unsigned msg, const CheckCancelFlag* c) const;
    bool DisplacementPolylineErrors(CheckList& m, IProgressSink* p = nullptr,
                                    ICheckWindow* w = nullptr) const;
    bool DisplacementGridErrors(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                unsigned msg, const CheckCancelFlag* c) const;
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
    bool RailTrackErrors(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                         unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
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
    bool DisplacementLineWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                  unsigned msg, const CheckCancelFlag* c) const;
    bool DisplacementLineWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                                  unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool DisplacementPolylineWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                      unsigned msg, const CheckCancelFlag* c) const;
    bool DisplacementPolylineWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                                      unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool DisplacementGridWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                  unsigned msg, const CheckCancelFlag* c) const;
    bool DisplacementGridWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                                  unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool BuildingWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                          const CheckCancelFlag* c) const;
    bool BuildingWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                          unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool GenericBuildingWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                 unsigned msg, const CheckCancelFlag* c) const;
    bool GenericBuildingWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                                 unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool UtilityWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                         const CheckCancelFlag* c) const;
    bool UtilityWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                         unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool GenericUtilityWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w,
                                unsigned msg, const CheckCancelFlag* c) const;
    bool GenericUtilityWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                                unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
    bool RailTrackWarnings(CheckList& m, bool& cancelled, IProgressSink* p, ICheckWindow* w, unsigned msg,
                           const CheckCancelFlag* c) const;
    bool RailTrackWarnings(CheckList& m, IProgressSink* p = nullptr, ICheckWindow* w = nullptr,
                           unsigned msg = 0, const CheckCancelFlag* c = nullptr) const;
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
    // The result points an analysis of the model would store (one per location, stage index
    // and kind of result), counted without sizing anything.
    std::uint64_t ResultPointsNeeded() const;
    // One text per record whose results alone would exceed what this computer can hold
    // (Tarvex::Data::MaxResultPoints), naming the record and the figure; when every record fits
    // but all of them together do not, one text for the whole model. True when any.
    bool ResultStorageErrors(std::vector<std::string>& messages) const;
    // One text per number of a record that the calculations cannot evaluate (not finite, or
    // beyond Helmid::Util::kLargestUsableNumber in size) and per size that is negative, naming
    // the record, the value and what is wrong. True when any.
    bool UnusableValueErrors(std::vector<std::string>& messages) const;
    // Whether ResultPointsNeeded is within this computer's limit: nothing is sized before it is.
    bool ResultStorageFits() const;
    // The result points the transects of one generic building or utility (from 1) would store,
    // their stores counted even where a transect has no points.
    std::uint64_t GenericBuildingResultPoints(int building) const;
    std::uint64_t GenericUtilityResultPoints(int utility) const;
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
    void SetRailTrack(int i, CRailTrack track) { m_RailTracks.Set(i, std::move(track)); }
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
    void SetRailAcceptanceCriteria(int i, CRailAcceptanceCriteria c)
    {
        m_RailAcceptanceCriteria.Set(i, std::move(c));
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
    void SetDamageCategoryStrains(int i, CDamageCategoryStrains s)
    {
        m_DamageCategoryStrains.Set(i, std::move(s));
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
    void SetSpecificBuilding(int i, CSpecificBuilding b) { m_SpecificBuildings.Set(i, std::move(b)); }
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
    void SetGenericBuilding(int i, CGenericBuilding b) { m_GenericBuildings.Set(i, std::move(b)); }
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
    void SetUtilityDimension(int i, CUtilityDimension d) { m_UtilityDimensions.Set(i, std::move(d)); }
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
    void SetAcceptanceCriteria(int i, CAcceptanceCriteria c) { m_AcceptanceCriteria.Set(i, std::move(c)); }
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
    void SetSpecificUtility(int i, CSpecificUtility u) { m_SpecificUtilities.Set(i, std::move(u)); }
    void InsertSpecificUtility(int i, int n) { m_SpecificUtilities.Insert(i, n); }
    void InsertSpecificUtility(int i, const CSpecificUtility& u) { m_SpecificUtilities.Insert(i, u); }
    void DeleteSpecificUtility(int first, int last = -1) { m_SpecificUtilities.Delete(first, last); }

    // ---- generic utilities
    int NumGenericUtilities() const { return m_GenericUtilities.Num(); }
    const CGenericUtility& GetGenericUtility(int i) const { return m_GenericUtilities.Get(i); }
    CGenericUtility& GetGenericUtility(int i) { return m_GenericUtilities.Get(i); }
    const std::vector<CGenericUtility>& GetGenericUtilities() const { return m_GenericUtilities.GetAll(); }
    std::vector<CGenericUtility>& GetGenericUtilities() { return m_GenericUtilities.GetAll(); }
    void SetGenericUtility(int i, CGenericUtility u) { m_GenericUtilities.Set(i, std::move(u)); }
    void InsertGenericUtility(int i, int n) { m_GenericUtilities.Insert(i, n); }
    void InsertGenericUtility(int i, const CGenericUtility& u) { m_GenericUtilities.Insert(i, u); }
    void DeleteGenericUtility(int first, int last = -1) { m_GenericUtilities.Delete(first, last); }

    // ---- utility calculation options
    const CUtilityCalculationOptions& GetUtilityCalcOptions() const { return m_UtilityCalcOptions; }
    void SetUtilityCalcOptions(CUtilityCalculationOptions options) { m_UtilityCalcOptions = options; }
    // ==== end of damage-assessment records ====

    // ==== queries over the damage-assessment records ====
    // Stage filters of -1 select every analysis stage index, record filters of -1 every
    // record. Checks append their messages to the caller's list; nothing here throws or shows
    // a window, so the solver may call the read-only members from worker threads.

    // ---- specific buildings (GroundelDataSpecificBuildings.cpp)
    void GetSpecificBuildingDescription(std::string& text, int building, bool withSubBuilding,
                                        bool withPrefix, bool withNumber) const;
    void GetSpecificBuildingsDescriptions(std::vector<std::string>& texts, bool withSubBuilding,
                                          bool withPrefix, bool withNumber) const;
    int GetMaxSubBuildingNameLength() const;
    // Points of the building's line at its start and end distances.
    Vec3<double> GetSpecificBuildingStart(int building) const;
    Vec3<double> GetSpecificBuildingEnd(int building) const;
    // Plan length of the whole displacement line.
    double GetSpecificBuildingPlanLength(int building) const;
    Vec3<double> GetSpecificBuildingSegmentStartCoordinates(int stage, int building, int offset, int segment,
                                                            bool combined) const;
    Vec3<double> GetSpecificBuildingSegmentEndCoordinates(int stage, int building, int offset, int segment,
                                                          bool combined) const;
    // Bottom start, bottom end, top start, top end; false without the building's line.
    bool GetSpecificBuildingExtent(int building, Vec3<double>& p1, Vec3<double>& p2, Vec3<double>& p3,
                                   Vec3<double>& p4) const;
    bool GetSpecificBuildingCentroid(int building, Vec3<double>& centroid) const;
    bool ValidSpecificBuilding(int building, bool collect, std::vector<std::string>& messages) const;
    bool ValidSpecificBuilding(int building) const;
    bool ValidSpecificBuildings() const;
    bool SpecificBuildingCrossesExcavation(int building, std::vector<std::string>& messages) const;
    // Whether the model's strain results may be shown.
    bool ValidStrains() const;
    int HighestLine() const;
    // Over the strain-set references of specific and generic buildings.
    int HighestDamageCategoryStrains() const;
    int NumSpecificBuildingResults(int stage, int building, bool combined) const;
    void DeleteBuildingMovementResults(int stage);
    void DeleteSpecificBDResults(int stage, bool combined);
    void DeleteSpecificBDResults(int stage);
    bool CombinedSegmentsExist_SpecificBuilding(int stage, int building, int offset) const;
    void CombinedSegmentsSeparate_SpecificBuilding(int stage, int building, int offset);
    // Profiles from 0 at the building's start to its length. False, with the reason in
    // `message` and the table left empty, when the building has no movement results of that
    // stage (and offset) covering its extent.
    bool GetVerticalDisplacementsWRTBuilding(int stage, int building, int offset,
                                             Tarvex::Data::CTableD& table, std::string& message) const;
    bool GetHorizontalDisplacementsWRTBuilding(int stage, int building, Tarvex::Data::CTableD& table,
                                               std::string& message) const;

    // ---- references to damage-category strain sets (from the damage properties of buildings)
    bool AnySpecificBuildingRefersToDamageCategoryStrains(int& building, int& set, int first, int last) const;
    bool AnyGenericBuildingRefersToDamageCategoryStrains(int& building, int& set, int first, int last) const;
    void AdjustDamageCategoryStrainsIndicesOfBuildings(int first, int last);
    void AdjustDamageCategoryStrainsIndicesOfBuildings(std::vector<int>& specific, std::vector<int>& generic,
                                                       int first, int last);
    void AdjustDamageCategoryStrainsIndicesForInsertion(int first, int count);

    // ---- generic buildings (GroundelDataGenericBuildings.cpp)
    bool ValidGenericBuilding(int building) const;
    // With `report`, the message of the first failing test is appended.
    bool ValidGenericBuilding(int building, bool report, std::vector<std::string>& messages) const;
    bool ValidGenericBuildings() const;
    void GetGenericBuildingDescription(std::string& text, int building, bool withWord, bool withNumber) const;
    void GetGenericBuildingsDescriptions(std::vector<std::string>& texts, bool withWord,
                                         bool withNumber) const;
    int NumGenericBuildingResults(int stage, int building, bool combined) const;
    // Rebuilds the building's transects and their points for every analysis stage index.
    void PopulateGenericBuildingTransectsAndTheirPoints(int building);
    // Empties the stage's (every stage's for -1) combined or per-segment damage results.
    void DeleteGenericBDResults(int stage, bool combined);
    void DeleteGenericBDResults(int stage);

    // ---- rail tracks (GroundelDataRail.cpp)
    int RailTrackHighestCriteria() const;
    int RailTrackHighestPolyline() const;
    bool ValidRailTrack(int track, bool checkCriteria) const;
    bool ValidRailTrack(int track, bool collect, std::vector<std::string>& messages,
                        bool checkCriteria) const;
    bool RailTrackCrossesExcavation(int track, std::vector<std::string>& messages) const;
    void GetRailTrackResultsPositions(int track, std::vector<CRailTrack::SRailResult>& points) const;
    void GetRailTrackDescription(std::string& text, int track, bool withSubName, bool withPrefix,
                                 bool withNumber) const;
    void GetRailTracksDescriptions(std::vector<std::string>& texts, bool withSubName, bool withPrefix,
                                   bool withNumber) const;
    Vec3<double> GetRailTrackStart(int track) const;
    Vec3<double> GetRailTrackEnd(int track) const;
    bool GetRailTrackExtent(int track, Vec3<double>& min, Vec3<double>& max) const;
    int NumRailTrackResults(int stage, int track) const;
    bool RailResultsExist(int stage) const;
    void DeleteRailResults(int stage);
    bool AnyRailTrackRefersToCriteria(int& track, int& criteria, int first, int last) const;
    void AdjustCriteriaIndicesOfRailTracks(int first, int last);
    void AdjustCriteriaIndicesOfRailTracks(std::vector<int>& tracks, int first, int last);
    void AdjustRailCriteriaIndicesForInsertion(int first, int count);

    // ---- utility dimensions and acceptance criteria (GroundelDataUtilityTables.cpp)
    bool AnyUtilityRefersToDimension(int& utility, int& dimension, int first, int last) const;
    bool AnyGenericUtilityRefersToDimension(int& utility, int& dimension, int first, int last) const;
    void AdjustDimensionIndicesOfSpecificAndGenericUtilities(int first, int last);
    void AdjustDimensionIndicesOfSpecificAndGenericUtilities(std::vector<int>& specific,
                                                             std::vector<int>& generic, int first, int last);
    // The first specific utility of that dimension, or -1.
    int IsUtilityReferringToDimension(int dimension) const;
    // Removes every utility, specific or generic, that refers to one of the dimensions.
    void DeleteUtilities_Dimensions(int first, int last);
    void AdjustDimensionIndicesForInsertion(int first, int count);
    bool AnySpecificUtilityRefersToCriteria(int& utility, int& criteria, int first, int last) const;
    bool AnyGenericUtilityRefersToCriteria(int& utility, int& criteria, int first, int last) const;
    void AdjustCriteriaIndicesOfSpecificAndGenericUtilities(int first, int last);
    void AdjustCriteriaIndicesOfSpecificAndGenericUtilities(std::vector<int>& specific,
                                                            std::vector<int>& generic, int first, int last);
    int IsUtilityReferringToCriteria(int criteria) const;
    void DeleteUtilities_Criteria(int first, int last);
    void AdjustCriteriaIndicesForInsertion(int first, int count);
    // Replace the list by the built-in standard records (not editable).
    void CreateStandardUtilityDimensions();
    void CreateStandardAcceptanceCriteria();

    // ---- specific utilities (GroundelDataSpecificUtilities.cpp)
    int SpecificUtilityHighestLine() const;
    int SpecificUtilityHighestPolyline() const;
    int SpecificUtilityHighestDimension() const;
    int SpecificUtilityHighestCriteria() const;
    bool ValidSpecificUtility(int utility, bool collect, std::vector<std::string>& messages) const;
    bool ValidSpecificUtility(int utility) const;
    bool ValidSpecificUtilities() const;
    void GetSpecificUtilityDescription(std::string& text, int utility, bool withSubUtility, bool withKind,
                                       bool withNumber) const;
    void GetSpecificUtilitiesDescriptions(std::vector<std::string>& texts, bool withSubUtility, bool withKind,
                                          bool withNumber) const;
    // NaN coordinates when the point cannot be placed.
    Vec3<double> GetSpecificUtilityStart(int utility) const;
    Vec3<double> GetSpecificUtilityEnd(int utility) const;
    double GetSpecificUtilityDiameter(int utility) const;
    // The points at the utility's start and end distances; false when its line or polyline
    // does not exist.
    bool GetSpecificUtilityExtent(const CSpecificUtility& utility, Vec3<double>& start,
                                  Vec3<double>& end) const;
    Vec3<double> GetUtilityPointAtADistFromItsStart(int utility, double distance) const;
    int GetMaxSubUtilityNameLength() const;
    bool SpecificUtilityHorizontalMovementResultsExist(int stage, int utility) const;
    bool SpecificUtilityPulloutAndRotationsExist(int stage, int utility) const;
    bool SpecificUtilityStrainsExist(int stage, int utility) const;
    bool SpecificUtilityResultsExist(int stage, int utility,
                                     Tarvex::Data::CGraphicSettings::EUtilityDamageResultType type) const;
    bool SpecificUtilityResultsExist(int stage, int utility,
                                     CSpecificUtility::EDisplacementDataType type) const;
    int NumSpecificUtilityPulloutAndRotations(int stage) const;
    int NumSpecificUtilityStrains(int stage, int utility) const;
    void DeleteSpecificPulloutAndRotations(int stage);
    void DeleteSpecificUtilityMovementResults(int stage);
    // Whether a point of the utility's line lies inside an excavation of the stage.
    bool UtilityCrossesExcavation(int utility, int stage, std::vector<std::string>& messages) const;
    // The same for the first analysis stage index where it does.
    bool UtilityCrossesExcavation(int utility, std::vector<std::string>& messages) const;

    // ---- utility displacement profiles (GroundelDataUtilityProfiles.cpp). Tables run from 0
    // at the utility's start; the clipped profiles raise Tarvex::Util::CRange<double> when the
    // stage holds no results covering the utility.
    double GetSpecificUtilityPlanLength(int utility) const;
    void GetParallelAndPerpendicularDisplacementsWRTSpecificUtility(
        int stage, int utility, Tarvex::Data::CTableD& parallel, Tarvex::Data::CTableD& perpendicular) const;
    void GetParallelDisplacementsWRTSpecificUtility(int stage, int utility,
                                                    Tarvex::Data::CTableD& table) const;
    void GetPerpendicularDisplacementsWRTSpecificUtility(int stage, int utility,
                                                         Tarvex::Data::CTableD& table) const;
    void GetVerticalDisplacementsWRTSpecificUtility(int stage, int utility,
                                                    Tarvex::Data::CTableD& table) const;
    void GetInitialAndDisplPositionsWRTUtility(int stage, int utility, Tarvex::Data::CTableD& x0,
                                               Tarvex::Data::CTableD& y0, Tarvex::Data::CTableD& z0,
                                               Tarvex::Data::CTableD& x1, Tarvex::Data::CTableD& y1,
                                               Tarvex::Data::CTableD& z1) const;
    void ModifyParallelAndPerpendicularDisplacementsWRTSpecificUtility_Polyline(
        int utility, Tarvex::Data::CTableD& parallel, Tarvex::Data::CTableD& perpendicular, int point,
        int segment, const Tarvex::Data::CTableD& x0, const Tarvex::Data::CTableD& y0,
        const Tarvex::Data::CTableD& x1, const Tarvex::Data::CTableD& y1) const;
    bool GetMaxVerticalDisplacementsWRTSpecificUtility(int stage, int utility, Vec2<double>& max) const;
    bool GetMaxParallelAndPerpendicularDisplacementsWRTUtility(int stage, int utility, double& parallel,
                                                               double& parallelDistance,
                                                               double& perpendicular,
                                                               double& perpendicularDistance) const;
    void
    GetParallelAndPerpendicularDisplacementsWRTUtilityTransect(int stage, int utility, int transect,
                                                               Tarvex::Data::CTableD& parallel,
                                                               Tarvex::Data::CTableD& perpendicular) const;
    void GetVerticalDisplacementsWRTUtilityTransect(int stage, int utility, int transect,
                                                    Tarvex::Data::CTableD& table) const;
    void GetInitialAndDisplPositionsWRTUtilityTransect(int stage, int utility, int transect,
                                                       Tarvex::Data::CTableD& x0, Tarvex::Data::CTableD& y0,
                                                       Tarvex::Data::CTableD& z0, Tarvex::Data::CTableD& x1,
                                                       Tarvex::Data::CTableD& y1,
                                                       Tarvex::Data::CTableD& z1) const;
    bool GetMaxVerticalDisplacementProfileOfGenericUtility(int stage, int utility,
                                                           Tarvex::Data::CTableD& table) const;
    void GetMaxParallelAndPerpendicularDisplacementProfileOfGenericUtility(
        int stage, int utility, Tarvex::Data::CTableD& parallel, Tarvex::Data::CTableD& perpendicular) const;

    // ---- generic utilities (GroundelDataGenericUtilities.cpp)
    int GenericUtilityHighestPolyline() const;
    int GenericUtilityHighestDimension() const;
    int GenericUtilityHighestCriteria() const;
    bool ValidGenericUtility(int utility, bool collect, std::vector<std::string>& messages) const;
    bool ValidGenericUtility(int utility) const;
    bool ValidGenericUtilities() const;
    void GetGenericUtilityDescription(std::string& text, int utility, bool withKind, bool withNumber) const;
    void GetGenericUtilitiesDescriptions(std::vector<std::string>& texts, bool withKind,
                                         bool withNumber) const;
    // Rebuilds the utility's transects and their points for every analysis stage index.
    void PopulateGenericUtilityTransectsAndTheirPoints(int utility);
    // The transects of every generic building, then of every generic utility.
    void SetupTransects();
    bool GetGenericUtilityTransectStartAndEnd(int utility, int transect, Vec3<double>& start,
                                              Vec3<double>& end) const;
    int NumGenericUtilityTransects(int utility) const;
    Vec3<double> GetUtilityTransectPointAtADistFromItsStart(int stage, int utility, int transect,
                                                            double distance) const;
    bool GenericUtilityHorizontalMovementResultsExist(int stage, int utility) const;
    bool GenericUtilityPulloutAndRotationsExist(int stage, int utility) const;
    bool GenericUtilityStrainsExist(int stage, int utility) const;
    bool GenericUtilityResultsExist(int stage, int utility) const;
    int NumGenericUtilityPulloutAndRotations(int stage) const;
    int NumGenericUtilityStrains(int stage, int utility) const;
    void DeleteGenericUDResults(int stage);
    void DeleteGenericUtilityMovementResults(int stage);
    bool GenericUtilityCrossesExcavation(int stage, int utility, std::vector<std::string>& messages) const;

    // ---- results bookkeeping (GroundelDataResults.cpp)
    // Sizes every result store for the analysis stage indices and lays the transects.
    void ResizeResultsAndSetupTransects();
    bool ResultsExist(int stage) const override;
    void DeleteResults() override;
    bool SpecificBuildingDamageResultsExist(int stage, int building, bool combined) const;
    bool GenericBuildingDamageResultsExist(int stage, int building, bool combined) const;
    bool RailDamageResultsExist(int stage, int track) const;
    bool ChartsExist() const;
    bool GraphicalDataExists() const override;
    bool IsPointValidForPlotting(const Vec3<double>& point, int stage) const override;
    void ClearIntersectingExcavations();
    void ResultsTypes(std::set<Tarvex::GeoGlobal::EResultType>& types) const override;

    // ---- show and label flags (GroundelDataVisibility.cpp). Per-record members take 0-based
    // indices.
    bool GetRailTrackVisibility(int index) const;
    void SetRailTrackVisibility(int index, bool show);
    bool GetRailTrackLabelling(int index) const;
    void SetRailTrackLabelling(int index, bool label);
    bool GetTunnelVisibility(int index) const;
    void SetTunnelVisibility(int index, bool show);
    bool GetTunnelLabelling(int index) const;
    void SetTunnelLabelling(int index, bool label);
    bool GetMineVisibility(int index) const;
    void SetMineVisibility(int index, bool show);
    bool GetMineLabelling(int index) const;
    void SetMineLabelling(int index, bool label);
    bool GetPolygonalExcavationVisibility(int index) const;
    void SetPolygonalExcavationVisibility(int index, bool show);
    bool GetPolygonalExcavationLabelling(int index) const;
    void SetPolygonalExcavationLabelling(int index, bool label);
    bool GetCircularExcavationVisibility(int index) const;
    void SetCircularExcavationVisibility(int index, bool show);
    bool GetCircularExcavationLabelling(int index) const;
    void SetCircularExcavationLabelling(int index, bool label);
    bool GetSpecificBuildingVisibility(int index) const;
    void SetSpecificBuildingVisibility(int index, bool show);
    bool GetSpecificBuildingLabelling(int index) const;
    void SetSpecificBuildingLabelling(int index, bool label);
    bool GetGenericBuildingVisibility(int index) const;
    void SetGenericBuildingVisibility(int index, bool show);
    bool GetGenericBuildingLabelling(int index) const;
    void SetGenericBuildingLabelling(int index, bool label);
    bool GetSpecificUtilityVisibility(int index) const;
    void SetSpecificUtilityVisibility(int index, bool show);
    bool GetSpecificUtilityLabelling(int index) const;
    void SetSpecificUtilityLabelling(int index, bool label);
    bool GetGenericUtilityVisibility(int index) const;
    void SetGenericUtilityVisibility(int index, bool show);
    bool GetGenericUtilityLabelling(int index) const;
    void SetGenericUtilityLabelling(int index, bool label);

    // Whether any record of the kind is shown.
    bool AreTunnelsVisible() const;
    bool AreMinesVisible() const;
    bool ArePolygonalExcavationsVisible() const;
    bool AreCircularExcavationsVisible() const;
    bool AreExcavationsVisible() const;
    bool AreSpecificBuildingsVisible() const;
    bool AreGenericBuildingsVisible() const;
    bool AreSpecificUtilitiesVisible() const;
    bool AreGenericUtilitiesVisible() const;
    bool AreRailTracksVisible() const;

    // Kind-wide flags: false without records; with `all` every record, otherwise any.
    bool GetAnythingVisible() const override;
    bool GetAnythingLabelled() const override;
    bool GetTunnelsVisible(bool all) const;
    bool GetPolygonalExcavationsVisible(bool all) const;
    bool GetCircularExcavationsVisible(bool all) const;
    bool GetSpecificBuildingsVisible(bool all) const;
    bool GetGenericBuildingsVisible(bool all) const;
    bool GetSpecificUtilitiesVisible(bool all) const;
    bool GetGenericUtilitiesVisible(bool all) const;
    bool GetRailTracksVisible(bool all) const;
    bool GetTunnelsLabelled(bool all) const;
    bool GetPolygonalExcavationsLabelled(bool all) const;
    bool GetCircularExcavationsLabelled(bool all) const;
    bool GetSpecificBuildingsLabelled(bool all) const;
    bool GetGenericBuildingsLabelled(bool all) const;
    bool GetSpecificUtilitiesLabelled(bool all) const;
    bool GetGenericUtilitiesLabelled(bool all) const;
    bool GetRailTracksLabelled(bool all) const;
    bool GetSpecificBuildingsWithCombinedSegmentsVisible(bool all) const;
    bool GetGenericBuildingsWithCombinedSegmentsVisible(bool all) const;
    // Both kinds together.
    bool GetExcavationsLabelled(bool all) const;
    bool GetBuildingsLabelled(bool all) const;
    bool GetUtilitiesLabelled(bool all) const;
    void SetTunnelsVisible(bool show);
    void SetPolygonalExcavationsVisible(bool show);
    void SetCircularExcavationsVisible(bool show);
    void SetSpecificBuildingsVisible(bool show);
    void SetGenericBuildingsVisible(bool show);
    void SetSpecificUtilitiesVisible(bool show);
    void SetGenericUtilitiesVisible(bool show);
    void SetRailTracksVisible(bool show);
    void SetTunnelsLabelled(bool label);
    void SetPolygonalExcavationsLabelled(bool label);
    void SetCircularExcavationsLabelled(bool label);
    void SetSpecificBuildingsLabelled(bool label);
    void SetGenericBuildingsLabelled(bool label);
    void SetSpecificUtilitiesLabelled(bool label);
    void SetGenericUtilitiesLabelled(bool label);
    void SetRailTracksLabelled(bool label);
    void SetExcavationsLabelled(bool label);
    void SetBuildingsLabelled(bool label);
    void SetUtilitiesLabelled(bool label);
    // The imported displacement sets (numbers from 1) that act in analysis stage index k.
    std::vector<int> ImportedSetsToInclude(int k) const;

    // ---- reference integrity (GroundelDataReferences.cpp). Rows first..last of the referenced
    // kind (last -1: first alone). "Any": the first referrer, rows sought from the last down;
    // "Adjust": references above the rows drop by their number, those inside become `first`;
    // the forms with lists also name the referrers so that the caller can delete them first;
    // "Delete": removes every referrer. "ForInsertion": references at or above `first` rise by
    // `count` after rows were inserted there.
    bool AnyBuildingOnAnyOfTheLines(int& building, int& line, int first, int last) const;
    // Utilities that lie on a displacement line; those on polylines keep their unused line
    // numbers in step but are never named or deleted here.
    bool AnyUtilityOnAnyOfTheLines(int& utility, int& line, int first, int last) const;
    void AdjustLineIndicesOfBuildings(int first, int last);
    void AdjustLineIndicesOfBuildingsAndUtilities(int first, int last);
    void AdjustLineIndicesOfBuildingsAndUtilities(std::vector<int>& buildings, std::vector<int>& utilities,
                                                  int first, int last);
    void DeleteBuildings_DispLines(int first, int last);
    void DeleteUtilities_DispLines(int first, int last);
    int IsBuildingThereOnDispLine(int line) const;
    int IsUtilityThereOnDispLine(int line) const;
    void AdjustLineIndicesForInsertion(int first, int count);

    bool AnyUtilityOnAnyOfTheDisplacementPolylines(int& utility, int& polyline, int first, int last) const;
    void AdjustDisplacementPolylineIndicesOfUtilities(int first, int last);
    void AdjustDisplacementPolylineIndicesOfUtilities(std::vector<int>& utilities, int first, int last);
    void AdjustDisplacementPolylineIndicesForInsertion(int first, int count);

    // Plan polylines: generic buildings, generic utilities and rail tracks refer to them.
    bool AnyGenericBuildingOnAnyOfThePolylines(int& building, int& polyline, int first, int last) const;
    bool AnyGenericUtilityOnAnyOfThePolylines(int& utility, int& polyline, int first, int last) const;
    bool AnyRailTrackOnAnyOfThePolylines(int& track, int& polyline, int first, int last) const;
    void AdjustPolylineIndicesOfGenericBuildingsAndUtilities(int first, int last);
    void AdjustPolylineIndicesOfGenericBuildingsAndUtilities(std::vector<int>& buildings,
                                                             std::vector<int>& utilities,
                                                             std::vector<int>& railTracks, int first,
                                                             int last);
    // The above, then the displacement polylines of the base model.
    void AdjustPolylineIndices(std::vector<int>& buildings, std::vector<int>& utilities,
                               std::vector<int>& railTracks, std::vector<int>& displacementPolylines,
                               int first, int last);
    void DeleteGenericBuildings_Polylines(int first, int last);
    void DeleteGenericUtilities_Polylines(int first, int last);
    void DeleteRailTracks_Polylines(int first, int last);
    int IsGenericBuildingThereOnPolyline(int polyline) const;
    int IsGenericUtilityThereOnPolyline(int polyline) const;
    int IsRailTrackThereOnPolyline(int polyline) const;
    // Also the displacement polylines of the base model.
    void AdjustPolylineIndicesForInsertion(int first, int count);

    bool AnyStagePropertiesForStages(int& property, int& stage, int first, int last) const;
    // Stages first..last (nothing when last < first). deleted: they went, and their
    // properties go too; otherwise last - first + 1 stages were inserted at first.
    void AdjustStageIndicesOfStageProperties(bool deleted, int first, int last);

    // ---- consolidation results of the sibling product
    enum ESinkelResultType : int
    {
        SRT_IMMEDIATE = 0,
        SRT_PRIMARY_CONSOLIDATION = 1,
        SRT_SECONDARY_CONSOLIDATION = 2,
        SRT_TOTAL_CONSOLIDATION = 3, // primary + secondary
        SRT_TOTAL = 4
    };
    // A settlement of time step `entry` (from 0) as an imported displacement; 0 for an entry
    // the result does not hold.
    static Tarvex::Data::CImportedDisplacement
    ConvertConsolidationResultToImportedDisplacement(const Tarvex::Data::GeoConsResult& result, int entry,
                                                     ESinkelResultType type);
    // ==== end of queries over the damage-assessment records ====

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
    std::vector<CPolygonalExcavation>& GetPolygonalExcavations() { return m_PolygonalExcavations.GetAll(); }
    void SetPolygonalExcavations(const std::vector<CPolygonalExcavation>& e)
    {
        m_PolygonalExcavations.SetAll(e);
    }
    void SetPolygonalExcavation(int i, CPolygonalExcavation e) { m_PolygonalExcavations.Set(i, std::move(e)); }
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
    std::vector<CCircularExcavation>& GetCircularExcavations() { return m_CircularExcavations.GetAll(); }
    void SetCircularExcavations(const std::vector<CCircularExcavation>& e)
    {
        m_CircularExcavations.SetAll(e);
    }
    void SetCircularExcavation(int i, CCircularExcavation e) { m_CircularExcavations.Set(i, std::move(e)); }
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
    void SetGMCurve(Tarvex::GeoGlobal::EDirection d, int i, CGMCurve c) { Curves(d).Set(i, std::move(c)); }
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
    void SetStageProperty(int i, CStageProperty p) { m_StageProperties.Set(i, std::move(p)); }
    void InsertStageProperty(int i, int n) { m_StageProperties.Insert(i, n); }
    void InsertStageProperty(int i, const CStageProperty& p) { m_StageProperties.Insert(i, p); }
    void DeleteStageProperty(int first, int last = -1) { m_StageProperties.Delete(first, last); }

    // ---- stages: the collection (numbers 1..n)
    const std::vector<CStage>& GetStages() const { return m_Stages.GetAll(); }
    void SetStage(int i, CStage stage) { m_Stages.Set(i, std::move(stage)); }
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

    // ==== generic-building transect queries and the imported-displacement merge ====
    // Bodies: GroundelDataTransectQueries.cpp, GroundelDataImportMerge.cpp.

    // The larger of the number of polylines and the highest polyline any generic building uses.
    int BuildingHighestPolyline() const;
    // The transects that laying out gives building b (all buildings for -1).
    int NumGenericBuildingTransects(int b) const;
    // The end points of transect t of building b without laying it; false for a building,
    // polyline or transect that does not exist.
    bool GetGenericBuildingTransectStartAndEnd(int b, int t, Vec3<double>& start, Vec3<double>& end) const;
    // Distance along transect t of building b against the vertical displacement at vertical
    // offset `offset` (from 0), or the horizontal displacement along the transect. An abscissa
    // the collected points cannot answer raises Tarvex::Util::CRange; when the horizontal query
    // has no points at all, `message` (if given) first receives the text that says so.
    void GetVerticalDisplacementsWRTTransect(int stage, int b, int t, int offset,
                                             Tarvex::Data::CTableD& table) const;
    void GetHorizontalDisplacementsWRTTransect(int stage, int b, int t, Tarvex::Data::CTableD& table,
                                               std::string* message = nullptr) const;
    // -1 for any stage, building, transect or offset.
    bool CombinedSegmentsExist_GenericBuilding(int stage, int b, int t, int offset) const;
    void CombinedSegmentsSeparate_GenericBuilding(int stage, int b, int t, int offset);
    // One warning text per transect of building b with a point inside an excavation of the
    // stage index.
    bool GenericBuildingCrossesExcavation(int stage, int b, std::vector<std::string>& texts) const;
    // Moves every point of every stage index of the transect; false when it has no point at
    // `stage`.
    bool MoveBy(CBuildingTransect& transect, int stage, const Vec3<double>& d) const;
    // The point snapped to the current construction grid, in the grid's own axes, with the
    // point's z.
    Vec3<double> GetGridSnapPoint(const Vec3<double>& point, const Tarvex::Data::CUnit& unit) const;

    // Adds imported set `set` (from 1) to the matching result points of stage index `stage` of
    // generic buildings, generic utilities and rail tracks, marking both sides.
    void AddImportedDisplacementsToUtilsBuildsRails(int stage, int set);
    // ==== end of generic-building transect queries and the imported-displacement merge ====

private:
    template <class F> void EachInputPart(GroundelData& other, unsigned parts, F operation);
    int NumStageRecords() const { return m_Stages.Num(); }
    // The stage indices an analysis computes: n + 1, or 2n + 2 with smoothing on.
    int NumAnalysisStageIndices() const { return NumStages(true, false); }
    // Whether the point lies inside any excavation, whatever its stages.
    bool IsPointInAnyExcavationOfAnyStage(const Vec3<double>& point) const;
    // The line or geometric polyline a specific utility lies on; null when it names none.
    const Tarvex::Data::CDisplacementLine* SpecificUtilityLine(const CSpecificUtility& u) const;
    const Tarvex::Data::CPolylinePlus* SpecificUtilityPolyline(const CSpecificUtility& u) const;
    Vec3<double> SpecificUtilityPointAt(const CSpecificUtility& u, double distance) const;
    const Tarvex::Data::CPolylinePlus* GenericUtilityPolyline(int utility) const;
    // One movement result of a utility or transect with its distance along it and the pipe's
    // plan direction there.
    struct SUtilityRawPoint;
    std::vector<SUtilityRawPoint> SpecificUtilityRawPoints(int stage, int utility) const;
    std::vector<SUtilityRawPoint> TransectRawPoints(int stage, int utility, int transect) const;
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
