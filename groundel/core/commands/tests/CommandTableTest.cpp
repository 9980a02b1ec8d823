// The command table: every command the main window carries has one row, no two rows share a wx
// id, the rows' kinds and owners match where the layout puts them, and the rules answer as the
// frame must show them.
#include "groundel/core/commands/CommandTable.h"

#include "groundel/core/commands/FrameLayout.h"
#include "groundel/core/commands/HelpTopics.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace Groundel;
namespace C = Groundel::Cmd;

namespace
{

void CollectMenuIds(const std::vector<SRibbonItem>& items, std::set<int>& ids)
{
    for (const SRibbonItem& item : items)
    {
        if (item.id != 0)
        {
            ids.insert(item.id);
        }
        CollectMenuIds(item.items, ids);
    }
}

TEST(CommandTable, EveryCommandOfTheWindowHasOneRowAndOneWxId)
{
    std::set<int> carried;
    const std::vector<int> ribbon = RibbonCommandIds(MainRibbon());
    carried.insert(ribbon.begin(), ribbon.end());
    CollectMenuIds(StyleMenu(), carried);
    for (const SAccelerator& key : FrameAccelerators())
    {
        carried.insert(key.command);
    }
    for (const SClassicToolBar& bar : ClassicToolBars())
    {
        carried.insert(bar.toggle);
        for (int button : bar.buttons)
        {
            if (button == 0)
            {
                continue;
            }
            carried.insert(button);
            if (const auto menu = ToolBarButtonMenu(bar.resource, button))
            {
                CollectMenuIds(*menu, carried);
            }
        }
    }
    for (int id : carried)
    {
        EXPECT_NE(FindCommand(id), nullptr) << "no row for " << id;
    }

    // One row per id, and no two ids meet in one wx id (ids at or above 0x8000 lose their top bit).
    std::map<int, int> byWxId;
    std::set<int> ids;
    for (const SCommand& row : CommandTable())
    {
        EXPECT_TRUE(ids.insert(row.id).second) << "two rows for " << row.id;
        const auto [at, fresh] = byWxId.emplace(C::WxId(row.id), row.id);
        EXPECT_TRUE(fresh) << row.id << " and " << at->second << " share a wx id";
        EXPECT_EQ(FindCommandByWxId(C::WxId(row.id)), &row);
    }
    EXPECT_EQ(FindCommand(12345), nullptr);
    // The manual backup and its revert are reached only by a command sent directly.
    EXPECT_EQ(carried.count(C::kSaveManualBackup), 0u);
    EXPECT_EQ(carried.count(C::kRevertToBackup), 0u);
}

TEST(CommandTable, KindsAndOwnersFollowTheLayout)
{
    const SRibbonLayout& ribbon = MainRibbon();
    std::function<void(const std::vector<SRibbonItem>&, int)> check =
        [&](const std::vector<SRibbonItem>& items, int context)
    {
        for (const SRibbonItem& item : items)
        {
            const SCommand* row = FindCommand(item.id);
            ASSERT_NE(row, nullptr) << item.id;
            if (!item.items.empty())
            {
                EXPECT_EQ(row->kind, ECommandKind::kGroup) << item.id;
            }
            // The context pages carry the commands of their views.
            if (context != 0)
            {
                EXPECT_EQ(row->owner, ECommandOwner::kViewOwns) << item.id;
            }
            check(item.items, context);
        }
    };
    for (const SRibbonPage& page : ribbon.pages)
    {
        for (const SRibbonPanel& panel : page.panels)
        {
            check(panel.items, page.context);
        }
    }
    // The plan's display switches and the data commands carry their check marks; the looks are a
    // radio set; the plan's stepping buttons have none.
    for (int id : {C::kPlanLineContours, C::kPlanFillContours, C::kPlanVectors, C::kPlanAnnotation,
                   C::kDataDisplacementPoints, C::kDataTunnels, C::kView3DLighting, C::kToolBarPlan})
    {
        EXPECT_TRUE(ShowsCheckMark(id)) << id;
        EXPECT_EQ(FindCommand(id)->kind, ECommandKind::kToggle) << id;
    }
    EXPECT_EQ(FindCommand(C::kLookWindows7)->kind, ECommandKind::kRadio);
    for (int id : {C::kPlanUp, C::kPlanDown, C::kPlanSetContourInterval, C::kAnalyse, C::kFileSaveAs})
    {
        EXPECT_FALSE(ShowsCheckMark(id)) << id;
    }
    EXPECT_EQ(FindCommand(C::kEditDocUndo)->owner, ECommandOwner::kDocumentOwns);
    EXPECT_EQ(FindCommand(C::kFileExportCsv)->owner, ECommandOwner::kDocumentOwns);
    EXPECT_EQ(FindCommand(C::kFileNew)->owner, ECommandOwner::kApplicationOwns);
    EXPECT_EQ(FindCommand(C::kAnalyse)->owner, ECommandOwner::kFrameOwns);
    EXPECT_STREQ(FindCommand(C::kAnalyse)->icon, "wxART_EXECUTABLE_FILE");
}

TEST(CommandTable, HelpTopicsAndKeysLeadSomewhere)
{
    int topics = 0;
    for (const SCommand& row : CommandTable())
    {
        if (row.helpTopic != 0)
        {
            ++topics;
            EXPECT_TRUE(Help::FindTopic(row.helpTopic).has_value()) << row.id << " topic " << row.helpTopic;
        }
    }
    EXPECT_GE(topics, 30);
    EXPECT_EQ(FindCommand(C::kViewPlan)->helpTopic, 173);
    EXPECT_EQ(FindCommand(C::kDataTunnels)->helpTopic, 22);

    // Copy answers to two keys; every key is bound once.
    int copyKeys = 0;
    std::set<std::pair<int, int>> keys;
    for (const SAccelerator& a : FrameAccelerators())
    {
        EXPECT_TRUE(keys.insert({a.modifiers, a.key}).second) << a.command;
        copyKeys += a.command == C::kEditCopy;
    }
    EXPECT_EQ(copyKeys, 2);
    EXPECT_TRUE(keys.count({kKeyCtrl, 'W'}));
}

TEST(CommandTable, RulesByProblemTypeModelAndRun)
{
    SFrameFacts tunnels;
    tunnels.document = true;
    tunnels.problemType = 1;
    tunnels.displacementPolylines = true; // but no polylines
    SFrameFacts mining = tunnels;
    mining.problemType = 2;
    SFrameFacts withPolylines = tunnels;
    withPolylines.polylines = true;
    const SFrameFacts none;

    struct SCase
    {
        int id;
        const SFrameFacts* facts;
        std::optional<SCommandState> state;
    } cases[] = {
        // Mining leaves the tunnels-and-excavations commands off, and Mines on.
        {C::kDataTunnels, &mining, SCommandState{false, false}},
        {C::kDataGMCurves, &mining, SCommandState{false, true}},
        {C::kDataDamageCategoryStrains, &mining, SCommandState{false, false}},
        {C::kDataPolygonalExcavations, &mining, SCommandState{false, false}},
        {C::kDataCircularExcavations, &mining, SCommandState{false, false}},
        {C::kDataMines, &mining, SCommandState{true, false}},
        {C::kDataMines, &tunnels, SCommandState{false, false}},
        {C::kDataTunnels, &tunnels, SCommandState{true, false}},
        // Displacement polylines need polylines to be drawn along, whatever they hold.
        {C::kDataDisplacementPolylines, &tunnels, SCommandState{false, true}},
        {C::kDataDisplacementPolylines, &withPolylines, SCommandState{true, true}},
        // Without a model the file commands that work on one are off.
        {C::kFileSave, &none, SCommandState{false, false}},
        {C::kFileSaveAs, &none, SCommandState{false, false}},
        {C::kFileClose, &none, SCommandState{false, false}},
        {C::kFilePrint, &none, SCommandState{false, false}},
        {C::kFilePrintPreviewTabbed, &none, SCommandState{false, false}},
        {C::kFileImport, &none, SCommandState{false, false}},
        {C::kFileImportDxf, &none, SCommandState{false, false}},
        {C::kFileImportSinkel, &none, SCommandState{false, false}},
        {C::kImportDisplacements, &none, SCommandState{false, false}},
        {C::kFileExport, &none, SCommandState{false, false}},
        {C::kFileExportText, &none, SCommandState{false, false}},
        {C::kFileExportCsv, &none, SCommandState{false, false}},
        {C::kExportCharts, &none, SCommandState{false, false}},
        {C::kDataTitles, &none, SCommandState{false, false}},
        // ...and with one they are on again (the view in front and the document are asked
        // first; this is what stands where neither answers), since a button keeps its last state.
        {C::kFileSaveAs, &tunnels, SCommandState{true, false}},
        {C::kFilePrint, &tunnels, SCommandState{true, false}},
        {C::kFileNew, &none, std::nullopt},
        {C::kFileOpen, &none, std::nullopt},
        // The explorers, tool bars and looks answer without a model too.
        {C::kViewInputExplorer, &none, SCommandState{true, false}},
        {C::kToolBarStandard, &none, SCommandState{true, false}},
        {C::kLookVS2008, &none, SCommandState{true, true}},
        // Never from the frame, and never handled at all.
        {C::kExportBuildingDamage, &tunnels, SCommandState{false, false}},
        {C::kResetLayout, &tunnels, SCommandState{false, false}},
        {C::kFileExportDxf, &tunnels, SCommandState{false, false}},
        // A view's own command: its view answers first; where none does it stays usable.
        {C::kPlanLineContours, &tunnels, SCommandState{true, false}},
        {C::kPlanLineContours, &none, SCommandState{false, false}},
        {C::kGraphicsSettings, &tunnels, SCommandState{true, false}},
        {C::kGraphicsSettings, &none, SCommandState{false, false}},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(CommandRule(c.id, *c.facts), c.state) << c.id;
    }
}

} // namespace
