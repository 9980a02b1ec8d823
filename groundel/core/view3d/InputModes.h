#pragma once

// Graphical input in the 3D model view, without a window: the commands that switch input on
// and off and choose what the next clicks do, the kinds the split buttons remember, and the
// rules that enable and check those commands.

#include <optional>
#include <string>
#include <vector>

class GroundelData;

namespace Groundel::View3D
{

// The cursor modes of input: what a click does.
enum EInputMode : int
{
    kModeSelect = 0,
    kModeRotate = 1,
    kModeTunnel = 2,
    kModeDisplacementLine = 3,
    kModeDisplacementPoint = 4,
    kModeDisplacementGrid = 5,
    kModeDisplacementPolyline = 6,
    kModePolygonalExcavation = 7,
    kModeCircularExcavation = 8,
    kModeSpecificBuilding = 9,
    kModeSpecificUtility = 10,
    kModePolyline = 11,
    kModeGenericUtility = 12,
    kModeGenericBuilding = 13,
    kModeRailTrack = 14,
};

// The element modes: nothing, entering a new entity, selecting.
enum EElementMode : int
{
    kElementNone = -1,
    kElementEntering = 0,
    kElementSelecting = 1,
};

namespace InputCommand
{
inline constexpr int kToggle = 31865;
inline constexpr int kDefineGrid = 31866;
inline constexpr int kSnap = 31867;
inline constexpr int kRotate = 31868;
inline constexpr int kTunnel = 31869;
inline constexpr int kExcavation = 31870;
inline constexpr int kPolygonal = 31871;
inline constexpr int kCircular = 31872;
inline constexpr int kBuilding = 31873;
inline constexpr int kBuildingRibbon = 33396;
inline constexpr int kSpecificBuilding = 32838;
inline constexpr int kGenericBuilding = 32839;
inline constexpr int kUtility = 31686;
inline constexpr int kSpecificUtility = 32840;
inline constexpr int kGenericUtility = 32829;
inline constexpr int kRailTrack = 33024;
inline constexpr int kRailTrackRibbon = 33323;
inline constexpr int kDisplacement = 31874;
inline constexpr int kDisplacementPoint = 31875;
inline constexpr int kDisplacementLine = 31876;
inline constexpr int kDisplacementGrid = 31877;
inline constexpr int kDisplacementPolyline = 33021;
inline constexpr int kSelectMode = 31878;
inline constexpr int kPolyline = 32827;
// The context menus of input: 330 in select mode, 331 while a polygon is entered.
inline constexpr int kSelect = 31879;
inline constexpr int kEdit = 31880;
inline constexpr int kDelete = 31881;
inline constexpr int kAddExcavation = 31882;
inline constexpr int kClear = 31883;
inline constexpr int kMenuInput = 328;
inline constexpr int kMenuSelect = 330;
inline constexpr int kMenuPolygon = 331;
} // namespace InputCommand

struct SInputCommandText
{
    int id;
    const char* name;   // as the ribbon knows it
    const char* label;  // the button's or menu item's text
    const char* prompt; // status-bar text "\n" tool tip
};
// Every command of input, in the order of the input tool bar's table.
const std::vector<SInputCommandText>& InputCommandTexts();
const SInputCommandText* FindInputCommand(int id);
// The buttons of the input tool bar (resource 328), in order.
const std::vector<int>& InputToolBarButtons();

inline constexpr const char* kBaseModelOnlyQuestion =
    "Input can only be performed on the base model.  If you continue the selected stage will be reset to Base.\n\n"
    " Do you wish to continue?";
inline constexpr const char* kInputUsageEvent = "feature::3dgraphics_input";

// The kinds the split buttons enter next.
struct SLastKinds
{
    int excavation = 1;   // 1 polygonal, 2 circular
    int displacement = 3; // 1 point, 2 line, 3 grid, 4 polyline
    int building = 0;     // 0 specific, 1 generic
    int utility = 0;      // 0 specific, 1 generic
    friend bool operator==(const SLastKinds&, const SLastKinds&) = default;
};

// What a command asks of the window once the state has changed.
struct SModeEffect
{
    bool handled = false;
    bool resetElements = false;
    bool rebuild = false;     // display lists
    bool invalidate = false;
    bool erase = false;
    bool emptyHover = false;
    bool kindsChanged = false; // the document's copies of the last kinds follow
};

// What toggling input needs of the view, its frame and its document.
class IInputToggleHost
{
public:
    virtual ~IInputToggleHost() = default;
    virtual int ShownStage() const = 0;
    // The results question; false when the user keeps the results.
    virtual bool ConfirmResultsInvalidation() = 0;
    virtual void SetToolBarInputMode(bool on) = 0;
    virtual void SetDocumentInput(bool on) = 0;
    // Recompute and take the construction grid, show the base model and lock the stage choice.
    virtual void EnterBaseModel() = 0;
    virtual void EnableStageSelection(bool on) = 0;
    virtual void LogUsage(const std::string& event) = 0;
};

struct SCommandUpdate
{
    bool enabled = false;
    std::optional<bool> checked; // none: the rule gives no check state
};

class CInputModeState
{
public:
    bool m_bGraphicInput = false;
    bool m_bSnapToGrid = false;
    int m_iCursorMode = kModeRotate;
    int m_iElementMode = kElementNone;
    SLastKinds m_last;

    // Back to the state a view starts in; the remembered kinds stay.
    void Reset();
    SModeEffect ToggleInput(IInputToggleHost& host);
    SModeEffect Rotate();
    SModeEffect Select();
    SModeEffect Snap();
    // Mode, split, rotate, select and snap commands; nothing handled for any other id.
    SModeEffect Command(int id);
    // The rule of one command: the view has a model (or none) and whether an analysis runs.
    SCommandUpdate Update(int id, const GroundelData* model, bool analysisRunning) const;
    // An analysis started: input ends.
    void AnalysisStarted();

    bool Entering() const { return m_bGraphicInput && m_iElementMode == kElementEntering; }
    bool Selecting() const { return m_bGraphicInput && m_iElementMode == kElementSelecting; }

private:
    SModeEffect ModeCommand(int id, int mode);
    SModeEffect SplitCommand(int id);
};

} // namespace Groundel::View3D
