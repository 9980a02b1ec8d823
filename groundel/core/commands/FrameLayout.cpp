/*
 * Describes the main window as plain data: the ribbon, the classic tool bars and their drop-down
 * menus, tips, key bindings, and small values such as look colours and the saved window placement.
 * Wording starts in the command table: I() copies a row's label into an item, and InPlace() then
 * swaps in the few texts that differ by place. The ribbon, tool bars, key list and style menu are
 * built once on first call, kept in function-local statics and handed out by const reference.
 * RibbonCommandIds() and RibbonCommandText() walk a finished layout depth first. The other
 * functions work from their arguments or the table alone and answer an unknown input with nullopt,
 * an empty string or a default.
 */
#include "groundel/core/commands/FrameLayout.h"
#include "groundel/core/document/ViewHints.h"

#include "groundel/core/commands/CommandTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace Groundel
{
namespace
{
using Items = std::vector<SRibbonItem>;

// A command where the layout puts it, with its row's text.
SRibbonItem I(int id, Items items = {})
{
    // An id without a row still yields an item: it keeps the id but has an empty text, so a row
    // missing from the table shows up as a blank element rather than a crash.
    const SCommand* row = FindCommand(id);
    return SRibbonItem{row ? row->label : "", id, std::move(items)};
}

// A separator is an item with id 0 and no text. CollectIds() relies on the 0 to leave it out, so
// no real command may have that id.
SRibbonItem Separator()
{
    return SRibbonItem{};
}

// The places that show a command under a text of their own, on purpose; everywhere else a
// command shows its row's label. The Analyse/Report panel calls the 3D window "3D" beside
// "Plan"; the plan page says "Generic" for the building kind the 3D page calls "General"; the
// tool bars' drop-downs have no panel above them to say what is added, so they say it in full.
constexpr const char* kToolBarMenus = "tool bar menus";
// A row applies only where both the place and the id match. kGenericBuilding therefore has two
// rows, "Generic" for the plan's panel and "&Generic Building" for the tool bars, and keeps its
// table label in the 3D page's "Input" panel.
struct SOwnText
{
    const char* place; // the panel, or kToolBarMenus
    int id;
    const char* text;
};
// The place must equal the panel's name in BuildRibbon() letter for letter. "Show Items" is the
// plan page's panel and "Show Item" the 3D page's, so renaming a panel there without changing its
// row here silently brings the table label back.
constexpr SOwnText kOwnTexts[] = {
    {"Analyse/Report", Cmd::kView3DGraphics, "3D"},
    {"Show Items", Cmd::kGenericBuilding, "Generic"},
    {kToolBarMenus, Cmd::kAddPolygonalExcavation, "&Polygonal Excavation"},
    {kToolBarMenus, Cmd::kAddCircularExcavation, "&Circular Excavation"},
    {kToolBarMenus, Cmd::kSpecificBuilding, "&Specific Building"},
    {kToolBarMenus, Cmd::kGenericBuilding, "&Generic Building"},
    {kToolBarMenus, Cmd::kSpecificUtility, "&Specific Utility"},
    {kToolBarMenus, Cmd::kGenericUtility, "&Generic Utility"},
    {kToolBarMenus, Cmd::kAddDispPoint, "Displacement &Point"},
    {kToolBarMenus, Cmd::kAddDispLine, "Displacement &Line"},
    {kToolBarMenus, Cmd::kAddDispPolyline, "Displacement P&olyline"},
    {kToolBarMenus, Cmd::kAddDispGrid, "Displacement &Grid"},
};

// Takes the items by value and gives them back, so callers can move a list through it. An item
// with no matching row passes through with the text it already has.
Items InPlace(const std::string& place, Items items)
{
    for (SRibbonItem& item : items)
    {
        for (const SOwnText& own : kOwnTexts)
        {
            if (own.id == item.id && place == own.place)
            {
                item.text = own.text;
            }
        }
        // The drop-downs inside a group belong to the same place as the group. Without this step
        // "Generic", which sits under kPlanBuildings and not directly in the panel, would never be
        // applied.
        item.items = InPlace(place, std::move(item.items));
    }
    return items;
}

SRibbonLayout BuildRibbon()
{
    SRibbonLayout r;
    // Quick access holds bare ids rather than items, so it carries no text of its own and cannot
    // hold a separator.
    r.quickAccess = {Cmd::kFileNew, Cmd::kFileOpen, Cmd::kFileSave, Cmd::kEditCopy, Cmd::kEditUndo};
    r.applicationMenu = {
        I(Cmd::kFileNew),
        I(Cmd::kFileOpen),
        I(Cmd::kFileSave),
        I(Cmd::kFileSaveAs),
        Separator(),
        I(Cmd::kFileImport,
          {I(Cmd::kFileImportDxf), I(Cmd::kFileImportSinkel), I(Cmd::kImportDisplacements)}),
        Separator(),
        I(Cmd::kFileExport,
          {I(Cmd::kFileExportText), I(Cmd::kFileExportCsv), I(Cmd::kFileExportDxf), I(Cmd::kExportCharts)}),
        Separator(),
        I(Cmd::kFilePrint),
        I(Cmd::kFilePrintPreviewTabbed),
        I(Cmd::kFilePrintSetup),
        Separator(),
        I(Cmd::kFileClose),
        I(Cmd::kAppExit),
    };

    // The second value is the context that brings the page up. 0 means the page belongs to no
    // view; the two "Graphics" pages below carry the ids that IRibbonClient::RibbonContext() can
    // return.
    SRibbonPage home{"Home", 0, "", {}};
    home.panels.push_back({"Edit",
                           {I(Cmd::kEditPaste), I(Cmd::kEditCut), I(Cmd::kEditCopy), I(Cmd::kEditSelectAll),
                            I(Cmd::kEditDocUndo), I(Cmd::kEditDocRedo)}});
    home.panels.push_back(
        {"Layout", {I(Cmd::kViewExplorers), I(Cmd::kCustomFont), I(Cmd::kQuickFont), I(Cmd::kResetLayout)}});
    home.panels.push_back(
        {"Global Data",
         {I(Cmd::kDataTitles), I(Cmd::kDataUnits), I(Cmd::kDataPreferences), I(Cmd::kDataSpecification),
          I(Cmd::kDataBackgroundData), I(Cmd::kDataTunnels), I(Cmd::kDataMines),
          I(Cmd::kStagesGroup, {I(Cmd::kDataStages), I(Cmd::kDataStageProperties)}), I(Cmd::kTableWizard),
          I(Cmd::kView3DGraphics)}});
    home.panels.push_back(
        {"Damage Assessment",
         {I(Cmd::kBuildingsGroup,
            {I(Cmd::kDataDamageCategoryStrains),
             I(Cmd::kGenericBuildingsGroup,
               {I(Cmd::kDataGenericBuildings), I(Cmd::kDataGenericBuildingSegmentCombinations)}),
             I(Cmd::kSpecificBuildingsGroup,
               {I(Cmd::kDataSpecificBuildings), I(Cmd::kDataSpecificBuildingSegmentCombinations)})}),
          I(Cmd::kUtilitiesGroup,
            {I(Cmd::kDataUtilityDimensions), I(Cmd::kDataAcceptanceCriteria),
             I(Cmd::kUtilityKindsGroup, {I(Cmd::kDataSpecificUtilities), I(Cmd::kDataGenericUtilities)})}),
          I(Cmd::kRailGroup, {I(Cmd::kDataRailAcceptanceCriteria), I(Cmd::kDataRailTracks)})}});
    home.panels.push_back(
        {"Displacement Data",
         {I(Cmd::kDataDisplacementPoints), I(Cmd::kDataDisplacementLines), I(Cmd::kDataDisplacementPolylines),
          I(Cmd::kDataDisplacementGrids), I(Cmd::kDataImportedDisplacements)}});
    home.panels.push_back(
        {"Embedded Wall Excavation",
         {I(Cmd::kDataPolygonalExcavations), I(Cmd::kDataCircularExcavations), I(Cmd::kDataGMCurves)}});
    home.panels.push_back(
        {"Analyse/Report",
         {I(Cmd::kAnalyse), I(Cmd::kDeleteResults), I(Cmd::kViewPlan), I(Cmd::kView3DGraphics)}});
    // The page is moved into the layout, which leaves `home` emptied. Panels have to be added
    // above this line; the same holds for the two pages that follow.
    r.pages.push_back(std::move(home));

    // Shares the name "Graphics" with the 2D page, so only the context id and the context title
    // tell the two apart. Code that looks for a page should go by the context.
    SRibbonPage graphics3d{"Graphics", Cmd::kView3DContext, "3D View", {}};
    graphics3d.panels.push_back({"View",
                                 {I(Cmd::kView3DScaleToFit), I(Cmd::kView3DX), I(Cmd::kView3DY),
                                  I(Cmd::kView3DZ), I(Cmd::kView3DIsometric)}});
    graphics3d.panels.push_back(
        {"Input",
         {I(Cmd::kInputOutput), I(Cmd::kDefineGrid), I(Cmd::kSnap), I(Cmd::kAddTunnel),
          I(Cmd::kAddExcavation, {I(Cmd::kAddPolygonalExcavation), I(Cmd::kAddCircularExcavation)}),
          I(Cmd::kAddBuildingGroup, {I(Cmd::kGenericBuilding), I(Cmd::kSpecificBuilding)}),
          I(Cmd::kAddUtility, {I(Cmd::kSpecificUtility), I(Cmd::kGenericUtility)}), I(Cmd::kAddRailTrack),
          I(Cmd::kAddDisplacementEntity,
            {I(Cmd::kAddDispPoint), I(Cmd::kAddDispLine), I(Cmd::kAddDispPolyline), I(Cmd::kAddDispGrid)}),
          I(Cmd::kSelectMode), I(Cmd::kRotateMode)}});
    graphics3d.panels.push_back(
        {"Show Item",
         {I(Cmd::kView3DTunnels), I(Cmd::kView3DExcavations),
          I(Cmd::kView3DBuildings, {I(Cmd::kView3DSpecificBuildings), I(Cmd::kView3DGenericBuildings)}),
          I(Cmd::kView3DUtilities, {I(Cmd::kView3DSpecificUtilities), I(Cmd::kView3DGenericUtilities)}),
          I(Cmd::kView3DRailTracks),
          I(Cmd::kView3DDisplacementData,
            {I(Cmd::kView3DDisplacementPoints), I(Cmd::kView3DDisplacementLines),
             I(Cmd::kView3DDisplacementPolylines), I(Cmd::kView3DDisplacementGrids)}),
          I(Cmd::kView3DPolylines),
          I(Cmd::kView3DLabels,
            {I(Cmd::kView3DLabelsPolylines), I(Cmd::kView3DLabelsTunnels), I(Cmd::kView3DLabelsExcavations),
             I(Cmd::kView3DLabelsBuildings), I(Cmd::kView3DLabelsUtilities), I(Cmd::kView3DLabelsRailTracks),
             I(Cmd::kView3DLabelsDisplacementData)})}});
    graphics3d.panels.push_back(
        {"Results",
         {I(Cmd::kView3DBuildingsResults,
            {I(Cmd::kView3DBuildingsResultsFill), I(Cmd::kView3DBuildingsResultsBauble),
             I(Cmd::kView3DBuildingsResultsCombinedSegments)}),
          I(Cmd::kView3DUtilitiesResults,
            {I(Cmd::kView3DUtilitiesResultsRotation), I(Cmd::kView3DUtilitiesResultsPullout),
             I(Cmd::kView3DUtilitiesResultsTension), I(Cmd::kView3DUtilitiesResultsCompression),
             I(Cmd::kView3DUtilitiesResultsRadiusOfCurvature)}),
          I(Cmd::kView3DRailTracksResults,
            {I(Cmd::kView3DRailTracksResultsCant), I(Cmd::kView3DRailTracksResultsTwistShortBase),
             I(Cmd::kView3DRailTracksResultsTwistLongBase)}),
          I(Cmd::kView3DLineContours,
            {I(Cmd::kView3DLineContoursHorizontal), I(Cmd::kView3DLineContoursResultant),
             I(Cmd::kView3DLineContoursX), I(Cmd::kView3DLineContoursY), I(Cmd::kView3DLineContoursZ)}),
          I(Cmd::kView3DFillContours,
            {I(Cmd::kView3DFillContoursHorizontal), I(Cmd::kView3DFillContoursResultant),
             I(Cmd::kView3DFillContoursX), I(Cmd::kView3DFillContoursY), I(Cmd::kView3DFillContoursZ)}),
          I(Cmd::kView3DShape, {I(Cmd::kView3DShapeHorizontal), I(Cmd::kView3DShapeResultant),
                                I(Cmd::kView3DShapeX), I(Cmd::kView3DShapeY), I(Cmd::kView3DShapeZ)}),
          I(Cmd::kView3DValues)}});
    graphics3d.panels.push_back({"Panel2",
                                 {I(Cmd::kView3DTransparent), I(Cmd::kView3DWireFrame),
                                  I(Cmd::kView3DPerspective), I(Cmd::kView3DLighting)}});
    r.pages.push_back(std::move(graphics3d));

    SRibbonPage graphics2d{"Graphics", Cmd::kView2DContext, "2D View", {}};
    graphics2d.panels.push_back(
        {"Zoom / Scale", {I(Cmd::kPlotSetScale), I(Cmd::kPlotUnzoom), I(Cmd::kPlotAxes)}});
    graphics2d.panels.push_back(
        {"Show Items",
         {I(Cmd::kPlotEditColours), I(Cmd::kPlanTunnels), I(Cmd::kPlanExcavations),
          I(Cmd::kPlanBuildings, {I(Cmd::kSpecificBuilding), I(Cmd::kGenericBuilding)}),
          I(Cmd::kPlanUtilities, {I(Cmd::kSpecificUtility), I(Cmd::kGenericUtility)}),
          I(Cmd::kPlanRailTracks), I(Cmd::kPlanGrids), I(Cmd::kPlanPolylines), I(Cmd::kPlanLineContours),
          I(Cmd::kPlanFillContours), I(Cmd::kPlanSetContourInterval), I(Cmd::kPlanSetScaleFactor),
          I(Cmd::kPlanAnnotation),
          I(Cmd::kPlanVectors), I(Cmd::kPlanUp), I(Cmd::kPlanDown), I(Cmd::kPlanChart),
          I(Cmd::kPlanLabels)}});
    // The plan's own menu has no bar to stand in under the ribbon: its switches of the
    // displacement data and its templates of the view's look get panels of their own.
    graphics2d.panels.push_back(
        {"Displacement Data",
         {I(Cmd::kPlanDisplacementPoints), I(Cmd::kPlanDisplacementLines), I(Cmd::kPlanDisplacementPolylines),
          I(Cmd::kPlanDisplacementGridsShown), I(Cmd::kPlanImportedDisplacements)}});
    graphics2d.panels.push_back(
        {"Template", {I(Cmd::kPlanLoadTemplate), I(Cmd::kPlanSaveTemplate), I(Cmd::kPlanResetDefaults)}});
    r.pages.push_back(std::move(graphics2d));
    // Runs once all the pages are in place, so that every panel gets its own texts, with the
    // panel's name as the place. The application menu and the help menu do not go through it and
    // show the table labels as they are.
    for (SRibbonPage& page : r.pages)
    {
        for (SRibbonPanel& panel : page.panels)
        {
            panel.items = InPlace(panel.name, std::move(panel.items));
        }
    }
    r.helpMenu = {I(Cmd::kManual),          Separator(), I(Cmd::kContactSupport), Separator(),
                  I(Cmd::kCheckForUpdates), Separator(), I(Cmd::kAboutGroundel)};
    return r;
}

// Adds ids in reading order, a group before the commands it drops down, and skips an id already in
// `seen`. The caller shares one `seen` over several lists, so a command placed in two panels is
// listed once, at its first place.
void CollectIds(const Items& items, std::vector<int>& ids, std::set<int>& seen)
{
    for (const SRibbonItem& item : items)
    {
        // The test for 0 comes first so that a separator never enters `seen`; insert() then
        // reports through `second` whether the id is new.
        if (item.id != 0 && seen.insert(item.id).second)
        {
            ids.push_back(item.id);
        }
        CollectIds(item.items, ids, seen);
    }
}

// Looks at an item before its children and at a whole group before the next item, so the first
// place in reading order wins. The pointer leads into the caller's items and is good only while
// they live unchanged.
const SRibbonItem* FindItem(const Items& items, int id)
{
    for (const SRibbonItem& item : items)
    {
        if (item.id == id)
        {
            return &item;
        }
        if (const SRibbonItem* inner = FindItem(item.items, id))
        {
            return inner;
        }
    }
    return nullptr;
}

} // namespace

const SRibbonLayout& MainRibbon()
{
    // Built on the first call instead of at program start, because BuildRibbon() reads the command
    // table through FindCommand() and should not depend on the order in which static objects of
    // different source files are set up.
    static const SRibbonLayout layout = BuildRibbon();
    return layout;
}

// Covers quick access, the application menu and the panels of every page, in that order and
// without duplicates. The ids of groups are included, while the help menu and the context ids of
// the pages are not.
std::vector<int> RibbonCommandIds(const SRibbonLayout& layout)
{
    std::vector<int> ids;
    std::set<int> seen;
    for (int id : layout.quickAccess)
    {
        if (seen.insert(id).second)
        {
            ids.push_back(id);
        }
    }
    CollectIds(layout.applicationMenu, ids, seen);
    for (const SRibbonPage& page : layout.pages)
    {
        for (const SRibbonPanel& panel : page.panels)
        {
            CollectIds(panel.items, ids, seen);
        }
    }
    return ids;
}

// Gives the text of the first place that shows the command, the application menu before the pages.
// kView3DGraphics stands in "Global Data" before "Analyse/Report", so the answer is its table
// label and not "3D". A command found in neither gives an empty string.
std::string RibbonCommandText(const SRibbonLayout& layout, int id)
{
    const SRibbonItem* found = FindItem(layout.applicationMenu, id);
    for (const SRibbonPage& page : layout.pages)
    {
        for (const SRibbonPanel& panel : page.panels)
        {
            // Once something is found it is kept, so later panels cannot replace it; the loops
            // merely run out.
            found = found ? found : FindItem(panel.items, id);
        }
    }
    return PlainText(found ? found->text : std::string());
}

// Drops every "&", so "Save &As" becomes "Save As". A doubled "&&" vanishes as well, which means a
// label cannot show an ampersand through this function.
std::string PlainText(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

const std::map<int, std::string>& CommandsWithoutWayIn()
{
    // The keys are literal numbers and do not follow the constants in Commands.h. If an id changes
    // there, its entry here has to be changed by hand, and so do the ids quoted inside the
    // reasons.
    static const std::map<int, std::string> commands = {
        {31721, "the start screen shows itself at start-up"},
        {31739, "the file history has no element in the layout"},
        {31745, "batch testing runs from the command line; the layout gives it no element"},
        {31766, "Explorer (33062) shows and hides both explorers"},
        {31771, "Explorer (33062) shows and hides both explorers"},
        {31810, "the 3D view opens the same sheet (Ctrl+W there, its context menu)"},
        {31842, "always disabled by the frame; reachable only through a direct command"},
        {32954, "an old look, reached only through a stored profile value"},
        {32955, "an old look, reached only through a stored profile value"},
        {32956, "an old look, reached only through a stored profile value"},
        {32957, "an old look, reached only through a stored profile value"},
        {32958, "an old look, reached only through a stored profile value"},
        // The classic tool bars' toggles stood in the document menus, which the ribbon replaces
        // as it replaces the bars themselves.
        {31779, "classic tool bar toggle"}, {31789, "classic tool bar toggle"},
        {31854, "classic tool bar toggle"}, {31864, "classic tool bar toggle"},
        {33112, "classic tool bar toggle"},
        {33352, "no ribbon element, menu item or key carries the manual backup"},
        {33353, "no ribbon element, menu item or key carries the revert to it"},
        // The web and mail pages of the maker: the ribbon's Help menu holds the manual,
        // support, updates and About only.
        {31740, "web or mail page"}, {31747, "web or mail page"}, {31793, "web or mail page"},
        {31795, "web or mail page"}, {31814, "web or mail page"}, {49802, "web or mail page"},
        {49803, "web or mail page"}, {49805, "web or mail page"}, {49806, "web or mail page"},
        {49807, "web or mail page"}, {49808, "web or mail page"}, {49810, "web or mail page"},
        {57612, "web or mail page"}, {57664, "About Groundel (49812) on the Help menu"},
        {57667, "F1 (57670) and the Help menu's manual"},
    };
    return commands;
}

std::optional<std::string> GroupButtonToolTip(int id)
{
    const SCommand* row = FindCommand(id);
    // The tip is read through its first character, which needs a non-null pointer; the "" default
    // in SCommand provides it. A row that has a tip but is not a group gives nullopt, since the
    // field is meant for drop-downs only.
    return row && *row->tip && row->kind == ECommandKind::kGroup ? std::optional<std::string>(row->tip) : std::nullopt;
}

// Passes the question to the bar that words its tips by the current state. nullopt means there is
// no such tip, either because the bar has none or because the button is not one of those that
// change.
std::optional<std::string> ClassicToolBarTip(int resource, int button, const SPlanShows& shows,
                                             const SInputKinds& kinds)
{
    switch (resource)
    {
    case kPlanToolBar: return PlanToolBarTip(button, shows);
    case kGraphicalInputToolBar: return GraphicalInputToolBarTip(button, kinds);
    default: return std::nullopt;
    }
}

// Returns the prompt whole, with both halves still joined by the line break. PromptStatusText()
// and PromptToolTip() take it apart.
std::optional<std::string> CommandPrompt(int id)
{
    const SCommand* row = FindCommand(id);
    return row && *row->prompt ? std::optional<std::string>(row->prompt) : std::nullopt;
}

std::string PromptStatusText(const std::string& prompt)
{
    // Without a line break find() gives npos and substr() then returns the whole text, so a
    // one-part prompt serves as the status line too. "Opens a model\nOpen" gives "Opens a model".
    return prompt.substr(0, prompt.find('\n'));
}

std::string PromptToolTip(const std::string& prompt)
{
    const auto cut = prompt.find('\n');
    // The +1 steps over the line break itself: "Opens a model\nOpen" gives "Open". A prompt that
    // ends in the line break gives an empty tip, not the status line.
    return cut == std::string::npos ? prompt : prompt.substr(cut + 1);
}

const std::vector<SAccelerator>& FrameAccelerators()
{
    static const std::vector<SAccelerator> keys = [] {
        std::vector<SAccelerator> k;
        for (const SCommand& row : CommandTable())
        {
            for (const SKey& key : row.keys)
            {
                // Each row has two key slots and an unused one holds key 0. A row with two keys
                // gives two accelerators for the same command. Nothing here checks whether two
                // rows claim the same key, so that has to be watched when the table is edited.
                if (key.key != 0)
                {
                    k.push_back({key.modifiers, key.key, row.id});
                }
            }
        }
        return k;
    }();
    return keys;
}

const std::vector<SClassicToolBar>& ClassicToolBars()
{
    // Bars are told apart by the resource id in the second field, which ToolBarButtonMenu() and
    // ClassicToolBarTip() also go by; the class name in the first field is shared by three of
    // them. A 0 among the buttons is a gap between groups, not a command.
    static const std::vector<SClassicToolBar> bars = {
        {"CMFCToolBar",
         kGroundelToolBar,
         Cmd::kToolBarGroundel,
         "&Groundel",
         {Cmd::kViewExplorers, Cmd::kView3DGraphics, 0, Cmd::kCustomFont, Cmd::kQuickFont, 0,
          Cmd::kTableWizard, 0, Cmd::kAnalyse, Cmd::kDeleteResults}},
        {"CPlanToolBar",
         kPlanToolBar,
         Cmd::kToolBarPlan,
         "&Plan",
         {Cmd::kPlotAxes,         Cmd::kPlotSetScale,
          Cmd::kPlotUnzoom,       0,
          Cmd::kPlotEditColours,  0,
          Cmd::kPlanTunnels,      Cmd::kPlanExcavations,
          Cmd::kPlanBuildings,    Cmd::kPlanUtilities,
          Cmd::kPlanRailTracks,   Cmd::kPlanGrids,
          Cmd::kPlanPolylines,    0,
          Cmd::kPlanLineContours, Cmd::kPlanFillContours,
          Cmd::kPlanAnnotation,   Cmd::kPlanVectors,
          Cmd::kPlanDown,         Cmd::kPlanUp,
          Cmd::kPlanChart,        Cmd::kPlanLabels}},
        {"CGraphicalInputToolbar",
         kGraphicalInputToolBar,
         Cmd::kToolBarGraphicalInput,
         "Graphical &Input",
         {Cmd::kInputOutput, Cmd::kDefineGrid, Cmd::kSnap, Cmd::kAddTunnel, Cmd::kAddExcavation,
          Cmd::kAddBuilding, Cmd::kAddUtility, Cmd::kAddRailTrackTool, Cmd::kAddDisplacementEntity,
          Cmd::kAddDispPolylineTool, Cmd::kSelectMode, Cmd::kRotateMode}},
        {"CMFCToolBar",
         kStandardToolBar,
         Cmd::kToolBarStandard,
         "&Standard",
         {Cmd::kFileNew, Cmd::kFileOpen, Cmd::kFileSave, 0, Cmd::kEditCut, Cmd::kEditCopy, Cmd::kEditPaste, 0,
          Cmd::kFilePrint, Cmd::kFilePrintPreview, 0, Cmd::kAboutGroundel, Cmd::kAppHome, Cmd::kToolBarIndex,
          0, Cmd::kEditDocUndo, Cmd::kEditDocRedo}},
        {"CMFCToolBar",
         k3DGraphicsToolBar,
         Cmd::kToolBar3DGraphics,
         "3D &Graphics",
         {Cmd::kView3DTunnels,
          Cmd::kView3DExcavations,
          Cmd::kView3DBuildings,
          Cmd::kView3DUtilities,
          Cmd::kView3DRailTracks,
          Cmd::kView3DDisplacementData,
          0,
          Cmd::kView3DPolylines,
          0,
          Cmd::kView3DLabels,
          0,
          Cmd::kView3DBuildingsResults,
          Cmd::kView3DUtilitiesResults,
          Cmd::kView3DRailTracksResults,
          Cmd::kView3DLineContours,
          Cmd::kView3DFillContours,
          Cmd::kView3DShape,
          Cmd::kView3DValues,
          0,
          Cmd::kView3DX,
          Cmd::kView3DY,
          Cmd::kView3DZ,
          Cmd::kView3DIsometric,
          Cmd::kView3DPerspective,
          Cmd::kView3DScaleToFit,
          0,
          Cmd::kView3DWireFrame,
          Cmd::kView3DNodes,
          Cmd::kView3DTransparent,
          Cmd::kView3DLighting}},
    };
    return bars;
}

// Gives the drop-down of a button on a given bar, or nullopt when the button has none. The bar
// matters as well as the button: kAddBuilding opens a menu on the graphical input bar only, and
// kPlanBuildings on the plan bar only, though both get the same items. The result is a copy, so a
// caller may alter it.
std::optional<std::vector<SRibbonItem>> ToolBarButtonMenu(int resource, int button)
{
    // These lists pass through InPlace() with kToolBarMenus, which turns the short table labels
    // into full ones such as "&Polygonal Excavation". They are built together on the first call,
    // whichever button is asked for.
    static const Items excavations =
        InPlace(kToolBarMenus, {I(Cmd::kAddPolygonalExcavation), I(Cmd::kAddCircularExcavation)});
    static const Items buildings =
        InPlace(kToolBarMenus, {I(Cmd::kSpecificBuilding), I(Cmd::kGenericBuilding)});
    static const Items utilities =
        InPlace(kToolBarMenus, {I(Cmd::kSpecificUtility), I(Cmd::kGenericUtility)});
    static const Items displacements =
        InPlace(kToolBarMenus, {I(Cmd::kAddDispPoint), I(Cmd::kAddDispLine), I(Cmd::kAddDispPolyline),
                                I(Cmd::kAddDispGrid)});
    if (resource == kGraphicalInputToolBar)
    {
        switch (button)
        {
        case Cmd::kAddExcavation:
            return excavations;
        case Cmd::kAddBuilding:
            return buildings;
        case Cmd::kAddUtility:
            return utilities;
        case Cmd::kAddDisplacementEntity:
            return displacements;
        default:
            break;
        }
    }
    if (resource == kPlanToolBar)
    {
        switch (button)
        {
        case Cmd::kPlanBuildings:
            return buildings;
        case Cmd::kPlanUtilities:
            return utilities;
        default:
            break;
        }
    }
    return std::nullopt;
}

std::optional<std::string> PlanToolBarTip(int button, const SPlanShows& shows)
{
    if (button == Cmd::kPlanUtilities)
    {
        // When both kinds are shown the specific one names the button, and the general word is
        // left for when neither is. The buildings below follow the same order.
        return shows.specificUtilities ? "Specific Utility" : shows.genericUtilities ? "Generic Utility" : "Utility";
    }
    if (button == Cmd::kPlanBuildings)
    {
        return shows.specificBuildings ? "Specific Building" : shows.genericBuildings ? "Generic Building" : "Building";
    }
    return std::nullopt;
}

std::optional<std::string> GraphicalInputToolBarTip(int button, const SInputKinds& k)
{
    // Picks the text whose number equals the current kind. Outside input mode, or for a kind not
    // in the list, it falls back to the general text, so each button in the switch below always
    // gets a tip.
    auto pick = [&](const char* general, int kind, std::initializer_list<std::pair<int, const char*>> texts) {
        if (k.inputMode)
        {
            for (const auto& [value, text] : texts)
            {
                if (value == kind)
                {
                    return std::string(text);
                }
            }
        }
        return std::string(general);
    };
    switch (button)
    {
    case Cmd::kAddExcavation:
        // Excavations and displacement entities count their kinds from 1, buildings and utilities
        // from 0. A kind of 0 therefore gives the general "Add excavation" here but "Add specific
        // building" further down.
        return pick("Add excavation", k.excavation, {{1, "Add polygonal excavation"}, {2, "Add circular excavation"}});
    case Cmd::kAddDisplacementEntity:
        // The numbers do not follow the order of the drop-down menu, which lists the polyline
        // before the grid: here 3 is the grid and 4 the polyline.
        return pick("Add displacement entity", k.displacement,
                    {{1, "Add displacement point"},
                     {2, "Add displacement line"},
                     {3, "Add displacement grid"},
                     {4, "Add displacement polyline"}});
    case Cmd::kAddBuilding:
        return pick("Add building", k.building, {{0, "Add specific building"}, {1, "Add generic building"}});
    case Cmd::kAddUtility:
        return pick("Add utility", k.utility, {{0, "Add specific utility"}, {1, "Add generic utility"}});
    default: return std::nullopt;
    }
}

// Types 1 and 2 have ids of their own and every other type shares 3905. PropertyPaneHint() splits
// the types the same way, so a new pane with its own id probably needs a case there and in
// PropertyPaneTitle() too.
unsigned PropertyPaneId(int type)
{
    return type == 1 ? 3906u : type == 2 ? 3907u : 3905u;
}

std::string PropertyPaneTitle(int type)
{
    switch (type)
    {
    case 0: return "Titles";
    case 1: return "Units";
    case 2: return "Preferences";
    default: return "Analysis Options";
    }
}

long PropertyPaneHint(int type)
{
    return type == 1 ? kHintUnitsPane : type == 2 ? kHintPreferencesPane : kHintTitlesPane;
}

// Type 2 is the pane titled "Preferences"; editing it leaves the document unmodified. Any other
// type, known or not, counts as a change to the document.
bool PaneEditModifiesDocument(int type)
{
    return type != 2;
}

// Every look id gets a style, so callers need no check for failure. The cases include looks that
// StyleMenu() does not offer, since a stored profile value can still ask for an old one.
SLookStyle LookStyle(int look)
{
    switch (look)
    {
    case Cmd::kLookPlain: return {true, 0, 0, 0};
    case Cmd::kLookOfficeXP: return {true, 0xE8E8E8, 0x6A8CCB, 0x404040};
    case Cmd::kLookWindowsXP: return {false, 0xECE9D8, 0x316AC5, 0x000000};
    case Cmd::kLookOffice2003: return {false, 0xC4DAFA, 0x3B5998, 0x15428B};
    case Cmd::kLookVS2005: return {true, 0xD4D0C8, 0x5D7DB5, 0x000000};
    case Cmd::kLookOfficeBlue: return {false, 0xC2D9F2, 0x5F8ED2, 0x15428B}; // blue
    case Cmd::kLookOfficeBlack: return {false, 0x535353, 0x9FA5AE, 0xF0F0F0}; // black
    case Cmd::kLookOfficeSilver: return {false, 0xD5DAE3, 0x8A96A8, 0x363636}; // silver
    case Cmd::kLookOfficeAqua: return {false, 0xCDE2E8, 0x5AA0B3, 0x1F4B57}; // aqua
    case Cmd::kLookWindows7: return {false, 0xDAE6F4, 0x7C9ECA, 0x1E395B};
    case Cmd::kLookWindows10: return {true, 0xFFFFFF, 0x2B579A, 0x202020};
    default: return {true, 0xE6E9EF, 0x4A6FA5, 0x1B1B1B}; // Cmd::kLookVS2008, and any other id
    }
}

const std::vector<SRibbonItem>& StyleMenu()
{
    // The menu offers fewer looks than LookStyle() knows. A look added here also needs a case
    // there, or it will be drawn with the colours of kLookVS2008.
    static const Items items = {I(Cmd::kLookVS2008),       I(Cmd::kLookOfficeBlue), I(Cmd::kLookOfficeBlack),
                                I(Cmd::kLookOfficeSilver), I(Cmd::kLookOfficeAqua), I(Cmd::kLookWindows7),
                                I(Cmd::kLookWindows10)};
    return items;
}

// Returns the program and its arguments as separate strings, so the subject with its space stays
// one argument when the list is run without a shell.
std::vector<std::string> SupportMailCommand(const std::string& address)
{
    constexpr const char* kDefault = "support@tarvex.com";
    // The empty test has to come first, because front() on an empty string is undefined. A leading
    // "-" would be taken by xdg-email as an option, and a blank or control character cannot belong
    // to a plain address. Whatever fails falls back to the default address.
    const bool usable = !address.empty() && address.front() != '-' && address.find('@') != std::string::npos &&
                        std::none_of(address.begin(), address.end(),
                                     [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); });
    return {"xdg-email", "--subject", "Tarvex Groundel", usable ? address : kDefault};
}

// Goes two levels up from the help file and down into the videos folder next to the help folder.
// "/opt/app/help/book.htm" has its last slashes at 8 and 13, so "/opt/app" is kept and the index
// is looked for under it. The result is only a path; whether the file exists is not tested.
std::string LocalVideoIndex(const std::string& helpFilePath)
{
    const auto last = helpFilePath.rfind('/');
    // A slash at position 0 must stop here: there is no folder above it, and last - 1 would wrap
    // round if the search went on from 0.
    if (last == std::string::npos || last == 0)
    {
        return {};
    }
    const auto folder = helpFilePath.rfind('/', last - 1);
    // A relative path with a single slash, such as "help/book.htm", names no parent folder and
    // gives an empty string.
    if (folder == std::string::npos)
    {
        return {};
    }
    return helpFilePath.substr(0, folder) + "/groundel_videos/groundel_videos.htm";
}

} // namespace Groundel

namespace Groundel
{

std::optional<SWindowPlacement> ParseWindowPlacement(const std::string& text)
{
    SWindowPlacement p;
    int max = 0;
    char tail = 0;
    // The extra %c catches anything after the fifth number. "10,20,800,600,1" reads five values
    // and passes; "10,20,800,600,1x" reads six and "10,20,800,600" four, and both are refused.
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d%c", &p.x, &p.y, &p.width, &p.height, &max, &tail) != 5 ||
        (max != 0 && max != 1))
    {
        return std::nullopt;
    }
    // A window smaller than this cannot show the ribbon; one this large is no real screen.
    constexpr int kMin = 200, kMax = 100000;
    // Both limits are themselves allowed for the size. The position may be negative, as on a
    // screen to the left of the main one, so only its distance from 0 is limited. Whether the
    // place lies on a screen that is now connected is not checked here.
    if (p.width < kMin || p.height < kMin || p.width > kMax || p.height > kMax || std::abs(p.x) > kMax ||
        std::abs(p.y) > kMax)
    {
        return std::nullopt;
    }
    p.maximised = max == 1;
    return p;
}

// Writes the five numbers in the order ParseWindowPlacement() reads them, so the two must change
// together. Nothing is checked on writing: a width of 100 is written as it is and refused when
// read back.
std::string FormatWindowPlacement(const SWindowPlacement& p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.width) + "," +
           std::to_string(p.height) + "," + (p.maximised ? "1" : "0");
}

// Finds the entry to tick for a font scale. With sizes of 80, 100 and a last entry of 0, a scale
// of 100 gives index 1 and 125 gives index 2, the last entry standing for any size not listed.
std::size_t QuickFontEntry(const std::vector<std::pair<std::string, int>>& sizes, int percent)
{
    for (std::size_t i = 0; i < sizes.size(); ++i)
    {
        // An entry of 0 has no fixed size and must not match, so a scale of 0 also ends at the
        // last entry.
        if (sizes[i].second != 0 && sizes[i].second == percent)
        {
            return i;
        }
    }
    // An empty list gives 0, which is no valid index, so a caller has to check for an empty list
    // before using the result.
    return sizes.empty() ? 0 : sizes.size() - 1;
}

} // namespace Groundel
