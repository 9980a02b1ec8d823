#pragma once

#include "tvdata/geometry/Vec.h"
#include "tvdata/model/Background.h"
#include "tvdata/model/DisplacementData.h"
#include "tvdata/model/Entity.h"
#include "tvdata/model/ImportedDisplacements.h"
#include "tvdata/model/PolylinePlus.h"
#include "tvdata/model/Settings.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Tarvex
{

// Marker base of model data; its only virtual is the destructor.
class CModelData
{
public:
    virtual ~CModelData() = default;
};

namespace Data
{
class CUnit;
}

namespace GeoGlobal
{

// Results a displacement model can show. 0 is always offered (the locations themselves).
enum EResultType : int
{
    RT_Locations = 0,
    RT_XDisplacement = 1,
    RT_YDisplacement = 2,
    RT_ZDisplacement = 3,
    RT_HorizontalDisplacement = 4,
    RT_PrincipalStrains = 5
};

// The units a new model starts with: displacements in mm, lengths in m, forces in kN,
// stresses in kPa, masses in t, angles in degrees; every other dimension its base unit.
void SetGeoUnitDefaults(Data::CUnit& units);

} // namespace GeoGlobal

namespace Data
{

// The base model of the displacement programs: displacement points, lines, displacement
// polylines and grids with their results, plan polylines, imported displacement sets, the
// background drawing, graphic settings and titles. Every collection is numbered from 1.
//
// Counts take a flag: false counts every item, true only those marked to be calculated
// (the flag is ignored where items have no such mark).
class SinkelGroundelData : public BaseEntity, public CModelData
{
public:
    // What the CSV results export writes (filled by the export dialog).
    struct SCSVExportData
    {
        int m_iStage = -1;     // stage index to write, -1 for all
        int m_iNumStages = 0;  // number of stage indices offered
        bool m_bOmitStageReference = false;
        bool m_bContours = false;
        bool m_bDisplacements = true;
        bool m_bSpecificBuildingsUncombined = false;
        bool m_bSpecificBuildingsCombined = false;
        bool m_bGenericBuildingsUncombined = false;
        bool m_bGenericBuildingsCombined = false;
        bool m_bSpecificUtilities = false;
        bool m_bGenericUtilities = false;
        // 1-based displacement grids to contour (empty: none) and what to contour, SI.
        std::vector<int> m_grids;
        int m_iContourResultType = 0; // GeoGlobal::EResultType, 0 none
        int m_iDisplacementKind = 0;  // 0 immediate, 1 consolidation, 2 total
        double m_dContourInterval = 0.0;
        double m_dContourMinimum = 0.0;
        double m_dContourMaximum = 0.0;
        double m_dTolerance = 0.001; // metres
        bool m_bLoadCentres = false;
        bool m_bIntermediatePoints = false;
        bool m_bSkipDuplicates = false;
        int m_iContouringOption = 0;
    };

    // How a CSV file of imported displacements is read: duplicates within the tolerance
    // (metres, its absolute value) of an entry already taken are dropped when asked.
    struct SCSVImportData
    {
        bool m_bSkipDuplicates = false;
        double m_dTolerance = 0.001;
    };

    // What the sibling-product import may take and what it is to take (mode 0 appends,
    // 1 replaces what the model holds).
    struct SSinkelGroundelImportSelections
    {
        bool m_bLocationsAvailable = false;
        bool m_bBackgroundAvailable = false;
        bool m_bImportedAvailable = false;
        bool m_bResultsAvailable = false;
        bool m_bImportLocations = false;
        bool m_bImportBackground = false;
        bool m_bImportImported = false;
        bool m_bImportResults = false;
        int m_iLocationsMode = 0;
        int m_iBackgroundMode = 0;
        int m_iImportedMode = 0;
        int m_iResultsMode = 0;
    };

    // The program a dialog shared by the family serves: the sibling without damage results,
    // or this one.
    enum EProgram : int
    {
        Sinkel = 0,
        Groundel = 1
    };

    SinkelGroundelData();
    SinkelGroundelData(const SinkelGroundelData&) = default;
    SinkelGroundelData& operator=(const SinkelGroundelData&) = default;
    ~SinkelGroundelData() override;

    [[nodiscard]] SinkelGroundelData* Clone() const override { return new SinkelGroundelData(*this); }
    // Removes every item of the base model and its results; settings and titles stay.
    virtual void Empty();
    virtual void AdjustUnits(bool /*toUser*/) {}

    // ---- displacement items
    int NumDisplacementPoints(bool bCalculateOnly = false) const;
    int NumDisplacementLines(bool bCalculateOnly = false) const;
    int NumDisplacementPolylines(bool bCalculateOnly = false) const;
    int NumDisplacementGrids(bool bCalculateOnly = false) const;
    // Lines and polylines to be calculated that interpolate imported displacements.
    int NumCalculatedDisplacementLinesWithInterpolation() const;
    int NumCalculatedDisplacementPolylinesWithInterpolation() const;
    // Points, lines, polylines and grids together.
    int NumDisplacementData(bool bCalculateOnly = false) const;
    // Stored results of one item (1-based) or of all (-1), at one stage index or all (-1).
    int NumDisplacementPointResults(int stage, int element) const;
    int NumDisplacementLineResults(int stage, int element) const;
    int NumDisplacementPolylineResults(int stage, int element) const;
    int NumDisplacementGridResults(int stage, int element) const;
    // The note on how displacements along a line or polyline are found: fmt replacement
    // fields, {0} the kind word ("line", "polyline") and, for one element, {1} its number.
    static std::string GetDisplacementMessageTemplate(bool allElements);
    // Number of displacement items of that surface type.
    int NumSurfaceTypeDisplacements(int surfaceType) const;
    // Item n (1-based) of the joint numbering: points, then lines, polylines and grids.
    const CDisplacementData* GetDisplacementData(int n) const;

    const CDisplacementPoint& GetDisplacementPoint(int n) const { return m_points[Index(n)]; }
    CDisplacementPoint& GetDisplacementPoint(int n) { return m_points[Index(n)]; }
    const CDisplacementLine& GetDisplacementLine(int n) const { return m_lines[Index(n)]; }
    CDisplacementLine& GetDisplacementLine(int n) { return m_lines[Index(n)]; }
    const CDisplacementPolyline& GetDisplacementPolyline(int n) const { return m_dispPolylines[Index(n)]; }
    CDisplacementPolyline& GetDisplacementPolyline(int n) { return m_dispPolylines[Index(n)]; }
    const CDisplacementGrid& GetDisplacementGrid(int n) const { return m_grids[Index(n)]; }
    CDisplacementGrid& GetDisplacementGrid(int n) { return m_grids[Index(n)]; }
    const std::vector<CDisplacementLine>& GetDisplacementLines() const { return m_lines; }

    // Setters grow the list with default items up to n, then store a copy at n.
    void SetDisplacementPoint(int n, const CDisplacementPoint& p);
    void SetDisplacementLine(int n, const CDisplacementLine& l);
    void SetDisplacementPolyline(int n, const CDisplacementPolyline& p);
    void SetDisplacementGrid(int n, const CDisplacementGrid& g);
    // Insert a copy before n (n = count + 1 appends).
    void InsertDisplacementPoint(int n, const CDisplacementPoint& p);
    void InsertDisplacementLine(int n, const CDisplacementLine& l);
    void InsertDisplacementPolyline(int n, const CDisplacementPolyline& p);
    void InsertDisplacementGrid(int n, const CDisplacementGrid& g);
    // last -1: item first only; last >= first: first to min(last, count); otherwise nothing.
    void DeleteDisplacementPoint(int first, int last = -1);
    void DeleteDisplacementLine(int first, int last = -1);
    void DeleteDisplacementPolyline(int first, int last = -1);
    void DeleteDisplacementGrid(int first, int last = -1);

    // Geometry of displacement lines and polylines.
    double GetDisplacementLineLengthInPlan(int line) const;
    // Spacing of a line's result points in plan; 0 for a line without intervals.
    double GetLineInterval(int line) const;
    // Plan length of the plan polyline that displacement polyline n refers to (0 without one).
    double GetDisplacementPolylineLength(int n) const;
    double GetDisplacementPolylineInterval(int n) const;
    // Result location i (0-based) of displacement polyline n; NaN when it has none.
    Vec3<double> GetDisplacementPolylineLocation(int n, int i) const;

    // Displacement of a result along (or perpendicular to, positive to the left) the plan
    // direction of a line; false, with `out` unchanged, for a line without plan length.
    static bool GetDisplacementParallelToLine(const CDisplacementLine& line, const GeoDispResult& r, double& out);
    // The same along displacement line `line` (from 1); false for a line that does not exist.
    bool GetDisplacementParallelToLine(const GeoDispResult& r, int line, double& out) const;
    static bool GetDisplacementPerpendicularToLine(const CDisplacementLine& line, const GeoDispResult& r,
                                                   double& out);
    bool GetDisplacementPerpendicularToLine(const GeoDispResult& r, int line, double& out) const;
    // Whether displacement line `line` (from 1) has no plan length, so that movements along and
    // across it mean nothing; true for a line that does not exist.
    bool IsDisplacementLineVertical(int line) const;
    // Plan angle of displacement line `line` from the x axis, radians anticlockwise; false, with
    // `angle` unchanged, for a vertical line or one that does not exist.
    bool GetLineAngle(int line, double& angle) const;

    // ---- plan polylines
    int NumPolylines() const { return static_cast<int>(m_polylines.size()); }
    const CPolylinePlus& GetPolyline(int n) const { return m_polylines[Index(n)]; }
    CPolylinePlus& GetPolyline(int n) { return m_polylines[Index(n)]; }
    const std::vector<CPolylinePlus>& GetPolylines() const { return m_polylines; }
    // The record lists themselves, for the editors that change them in place and log it.
    std::vector<CPolylinePlus>& GetPolylines() { return m_polylines; }
    std::vector<CDisplacementPoint>& GetDisplacementPoints() { return m_points; }
    std::vector<CDisplacementLine>& GetDisplacementLines() { return m_lines; }
    std::vector<CDisplacementPolyline>& GetDisplacementPolylines() { return m_dispPolylines; }
    std::vector<CDisplacementGrid>& GetDisplacementGrids() { return m_grids; }
    void SetPolyline(int n, const CPolylinePlus& p);
    void InsertPolyline(int n, const CPolylinePlus& p);
    void DeletePolyline(int first, int last = -1);
    // Before plan polylines first..last (last -1: first alone) are deleted: lists in `list` the
    // displacement polylines that refer to one of them and lowers the references above.
    void AdjustPolylineIndicesOfDisplacementPolylines(std::vector<int>& list, int first, int last);

    // ---- imported displacement sets
    int NumImportedDisplacementsSets() const { return static_cast<int>(m_importedSets.size()); }
    const CImportedDisplacementsSet& GetImportedDisplacementsSet(int n) const { return m_importedSets[Index(n)]; }
    CImportedDisplacementsSet& GetImportedDisplacementsSet(int n) { return m_importedSets[Index(n)]; }
    void SetImportedDisplacementsSet(int n, const CImportedDisplacementsSet& s);
    void InsertImportedDisplacementsSet(int n, const CImportedDisplacementsSet& s);
    void DeleteImportedDisplacementsSet(int first, int last = -1);
    std::vector<CImportedDisplacementsSet>& GetImportedDisplacementsSets() { return m_importedSets; }
    // Appends a set named `name` holding `entries` (file order kept).
    void AddImportedDispacementSet(const std::vector<CImportedDisplacement>& entries, const std::string& name,
                                   const std::string& fileName = std::string());
    // Duplicates of set n: entries within |tolerance| (metres, in 3D) of an earlier entry that
    // is kept. False, and nothing changes, for a set that does not exist.
    bool AnyDuplicatesInImportedDisplacementSet(int n, double tolerance) const;
    // Removes them, the first of each kept; returns the number removed.
    int DeleteDuplicatesInImportedDisplacementSet(int n, double tolerance);

    // Adds the displacements of imported set `set` to every stored result of the displacement
    // items at stage index `stage` whose point matches (each coordinate within the tolerance,
    // see CoordinatesMatch), marking the result with import match 1.
    void AddImportedDisplacementsToResults(int stage, int set, double tolerance);
    // The same over copies of displacement lines (results at (stage, j, 0)).
    static void Add_Imported_Displacements_To_Disp_Lines(int stage, std::vector<CImportedDisplacement>& imported,
                                                         std::vector<CDisplacementLine>& lines, double tolerance);
    // a matches b when equal, or when |a - b| is below the tolerance: T itself when T >= 0,
    // otherwise max(1e-6, (|a| + |b|) * 0.01 / 200).
    static bool CoordinatesMatch(double a, double b, double tolerance);

    // ---- background drawing, settings, titles
    const CDXFData& GetDXFData() const { return m_background; }
    CDXFData& GetDXFData() { return m_background; }
    const CGraphicSettings& GetGraphicSettings() const { return m_graphicSettings; }
    CGraphicSettings& GetGraphicSettings() { return m_graphicSettings; }
    void SetGraphicSettings(const CGraphicSettings& g) { m_graphicSettings = g; }
    const CTitles& GetTitles() const { return m_titles; }
    CTitles& GetTitles() { return m_titles; }
    int GetModelKind() const { return m_modelKind; }
    void SetModelKind(int k) { m_modelKind = k; }

    // ---- show and label flags of the groups (all: every item; otherwise any item)
    bool GetDisplacementDataVisible(bool all) const;
    void SetDisplacementDataVisible(bool b);
    bool GetDisplacementDataLabelled(bool all) const;
    void SetDisplacementDataLabelled(bool b);
    bool GetImportedDisplacementsVisible(bool all) const;
    void SetImportedDisplacementsVisible(bool b);
    bool GetImportedDisplacementsLabelled(bool all) const;
    void SetImportedDisplacementsLabelled(bool b);
    bool GetPolylinesVisible(bool all) const;
    void SetPolylinesVisible(bool b);
    bool GetPolylinesLabelled(bool all) const;
    void SetPolylinesLabelled(bool b);

    // ---- the model interface that derived models extend
    virtual bool IsPointValidForPlotting(const Vec3<double>& point, int stage) const;
    virtual bool GraphicalDataExists() const;
    virtual void DeleteResults();
    virtual void GetMinMaxXYZ(Vec3<double>& min, Vec3<double>& max) const;
    virtual void ResultsTypes(std::set<GeoGlobal::EResultType>& types) const;
    // The displacement kinds results can be exported as (0 immediate, 1 consolidation,
    // 2 total); this model holds immediate results only.
    virtual void DispResultTypes(std::set<int>& kinds) const;

    // ---- the CSV results sections (appended to `out`, numbers in the C locale)
    // Iso-lines of the selection's result type over its grids, one row per piece:
    // "CONTOUR_RESULT", grid, result type, level, x1, y1, z1, x2, y2, z2 (levels in the unit of
    // the type's dimension, points in the length unit), then the stage unless omitted. An
    // interval that is not positive, not below the grid's range or that would give more than
    // kMaxContourLevels levels is replaced by the grid's default: false when that happened.
    static constexpr int kMaxContourLevels = 1000;
    bool WriteCSVContourResults(std::string& out, const CUnit& units, const SCSVExportData& selection) const;
    // The unit lines "UNIT_DISP" and "UNIT_LENGTH", then one row per stored result:
    // "POINT_RESULT" (points), "LPOINT_RESULT" (lines), "PLPOINT_RESULT" (polylines) or
    // "GPOINT_RESULT" (grids), x, y, z, dx, dy, dz, then the stage index unless omitted; the
    // rows of an omitted-stage file are those the imported-displacements reader takes.
    virtual void WriteCSVDisplacementResults(std::string& out, const CUnit& units,
                                             const SCSVExportData& selection) const;
    virtual bool ResultsExist(int stage) const;
    // Whether some displacement grid has results at the stage index.
    bool DisplacementGridResultsExist(int stage) const;
    // Default contouring of a result type over the grids marked shown in `shown` (1-based grid
    // number to shown) at a stage index: the smallest and largest value found and a round
    // interval of about a tenth of their range, all SI. False, with all three 0, when no shown
    // grid has a finite value of that type there.
    bool DefaultGridContouringValues(int resultType, const std::map<int, bool>& shown, double& minimum,
                                     double& maximum, double& interval, int step) const;
    // The value of a result type at one result point (SI); NaN for a type a point cannot give.
    static double ResultValue(const GeoDispResult& result, int resultType);
    // The value a displacement view shows for a result, by the views' numbering of result types:
    // 1 resultant, 2 horizontal, 3 x, 4 y, 5 z (elastic); NaN for any other type (the
    // consolidation types 6 to 9 need consolidation results, which this model does not hold).
    static double DisplayedResultValue(const GeoDispResult& result, int resultType);
    // Smallest and largest displayed value (absolute values when bAbsolute) of a result type
    // over the displacement items of a point type (1 points, 2 lines, 3 grids, 4 polylines,
    // 5 all of them) at a stage index, or every stage index for -1. `step` is the
    // consolidation time step, unused by elastic results. False, with min and max untouched,
    // when no finite value exists.
    bool GetMinMaxResultsValues(int resultType, bool bAbsolute, double& min, double& max, int step, int pointType,
                                int stage = -1) const;
    virtual bool ResultsExist_Elas(int stage) const { return SinkelGroundelData::ResultsExist(stage); }
    virtual bool ResultsExist_Cons(int /*stage*/) const { return false; }
    virtual bool AnyIntermediateResults(int /*stage*/, bool, bool) const { return false; }
    virtual bool ImportedDisplacementSetWarnings(std::vector<std::string>& messages) const;
    virtual bool GetAnythingVisible() const;
    virtual bool GetAnythingLabelled() const;
    virtual int NumRecord(int /*moduleId*/) const { return 0; }

    // ---- the data checks of the displacement items: one text per finding appended
    bool DisplacementPointErrors(std::vector<std::string>& messages) const;
    bool DisplacementLineErrors(std::vector<std::string>& messages) const;
    bool DisplacementPolylineErrors(std::vector<std::string>& messages) const;
    bool DisplacementGridErrors(std::vector<std::string>& messages) const;
    bool DisplacementPointWarnings(std::vector<std::string>& messages) const;
    bool DisplacementLineWarnings(std::vector<std::string>& messages) const;
    bool DisplacementPolylineWarnings(std::vector<std::string>& messages) const;
    bool DisplacementGridWarnings(std::vector<std::string>& messages) const;

    // Plane-strain rotation of (exx, eyy, shear) into axes turned by `angle` (radians,
    // anticlockwise). Mode 2 takes and gives the engineering shear strain, mode 1 the tensor
    // shear strain; any other mode copies the input. Always returns 0.
    static int tun26_(const int& mode, const double& angle, const double* in, double* out);

private:
    static std::size_t Index(int n) { return static_cast<std::size_t>(n - 1); }

    std::vector<CDisplacementPoint> m_points;
    std::vector<CDisplacementLine> m_lines;
    std::vector<CDisplacementPolyline> m_dispPolylines;
    std::vector<CDisplacementGrid> m_grids;
    std::vector<CPolylinePlus> m_polylines;
    std::vector<CImportedDisplacementsSet> m_importedSets;
    CDXFData m_background;
    CGraphicSettings m_graphicSettings;
    CTitles m_titles;
    int m_modelKind = 0;
};

} // namespace Data
} // namespace Tarvex
