#pragma once

// The ground-movement-curve editor without its window: the two working lists (horizontal and
// vertical) by key, the selected curve, its fit and the enabling of the form's controls, and
// New, Copy, Delete, Rename, Apply and Undo. Nothing reaches the model before Apply. The
// window reads its controls into the members below, calls an operation and writes the
// members back into the controls.

#include "groundel/core/tableseam/TableDlgCoords.h"
#include "groundel/core/tableseam/TableDocument.h"
#include "groundelcal/sources/curves/GMCurve.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Groundel::Dialogs
{

inline constexpr const char* kCurveNewTitle = "New Ground Movement Curve";
inline constexpr const char* kCurveRenameTitle = "Rename Ground Movement Curve";
inline constexpr const char* kCurveNamePrompt = "Curve Name";
inline constexpr const char* kCurveNameExists = "The name:\n\n\"%s\"\n\nalready exists.  Please choose another.";
inline constexpr const char* kCurveInUseDelete = "This ground movement curve cannot be deleted since it is in referred "
                                                 "to by the following embedded wall excavations: %s";
inline constexpr const char* kCurveInUseRename =
    "This ground movement curve is referred to by name by the following embedded wall excavations:  %s\n\nThose "
    "references will be updated upon clicking \"Apply\".\n\nDo you wish to continue?";
inline constexpr const char* kCurveFailedInvert = "Failed to invert matrix.";
inline constexpr const char* kCurveInsufficient = "Insufficient coordinates for specified order of polynomial.";
inline constexpr const char* kCurveApplyOnClose = "Apply changes to the ground movement curves?";
inline constexpr const char* kCurveChartTitle = "Ground Movement Curve";
inline constexpr const char* kCurveGridTitle = "Ground Movement Curves (Excavations)";

// What the form needs of the curve charts and of the document's current curve.
class IGMCurveChartHost
{
public:
    virtual ~IGMCurveChartHost() = default;
    virtual bool CurveChartOpen() const = 0;
    virtual void CloseCurveChart() = 0;
    // The document's current curve, which a chart reads (direction 0/1, key = number - 1).
    virtual void SetCurrentCurve(int direction, int key) = 0;
    // The line chart of a surface-only curve, else the surface chart.
    virtual void OpenCurveChart(bool lineChart) = 0;
    // The wait window over a long triangulation (shown true, then false).
    virtual void ShowTriangulationWait(bool /*shown*/) {}
};

// Which controls may be used (the form's rule, read by the window after every operation).
struct SGMCurveEnabling
{
    bool applyUndo = false;
    bool subSurface = false;
    bool surfaceOnly = false;
    bool deleteRename = false;
    bool copy = false;
    bool fitMethod = false; // both fit radio buttons and the x order
    bool yOrder = false;
    bool sigFigs = false;
    bool viewGraph = false;
    bool newAndNames = false;
    bool polynomialShown = false; // the order lists, the equation and r² boxes and their labels
};

// One run of the equation's text: superscript or not.
using SEquationRun = std::pair<std::string, bool>;
// "x<sup>2</sup>y" -> ("x", false), ("2", true), ("y", false).
std::vector<SEquationRun> EquationRuns(const std::string& markup);

class CGMCurveEditorForm : public Tables::ICoordsOwner
{
public:
    static constexpr int kHelpContext = 59;
    static constexpr int kWaitPoints = 100;

    // What an update hint asks of the window after the form has handled it.
    enum EUpdate
    {
        kIgnore,
        kRefill,   // the form reloaded or moved: every control again
        kEnabling, // only the enabling
    };

    CGMCurveEditorForm(Tables::ITableDocument& doc, IGMCurveChartHost& host);

    // ---- members the window exchanges with its controls
    int m_iNameIndex = -1;
    int m_iCurveKey = 0;
    int m_iXOrderIndex = 0;
    int m_iYOrderIndex = 0;
    int m_iSigFigsIndex = 0;
    int m_iMaxOrder = 6;
    int m_iMinOrder = 1;
    int m_iMaxSigFigs = 6;
    int m_iMinSigFigs = 1;
    int m_iPrevCurveKey = 0;
    int m_iSurfaceOnly = 0;
    int m_iFitMethod = 1;
    bool m_bModified = false;
    std::string m_strEquation;
    std::string m_strRSquared;
    std::array<std::map<int, CGMCurve>, 2> m_mapCurves;

    // ---- set-up
    // The initial update: the tab of `direction` (0 horizontal, otherwise vertical), then a reload.
    void Initialise(int direction);
    void Reload();
    int Tab() const { return m_tab; }
    Tables::CTableDlgCoords& Grid() { return m_grid; }

    // ---- what the controls show
    const std::map<int, CGMCurve>& Shown() const { return m_mapCurves[static_cast<std::size_t>(m_tab)]; }
    std::vector<std::string> Names() const;
    // The key of a Name entry, or -1.
    int KeyOfIndex(int index) const;
    const CGMCurve* Selected() const;
    bool HasSelection() const { return Selected() != nullptr; }
    SGMCurveEnabling Enabling() const;
    std::string EquationText() const { return "z = " + m_strEquation; }

    // ---- operations (after the window read its controls)
    bool ValidateSelectedCurve() const;
    void OnNew();
    void OnCopy();
    void OnDelete();
    void OnRename();
    // The Name list moved to `index`; false when the previous curve stays selected.
    bool OnSelChangeName(int index);
    void OnSelChangeXOrder();
    void OnSelChangeYOrder();
    void OnSelChangeSigFigs();
    // The surface radio group now reads `value` (1 surface only).
    void OnSurfaceSetting(int value);
    // The fit radio group now reads `value` (1 polynomial).
    void OnFitMethod(int value);
    // The tab control moved to `tab`; false when the tab goes back.
    bool OnSelChangeTab(int tab);
    void OnViewGraph();
    // True when the lists reached the model.
    bool OnApply();
    // Whether Apply changes the movements of an excavation: a curve an excavation uses goes or
    // moves differently (its name aside). Only then are the results at stake.
    bool ApplyChangesMovements() const;
    void OnUndo() { Reload(); }
    void OnDataCoordsChanged(const std::vector<Vec3<double>>& rows) override;
    EUpdate OnHint(long hint);
    // Whether the form may close: changes not yet applied (a new curve too) are applied on Yes,
    // let go on No, and keep the form open on Cancel or when they cannot be applied.
    bool CanClose();
    // The form goes: an open chart goes with it.
    void OnDestroy();
    // Called after the grid changed the selected curve's points (the window refreshes).
    std::function<void()> afterCoordsChanged;

private:
    std::map<int, CGMCurve>& ShownList() { return m_mapCurves[static_cast<std::size_t>(m_tab)]; }
    CGMCurve* SelectedCurve();
    Tarvex::GeoGlobal::EDirection Direction() const;
    int SmallestKey() const;
    int NextKey() const;
    void SelectKey(int key);
    void ShowCurve();
    void LoadOrderSelections();
    void LoadGrid();
    void ShowEquation();
    void SyncCurveChart();
    bool AddCurve(bool copy);

    Tables::ITableDocument& m_doc;
    IGMCurveChartHost& m_host;
    Tables::CTableDlgCoords m_grid;
    int m_tab = 0;
    bool m_initialised = false;
};

} // namespace Groundel::Dialogs
