/*
 * Gives every command a compile-time number, grouped by the part of the program it serves, and one
 * function that turns such a number into the id wx sees. The constants hold the unfolded numbers,
 * so both the side that sends a command and the side that catches it have to fold; if only one
 * does, an id of 0x8000 or more never matches. Numbers must therefore differ after folding as well
 * as before it. Two runs, the window positions and the recent files, are named only by their first
 * and last ids, and the numbers between them are taken.
 */
#pragma once

// The program's command ids by name. The numbers are the 16-bit command ids that menus,
// buttons, keys, scripts and the help book know; they stay as they are. wx ids must stay below
// 0x8000, so an id at or above it is used without its top bit (WxId): every menu, button and
// accelerator goes through WxId, so all of them send the same id. A window that sends or
// catches a command by name says WxId(Cmd::kFileOpen): each command has this one name.

namespace Groundel::Cmd
{
// Folds one id for wx. Folding maps two numbers 32768 apart to the same id, so a new constant must
// be checked against both halves: 33052 would fold to 284 and collide with kEditDocUndo. It should
// also stay clear of 4999 to 5999, the ids wx keeps for its own stock commands, which the numbers
// 37767 to 38767 would fold into. Being constexpr, it can be used in case labels and static event
// tables.
constexpr int WxId(int commandId)
{
    // kFileOpen is 57601 and becomes 24833, while kFileExport, 31742, is below 32768 and passes
    // unchanged. Folding a 16-bit id twice does no harm, since the first result is already below
    // 0x8000. The subtraction happens once, so a number above 0xFFFF would still come out too
    // large.
    return commandId >= 0x8000 ? commandId - 0x8000 : commandId;
}

// ---- File and application
inline constexpr int kStartDialog = 31721;
inline constexpr int kFileHistory = 31739;
inline constexpr int kFileExport = 31742;
inline constexpr int kBatchTesting = 31745;
inline constexpr int kFileImport = 31815;
inline constexpr int kFileImportDxf = 31817;
inline constexpr int kFileExportDxf = 31822;
inline constexpr int kFileExportCsv = 31823;
inline constexpr int kExportBuildingDamage = 31842;
inline constexpr int kImportDisplacements = 31843;
// This id lies above 0x8000 and folds to 118, whereas kFileExportCsv keeps its 31823. The sections
// mix both kinds, so the neighbours of a constant do not tell whether WxId changes it.
inline constexpr int kExportCharts = 32886;
inline constexpr int kFileExportText = 32953;
inline constexpr int kFileImportSinkel = 33027;
inline constexpr int kSaveManualBackup = 33352;
inline constexpr int kRevertToBackup = 33353;
inline constexpr int kApplicationButton = 33357;
inline constexpr int kFilePrintPreviewTabbed = 49023;
// This number lies inside the run 49801 to 49812 that the help and web commands use, so a handler
// that takes that whole run would also catch this command.
inline constexpr int kAppHome = 49804;
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kFileSendMail = 57612;
// First of a run of twelve: 57616 to 57627, or 24848 to 24859 after folding. Code that handles the
// run must fold both ends and include the last one. The entry's place in the list is the id minus
// the first id, with both folded or both unfolded: 57618 is index 2, the third entry.
inline constexpr int kFileMru1 = 57616;
inline constexpr int kAppAbout = 57664;
inline constexpr int kAppExit = 57665;

// ---- Edit
inline constexpr int kEditDocUndo = 284;
inline constexpr int kEditDocRedo = 285;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditSelectAll = 57642;
// Separate from kEditDocUndo, and still separate after folding: this one becomes 24875 while the
// other stays 284. A handler bound to one does not receive the other.
inline constexpr int kEditUndo = 57643;

// ---- Home: layout, global data, tables and forms, damage assessment, analysis
inline constexpr int kResetLayout = 203;
// The order here is points, lines, grids, polylines, while the 3D view's run from 33220 has
// points, lines, polylines, grids. Adding a fixed offset to get from one run to the other would
// swap the last two, so match them by name.
inline constexpr int kDataDisplacementPoints = 3887;
inline constexpr int kDataDisplacementLines = 3888;
inline constexpr int kDataDisplacementGrids = 3889;
inline constexpr int kDataDisplacementPolylines = 3890;
inline constexpr int kTextOutputResults = 3899;
inline constexpr int kDataTunnels = 31655;
inline constexpr int kDataPolygonalExcavations = 31656;
inline constexpr int kDataCircularExcavations = 31657;
inline constexpr int kDataMines = 31659;
inline constexpr int kDataUtilityDimensions = 31677;
inline constexpr int kDataAcceptanceCriteria = 31678;
inline constexpr int kDataSpecificUtilities = 31680;
inline constexpr int kDataPolylines = 31690;
inline constexpr int kDataUnits = 31704;
inline constexpr int kAnalyse = 31705;
inline constexpr int kDataTitles = 31719;
// The input explorer's "Displacement Data" item names it; the item never shows, so nothing sends it.
inline constexpr int kDataDisplacementData = 31762;
inline constexpr int kDataGenericUtilities = 31729;
inline constexpr int kDataStageProperties = 31731;
inline constexpr int kDataGMCurves = 31761;
inline constexpr int kDataSpecification = 31764;
inline constexpr int kViewInputExplorer = 31766;
inline constexpr int kViewOutputExplorer = 31771;
inline constexpr int kTextOutputInput = 31775;
inline constexpr int kViewPlan = 31777;
inline constexpr int kDeleteResults = 31792;
inline constexpr int kDataSpecificBuildings = 31798;
inline constexpr int kDataDamageCategoryStrains = 31799;
inline constexpr int kDataGenericBuildings = 31800;
inline constexpr int kGraphicsSettings = 31810;
inline constexpr int kDataPreferences = 31840;
inline constexpr int kDataImportedDisplacements = 31847;
// The positions take the nine ids from 31855 to 31863, and position n is 31854 + n, so position 4
// is 31858. The run cannot grow at either end: 31854 is kToolBar3DGraphics and 31864 is
// kToolBarGraphicalInput.
inline constexpr int kWindowPosition1 = 31855;
inline constexpr int kWindowPosition9 = 31863;
inline constexpr int kDataBackgroundData = 32852;
inline constexpr int kBuildingsGroup = 32859;
inline constexpr int kDataStages = 32860;
inline constexpr int kCustomFont = 32999;
inline constexpr int kQuickFont = 33000;
inline constexpr int kUtilityStrainOptions = 33025;
inline constexpr int kViewExplorers = 33062;
inline constexpr int kDataSpecificBuildingSegmentCombinations = 33109;
inline constexpr int kDataGenericBuildingSegmentCombinations = 33110;
inline constexpr int kDataRailTracks = 33305;
inline constexpr int kDataRailAcceptanceCriteria = 33306;
inline constexpr int kUtilitiesGroup = 33374;
inline constexpr int kRailGroup = 33375;
inline constexpr int kSpecificBuildingsGroup = 33377;
inline constexpr int kGenericBuildingsGroup = 33380;
inline constexpr int kUtilityKindsGroup = 33386;
inline constexpr int kStagesGroup = 33391;
inline constexpr int kTableWizard = 49031;

// ---- The 3D view
inline constexpr int kView3DX = 31600;
// Y and Z follow one another but X is 31600, so the axis cannot be worked out by counting up from
// kView3DX.
inline constexpr int kView3DY = 31611;
inline constexpr int kView3DZ = 31612;
inline constexpr int kView3DIsometric = 31613;
inline constexpr int kView3DPerspective = 31614;
inline constexpr int kView3DScaleToFit = 31615;
inline constexpr int kAddUtility = 31686;
inline constexpr int kView3DGraphics = 31809;
inline constexpr int kInputOutput = 31865;
inline constexpr int kDefineGrid = 31866;
inline constexpr int kSnap = 31867;
inline constexpr int kRotateMode = 31868;
inline constexpr int kAddTunnel = 31869;
inline constexpr int kAddExcavation = 31870;
inline constexpr int kAddPolygonalExcavation = 31871;
inline constexpr int kAddCircularExcavation = 31872;
inline constexpr int kAddBuilding = 31873;
inline constexpr int kAddDisplacementEntity = 31874;
// Point, line and grid are consecutive, but the next number is kSelectMode. The polyline commands
// therefore have ids elsewhere, 32827 and 33021, and unlike these three they change when folded,
// to 59 and 253.
inline constexpr int kAddDispPoint = 31875;
inline constexpr int kAddDispLine = 31876;
inline constexpr int kAddDispGrid = 31877;
inline constexpr int kSelectMode = 31878;
inline constexpr int kAddDispPolylineTool = 32827;
inline constexpr int kAddDispPolyline = 33021;
inline constexpr int kAddRailTrackTool = 33024;
// The six ids from here to kView3DDisplacementData have label counterparts exactly 60 higher, in
// the same order: tunnels are 33170 and their labels 33230. Rail tracks do not follow this, with
// 33309 for the tracks and 33320 for their labels.
inline constexpr int kView3DPolylines = 33169;
inline constexpr int kView3DTunnels = 33170;
inline constexpr int kView3DExcavations = 33171;
inline constexpr int kView3DBuildings = 33172;
inline constexpr int kView3DUtilities = 33173;
inline constexpr int kView3DDisplacementData = 33174;
inline constexpr int kView3DLabels = 33178;
inline constexpr int kView3DBuildingsResults = 33179;
inline constexpr int kView3DUtilitiesResults = 33180;
inline constexpr int kView3DLineContours = 33181;
inline constexpr int kView3DFillContours = 33182;
inline constexpr int kView3DShape = 33183;
inline constexpr int kView3DValues = 33184;
inline constexpr int kView3DWireFrame = 33191;
inline constexpr int kView3DNodes = 33192;
inline constexpr int kView3DTransparent = 33193;
inline constexpr int kView3DLighting = 33194;
inline constexpr int kView3DSpecificBuildings = 33200;
inline constexpr int kView3DGenericBuildings = 33201;
inline constexpr int kView3DSpecificUtilities = 33210;
inline constexpr int kView3DGenericUtilities = 33211;
inline constexpr int kView3DDisplacementPoints = 33220;
inline constexpr int kView3DDisplacementLines = 33221;
inline constexpr int kView3DDisplacementPolylines = 33222;
inline constexpr int kView3DDisplacementGrids = 33223;
inline constexpr int kView3DLabelsPolylines = 33229;
inline constexpr int kView3DLabelsTunnels = 33230;
inline constexpr int kView3DLabelsExcavations = 33231;
inline constexpr int kView3DLabelsBuildings = 33232;
inline constexpr int kView3DLabelsUtilities = 33233;
inline constexpr int kView3DLabelsDisplacementData = 33234;
inline constexpr int kView3DBuildingsResultsCombinedSegments = 33241;
inline constexpr int kView3DUtilitiesResultsRotation = 33250;
inline constexpr int kView3DUtilitiesResultsPullout = 33251;
inline constexpr int kView3DUtilitiesResultsTension = 33252;
inline constexpr int kView3DUtilitiesResultsCompression = 33253;
// The utility results run from 33250 to 33253 and then jump to 33255, so an index taken from the
// first id would be 5 here and not 4.
inline constexpr int kView3DUtilitiesResultsRadiusOfCurvature = 33255;
// Line contours, fill contours and shape each have five ids in the same order: horizontal,
// resultant, X, Y, Z. The blocks are 10 apart, so Y is 33263, 33273 and 33283. Keep the order and
// the spacing alike in all three if one of them changes, so that the same component keeps the same
// last digit.
inline constexpr int kView3DLineContoursHorizontal = 33260;
inline constexpr int kView3DLineContoursResultant = 33261;
inline constexpr int kView3DLineContoursX = 33262;
inline constexpr int kView3DLineContoursY = 33263;
inline constexpr int kView3DLineContoursZ = 33264;
inline constexpr int kView3DFillContoursHorizontal = 33270;
inline constexpr int kView3DFillContoursResultant = 33271;
inline constexpr int kView3DFillContoursX = 33272;
inline constexpr int kView3DFillContoursY = 33273;
inline constexpr int kView3DFillContoursZ = 33274;
inline constexpr int kView3DShapeHorizontal = 33280;
inline constexpr int kView3DShapeResultant = 33281;
inline constexpr int kView3DShapeX = 33282;
inline constexpr int kView3DShapeY = 33283;
inline constexpr int kView3DShapeZ = 33284;
inline constexpr int kView3DRailTracks = 33309;
inline constexpr int kView3DRailTracksResults = 33310;
inline constexpr int kView3DRailTracksResultsCant = 33315;
inline constexpr int kView3DRailTracksResultsTwistShortBase = 33316;
inline constexpr int kView3DRailTracksResultsTwistLongBase = 33317;
inline constexpr int kView3DLabelsRailTracks = 33320;
inline constexpr int kAddRailTrack = 33323;
inline constexpr int kView3DBuildingsResultsFill = 33350;
inline constexpr int kView3DBuildingsResultsBauble = 33351;
inline constexpr int kAddBuildingGroup = 33396;
inline constexpr int kView3DContext = 33397;
// The imported displacements' labels: the 3D view answers it, no element sends it
inline constexpr int kView3DLabelsImported = 33360;

// ---- The plan view
inline constexpr int kPlanBuildings = 1112;
inline constexpr int kPlanTunnels = 31664;
inline constexpr int kPlanLineContours = 31665;
inline constexpr int kPlanVectors = 31671;
inline constexpr int kPlanUtilities = 31682;
inline constexpr int kPlanChart = 31689;
inline constexpr int kPlanGrids = 31695;
inline constexpr int kPlanDown = 31699;
inline constexpr int kPlanUp = 31701;
inline constexpr int kPlanAnnotation = 31714;
inline constexpr int kPlanSetContourInterval = 31725;
inline constexpr int kPlanFillContours = 31741;
inline constexpr int kPlanExcavations = 31753;
inline constexpr int kPlanLabels = 31802;
// The four kinds are not laid out in a regular pattern: this one is 32829 and the others are 32838
// to 32840, with the specific utility last. They fold to 61 and to 70, 71 and 72.
inline constexpr int kGenericUtility = 32829;
inline constexpr int kSpecificBuilding = 32838;
inline constexpr int kGenericBuilding = 32839;
inline constexpr int kSpecificUtility = 32840;
inline constexpr int kPlanPolylines = 33312;
inline constexpr int kPlanRailTracks = 33327;
inline constexpr int kView2DContext = 33480;
// The plan's own menu: which displacement data show, the vector scale and the display templates
inline constexpr int kPlanDisplacementPoints = 31668;
inline constexpr int kPlanDisplacementLines = 31669;
inline constexpr int kPlanDisplacementGridsShown = 31670;
// The number between the grids and this one, 31671, is kPlanVectors, so these switches are not one
// unbroken run and cannot be caught as a range without taking that command too.
inline constexpr int kPlanImportedDisplacements = 31672;
// The only one of the plan's five displacement switches above 0x8000; it folds to 254 while the
// others keep their numbers. Leaving out WxId would go unnoticed for those four and fail here.
inline constexpr int kPlanDisplacementPolylines = 33022;
inline constexpr int kPlanSetScaleFactor = 31733;
inline constexpr int kPlanSaveTemplate = 31707;
inline constexpr int kPlanLoadTemplate = 31708;
inline constexpr int kPlanResetDefaults = 31709;
// The plan's context menu: the result shown as contours, vectors or strain crosses
inline constexpr int kPlanContoursVertical = 31726;
inline constexpr int kPlanContoursHorizontal = 31727;
inline constexpr int kPlanContoursMajorStrain = 31728;
// The choices from 31726 to 31735 are mixed with other commands: 31729 is kDataGenericUtilities,
// 31731 is kDataStageProperties and 31733 is kPlanSetScaleFactor. Bind each choice by name,
// because a range over them would take those three as well.
inline constexpr int kPlanContoursMinorStrain = 31732;
inline constexpr int kPlanVectorsHorizontal = 31734;
inline constexpr int kPlanStrainCrosses = 31735;
inline constexpr int kPlotAxes = 49700;
inline constexpr int kPlotSetScale = 49702;
inline constexpr int kPlotUnzoom = 49705;
inline constexpr int kPlotEditColours = 49711;

// ---- Help and web pages
inline constexpr int kContactSupport = 9633;
inline constexpr int kSupportMail = 31740;
inline constexpr int kReleaseNotes = 31747;
inline constexpr int kWebProductPage = 31793;
inline constexpr int kWebSupportPage = 31795;
inline constexpr int kVideos = 31814;
// The run from here to kAboutGroundel skips 49804, which is kAppHome in the file section.
inline constexpr int kManual = 49801;
inline constexpr int kManualPdf = 49802;
inline constexpr int kTarvexHome = 49803;
inline constexpr int kDocumentation = 49805;
inline constexpr int kUserVoice = 49806;
inline constexpr int kTutorials = 49807;
inline constexpr int kTechSupport = 49808;
inline constexpr int kToolBarIndex = 49809;
inline constexpr int kChangeLog = 49810;
inline constexpr int kCheckForUpdates = 49811;
inline constexpr int kAboutGroundel = 49812;
inline constexpr int kTopicsFinder = 57667;
inline constexpr int kWhatsThis = 57669;
inline constexpr int kF1Topic = 57670;

// ---- Frame: tool bars, panes and looks
inline constexpr int kToolBarPlan = 31779;
inline constexpr int kToolBarGroundel = 31789;
inline constexpr int kToolBar3DGraphics = 31854;
inline constexpr int kToolBarGraphicalInput = 31864;
// The looks are twelve consecutive ids, 32954 to 32965, which fold to 186 to 197. The number just
// before them is kFileExportText, so the run can only be extended upwards.
inline constexpr int kLookPlain = 32954;
inline constexpr int kLookOfficeXP = 32955;
inline constexpr int kLookWindowsXP = 32956;
inline constexpr int kLookOffice2003 = 32957;
inline constexpr int kLookVS2005 = 32958;
inline constexpr int kLookVS2008 = 32959;
inline constexpr int kLookOfficeBlue = 32960;
inline constexpr int kLookOfficeBlack = 32961;
inline constexpr int kLookOfficeSilver = 32962;
inline constexpr int kLookOfficeAqua = 32963;
inline constexpr int kLookWindows7 = 32964;
inline constexpr int kLookWindows10 = 32965;
inline constexpr int kToolBarStandard = 33112;
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;

// The last of the twelve recent-file ids that follow kFileMru1.
inline constexpr int kFileMruLast = kFileMru1 + 11;
} // namespace Groundel::Cmd
