// The building and strain-set tables as a user reaches them, their record dialogs, and the
// segment-combination dialogs on the sample model solved in the test.

#include "groundel/base/CommandIds.h"
#include "groundel/base/GroundelDoc.h"
#include "groundel/app/MainFrame.h"
#include "groundel/app/core/TemplateTable.h"
#include "groundel/dialogs/BuildingDialogs.h"
#include "groundel/dialogs/SegmentCombinationDialogs.h"
#include "groundel/tables/core/TableSpecificBuildings.h"
#include "groundel/tables/TableGrid.h"
#include "groundel/tables/SpecificBuildingsView.h"
#include "groundel/tables/TableGridView.h"
#include "pellar/gui/controls/ListCtrlDragSelection.h"
#include "tvwin/core/PromptService.h"

#include "GuiTestSupport.h"
#include "JourneySupport.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/image.h>
#include <wx/notebook.h>

using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;
namespace D = Groundel::Dialogs;

namespace
{


// Builds the dialog on the caller's logic, gives it 400 ms of events to lay out and paint, runs
// the check while it is still up, then saves its picture. The logic goes in by reference, so a
// caller can change it between two calls and picture the same record in another state.
template <class Dialog, class Logic>
void Picture(wxWindow* parent, Logic& logic, const char* name, const std::function<void(Dialog&)>& check = {})
{
    // Allocated on the heap because wxWidgets deletes a top-level window itself after Destroy; a
    // dialog on the stack would be deleted wrongly.
    auto* dialog = new Dialog(parent, logic);
    dialog->Show();
    PumpEvents({}, 400);
    if (check)
    {
        check(*dialog);
    }
    EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, name).IsOk());
    dialog->Destroy();
}

} // namespace

// One session runs through all the steps, and later ones lean on earlier ones: the range and
// height typed for building 1 are what the solve and the segment dialogs at the end work on.
TEST(BuildingTablesWindow, TablesDialogsAndSegmentCombinations)
{
    GroundelGuiTest::CProgramSession session("building-tables");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    // Messages raised while the scope lives land in this object, where the test reads their text.
    // An answer has to be queued before the action that raises the message.
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    wxInitAllImageHandlers();
    GroundelData& model = doc->Data();
    const Tarvex::Data::CUnit& units = doc->Files().m_units;
    // Record 1 of both tables is addressed by number below, so the sample has to hold at least one
    // of each.
    ASSERT_GE(model.NumSpecificBuildings(), 1);
    ASSERT_GE(model.NumGenericBuildings(), 1);

    auto* specific = GroundelGuiTest::OpenTableByCommand(session, 31798, "CTableSpecificBuildings");
    ASSERT_NE(specific, nullptr);
    EXPECT_EQ(specific->ViewTitle(), "Specific Buildings");
    using SB = Groundel::Tables::CTableSpecificBuildings;
    ASSERT_TRUE(specific->Table()->TypeCell(1, SB::kHeight, "12"));
    // Along the whole line, so that the building spans hogging and sagging.
    ASSERT_TRUE(specific->Table()->TypeCell(1, SB::kStart, "0"));
    ASSERT_TRUE(specific->Table()->TypeCell(1, SB::kEnd, "120"));
    // Typed cells belong to the row in hand until that row is stored. Moving to record 2 leaves
    // row 1, and only then is the height looked for in the model.
    ASSERT_TRUE(specific->Table()->GotoRecord(2));
    PumpEvents({}, 300);
    EXPECT_DOUBLE_EQ(model.GetSpecificBuilding(1).GetHeight(), 12);
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(specific->Grid(), "specific-buildings-table.png"));
    // The pages as tabs above the grid: a click on one shows its columns, once the row being
    // typed is stored; a row that is refused keeps the page.
    {
        // OpenTableByCommand returns the general table view; the tabs and the pages belong to this
        // derived class.
        auto* paged = dynamic_cast<Groundel::Tables::CTableSpecificBuildingsView*>(specific);
        ASSERT_NE(paged, nullptr);
        wxNotebook* tabs = paged->Tabs();
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->GetPageCount(), 3u);
        EXPECT_EQ(tabs->GetPageText(0), "All Data");
        EXPECT_EQ(tabs->GetPageText(1), "Geometry");
        EXPECT_EQ(tabs->GetPageText(2), "Bending Parameters");
        EXPECT_EQ(tabs->GetSelection(), 0);
        Groundel::Tables::CTableGrid* grid = specific->Grid();
        EXPECT_TRUE(grid->IsColShown(SB::kStart));
        EXPECT_TRUE(grid->IsColShown(SB::kFirstBending));

        ASSERT_TRUE(specific->Table()->GotoRecord(1));
        // The stored range is 0 to 120, so a start of 130 lies past the end and the row must be
        // refused when the page change tries to store it.
        ASSERT_TRUE(specific->Table()->TypeCell(1, SB::kStart, "130"));
        // Queued ahead of the tab change, because the refusal is reported while the change is
        // being handled.
        prompts.QueueAnswer(Tarvex::TvWin::kAnswerOk);
        // SetSelection sends the page-changing events; ChangeSelection would move the tab silently
        // and the row would not be checked.
        tabs->SetSelection(2); // as a click on the tab
        PumpEvents({}, 200);
        // The tab and the page behind it are checked separately: a refused change must leave both
        // at 0, or the marked tab would not match the columns on show.
        EXPECT_EQ(tabs->GetSelection(), 0);
        EXPECT_EQ(paged->Buildings()->Page(), 0);
        ASSERT_FALSE(prompts.MessageTexts().empty());
        EXPECT_EQ(prompts.MessageTexts().back(), "Start Distance Along Line must not be greater than End Distance Along Line.");

        // Start 0 with end 120 is valid again, so the same tab change that was refused above now
        // goes through.
        ASSERT_TRUE(specific->Table()->TypeCell(1, SB::kStart, "0"));
        tabs->SetSelection(2);
        PumpEvents({}, 200);
        EXPECT_EQ(paged->Buildings()->Page(), 2);
        EXPECT_FALSE(grid->IsColShown(SB::kStart));
        EXPECT_FALSE(grid->IsColShown(SB::kLine));
        // The name stays on the bending page although the line and the start are hidden, so a row
        // can still be told apart.
        EXPECT_TRUE(grid->IsColShown(SB::kName));
        EXPECT_TRUE(grid->IsColShown(SB::kFirstBending));
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(specific->GetFrame(), "specific-buildings-bending-page.png").IsOk());
        tabs->SetSelection(1);
        PumpEvents({}, 200);
        EXPECT_TRUE(grid->IsColShown(SB::kStart));
        EXPECT_TRUE(grid->IsColShown(SB::kHeight));
        EXPECT_FALSE(grid->IsColShown(SB::kFirstBending));

        // Ctrl+V on the Geometry page's append row: each pasted value goes into the page's
        // column where it was copied from; the hidden columns between them take none.
        const int appended = model.NumSpecificBuildings() + 1;
        // The line is pasted as the table itself writes it for building 1, so the result can be
        // compared with that building's line.
        const std::string line = specific->Table()->GetFieldText(1, SB::kLine);
        ASSERT_TRUE(wxTheClipboard->Open());
        // Tabs separate eight fields. The fifth, sixth and eighth are start 1, end 4 and height 9;
        // the seventh, "0,2", is one cell holding a list. The clipboard takes ownership of the
        // data object, so it is not deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8("Pasted\tWing\t" + line + "\t0\t1\t4\t0,2\t9\n")));
        wxTheClipboard->Close();
        GroundelJourney::CUser user;
        // Records count from 1 and grid rows from 0, with the header rows first: with 2 header
        // rows, record 4 is grid row 5. The click puts the cursor on the name column, where the
        // paste begins.
        user.ClickCell(grid, specific->Table()->HeaderRows() + appended - 1, SB::kName);
        PumpEvents({}, 200);
        user.Press('V', wxMOD_CONTROL);
        PumpEvents({}, 300);
        ASSERT_EQ(model.NumSpecificBuildings(), appended) << "Ctrl+V pasted one building";
        {
            // The reference is kept inside this block because the record is deleted further down.
            const CSpecificBuilding& pasted = model.GetSpecificBuilding(appended);
            EXPECT_EQ(pasted.GetName(), "Pasted");
            EXPECT_EQ(pasted.GetSubBuildingName(), "Wing");
            EXPECT_EQ(pasted.GetLine(), model.GetSpecificBuilding(1).GetLine());
            // The model's lengths are multiplied by the conversion factor to compare them in the
            // units in which the text was pasted.
            EXPECT_DOUBLE_EQ(pasted.GetLineStart() * units.Conversion(Tarvex::dimLength), 1);
            EXPECT_DOUBLE_EQ(pasted.GetLineEnd() * units.Conversion(Tarvex::dimLength), 4);
            EXPECT_NEAR(pasted.GetHeight() * units.Conversion(Tarvex::dimLength), 9, 1e-12);
            std::vector<double> offsets;
            pasted.GetBuildingDamageProperties().GetVerticalOffsets(offsets);
            // The single cell "0,2" must have become two offsets, not one number with a decimal
            // comma.
            EXPECT_EQ(offsets.size(), 2u);
        }
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(specific->GetFrame(), "specific-buildings-geometry-paste.png").IsOk());
        // The sample goes on as it was for the rest of the test.
        ASSERT_TRUE(specific->Table()->DeleteRows(appended, appended));
        PumpEvents({}, 200);
        // Changing the page from code has to move the tab as well, which the next check confirms.
        EXPECT_TRUE(paged->ShowPage(0));
        EXPECT_EQ(tabs->GetSelection(), 0);
        EXPECT_TRUE(grid->IsColShown(SB::kFirstBending));
        EXPECT_TRUE(grid->IsColShown(SB::kStart));
        EXPECT_EQ(model.GetSpecificBuilding(1).GetLineStart(), 0.0);
    }
    auto* generic = GroundelGuiTest::OpenTableByCommand(session, 31800, "CTableGenericBuildings");
    ASSERT_NE(generic, nullptr);
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(generic->Grid(), "generic-buildings-table.png"));
    auto* strains = GroundelGuiTest::OpenTableByCommand(session, 31799, "CTableDamageCategoryStrains");
    ASSERT_NE(strains, nullptr);
    EXPECT_EQ(strains->Table()->GetFieldText(1, 1), model.GetDamageCategoryStrains(1).GetName());
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(strains->Grid(), "damage-category-strains-table.png"));

    {
        D::CSpecificBuildingDialogLogic logic(1, model.GetSpecificBuilding(1), model, units);
        Picture<D::CDlgSpecificBuilding>(session.Frame(), logic, "specific-building-dialog.png",
                                         [](D::CDlgSpecificBuilding& d) {
                                             EXPECT_FALSE(d.FindWindow(D::kIdSbBending[0])->IsEnabled());
                                             EXPECT_FALSE(d.FindWindow(D::kIdSbLineLength)->IsEnabled());
                                         });
    }
    {
        D::CGenericBuildingDialogLogic logic(1, model.GetGenericBuilding(1), model, units);
        Picture<D::CDlgGenericBuilding>(session.Frame(), logic, "generic-building-dialog.png",
                                        [](D::CDlgGenericBuilding& d) {
                                            EXPECT_FALSE(d.FindWindow(D::kIdGbBending[0])->IsShown());
                                            EXPECT_TRUE(d.FindWindow(D::kIdGbPlaceholders[0])->IsShown());
                                        });
        // The same logic object is pictured twice. With the defaults off, a second dialog built on
        // it shows the bending fields that were hidden behind placeholders in the first.
        logic.defaults = false;
        Picture<D::CDlgGenericBuilding>(session.Frame(), logic, "generic-building-dialog-own-properties.png",
                                        [](D::CDlgGenericBuilding& d) {
                                            EXPECT_TRUE(d.FindWindow(D::kIdGbBending[0])->IsShown());
                                        });
    }
    {
        // A default-constructed set is enough for the picture, so no record of the model is
        // involved.
        D::CDamageCategoryStrainsDialogLogic logic(2, CDamageCategoryStrains());
        Picture<D::CDlgDamageCategoryStrainsData>(session.Frame(), logic, "damage-category-strains-dialog.png");
    }

    // The segment dialogs on the solved model, through their commands.
    doc->SolveSynchronously();
    PumpEvents({}, 300);
    // Clears the modified mark after the typing and the solve, so that finding it set later can be
    // put down to the combination.
    doc->Modify(false);
    // Without damage results for building 1 there would be no segments to combine.
    ASSERT_GE(model.GetSpecificBuilding(1).NumBuildingDamageResults(0, false, 0), 1);
    std::vector<std::string> titles;
    // The runner stands in for the user: it is called with the dialog for both commands below,
    // works it without a modal loop and returns the button that closed it.
    D::SetSegmentCombinationsRunner([&](D::CDlgSegmentCombinations& dialog) {
        titles.push_back(dialog.GetTitle().utf8_string());
        dialog.Show();
        PumpEvents({}, 300);
        D::CSegmentCombinationLogic& logic = dialog.Logic();
        // The first stage with two segments or more, chosen as a user would.
        auto* stage = wxDynamicCast(dialog.FindWindow(D::kIdSegStage), wxChoice);
        // Stops at the first stage with two segments: for stages with 1, 1 and 3 it ends on the
        // third. If no stage has two, the last one stays chosen and the expectation below fails.
        for (int i = 0; i < static_cast<int>(stage->GetCount()) && logic.NumSegments() < 2; ++i)
        {
            stage->SetSelection(i);
            // wxChoice sends no event when its selection is set from code, so the event is built
            // and sent by hand; otherwise the dialog would keep the segments of the old stage.
            wxCommandEvent choice(wxEVT_CHOICE, D::kIdSegStage);
            choice.SetEventObject(stage);
            choice.SetInt(i);
            stage->ProcessWindowEvent(choice);
        }
        const int segments = logic.NumSegments();
        EXPECT_GE(segments, 2) << dialog.GetTitle();
        EXPECT_EQ(dialog.SegmentList()->GetItemCount(), segments);
        // EXPECT_GE does not stop the test, so the selection of segments 1 and 2 is guarded here.
        if (segments >= 2)
        {
            dialog.SelectSegments({1, 2});
            EXPECT_TRUE(dialog.FindWindow(D::kIdSegCombine)->IsEnabled());
            dialog.OnCombine();
            // Segments are selected by numbers from 1, while list rows count from 0. After 1 and 2
            // are combined, entry 1 of the column and row 1 of the list both read 1.
            EXPECT_EQ(logic.CombinedColumn()[1], 1);
            EXPECT_TRUE(dialog.FindWindow(D::kIdSegSeparate)->IsEnabled());
            EXPECT_EQ(dialog.SegmentList()->GetItemText(1, 4), "1");
        }
        dialog.SelectSegments({2});
        PumpEvents({}, 300);
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(&dialog, logic.Generic() ? "generic-segment-combinations.png"
                                                                           : "specific-segment-combinations.png")
                        .IsOk());
        // Hidden rather than destroyed, since the dialog belongs to the code that called the
        // runner.
        dialog.Hide();
        return wxID_OK;
    });
    session.Command(WxId(33109));
    PumpEvents({}, 300);
    EXPECT_TRUE(doc->IsModified()) << "a combination is part of the model to be saved";
    session.Command(WxId(33110));
    PumpEvents({}, 300);
    // The runner captures local variables by reference, so it is taken out before they go out of
    // scope.
    D::SetSegmentCombinationsRunner(nullptr);
    // Comparing the whole list shows that both commands opened their dialog once, in this order.
    EXPECT_EQ(titles, (std::vector<std::string>{"Specific Building Segment Combinations",
                                                "Generic Building Segment Combinations"}));
    PumpEvents({}, 200);
}
