/*
 * Holds the list of commands, each row with its label, owner, icon, keys and, where one is needed,
 * a rule, and finds rows in it by command id or by wxWidgets id. CommandRule looks up a row here
 * and either answers from its owner and withoutModel or calls its rule with the facts about the
 * document. The rules work from their arguments and keep no state. The list and the two indexes
 * over it are built on first use and must not change afterwards, because the indexes hold pointers
 * to the list's rows.
 */
#include "groundel/core/commands/CommandTable.h"

#include "groundel/core/commands/HelpTopics.h"

#include <algorithm>
#include <unordered_map>

namespace Groundel
{
namespace
{
using enum ECommandKind;
using enum ECommandOwner;
using enum EWithoutModel;

// For rows that must answer "on" themselves. Without a rule, CommandRule returns nothing for a row
// that is neither kOffWithoutModel nor owned by a view or the document, and the framework decides.
// The arguments are ignored but stay in the signature, since CommandRule calls each rule with the
// id and the facts.
SCommandState CommandAlwaysOn(int, const SFrameFacts&)
{
    // A missing document is not looked at here: for a kOffWithoutModel row CommandRule has already
    // answered "off" before it would call the rule.
    return SCommandState{true, false};
}

// Keeps a command off at the frame. A kViewOwns row without a rule comes out enabled once there is
// a document, so Copy, Paste, Cut and Select All name this rule to stay off. In a
// kRuleWithoutModel row, such as Export Building Damage, it gives the same answer with a document
// and without one.
SCommandState CommandNeverOn(int, const SFrameFacts&)
{
    return SCommandState{false, false};
}

// The looks: the radio mark on the current one.
SCommandState CommandLookRule(int id, const SFrameFacts& f)
{
    // One function can serve all the looks because the id tells the rows apart: the row whose id
    // equals applicationLook gets the mark and the others lose theirs. With the default facts that
    // is kLookVS2008. The look rows are kRuleWithoutModel, so a look can be chosen with no
    // document open.
    return SCommandState{true, id == f.applicationLook};
}

// The initialisers must follow the order in which SCommand declares its members (id, label, kind,
// owner, withoutModel, rule, helpTopic and so on), and a member left out takes SCommand's default.
// The plus before a lambda turns it into a plain function pointer, so a rule cannot capture
// anything and has to get all it needs from the facts. A new id should occur once, as the lookups
// below find the first row of an id. The nine window positions pair consecutive ids with
// consecutive number pad keys: kWindowPosition1 + 4, "Middle", has Ctrl with kKeyNumpad1 + 4.
std::vector<SCommand> BuildCommandTable()
{
    // In the order of the ribbon (application menu, Home, the 3D and the plan pages), then the
    // commands that only menus, keys, tool bars or other windows send.
    return {
        {.id = Cmd::kFileNew,
         .label = "&New",
         .owner = kApplicationOwns,
         .icon = "wxART_NEW",
         .keys = {{{kKeyCtrl, 'N'}}}},
        {.id = Cmd::kFileOpen,
         .label = "&Open",
         .owner = kApplicationOwns,
         .icon = "wxART_FILE_OPEN",
         .keys = {{{kKeyCtrl, 'O'}}}},
        {.id = Cmd::kFileSave,
         .label = "&Save",
         .withoutModel = kOffWithoutModel,
         .icon = "wxART_FILE_SAVE",
         .keys = {{{kKeyCtrl, 'S'}}}},
        // The edit commands are the tables' (and Copy the plan's too): the frame has nothing to
        // cut, copy, paste or select, so they show enabled only where the tab in front answers.
        {.id = Cmd::kEditCopy,
         .label = "Copy",
         .owner = kViewOwns,
         .rule = CommandNeverOn,
         .icon = "wxART_COPY",
         .keys = {{{kKeyCtrl, 'C'}, {kKeyCtrl, kKeyInsert}}}},
        {.id = Cmd::kFileSaveAs,
         .label = "Save &As",
         .withoutModel = kOffWithoutModel,
         .icon = "wxART_FILE_SAVE_AS"},
        {.id = Cmd::kFileImport, .label = "Import", .kind = kGroup, .withoutModel = kOffWithoutModel},
        {.id = Cmd::kFileImportDxf,
         .label = "&Import AutoCAD (dxf)",
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Both conditions must hold: problem type 1 while an analysis runs is off, and so
                 // is type 2 with nothing running. An import changes the model, which a running
                 // analysis holds.
                 return SCommandState{f.problemType == 1 && !f.running, false};
             }},
        {.id = Cmd::kFileImportSinkel,
         .label = "Import &Sinkel(skd)...",
         .owner = kDocumentOwns,
         .withoutModel = kOffWithoutModel},
        {.id = Cmd::kImportDisplacements,
         .label = "Import Displacement &Results (csv)",
         .withoutModel = kOffWithoutModel},
        {.id = Cmd::kFileExport, .label = "Export", .kind = kGroup, .withoutModel = kOffWithoutModel},
        {.id = Cmd::kFileExportText, .label = "Export &Tabular Output...", .withoutModel = kOffWithoutModel},
        {.id = Cmd::kFileExportCsv,
         .label = "Export &CSV Results File...",
         .owner = kDocumentOwns,
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Depends on results alone. The document owns the command, and CommandRule would
                 // enable such a row for any open document if it had no rule, so the rule is what
                 // keeps the export off before there are results.
                 return SCommandState{f.results, false};
             },
         .helpTopic = 134},
        {.id = Cmd::kFileExportDxf,
         .label = "Export &DXF...",
         .owner = kViewOwns,
         .withoutModel = kOffWithoutModel,
         .rule = CommandNeverOn},
        {.id = Cmd::kExportCharts,
         .label = "Export &Charts...",
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Charts must exist and no analysis may be running. Charts left from an earlier
                 // run do not keep the command on during the next one; it comes back when the
                 // facts are read after the run.
                 return SCommandState{f.charts && !f.running, false};
             },
         .helpTopic = 211},
        {.id = Cmd::kFilePrint,
         .label = "&Print",
         .owner = kViewOwns,
         .withoutModel = kOffWithoutModel,
         .icon = "wxART_PRINT",
         .keys = {{{kKeyCtrl, 'P'}}}},
        {.id = Cmd::kFilePrintPreviewTabbed,
         .label = "Print Preview",
         .owner = kViewOwns,
         .withoutModel = kOffWithoutModel},
        {.id = Cmd::kFilePrintSetup, .label = "Print Setup", .owner = kApplicationOwns},
        {.id = Cmd::kFileClose, .label = "&Close", .withoutModel = kOffWithoutModel, .icon = "wxART_CLOSE"},
        {.id = Cmd::kAppExit, .label = "E&xit", .owner = kApplicationOwns, .icon = "wxART_QUIT"},
        {.id = Cmd::kEditPaste,
         .label = "Paste",
         .owner = kViewOwns,
         .rule = CommandNeverOn,
         .icon = "wxART_PASTE",
         .keys = {{{kKeyCtrl, 'V'}, {kKeyShift, kKeyInsert}}}},
        {.id = Cmd::kEditCut,
         .label = "Cut",
         .owner = kViewOwns,
         .rule = CommandNeverOn,
         .icon = "wxART_CUT",
         .keys = {{{kKeyCtrl, 'X'}, {kKeyShift, kKeyDelete}}}},
        {.id = Cmd::kEditSelectAll,
         .label = "Select All",
         .owner = kViewOwns,
         .rule = CommandNeverOn,
         .icon = "wxART_LIST_VIEW"},
        {.id = Cmd::kEditUndo, .label = "Undo", .owner = kViewOwns},
        {.id = Cmd::kEditDocUndo,
         .label = "Undo",
         .owner = kDocumentOwns,
         .icon = "wxART_UNDO",
         .keys = {{{kKeyCtrl, 'Z'}}}},
        {.id = Cmd::kEditDocRedo,
         .label = "Redo",
         .owner = kDocumentOwns,
         .icon = "wxART_REDO",
         .keys = {{{kKeyCtrl, 'Y'}}}},
        {.id = Cmd::kViewExplorers, .label = "Explorer"},
        {.id = Cmd::kCustomFont, .label = "Custom Font", .owner = kViewOwns},
        {.id = Cmd::kQuickFont,
         .label = "Quick Font",
         .kind = kGroup,
         .owner = kViewOwns,
         .tip = "Quick Font"},
        {.id = Cmd::kResetLayout, .label = "Reset Layout", .owner = kViewOwns, .rule = CommandNeverOn},
        {.id = Cmd::kDataTitles,
         .label = "Titles",
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // CommandRule has dealt with a missing document by the time it gets here, so the
                 // answer is "on". Titles stays on during an analysis, unlike Preferences below.
                 return SCommandState{f.document, false};
             },
         .helpTopic = Help::kTitles,
         .icon = "wxART_REPORT_VIEW"},
        {.id = Cmd::kDataUnits,
         .label = "Units",
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // The same answer as for Titles: an open document is enough, whatever the problem
                 // type and whether or not an analysis is running.
                 return SCommandState{f.document, false};
             },
         .helpTopic = Help::kUnits},
        {.id = Cmd::kDataPreferences,
         .label = "Preferences",
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Off for as long as an analysis holds the model. The problem type plays no part,
                 // so both tunnel and mining models can reach the preferences.
                 return SCommandState{!f.running, false};
             },
         .helpTopic = Help::kPreferences},
        {.id = Cmd::kDataSpecification,
         .label = "Specification",
         .withoutModel = kOffWithoutModel,
         .rule = CommandAlwaysOn,
         .helpTopic = 19},
        {.id = Cmd::kDataBackgroundData,
         .label = "Background",
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // The fact is true when the document's DXF data is not empty. A model without a
                 // drawing therefore shows the command off, and it turns on at the first reading
                 // of the facts after a drawing is there.
                 return SCommandState{f.background, false};
             },
         .helpTopic = 166},
        {.id = Cmd::kDataTunnels,
         .label = "Tunnels",
         .kind = kToggle,
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Tests for "not mining" rather than for type 1. Type 1 gives on and type 2 gives
                 // off, while any other value leaves both this command and Mines on. The mark
                 // follows the model's tunnels by themselves: a type 2 model that still holds
                 // tunnels shows the command off but checked.
                 return SCommandState{f.problemType != 2, f.tunnels};
             },
         .helpTopic = 22},
        {.id = Cmd::kDataMines,
         .label = "Mines",
         .kind = kToggle,
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // The counterpart of the Tunnels rule: type 2 gives on and type 1 gives off. Of
                 // the two commands at least one is enabled for whatever value the type has, since
                 // no value equals both 1 and 2.
                 return SCommandState{f.problemType != 1, f.mines};
             },
         .helpTopic = 26},
        {.id = Cmd::kStagesGroup,
         .label = "Stages",
         .kind = kGroup,
         .withoutModel = kOffWithoutModel,
         .rule = CommandAlwaysOn},
        {.id = Cmd::kDataStages,
         .label = "Stages",
         .kind = kToggle,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // The mark says that the model has stages, not that a window is open. The command
                 // stays on without any, so that the first stage can be entered. The row names no
                 // withoutModel, so SCommand's defaults settle what happens without a document.
                 return SCommandState{true, f.stages};
             },
         .helpTopic = 205},
        {.id = Cmd::kDataStageProperties,
         .label = "Properties",
         .kind = kToggle,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Marked once the model has at least one stage property. This is a count of its
                 // own: stages without properties mark the Stages command above but not this one.
                 return SCommandState{true, f.stageProperties};
             },
         .helpTopic = 206},
        {.id = Cmd::kTableWizard,
         .label = "Wizard",
         .owner = kViewOwns,
         .icon = "wxART_TIP",
         .prompt = "Open the Wizard\nWizard",
         .keys = {{{kKeyCtrl, 'W'}}}},
        {.id = Cmd::kView3DGraphics,
         .label = "Gfx Input",
         .withoutModel = kOffWithoutModel,
         .rule = CommandAlwaysOn,
         .helpTopic = 10},
        {.id = Cmd::kBuildingsGroup,
         .label = "Buildings",
         .kind = kGroup,
         .withoutModel = kOffWithoutModel,
         .rule = CommandAlwaysOn,
         .tip = "Buildings Damage Assessment"},
        {.id = Cmd::kDataDamageCategoryStrains,
         .label = "DCS",
         .kind = kToggle,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Needs type 1 exactly, so a mining model has it off. The mark is worked out
                 // apart from that: strain sets kept in a type 2 model give off and checked.
                 return SCommandState{f.problemType == 1, f.strainSets};
             },
         .helpTopic = 44,
         .tip = "Damage Category Strains"},
        {.id = Cmd::kGenericBuildingsGroup,
         .label = "Generic",
         .kind = kGroup,
         .withoutModel = kOffWithoutModel,
         .rule = CommandAlwaysOn},
        {.id = Cmd::kDataGenericBuildings,
         .label = "Buildings",
         .kind = kToggle,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // On for both problem types, while the segment combinations built on these
                 // buildings are limited to type 1. The mark appears with the first generic
                 // building.
                 return SCommandState{true, f.genericBuildings};
             },
         .helpTopic = 114},
        {.id = Cmd::kDataGenericBuildingSegmentCombinations,
         .label = "Segment Combinations",
         .kind = kToggle,
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // All three are needed: type 1, results, and generic buildings that the model
                 // reports as valid. Type 1 with results but no valid buildings is off. The mark
                 // tells whether combined segments exist and does not wait for the other three, so
                 // it can stand on a command that is off, for instance after the results were
                 // deleted while the segments are still there.
                 return SCommandState{f.problemType == 1 && f.results && f.validGenericBuildings,
                                      f.combinedGeneric};
             },
         .helpTopic = 47},
        {.id = Cmd::kSpecificBuildingsGroup,
         .label = "Specific",
         .kind = kGroup,
         .withoutModel = kOffWithoutModel,
         .rule = CommandAlwaysOn},
        {.id = Cmd::kDataSpecificBuildings,
         .label = "Buildings",
         .kind = kToggle,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Follows the specific buildings' own count. A model with generic buildings alone
                 // leaves this command unmarked, though it is on.
                 return SCommandState{true, f.specificBuildings};
             },
         .helpTopic = 43},
        {.id = Cmd::kDataSpecificBuildingSegmentCombinations,
         .label = "Segment Combinations",
         .kind = kToggle,
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // The same test as for the generic buildings but over the specific ones. The two
                 // are kept apart: valid generic buildings do not turn this command on, and
                 // combined segments of generic buildings do not mark it.
                 return SCommandState{f.problemType == 1 && f.results && f.validSpecificBuildings,
                                      f.combinedSpecific};
             },
         .helpTopic = 47},
        {.id = Cmd::kUtilitiesGroup,
         .label = "Utilities",
         .kind = kGroup,
         .withoutModel = kOffWithoutModel,
         .rule = CommandAlwaysOn,
         .tip = "Utility Damage Assessment"},
        {.id = Cmd::kDataUtilityDimensions, .label = "Dimensions", .rule = CommandAlwaysOn, .helpTopic = 96},
        {.id = Cmd::kDataAcceptanceCriteria,
         .label = "Acceptance Criteria",
         .rule = CommandAlwaysOn,
         .helpTopic = 97},
        {.id = Cmd::kUtilityKindsGroup, .label = "Utilities", .kind = kGroup},
        {.id = Cmd::kDataSpecificUtilities, .label = "Specific", .rule = CommandAlwaysOn, .helpTopic = 117},
        {.id = Cmd::kDataGenericUtilities, .label = "Generic", .rule = CommandAlwaysOn, .helpTopic = 118},
        {.id = Cmd::kRailGroup,
         .label = "Rail",
         .kind = kGroup,
         .withoutModel = kOffWithoutModel,
         .rule = CommandAlwaysOn,
         .tip = "Rail Damage Assessment"},
        {.id = Cmd::kDataRailAcceptanceCriteria,
         .label = "Acceptance Criteria",
         .kind = kToggle,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Always on here, so that the first criterion can be entered; the mark shows that
                 // at least one is stored.
                 return SCommandState{true, f.railCriteria};
             },
         .helpTopic = 196},
        {.id = Cmd::kDataRailTracks,
         .label = "Tracks",
         .kind = kToggle,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Does not depend on the acceptance criteria: tracks can be entered before any
                 // criteria exist, and each of the two commands carries its own mark.
                 return SCommandState{true, f.railTracks};
             },
         .helpTopic = 197},
        {.id = Cmd::kDataDisplacementPoints,
         .label = "Points",
         .kind = kToggle,
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // The command is on for any open document and in either problem type. Marked
                 // means that the model has one displacement point or more.
                 return SCommandState{true, f.displacementPoints};
             },
         .helpTopic = 181},
        {.id = Cmd::kDataDisplacementLines,
         .label = "Lines",
         .kind = kToggle,
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Lines need nothing else in the model, as they are independent of the polylines
                 // that the next command depends on.
                 return SCommandState{true, f.displacementLines};
             },
         .helpTopic = 182},
        {.id = Cmd::kDataDisplacementPolylines,
         .label = "Polylines",
         .kind = kToggle,
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Two different facts meet here. The command is on when the model has polylines
                 // to lay displacement polylines along, and it is marked when displacement
                 // polylines exist. With three polylines and no displacement polyline it is on and
                 // unmarked; with no polylines it is off, whatever the mark says.
                 return SCommandState{f.polylines, f.displacementPolylines};
             },
         .helpTopic = 183},
        {.id = Cmd::kDataDisplacementGrids,
         .label = "Grids",
         .kind = kToggle,
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Has no condition beyond the open document, which the row's kOffWithoutModel
                 // takes care of. The mark stands for one grid or more.
                 return SCommandState{true, f.displacementGrids};
             },
         .helpTopic = 21},
        {.id = Cmd::kDataImportedDisplacements,
         .label = "Imported",
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Here the count decides whether the command is on and not whether it is marked:
                 // without an imported set there is nothing to show. The sets come from an import,
                 // so the command that brings them in must not depend on this fact.
                 return SCommandState{f.importedSets, false};
             },
         .helpTopic = 68},
        {.id = Cmd::kDataPolygonalExcavations,
         .label = "Polygonal",
         .kind = kToggle,
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Off in a mining model and during an analysis. The mark does not change with
                 // either, so a model with polygonal excavations keeps it while the command is off
                 // for the length of a run.
                 return SCommandState{f.problemType == 1 && !f.running, f.polygonalExcavations};
             },
         .helpTopic = 28},
        {.id = Cmd::kDataCircularExcavations,
         .label = "Circular",
         .kind = kToggle,
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // The same conditions as for the polygonal kind, with a mark of its own: a model
                 // that has circular excavations alone marks this command and leaves the other
                 // unmarked.
                 return SCommandState{f.problemType == 1 && !f.running, f.circularExcavations};
             },
         .helpTopic = 29},
        {.id = Cmd::kDataGMCurves,
         .label = "GMS",
         .kind = kToggle,
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // The mark is fixed and not read from the facts, so it stays even where the
                 // command is off: type 1 gives on and checked, type 2 gives off and checked. A
                 // running analysis makes no difference here.
                 return SCommandState{f.problemType == 1, true};
             },
         .helpTopic = 59},
        {.id = Cmd::kAnalyse,
         .label = "Analyse",
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Keeps a second analysis from being started while one holds the model. It asks
                 // for nothing else, so a model that is still incomplete shows the command on as
                 // well.
                 return SCommandState{!f.running, false};
             },
         .helpTopic = Help::kMainWindow,
         .icon = "wxART_EXECUTABLE_FILE"},
        {.id = Cmd::kDeleteResults,
         .label = "Delete Results",
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // There must be results, and no analysis may be running, since results must not
                 // be deleted under a run. During a run that started with old results, the first
                 // half is true and the second turns the command off.
                 return SCommandState{f.results && !f.running, false};
             },
         .icon = "wxART_DELETE"},
        {.id = Cmd::kViewPlan,
         .label = "Plan",
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Follows the model's own answer to whether it has anything to draw. Type,
                 // results and a running analysis are not looked at, so the plan can be opened
                 // before the first analysis and during one.
                 return SCommandState{f.graphicalData, false};
             },
         .helpTopic = 173},
        {.id = Cmd::kView3DScaleToFit, .label = "Fit", .owner = kViewOwns},
        {.id = Cmd::kView3DX, .label = "X", .owner = kViewOwns},
        {.id = Cmd::kView3DY, .label = "Y", .owner = kViewOwns},
        {.id = Cmd::kView3DZ, .label = "Z", .owner = kViewOwns},
        {.id = Cmd::kView3DIsometric, .label = "Iso", .owner = kViewOwns},
        {.id = Cmd::kInputOutput, .label = "Input/Output", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kDefineGrid, .label = "DefineGrid", .owner = kViewOwns},
        {.id = Cmd::kSnap, .label = "Snap", .owner = kViewOwns},
        {.id = Cmd::kAddTunnel, .label = "Tunnel", .owner = kViewOwns},
        {.id = Cmd::kAddExcavation, .label = "Excavation", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kAddPolygonalExcavation, .label = "Polygonal", .owner = kViewOwns},
        {.id = Cmd::kAddCircularExcavation, .label = "Circular", .owner = kViewOwns},
        {.id = Cmd::kAddBuildingGroup, .label = "Building", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kGenericBuilding, .label = "General", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kSpecificBuilding, .label = "Specific", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kAddUtility, .label = "Utility", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kSpecificUtility, .label = "Specific", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kGenericUtility, .label = "Generic", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kAddRailTrack, .label = "Railtrack", .owner = kViewOwns},
        {.id = Cmd::kAddDisplacementEntity, .label = "Displacement Grid", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kAddDispPoint, .label = "Point", .owner = kViewOwns},
        {.id = Cmd::kAddDispLine, .label = "Line", .owner = kViewOwns},
        {.id = Cmd::kAddDispPolyline, .label = "Polyline", .owner = kViewOwns},
        {.id = Cmd::kAddDispGrid, .label = "Grid", .owner = kViewOwns},
        {.id = Cmd::kSelectMode, .label = "Select", .owner = kViewOwns},
        {.id = Cmd::kRotateMode, .label = "Rotate", .owner = kViewOwns},
        {.id = Cmd::kView3DTunnels, .label = "Tunnels", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DExcavations, .label = "Excavations", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DBuildings, .label = "Buildings", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kView3DSpecificBuildings, .label = "Specific", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DGenericBuildings, .label = "Generic", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DUtilities, .label = "Utilities", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kView3DSpecificUtilities, .label = "Specific", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DGenericUtilities, .label = "Generic", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DRailTracks, .label = "Railtracks", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DDisplacementData,
         .label = "Displacement Data",
         .kind = kGroup,
         .owner = kViewOwns},
        {.id = Cmd::kView3DDisplacementPoints, .label = "Points", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DDisplacementLines, .label = "Lines", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DDisplacementPolylines, .label = "Polylines", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DDisplacementGrids, .label = "Grids", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DPolylines, .label = "Polylines", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DLabels, .label = "Labels", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kView3DLabelsPolylines, .label = "Polyline", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DLabelsTunnels, .label = "Tunnels", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DLabelsExcavations, .label = "Excavations", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DLabelsBuildings, .label = "Buildings", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DLabelsUtilities, .label = "Utilities", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DLabelsRailTracks, .label = "Railtracks", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DLabelsDisplacementData,
         .label = "Displacement Data",
         .kind = kToggle,
         .owner = kViewOwns},
        {.id = Cmd::kView3DBuildingsResults, .label = "Buildings", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kView3DBuildingsResultsFill, .label = "Fill", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DBuildingsResultsBauble, .label = "Bauble", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DBuildingsResultsCombinedSegments,
         .label = "Combined Segments",
         .kind = kToggle,
         .owner = kViewOwns},
        {.id = Cmd::kView3DUtilitiesResults, .label = "Utilities", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kView3DUtilitiesResultsRotation,
         .label = "Rotation",
         .kind = kToggle,
         .owner = kViewOwns},
        {.id = Cmd::kView3DUtilitiesResultsPullout, .label = "Pullout", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DUtilitiesResultsTension,
         .label = "Strain: Tension",
         .kind = kToggle,
         .owner = kViewOwns},
        {.id = Cmd::kView3DUtilitiesResultsCompression,
         .label = "Strain: Compression",
         .kind = kToggle,
         .owner = kViewOwns},
        {.id = Cmd::kView3DUtilitiesResultsRadiusOfCurvature,
         .label = "Radius Of Curvature",
         .kind = kToggle,
         .owner = kViewOwns},
        {.id = Cmd::kView3DRailTracksResults, .label = "Railtrack", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kView3DRailTracksResultsCant, .label = "Cant", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DRailTracksResultsTwistShortBase,
         .label = "Twist(Short Base)",
         .kind = kToggle,
         .owner = kViewOwns},
        {.id = Cmd::kView3DRailTracksResultsTwistLongBase,
         .label = "Twist(Long Base)",
         .kind = kToggle,
         .owner = kViewOwns},
        {.id = Cmd::kView3DLineContours, .label = "Line Contours", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kView3DLineContoursHorizontal,
         .label = "Horizontal",
         .kind = kToggle,
         .owner = kViewOwns},
        {.id = Cmd::kView3DLineContoursResultant, .label = "Resultant", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DLineContoursX, .label = "X", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DLineContoursY, .label = "Y", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DLineContoursZ, .label = "Z", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DFillContours, .label = "Filled Contours", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kView3DFillContoursHorizontal,
         .label = "Horizontal",
         .kind = kToggle,
         .owner = kViewOwns},
        {.id = Cmd::kView3DFillContoursResultant, .label = "Resultant", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DFillContoursX, .label = "X", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DFillContoursY, .label = "Y", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DFillContoursZ, .label = "Z", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DShape, .label = "Deflected Shape", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kView3DShapeHorizontal, .label = "Horizontal", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DShapeResultant, .label = "Resultant", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DShapeX, .label = "X", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DShapeY, .label = "Y", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DShapeZ, .label = "Z", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DValues, .label = "Annotate", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DNodes, .label = "Nodes", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DTransparent, .label = "Transparency", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DWireFrame, .label = "Wireframe", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kView3DPerspective, .label = "Perspective", .owner = kViewOwns},
        {.id = Cmd::kView3DLighting, .label = "Lighting", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlotSetScale, .label = "Set Scale", .owner = kViewOwns},
        {.id = Cmd::kPlotUnzoom, .label = "Unzoom", .owner = kViewOwns},
        {.id = Cmd::kPlotAxes, .label = "Edit Axes", .owner = kViewOwns},
        {.id = Cmd::kPlotEditColours, .label = "Edit Colours", .owner = kViewOwns},
        {.id = Cmd::kPlanTunnels, .label = "Tunnels", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanExcavations, .label = "Excavation", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanBuildings, .label = "Buildings", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kPlanUtilities, .label = "Utilities", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kPlanRailTracks, .label = "Rail Tracks", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanGrids, .label = "Grids", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanPolylines, .label = "Polylines", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanLineContours, .label = "Line Contours", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanFillContours, .label = "Filled Contours", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanSetContourInterval, .label = "Set Contour Interval", .owner = kViewOwns},
        {.id = Cmd::kPlanAnnotation, .label = "Annotation", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanVectors, .label = "Vectors", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanUp, .label = "Up", .owner = kViewOwns},
        {.id = Cmd::kPlanDown, .label = "Down", .owner = kViewOwns},
        {.id = Cmd::kPlanChart, .label = "Chart", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanLabels, .label = "Labels", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanDisplacementPoints, .label = "&Points", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanDisplacementLines, .label = "&Lines", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanDisplacementPolylines, .label = "&Polylines", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanDisplacementGridsShown, .label = "&Grids", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanImportedDisplacements, .label = "&Imported", .kind = kToggle, .owner = kViewOwns},
        {.id = Cmd::kPlanSetScaleFactor,
         .label = "Set scale &factor",
         .owner = kViewOwns,
         .prompt = "Set scale factor for displacement vectors / strain crosses"},
        {.id = Cmd::kPlanLoadTemplate, .label = "Load Template", .owner = kViewOwns},
        {.id = Cmd::kPlanSaveTemplate, .label = "Save As Template", .owner = kViewOwns},
        {.id = Cmd::kPlanResetDefaults, .label = "&Reset Defaults", .owner = kViewOwns},
        {.id = Cmd::kTextOutputResults,
         .label = "Text Output - Results",
         .withoutModel = kOffWithoutModel,
         .helpTopic = 176},
        {.id = Cmd::kContactSupport, .label = "&Contact the support team", .owner = kApplicationOwns},
        {.id = Cmd::kDataPolylines,
         .label = "Polylines",
         .kind = kToggle,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // On even when the model has no polylines, because this is the command that leads
                 // to them. Displacement Polylines uses the same fact the other way round, as its
                 // condition for being on, so entering the first polyline marks this command and
                 // enables that one.
                 return SCommandState{true, f.polylines};
             },
         .helpTopic = 119},
        {.id = Cmd::kStartDialog, .label = "Start Screen", .owner = kApplicationOwns},
        {.id = Cmd::kFileHistory, .label = "File History", .withoutModel = kOffWithoutModel},
        {.id = Cmd::kSupportMail, .label = "E-mail Support", .owner = kApplicationOwns},
        {.id = Cmd::kBatchTesting, .label = "Batch Testing", .owner = kApplicationOwns},
        {.id = Cmd::kReleaseNotes, .label = "Release Notes", .owner = kApplicationOwns},
        {.id = Cmd::kViewInputExplorer,
         .label = "Input Explorer",
         .kind = kToggle,
         .withoutModel = kRuleWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // kRuleWithoutModel brings CommandRule here with no document as well, so the
                 // explorer can be shown or hidden at any time. FrameFactsOf does not set
                 // inputExplorer; unless the caller fills it in from the window, the mark stays
                 // off.
                 return SCommandState{true, f.inputExplorer};
             }},
        {.id = Cmd::kViewOutputExplorer,
         .label = "Output Explorer",
         .kind = kToggle,
         .withoutModel = kRuleWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Like the input explorer, with its own fact to be filled in by the caller. The
                 // two marks are independent, as both explorers can be shown at once.
                 return SCommandState{true, f.outputExplorer};
             }},
        {.id = Cmd::kTextOutputInput,
         .label = "Text Output - Input",
         .withoutModel = kOffWithoutModel,
         .helpTopic = 176},
        {.id = Cmd::kToolBarPlan,
         .label = "Plan",
         .kind = kToggle,
         .withoutModel = kRuleWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // The index must agree with the order given at SFrameFacts::toolBars: 0 standard,
                 // 1 Groundel, 2 plan, 3 3D graphics, 4 graphical input. A change of that order
                 // has to be carried through the five tool bar rules in this table.
                 return SCommandState{true, f.toolBars[2]};
             }},
        {.id = Cmd::kToolBarGroundel,
         .label = "Groundel",
         .kind = kToggle,
         .withoutModel = kRuleWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Marked while the bar is visible. The bar can be switched with no document open,
                 // so the caller has to fill toolBars in that case too.
                 return SCommandState{true, f.toolBars[1]};
             },
         .prompt = "Show or hide the Groundel toolbar\nToggle Groundel toolbar"},
        {.id = Cmd::kWebProductPage,
         .label = "Groundel Home Page",
         .owner = kApplicationOwns,
         .prompt = "Connect to the Groundel Home Page"},
        {.id = Cmd::kWebSupportPage,
         .label = "Online Support",
         .owner = kApplicationOwns,
         .prompt = "Connect to the Online Support web page"},
        {.id = Cmd::kGraphicsSettings,
         .label = "Graphics Settings",
         .withoutModel = kOffWithoutModel,
         .rule = CommandAlwaysOn},
        {.id = Cmd::kVideos, .label = "Videos", .owner = kApplicationOwns},
        {.id = Cmd::kExportBuildingDamage,
         .label = "Export Building Damage",
         .withoutModel = kRuleWithoutModel,
         .rule = CommandNeverOn},
        {.id = Cmd::kToolBar3DGraphics,
         .label = "3D Graphics",
         .kind = kToggle,
         .withoutModel = kRuleWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Tells whether the bar is shown, not whether a 3D view is open. The command
                 // stays on in either case.
                 return SCommandState{true, f.toolBars[3]};
             }},
        {.id = Cmd::kWindowPosition1, .label = "Bottom Left", .keys = {{{kKeyCtrl, kKeyNumpad1 + 0}}}},
        {.id = Cmd::kWindowPosition1 + 1, .label = "Bottom", .keys = {{{kKeyCtrl, kKeyNumpad1 + 1}}}},
        {.id = Cmd::kWindowPosition1 + 2, .label = "Bottom Right", .keys = {{{kKeyCtrl, kKeyNumpad1 + 2}}}},
        {.id = Cmd::kWindowPosition1 + 3, .label = "Left", .keys = {{{kKeyCtrl, kKeyNumpad1 + 3}}}},
        {.id = Cmd::kWindowPosition1 + 4, .label = "Middle", .keys = {{{kKeyCtrl, kKeyNumpad1 + 4}}}},
        {.id = Cmd::kWindowPosition1 + 5, .label = "Right", .keys = {{{kKeyCtrl, kKeyNumpad1 + 5}}}},
        {.id = Cmd::kWindowPosition1 + 6, .label = "Top Left", .keys = {{{kKeyCtrl, kKeyNumpad1 + 6}}}},
        {.id = Cmd::kWindowPosition1 + 7, .label = "Top", .keys = {{{kKeyCtrl, kKeyNumpad1 + 7}}}},
        {.id = Cmd::kWindowPosition9, .label = "Top Right", .keys = {{{kKeyCtrl, kKeyNumpad1 + 8}}}},
        {.id = Cmd::kToolBarGraphicalInput,
         .label = "Graphical Input",
         .kind = kToggle,
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Unlike the other four tool bars this row is kOffWithoutModel. Without a
                 // document CommandRule answers off and unchecked before it gets here, so the mark
                 // is gone even if toolBars[4] is true, and it returns with the next document.
                 return SCommandState{true, f.toolBars[4]};
             }},
        {.id = Cmd::kAddBuilding, .label = "Building", .kind = kGroup, .owner = kViewOwns},
        {.id = Cmd::kAddDispPolylineTool, .label = "Polyline", .owner = kViewOwns},
        {.id = Cmd::kLookPlain,
         .label = "Plain",
         .kind = kRadio,
         .withoutModel = kRuleWithoutModel,
         .rule = CommandLookRule},
        {.id = Cmd::kLookOfficeXP,
         .label = "Office XP",
         .kind = kRadio,
         .withoutModel = kRuleWithoutModel,
         .rule = CommandLookRule},
        {.id = Cmd::kLookWindowsXP,
         .label = "Windows XP",
         .kind = kRadio,
         .withoutModel = kRuleWithoutModel,
         .rule = CommandLookRule},
        {.id = Cmd::kLookOffice2003,
         .label = "Office 2003",
         .kind = kRadio,
         .withoutModel = kRuleWithoutModel,
         .rule = CommandLookRule},
        {.id = Cmd::kLookVS2005,
         .label = "VS 2005",
         .kind = kRadio,
         .withoutModel = kRuleWithoutModel,
         .rule = CommandLookRule},
        {.id = Cmd::kLookVS2008,
         .label = "VS 2008",
         .kind = kRadio,
         .withoutModel = kRuleWithoutModel,
         .rule = CommandLookRule},
        {.id = Cmd::kLookOfficeBlue,
         .label = "Office (Blue)",
         .kind = kRadio,
         .withoutModel = kRuleWithoutModel,
         .rule = CommandLookRule},
        {.id = Cmd::kLookOfficeBlack,
         .label = "Office (Black)",
         .kind = kRadio,
         .withoutModel = kRuleWithoutModel,
         .rule = CommandLookRule},
        {.id = Cmd::kLookOfficeSilver,
         .label = "Office (Silver)",
         .kind = kRadio,
         .withoutModel = kRuleWithoutModel,
         .rule = CommandLookRule},
        {.id = Cmd::kLookOfficeAqua,
         .label = "Office (Aqua)",
         .kind = kRadio,
         .withoutModel = kRuleWithoutModel,
         .rule = CommandLookRule},
        {.id = Cmd::kLookWindows7,
         .label = "Windows 7",
         .kind = kRadio,
         .withoutModel = kRuleWithoutModel,
         .rule = CommandLookRule},
        {.id = Cmd::kLookWindows10,
         .label = "Windows 10",
         .kind = kRadio,
         .withoutModel = kRuleWithoutModel,
         .rule = CommandLookRule},
        {.id = Cmd::kAddRailTrackTool, .label = "Railtrack", .owner = kViewOwns},
        {.id = Cmd::kUtilityStrainOptions,
         .label = "Utility Strain Options",
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // Off during an analysis, as Preferences is. Whether the model has any utilities
                 // is not asked.
                 return SCommandState{!f.running, false};
             },
         .helpTopic = 159},
        {.id = Cmd::kToolBarStandard,
         .label = "Standard",
         .kind = kToggle,
         .withoutModel = kRuleWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // The first entry of toolBars. All five start out false, so facts that the caller
                 // has not completed show each bar as hidden.
                 return SCommandState{true, f.toolBars[0]};
             }},
        {.id = Cmd::kSaveManualBackup,
         .label = "Save Manual Backup",
         .owner = kDocumentOwns,
         .withoutModel = kOffWithoutModel},
        {.id = Cmd::kRevertToBackup,
         .label = "Revert to Last Manual Backup",
         .withoutModel = kOffWithoutModel,
         .rule =
             +[](int, const SFrameFacts& f) {
                 // The fact is handed to FrameFactsOf by the caller, as the model does not know of
                 // the file. The command is off until a manual backup is there, while Save Manual
                 // Backup has no rule and is on for any open document.
                 return SCommandState{f.manualBackup, false};
             }},
        {.id = Cmd::kManual, .label = "Groundel &Help", .owner = kApplicationOwns},
        {.id = Cmd::kManualPdf, .label = "Help (PDF)", .owner = kApplicationOwns},
        {.id = Cmd::kTarvexHome, .label = "Tarvex Home Page", .owner = kApplicationOwns},
        {.id = Cmd::kAppHome, .label = "Groundel Home Page", .owner = kApplicationOwns},
        {.id = Cmd::kDocumentation, .label = "Documentation", .owner = kApplicationOwns},
        {.id = Cmd::kUserVoice, .label = "User Voice", .owner = kApplicationOwns},
        {.id = Cmd::kTutorials, .label = "Tutorials", .owner = kApplicationOwns},
        {.id = Cmd::kTechSupport, .label = "Technical Support", .owner = kApplicationOwns},
        {.id = Cmd::kToolBarIndex, .label = "Help Index", .owner = kViewOwns},
        {.id = Cmd::kChangeLog, .label = "Change Log", .owner = kApplicationOwns},
        {.id = Cmd::kCheckForUpdates, .label = "Check for &updates", .owner = kApplicationOwns},
        {.id = Cmd::kAboutGroundel, .label = "&About Groundel", .owner = kApplicationOwns},
        {.id = Cmd::kFilePrintPreview,
         .label = "Print Preview",
         .owner = kViewOwns,
         .withoutModel = kOffWithoutModel},
        {.id = Cmd::kFileSendMail,
         .label = "Send Mail",
         .owner = kDocumentOwns,
         .withoutModel = kOffWithoutModel},
        {.id = Cmd::kAppAbout, .label = "About", .owner = kApplicationOwns},
        {.id = Cmd::kTopicsFinder, .label = "Help Topics", .owner = kApplicationOwns},
        {.id = Cmd::kWhatsThis, .label = "Context Help", .owner = kViewOwns, .keys = {{{kKeyShift, kKeyF1}}}},
        {.id = Cmd::kF1Topic, .label = "Help", .keys = {{{kKeyPlain, kKeyF1}}}},
        {.id = Cmd::kNextPane, .label = "Next Pane", .owner = kViewOwns, .keys = {{{kKeyPlain, kKeyF6}}}},
        {.id = Cmd::kPreviousPane,
         .label = "Previous Pane",
         .owner = kViewOwns,
         .keys = {{{kKeyShift, kKeyF6}}}},
    };
}

} // namespace

// The one way to the rows. The reference stays good until the program ends, so callers may keep it
// or pointers to its rows.
const std::vector<SCommand>& CommandTable()
{
    // Built at the first call, which also makes it usable from the initialisers of other static
    // objects. It is const because a change in its size could move the rows and leave the pointers
    // in both indexes dangling.
    static const std::vector<SCommand> table = BuildCommandTable();
    return table;
}

// Returns null for an id without a row, so callers have to test the result. CommandRule turns that
// null into "no rule for this command". The row belongs to the table and must not be deleted.
const SCommand* FindCommand(int id)
{
    // Calling CommandTable inside this initialiser completes the table before the index. Local
    // statics are destroyed in reverse order of completion, so the table also outlives the index
    // that points into it.
    static const std::unordered_map<int, const SCommand*> byId = []
    {
        std::unordered_map<int, const SCommand*> m;
        // The loop must take the rows by reference. With a copy, the address stored below would be
        // that of a loop variable that is gone after the pass.
        for (const SCommand& row : CommandTable())
        {
            // emplace leaves an existing entry alone, so if an id occurred twice the earlier row
            // would be found, and the later one could be reached just by walking the table.
            m.emplace(row.id, &row);
        }
        return m;
    }();
    // A search that adds nothing: the index is shared and const, so asking for unknown ids does
    // not make it grow.
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
}

// For callers that hold the id wxWidgets gives them in an event or an update request. It returns
// the same rows as FindCommand, whose id member is then the command's own id, and null for a wx id
// that belongs to no row.
const SCommand* FindCommandByWxId(int wxId)
{
    // Kept apart from FindCommand's index because the two kinds of id are different number ranges
    // as far as this code is concerned; looking up one in the index of the other could give a
    // wrong row or none.
    static const std::unordered_map<int, const SCommand*> byWxId = []
    {
        std::unordered_map<int, const SCommand*> m;
        for (const SCommand& row : CommandTable())
        {
            // Going from command id to wx id here spares a conversion back. It relies on WxId
            // giving different results for different commands: if two rows shared one, the earlier
            // row in the table would be the one found.
            m.emplace(Cmd::WxId(row.id), &row);
        }
        return m;
    }();
    const auto found = byWxId.find(wxId);
    return found == byWxId.end() ? nullptr : found->second;
}

// Goes by the row's kind and not by its present state: a toggle that is unmarked at the moment
// still counts. kLookPlain, a radio row, gives true, and kStagesGroup, a group, gives false.
bool ShowsCheckMark(int id)
{
    const SCommand* row = FindCommand(id);
    // The null test has to come first. An id that is not in the table thereby gives false instead
    // of reading through a null pointer.
    return row && (row->kind == ECommandKind::kToggle || row->kind == ECommandKind::kRadio);
}

} // namespace Groundel
