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

SRibbonItem I(std::string text, int id, Items items = {})
{
    return SRibbonItem{std::move(text), id, std::move(items)};
}

SRibbonLayout BuildRibbon()
{
    SRibbonLayout r;
    r.quickAccess = {Cmd::kFileNew, Cmd::kFileOpen, Cmd::kFileSave, Cmd::kEditCopy, Cmd::kEditUndo};
    r.applicationMenu = {
        I("&New", Cmd::kFileNew),
        I("&Open", Cmd::kFileOpen),
        I("&Save", Cmd::kFileSave),
        I("Save &As", Cmd::kFileSaveAs),
        I("", 0),
        I("Import", Cmd::kFileImport,
          {I("&Import AutoCAD (dxf)", Cmd::kFileImportDxf),
           I("Import &Sinkel(skd)...", Cmd::kFileImportSinkel),
           I("Import Displacement &Results (csv)", Cmd::kImportDisplacements)}),
        I("", 0),
        I("Export", Cmd::kFileExport,
          {I("Export &Tabular Output...", Cmd::kFileExportText),
           I("Export &CSV Results File...", Cmd::kFileExportCsv), I("Export &DXF...", Cmd::kFileExportDxf),
           I("Export &Charts...", Cmd::kExportCharts)}),
        I("", 0),
        I("&Print", Cmd::kFilePrint),
        I("Print Preview", Cmd::kFilePrintPreviewTabbed),
        I("Print Setup", Cmd::kFilePrintSetup),
        I("", 0),
        I("&Close", Cmd::kFileClose),
        I("E&xit", Cmd::kAppExit),
    };

    SRibbonPage home{"Home", 0, "", {}};
    home.panels.push_back(
        {"Edit",
         {I("Paste", Cmd::kEditPaste), I("Cut", Cmd::kEditCut), I("Copy", Cmd::kEditCopy),
          I("Select All", Cmd::kEditSelectAll), I("Undo", Cmd::kEditDocUndo), I("Redo", Cmd::kEditDocRedo)}});
    home.panels.push_back({"Layout",
                           {I("Explorer", Cmd::kViewExplorers), I("Custom Font", Cmd::kCustomFont),
                            I("Quick Font", Cmd::kQuickFont), I("Reset Layout", Cmd::kResetLayout)}});
    home.panels.push_back(
        {"Global Data",
         {I("Titles", Cmd::kDataTitles), I("Units", Cmd::kDataUnits), I("Preferences", Cmd::kDataPreferences),
          I("Specification", Cmd::kDataSpecification), I("Background", Cmd::kDataBackgroundData),
          I("Tunnels", Cmd::kDataTunnels), I("Mines", Cmd::kDataMines),
          I("Stages", Cmd::kStagesGroup,
            {I("Stages", Cmd::kDataStages), I("Properties", Cmd::kDataStageProperties)}),
          I("Wizard", Cmd::kTableWizard), I("Gfx Input", Cmd::kView3DGraphics)}});
    home.panels.push_back(
        {"Damage Assessment",
         {I("Buildings", Cmd::kBuildingsGroup,
            {I("DCS", Cmd::kDataDamageCategoryStrains),
             I("Generic", Cmd::kGenericBuildingsGroup,
               {I("Buildings", Cmd::kDataGenericBuildings),
                I("Segment Combinations", Cmd::kDataGenericBuildingSegmentCombinations)}),
             I("Specific", Cmd::kSpecificBuildingsGroup,
               {I("Buildings", Cmd::kDataSpecificBuildings),
                I("Segment Combinations", Cmd::kDataSpecificBuildingSegmentCombinations)})}),
          I("Utilities", Cmd::kUtilitiesGroup,
            {I("Dimensions", Cmd::kDataUtilityDimensions),
             I("Acceptance Criteria", Cmd::kDataAcceptanceCriteria),
             I("Utilities", Cmd::kUtilityKindsGroup,
               {I("Specific", Cmd::kDataSpecificUtilities), I("Generic", Cmd::kDataGenericUtilities)})}),
          I("Rail", Cmd::kRailGroup,
            {I("Acceptance Criteria", Cmd::kDataRailAcceptanceCriteria),
             I("Tracks", Cmd::kDataRailTracks)})}});
    home.panels.push_back(
        {"Displacement Data",
         {I("Points", Cmd::kDataDisplacementPoints), I("Lines", Cmd::kDataDisplacementLines),
          I("Polylines", Cmd::kDataDisplacementPolylines), I("Grids", Cmd::kDataDisplacementGrids),
          I("Imported", Cmd::kDataImportedDisplacements)}});
    home.panels.push_back({"Embedded Wall Excavation",
                           {I("Polygonal", Cmd::kDataPolygonalExcavations),
                            I("Circular", Cmd::kDataCircularExcavations), I("GMS", Cmd::kDataGMCurves)}});
    home.panels.push_back({"Analyse/Report",
                           {I("Analyse", Cmd::kAnalyse), I("Delete Results", Cmd::kDeleteResults),
                            I("Plan", Cmd::kViewPlan), I("3D", Cmd::kView3DGraphics)}});
    r.pages.push_back(std::move(home));

    SRibbonPage graphics3d{"Graphics", Cmd::kView3DContext, "3D View", {}};
    graphics3d.panels.push_back(
        {"View",
         {I("Fit", Cmd::kView3DScaleToFit), I("X", Cmd::kView3DX), I("Y", Cmd::kView3DY),
          I("Z", Cmd::kView3DZ), I("Iso", Cmd::kView3DIsometric)}});
    graphics3d.panels.push_back(
        {"Input",
         {I("Input/Output", Cmd::kInputOutput), I("DefineGrid", Cmd::kDefineGrid), I("Snap", Cmd::kSnap),
          I("Tunnel", Cmd::kAddTunnel),
          I("Excavation", Cmd::kAddExcavation,
            {I("Polygonal", Cmd::kAddPolygonalExcavation), I("Circular", Cmd::kAddCircularExcavation)}),
          I("Building", Cmd::kAddBuildingGroup,
            {I("General", Cmd::kGenericBuilding), I("Specific", Cmd::kSpecificBuilding)}),
          I("Utility", Cmd::kAddUtility,
            {I("Specific", Cmd::kSpecificUtility), I("Generic", Cmd::kGenericUtility)}),
          I("Railtrack", Cmd::kAddRailTrack),
          I("Displacement Grid", Cmd::kAddDisplacementEntity,
            {I("Point", Cmd::kAddDispPoint), I("Line", Cmd::kAddDispLine),
             I("Polyline", Cmd::kAddDispPolyline), I("Grid", Cmd::kAddDispGrid)}),
          I("Select", Cmd::kSelectMode), I("Rotate", Cmd::kRotateMode)}});
    graphics3d.panels.push_back(
        {"Show Item",
         {I("Tunnels", Cmd::kView3DTunnels), I("Excavations", Cmd::kView3DExcavations),
          I("Buildings", Cmd::kView3DBuildings,
            {I("Specific", Cmd::kView3DSpecificBuildings), I("Generic", Cmd::kView3DGenericBuildings)}),
          I("Utilities", Cmd::kView3DUtilities,
            {I("Specific", Cmd::kView3DSpecificUtilities), I("Generic", Cmd::kView3DGenericUtilities)}),
          I("Railtracks", Cmd::kView3DRailTracks),
          I("Displacement Data", Cmd::kView3DDisplacementData,
            {I("Points", Cmd::kView3DDisplacementPoints), I("Lines", Cmd::kView3DDisplacementLines),
             I("Polylines", Cmd::kView3DDisplacementPolylines), I("Grids", Cmd::kView3DDisplacementGrids)}),
          I("Polylines", Cmd::kView3DPolylines),
          I("Labels", Cmd::kView3DLabels,
            {I("Polyline", Cmd::kView3DLabelsPolylines), I("Tunnels", Cmd::kView3DLabelsTunnels),
             I("Excavations", Cmd::kView3DLabelsExcavations), I("Buildings", Cmd::kView3DLabelsBuildings),
             I("Utilities", Cmd::kView3DLabelsUtilities), I("Railtracks", Cmd::kView3DLabelsRailTracks),
             I("Displacement Data", Cmd::kView3DLabelsDisplacementData)})}});
    graphics3d.panels.push_back(
        {"Results",
         {I("Buildings", Cmd::kView3DBuildingsResults,
            {I("Fill", Cmd::kView3DBuildingsResultsFill), I("Bauble", Cmd::kView3DBuildingsResultsBauble),
             I("Combined Segments", Cmd::kView3DBuildingsResultsCombinedSegments)}),
          I("Utilities", Cmd::kView3DUtilitiesResults,
            {I("Rotation", Cmd::kView3DUtilitiesResultsRotation),
             I("Pullout", Cmd::kView3DUtilitiesResultsPullout),
             I("Strain: Tension", Cmd::kView3DUtilitiesResultsTension),
             I("Strain: Compression", Cmd::kView3DUtilitiesResultsCompression),
             I("Radius Of Curvature", Cmd::kView3DUtilitiesResultsRadiusOfCurvature)}),
          I("Railtrack", Cmd::kView3DRailTracksResults,
            {I("Cant", Cmd::kView3DRailTracksResultsCant),
             I("Twist(Short Base)", Cmd::kView3DRailTracksResultsTwistShortBase),
             I("Twist(Long Base)", Cmd::kView3DRailTracksResultsTwistLongBase)}),
          I("Line Contours", Cmd::kView3DLineContours,
            {I("Horizontal", Cmd::kView3DLineContoursHorizontal),
             I("Resultant", Cmd::kView3DLineContoursResultant), I("X", Cmd::kView3DLineContoursX),
             I("Y", Cmd::kView3DLineContoursY), I("Z", Cmd::kView3DLineContoursZ)}),
          I("Filled Contours", Cmd::kView3DFillContours,
            {I("Horizontal", Cmd::kView3DFillContoursHorizontal),
             I("Resultant", Cmd::kView3DFillContoursResultant), I("X", Cmd::kView3DFillContoursX),
             I("Y", Cmd::kView3DFillContoursY), I("Z", Cmd::kView3DFillContoursZ)}),
          I("Deflected Shape", Cmd::kView3DShape,
            {I("Horizontal", Cmd::kView3DShapeHorizontal), I("Resultant", Cmd::kView3DShapeResultant),
             I("X", Cmd::kView3DShapeX), I("Y", Cmd::kView3DShapeY), I("Z", Cmd::kView3DShapeZ)}),
          I("Annotate", Cmd::kView3DValues)}});
    graphics3d.panels.push_back(
        {"Panel2",
         {I("Transparency", Cmd::kView3DTransparent), I("Wireframe", Cmd::kView3DWireFrame),
          I("Perspective", Cmd::kView3DPerspective), I("Lighting", Cmd::kView3DLighting)}});
    r.pages.push_back(std::move(graphics3d));

    SRibbonPage graphics2d{"Graphics", Cmd::kView2DContext, "2D View", {}};
    graphics2d.panels.push_back({"Zoom / Scale",
                                 {I("Set Scale", Cmd::kPlotSetScale), I("Unzoom", Cmd::kPlotUnzoom),
                                  I("Edit Axes", Cmd::kPlotAxes)}});
    graphics2d.panels.push_back(
        {"Show Items",
         {I("Edit Colours", Cmd::kPlotEditColours), I("Tunnels", Cmd::kPlanTunnels),
          I("Excavation", Cmd::kPlanExcavations),
          I("Buildings", Cmd::kPlanBuildings,
            {I("Specific", Cmd::kSpecificBuilding), I("Generic", Cmd::kGenericBuilding)}),
          I("Utilities", Cmd::kPlanUtilities,
            {I("Specific", Cmd::kSpecificUtility), I("Generic", Cmd::kGenericUtility)}),
          I("Rail Tracks", Cmd::kPlanRailTracks), I("Grids", Cmd::kPlanGrids),
          I("Polylines", Cmd::kPlanPolylines), I("Line Contours", Cmd::kPlanLineContours),
          I("Filled Contours", Cmd::kPlanFillContours),
          I("Set Contour Interval", Cmd::kPlanSetContourInterval), I("Annotation", Cmd::kPlanAnnotation),
          I("Vectors", Cmd::kPlanVectors), I("Up", Cmd::kPlanUp), I("Down", Cmd::kPlanDown),
          I("Chart", Cmd::kPlanChart), I("Labels", Cmd::kPlanLabels)}});
    r.pages.push_back(std::move(graphics2d));
    return r;
}

void CollectIds(const Items& items, std::vector<int>& ids, std::set<int>& seen)
{
    for (const SRibbonItem& item : items)
    {
        if (item.id != 0 && seen.insert(item.id).second)
        {
            ids.push_back(item.id);
        }
        CollectIds(item.items, ids, seen);
    }
}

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
    static const SRibbonLayout layout = BuildRibbon();
    return layout;
}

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

std::string RibbonCommandText(const SRibbonLayout& layout, int id)
{
    const SRibbonItem* found = FindItem(layout.applicationMenu, id);
    for (const SRibbonPage& page : layout.pages)
    {
        for (const SRibbonPanel& panel : page.panels)
        {
            found = found ? found : FindItem(panel.items, id);
        }
    }
    std::string text = found ? found->text : std::string();
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

std::optional<std::string> GroupButtonToolTip(int id)
{
    const SCommand* row = FindCommand(id);
    return row && *row->tip && row->kind == ECommandKind::kGroup ? std::optional<std::string>(row->tip) : std::nullopt;
}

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

std::optional<std::string> CommandPrompt(int id)
{
    const SCommand* row = FindCommand(id);
    return row && *row->prompt ? std::optional<std::string>(row->prompt) : std::nullopt;
}

std::string PromptStatusText(const std::string& prompt)
{
    return prompt.substr(0, prompt.find('\n'));
}

std::string PromptToolTip(const std::string& prompt)
{
    const auto cut = prompt.find('\n');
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

std::optional<std::vector<SRibbonItem>> ToolBarButtonMenu(int resource, int button)
{
    static const Items excavations = {I("&Polygonal Excavation", Cmd::kAddPolygonalExcavation),
                                      I("&Circular Excavation", Cmd::kAddCircularExcavation)};
    static const Items buildings = {I("&Specific Building", Cmd::kSpecificBuilding),
                                    I("&Generic Building", Cmd::kGenericBuilding)};
    static const Items utilities = {I("&Specific Utility", Cmd::kSpecificUtility),
                                    I("&Generic Utility", Cmd::kGenericUtility)};
    static const Items displacements = {
        I("Displacement &Point", Cmd::kAddDispPoint), I("Displacement &Line", Cmd::kAddDispLine),
        I("Displacement P&olyline", Cmd::kAddDispPolyline), I("Displacement &Grid", Cmd::kAddDispGrid)};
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
        return pick("Add excavation", k.excavation, {{1, "Add polygonal excavation"}, {2, "Add circular excavation"}});
    case Cmd::kAddDisplacementEntity:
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

bool PaneEditModifiesDocument(int type)
{
    return type != 2;
}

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
    static const Items items = {I("VS 2008", Cmd::kLookVS2008),
                                I("Office (Blue)", Cmd::kLookOfficeBlue),
                                I("Office (Black)", Cmd::kLookOfficeBlack),
                                I("Office (Silver)", Cmd::kLookOfficeSilver),
                                I("Office (Aqua)", Cmd::kLookOfficeAqua),
                                I("Windows 7", Cmd::kLookWindows7),
                                I("Windows 10", Cmd::kLookWindows10)};
    return items;
}

std::vector<std::string> SupportMailCommand(const std::string& address)
{
    constexpr const char* kDefault = "support@tarvex.com";
    const bool usable = !address.empty() && address.front() != '-' && address.find('@') != std::string::npos &&
                        std::none_of(address.begin(), address.end(),
                                     [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); });
    return {"xdg-email", "--subject", "Tarvex Groundel", usable ? address : kDefault};
}

std::string LocalVideoIndex(const std::string& helpFilePath)
{
    const auto last = helpFilePath.rfind('/');
    if (last == std::string::npos || last == 0)
    {
        return {};
    }
    const auto folder = helpFilePath.rfind('/', last - 1);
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
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d%c", &p.x, &p.y, &p.width, &p.height, &max, &tail) != 5 ||
        (max != 0 && max != 1))
    {
        return std::nullopt;
    }
    // A window smaller than this cannot show the ribbon; one this large is no real screen.
    constexpr int kMin = 200, kMax = 100000;
    if (p.width < kMin || p.height < kMin || p.width > kMax || p.height > kMax || std::abs(p.x) > kMax ||
        std::abs(p.y) > kMax)
    {
        return std::nullopt;
    }
    p.maximised = max == 1;
    return p;
}

std::string FormatWindowPlacement(const SWindowPlacement& p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.width) + "," +
           std::to_string(p.height) + "," + (p.maximised ? "1" : "0");
}

std::size_t QuickFontEntry(const std::vector<std::pair<std::string, int>>& sizes, int percent)
{
    for (std::size_t i = 0; i < sizes.size(); ++i)
    {
        if (sizes[i].second != 0 && sizes[i].second == percent)
        {
            return i;
        }
    }
    return sizes.empty() ? 0 : sizes.size() - 1;
}

} // namespace Groundel
