// The building and strain-set tables as a user reaches them, their record dialogs, and the
// segment-combination dialogs on the sample model solved in the test.

#include "groundel/core/ids/Commands.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/dialogs/BuildingDialogs.h"
#include "groundel/gui/dialogs/SegmentCombinationDialogs.h"
#include "groundel/core/tables/TableSpecificBuildings.h"
#include "groundel/gui/tables/TableGrid.h"
#include "groundel/gui/tables/SpecificBuildingsView.h"
#include "groundel/gui/tables/TableGridView.h"
#include "pellar/gui/controls/ListCtrlDragSelection.h"
#include "tvwin/core/PromptService.h"

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/JourneySupport.h"

#include <gtest/gtest.h>

#include <optional>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;
namespace D = Groundel::Dialogs;

namespace
{


// Shows a dialog over the given logic without going modal, lets the optional check look at it
// while it is up, then saves its picture. The logic belongs to the caller, who may change it and
// picture the dialog again.
template <class Dialog, class Logic>
void Picture(wxWindow* parent, Logic& logic, const char* name, const std::function<void(Dialog&)>& check = {})
{
    auto* dialog = new Dialog(parent, logic);
    dialog->Show();
    PumpEvents({}, 400);
    if (check)
    {
        check(*dialog);
    }
    EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, name).IsOk());
    // A wxWidgets top-level window is destroyed rather than deleted: the deletion waits until its
    // pending events are handled.
    dialog->Destroy();
}

} // namespace

// One session carries all the steps, so their order counts: the edits leave building 1 valid and
// spanning 0 to 120, the pasted building is deleted again, and only then is the model solved for
// the segment dialogs.
TEST(BuildingTablesWindow, TablesDialogsAndSegmentCombinations)
{
    GroundelGuiTest::CProgramSession session("building-tables");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    // Messages raised while the scope lives are recorded here. An answer has to be queued before
    // the action that asks for it, because the question comes up inside that action.
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    wxInitAllImageHandlers();
    GroundelData& model = doc->Data();
    const Tarvex::Data::CUnit& units = doc->Files().Units();
    // Records count from 1, and record 1 of both kinds is read below without another check.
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
    // Leaving record 1 is what stores the cells typed in it, so the model's height is read only
    // after this move.
    ASSERT_TRUE(specific->Table()->GotoRecord(2));
    PumpEvents({}, 300);
    EXPECT_DOUBLE_EQ(model.GetSpecificBuilding(1).GetHeight(), 12);
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(specific->Grid(), "specific-buildings-table.png"));
    // The pages as tabs above the grid: a click on one shows its columns, once the row being
    // typed is stored; a row that is refused keeps the page.
    {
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

        // A start of 130 lies beyond the end of 120 typed above, so the row cannot be stored and
        // the page change that depends on it must be refused.
        ASSERT_TRUE(specific->Table()->GotoRecord(1));
        ASSERT_TRUE(specific->Table()->TypeCell(1, SB::kStart, "130"));
        prompts.QueueAnswer(Tarvex::TvWin::kAnswerOk);
        // SetSelection sends the page-changing events, which ChangeSelection would not; without
        // them the table would never hear of the new tab.
        tabs->SetSelection(2); // as a click on the tab
        PumpEvents({}, 200);
        // The tab control and the table each hold a page number, and after a refusal both have to
        // stand at page 0 or the tabs would name columns that are not shown.
        EXPECT_EQ(tabs->GetSelection(), 0);
        EXPECT_EQ(paged->Buildings()->Page(), 0);
        ASSERT_FALSE(prompts.MessageTexts().empty());
        EXPECT_EQ(prompts.MessageTexts().back(), "Start Distance Along Line must not be greater than End Distance Along Line.");

        // With 0 against 120 the row is valid again, so the same tab change now stores it and goes
        // through.
        ASSERT_TRUE(specific->Table()->TypeCell(1, SB::kStart, "0"));
        tabs->SetSelection(2);
        PumpEvents({}, 200);
        EXPECT_EQ(paged->Buildings()->Page(), 2);
        EXPECT_FALSE(grid->IsColShown(SB::kStart));
        EXPECT_FALSE(grid->IsColShown(SB::kLine));
        // The name column stays on the bending page although the line and start columns go, so a
        // row can still be told by its building.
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
        // The text of building 1's own line cell is pasted, so the new row names a line that
        // exists, written as the table writes it.
        const std::string line = specific->Table()->GetFieldText(1, SB::kLine);
        ASSERT_TRUE(wxTheClipboard->Open());
        // Only tabs part the cells, so "0,2" arrives as one cell holding two vertical offsets. The
        // 1 and 4 before it are the start and end, and the 9 after it is the height. The clipboard
        // takes ownership of the data object, which must not be deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8("Pasted\tWing\t" + line + "\t0\t1\t4\t0,2\t9\n")));
        // The clipboard is closed before the key press, because the grid has to open it for itself
        // to paste.
        wxTheClipboard->Close();
        GroundelJourney::CUser user;
        // Grid rows count from 0 and include the header rows, while records count from 1, so
        // record n sits at HeaderRows() + n - 1. With two buildings the append row is record 3,
        // two rows below the first record.
        user.ClickCell(grid, specific->Table()->HeaderRows() + appended - 1, SB::kName);
        PumpEvents({}, 200);
        user.Press('V', wxMOD_CONTROL);
        PumpEvents({}, 300);
        // This stops the test on failure, since the block below reads the record with this number.
        ASSERT_EQ(model.NumSpecificBuildings(), appended) << "Ctrl+V pasted one building";
        {
            const CSpecificBuilding& pasted = model.GetSpecificBuilding(appended);
            EXPECT_EQ(pasted.GetName(), "Pasted");
            EXPECT_EQ(pasted.GetSubBuildingName(), "Wing");
            EXPECT_EQ(pasted.GetLine(), model.GetSpecificBuilding(1).GetLine());
            // The model's lengths are multiplied by the conversion to get the unit shown in the
            // table, in which the 1, 4 and 9 were pasted.
            EXPECT_DOUBLE_EQ(pasted.GetLineStart() * units.Conversion(Tarvex::dimLength), 1);
            EXPECT_DOUBLE_EQ(pasted.GetLineEnd() * units.Conversion(Tarvex::dimLength), 4);
            EXPECT_NEAR(pasted.GetHeight() * units.Conversion(Tarvex::dimLength), 9, 1e-12);
            std::vector<double> offsets;
            pasted.GetBuildingDamageProperties().GetVerticalOffsets(offsets);
            // The cell "0,2" must give two offsets; a single one would mean that the comma was
            // taken for a decimal sign or that the cell was cut short.
            EXPECT_EQ(offsets.size(), 2u);
        }
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(specific->GetFrame(), "specific-buildings-geometry-paste.png").IsOk());

        // Ctrl+C of row 1 from its name to its height copies the cells this page shows, no
        // empty cell for the columns it hides; Ctrl+V puts them back in the same columns.
        const int first = specific->Table()->HeaderRows();
        user.ClickCell(grid, first, SB::kName);
        PumpEvents({}, 200);
        // Escape ends any cell editing the click began, so that Ctrl+C acts on the selected block
        // and not on the text inside one cell.
        user.Press(WXK_ESCAPE);
        // The block runs over the hidden columns between name and height as well; leaving those
        // out is the work of the copy, not of the selection.
        grid->SelectBlock(first, SB::kName, first, SB::kHeight);
        user.Press('C', wxMOD_CONTROL);
        PumpEvents({}, 200);
        wxTextDataObject copied;
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->GetData(copied);
        wxTheClipboard->Close();
        std::string expected;
        // The expected text is built from the columns the grid shows at this moment, so it follows
        // the page's own choice of columns instead of repeating it as a list.
        for (int f = SB::kName; f <= SB::kHeight; ++f)
        {
            if (grid->IsColShown(f))
            {
                expected += (expected.empty() ? "" : "\t") + specific->Table()->GetFieldText(1, f);
            }
        }
        EXPECT_EQ(copied.GetText().utf8_string(), expected + "\n");
        // This is the row of the building pasted before, no longer the append row, so the paste
        // overwrites that record and its number stays valid below.
        user.ClickCell(grid, first + appended - 1, SB::kName);
        PumpEvents({}, 200);
        user.Press(WXK_ESCAPE);
        user.Press('V', wxMOD_CONTROL);
        PumpEvents({}, 300);
        {
            const CSpecificBuilding& copy = model.GetSpecificBuilding(appended);
            const CSpecificBuilding& source = model.GetSpecificBuilding(1);
            EXPECT_EQ(copy.GetName(), source.GetName());
            EXPECT_EQ(copy.GetLine(), source.GetLine());
            // The values have passed through the table's text on their way to the copy, hence a
            // tolerance and not an exact comparison.
            EXPECT_NEAR(copy.GetLineEnd(), source.GetLineEnd(), 1e-9);
            EXPECT_NEAR(copy.GetHeight(), source.GetHeight(), 1e-9) << "the height went into a hidden column";
        }
        // The sample goes on as it was for the rest of the test.
        ASSERT_TRUE(specific->Table()->DeleteRows(appended, appended));
        PumpEvents({}, 200);
        // Here the page is changed from code and not by a click, and the tab has to follow the
        // table.
        EXPECT_TRUE(paged->ShowPage(0));
        EXPECT_EQ(tabs->GetSelection(), 0);
        EXPECT_TRUE(grid->IsColShown(SB::kFirstBending));
        EXPECT_TRUE(grid->IsColShown(SB::kStart));
        // Building 1 must still start at the 0 typed earlier: neither the refused 130 nor the
        // copying and pasting may have left a trace in it.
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
                                             // The bending values are derived while the building
                                             // uses default properties, and the line length
                                             // follows from the chosen line, so neither box takes
                                             // typing.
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
        // The second dialog is built on the same logic object with only this flag changed, which
        // is enough to bring up the building's own bending boxes in place of the placeholders.
        logic.defaults = false;
        Picture<D::CDlgGenericBuilding>(session.Frame(), logic, "generic-building-dialog-own-properties.png",
                                        [](D::CDlgGenericBuilding& d) {
                                            EXPECT_TRUE(d.FindWindow(D::kIdGbBending[0])->IsShown());
                                        });
    }
    {
        // A default-constructed strain set is pictured, so this dialog does not depend on what the
        // model holds.
        D::CDamageCategoryStrainsDialogLogic logic(2, CDamageCategoryStrains());
        Picture<D::CDlgDamageCategoryStrainsData>(session.Frame(), logic, "damage-category-strains-dialog.png");
    }

    // The segment dialogs on the solved model, through their commands.
    doc->SolveSynchronously();
    PumpEvents({}, 300);
    // The table edits above have already marked the document as changed. Clearing the mark here
    // lets the check after the first segment command show that the combination itself sets it.
    doc->Modify(false);
    ASSERT_GE(model.GetSpecificBuilding(1).NumBuildingDamageResults(0, false, 0), 1);
    std::vector<std::string> titles;
    // The runner is called with the dialog when a segment command opens one, and its return value
    // stands for the button that closed it. It captures locals of this test by reference, so it
    // has to be taken out before they go.
    D::SetSegmentCombinationsRunner([&](D::CDlgSegmentCombinations& dialog) {
        titles.push_back(dialog.GetTitle().utf8_string());
        dialog.Show();
        PumpEvents({}, 300);
        D::CSegmentCombinationLogic& logic = dialog.Logic();
        // The first stage with two segments or more, chosen as a user would.
        auto* stage = wxDynamicCast(dialog.FindWindow(D::kIdSegStage), wxChoice);
        // The search stops as soon as the logic reports two segments. If the dialog opens on such
        // a stage already, no choice is made at all.
        for (int i = 0; i < static_cast<int>(stage->GetCount()) && logic.NumSegments() < 2; ++i)
        {
            stage->SetSelection(i);
            // SetSelection on a wxChoice sends no event, so the event a user's choice would cause
            // is sent by hand; otherwise the logic would stay on its old stage.
            wxCommandEvent choice(wxEVT_CHOICE, D::kIdSegStage);
            choice.SetEventObject(stage);
            choice.SetInt(i);
            stage->ProcessWindowEvent(choice);
        }
        const int segments = logic.NumSegments();
        EXPECT_GE(segments, 2) << dialog.GetTitle();
        EXPECT_EQ(dialog.SegmentList()->GetItemCount(), segments);
        // The lambda returns a value, so a fatal assertion cannot be used in it. This condition
        // keeps a stage with too few segments from being combined after the expectation above has
        // failed.
        if (segments >= 2)
        {
            dialog.SelectSegments({1, 2});
            EXPECT_TRUE(dialog.FindWindow(D::kIdSegCombine)->IsEnabled());
            dialog.OnCombine();
            // Segments are selected by numbers from 1, but the column is indexed from 0: index 1
            // is segment 2, which carries a 1 once joined with segment 1. Row 1 of the list has to
            // show the same value.
            EXPECT_EQ(logic.CombinedColumn()[1], 1);
            EXPECT_TRUE(dialog.FindWindow(D::kIdSegSeparate)->IsEnabled());
            EXPECT_EQ(dialog.SegmentList()->GetItemText(1, 4), "1");
        }
        dialog.SelectSegments({2});
        PumpEvents({}, 300);
        // Both commands run through this one runner, so the file name depends on the kind of
        // building; with a single name the second picture would replace the first.
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(&dialog, logic.Generic() ? "generic-segment-combinations.png"
                                                                           : "specific-segment-combinations.png")
                        .IsOk());
        // The dialog is only hidden, because it came in by reference and its lifetime is the
        // caller's affair.
        dialog.Hide();
        return wxID_OK;
    });
    session.Command(WxId(Groundel::Cmd::kDataSpecificBuildingSegmentCombinations));
    PumpEvents({}, 300);
    EXPECT_TRUE(doc->IsModified()) << "a combination is part of the model to be saved";
    session.Command(WxId(Groundel::Cmd::kDataGenericBuildingSegmentCombinations));
    PumpEvents({}, 300);
    D::SetSegmentCombinationsRunner(nullptr);
    // Comparing the whole list checks that each command opened its own dialog, once, and in this
    // order.
    EXPECT_EQ(titles, (std::vector<std::string>{"Specific Building Segment Combinations",
                                                "Generic Building Segment Combinations"}));
    PumpEvents({}, 200);
}

namespace
{

// Sets a check box as a click would. SetValue changes the box without sending an event, so the
// event is built and sent here, and the handlers have run by the time this returns.
void Click(wxWindow& dialog, int id, bool value)
{
    auto* box = wxDynamicCast(dialog.FindWindow(id), wxCheckBox);
    // A fatal assertion leaves only this helper: the failure is recorded, but the calling test
    // goes on.
    ASSERT_NE(box, nullptr) << id;
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    event.SetInt(value ? 1 : 0);
    box->ProcessWindowEvent(event);
    PumpEvents({}, 50);
}

// Picks a list entry by its position from 0, and sends the choice event that SetSelection leaves
// out.
void Choose(wxWindow& dialog, int id, int position)
{
    auto* choice = wxDynamicCast(dialog.FindWindow(id), wxChoice);
    ASSERT_NE(choice, nullptr) << id;
    choice->SetSelection(position);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(choice);
    event.SetInt(position);
    choice->ProcessWindowEvent(event);
    PumpEvents({}, 50);
}

// Needs no event of its own, unlike the two helpers above: SetValue on a wxTextCtrl sends the text
// event itself. Events are not pumped here, so callers do that when they depend on what follows.
void Type(wxWindow& dialog, int id, const char* text)
{
    auto* box = wxDynamicCast(dialog.FindWindow(id), wxTextCtrl);
    ASSERT_NE(box, nullptr) << id;
    box->SetValue(text);
}

// Reads a box as a number with a point as decimal sign, whatever the locale. A missing box or one
// without a number fails the expectation but does not stop the test; for a missing box the result
// is -1.
double Shown(wxWindow& dialog, int id)
{
    auto* box = wxDynamicCast(dialog.FindWindow(id), wxTextCtrl);
    double value = -1;
    EXPECT_TRUE(box != nullptr && box->GetValue().ToCDouble(&value)) << id;
    return value;
}

} // namespace

// The handlers of the building and strain-set dialogs: the default-properties box refills and
// locks the bending values (specific) or swaps them for empty placeholders (generic), a new
// line shows its length, and OK with a failing check keeps the dialog open on the offending
// box with the message of that check.
TEST(BuildingDialogsWindow, HandlersRefillShowAndRefuse)
{
    GroundelGuiTest::CProgramSession session("building-dialogs");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    GroundelData& model = doc->Data();
    Tarvex::Data::CUnit& units = doc->Files().Units();
    // With metres as the length unit, the numbers in the boxes can be compared directly with
    // lengths from the model.
    ASSERT_TRUE(units.SetCurSel(Tarvex::dimLength, units.FindUnit(Tarvex::dimLength, "m")));
    ASSERT_GE(model.NumDisplacementLines(false), 1);
    ASSERT_GE(model.NumSpecificBuildings(), 1);
    ASSERT_GE(model.NumGenericBuildings(), 1);

    {
        // A record on a line the model does not have yet: its list entry is a bare number.
        CSpecificBuilding record = model.GetSpecificBuilding(1);
        const int lines = model.NumDisplacementLines(false);
        record.SetLine(lines + 1);
        D::CSpecificBuildingDialogLogic logic(1, record, model, units);
        auto* dialog = new D::CDlgSpecificBuilding(session.Frame(), logic);
        dialog->Show();
        PumpEvents({}, 200);
        EXPECT_EQ(Shown(*dialog, D::kIdSbLineLength), 0);
        Choose(*dialog, D::kIdSbLine, 0);
        EXPECT_NEAR(Shown(*dialog, D::kIdSbLineLength), model.GetDisplacementLine(1).GetLength(false), 1e-6);
        Choose(*dialog, D::kIdSbLine, lines);
        EXPECT_EQ(Shown(*dialog, D::kIdSbLineLength), 0);

        Click(*dialog, D::kIdSbDefaults, false);
        EXPECT_TRUE(dialog->FindWindow(D::kIdSbBending[0])->IsEnabled());
        // The height is typed while the defaults are off, so the values checked below come from
        // ticking the box again.
        Type(*dialog, D::kIdSbHeight, "8");
        Click(*dialog, D::kIdSbDefaults, true);
        // Hogging I, strain distance, N.A. distance, then sagging.
        const double derived[6] = {512.0 / 3, 8, 8, 512.0 / 12, 4, 4};
        // All six follow from the height of 8, whose cube is 512. Hogging takes 512/3, about
        // 170.667, with both distances at the full 8; sagging takes 512/12, about 42.667, with
        // both at half the height, 4.
        for (std::size_t i = 0; i < 6; ++i)
        {
            EXPECT_NEAR(Shown(*dialog, D::kIdSbBending[i]), derived[i], 1e-3) << i;
            EXPECT_FALSE(dialog->FindWindow(D::kIdSbBending[i])->IsEnabled()) << i;
        }
        Click(*dialog, D::kIdSbDefaults, false);
        EXPECT_NEAR(Shown(*dialog, D::kIdSbBending[0]), 512.0 / 3, 1e-3) << "clearing the box keeps the values";
        EXPECT_TRUE(dialog->FindWindow(D::kIdSbBending[0])->IsEnabled());
        dialog->Destroy();
        PumpEvents({}, 100);
    }
    {
        CGenericBuilding record = model.GetGenericBuilding(1);
        // The record and its properties are copies, so the changed properties have to be set back
        // into the record, and the model's own building is left alone.
        CBuildingDamageProperties p = record.GetBuildingDamageProperties();
        p.SetDefaultProperties(true);
        record.SetBuildingDamageProperties(p);
        D::CGenericBuildingDialogLogic logic(1, record, model, units);
        auto* dialog = new D::CDlgGenericBuilding(session.Frame(), logic);
        dialog->Show();
        PumpEvents({}, 200);
        // The record starts with the defaults on, so each of the three clicks is a real change.
        // The last one leaves the building's own boxes visible, which the edits below type into.
        for (const bool defaults : {false, true, false})
        {
            Click(*dialog, D::kIdGbDefaults, defaults);
            for (std::size_t i = 0; i < 6; ++i)
            {
                EXPECT_EQ(dialog->FindWindow(D::kIdGbBending[i])->IsShown(), !defaults) << i;
                EXPECT_EQ(dialog->FindWindow(D::kIdGbBending[i])->IsEnabled(), !defaults) << i;
                EXPECT_EQ(dialog->FindWindow(D::kIdGbPlaceholders[i])->IsShown(), defaults) << i;
            }
        }
        EXPECT_EQ(Shown(*dialog, D::kIdGbBending[0]), 0) << "a generic building's defaults give 0 when cleared";

        // A name, property or strain-set change reads every box back: one left without a
        // number is reported at once, on that box, and typing a number ends it.
        struct SEdit
        {
            int id;
            const char* text;
            std::vector<std::string> messages;
            // Zero means that the focus is not checked for this edit.
            int focus;
        };
        // The edits build on each other in one dialog. The name in the second is fine, yet the
        // Poisson box emptied by the first is still reported, until the third gives it a number.
        const SEdit edits[] = {
            {D::kIdGbPoisson, "", {"Please enter a number."}, D::kIdGbPoisson},
            {D::kIdGbName, "Terrace", {"Please enter a number."}, D::kIdGbPoisson},
            {D::kIdGbPoisson, "0.3", {}, 0},
            {D::kIdGbBending[2], "x", {"Please enter a number."}, D::kIdGbBending[2]},
            {D::kIdGbBending[2], "0.5", {}, 0},
            {D::kIdGbInterval, "", {}, 0}, // the transect boxes are read on OK only
        };
        for (const SEdit& e : edits)
        {
            // Cleared before every edit, so that the list compared below holds only the messages
            // this edit caused.
            prompts.Clear();
            Type(*dialog, e.id, e.text);
            PumpEvents({}, 100);
            EXPECT_EQ(prompts.MessageTexts(), e.messages) << e.id << " " << e.text;
            if (e.focus != 0)
            {
                EXPECT_EQ(wxWindow::FindFocus(), dialog->FindWindow(e.focus)) << e.id << " " << e.text;
            }
        }
        // OK was never pressed: the values reached the logic through the reading back that the
        // edits set off.
        EXPECT_DOUBLE_EQ(logic.poisson, 0.3);
        EXPECT_EQ(logic.name, "Terrace");
        dialog->Destroy();
        PumpEvents({}, 100);
    }

    // OK with a failing check: the message, the focus on the offending box, the dialog open.
    struct SRefusal
    {
        const char* what;
        std::function<wxDialog*()> open;
        std::vector<std::pair<int, const char*>> typed;
        const char* message;
        int focus;
    };
    // Each case on a dialog opened afresh on the stored record.
    std::optional<D::CSpecificBuildingDialogLogic> specific;
    // The logic objects live out here because the dialogs work on them by reference after the
    // opening lambda has returned. Each emplace replaces the previous logic, so the dialog using
    // it must have been destroyed by then.
    std::optional<D::CGenericBuildingDialogLogic> generic;
    std::optional<D::CDamageCategoryStrainsDialogLogic> strains;
    const auto openSpecific = [&]() -> wxDialog* {
        specific.emplace(1, model.GetSpecificBuilding(1), model, units);
        return new D::CDlgSpecificBuilding(session.Frame(), *specific);
    };
    const auto openGeneric = [&]() -> wxDialog* {
        generic.emplace(1, model.GetGenericBuilding(1), model, units);
        return new D::CDlgGenericBuilding(session.Frame(), *generic);
    };
    const auto openStrains = [&]() -> wxDialog* {
        strains.emplace(1, CDamageCategoryStrains());
        return new D::CDlgDamageCategoryStrainsData(session.Frame(), *strains);
    };
    // The strain cases also fix the order of the checks: 0.001 followed by -0.002 is both negative
    // and a decrease, and the negative value is the one reported, on its own box. For 0.002
    // followed by 0.001 the focus goes to the first box of the pair.
    const SRefusal refusals[] = {
        {"start after end", openSpecific,
         {{D::kIdSbStart, "5"}, {D::kIdSbEnd, "3"}},
         "Start Distance Along Line must not be greater than End Distance Along Line.", D::kIdSbStart},
        {"offsets", openSpecific,
         {{D::kIdSbOffsets, "0,1.5,x"}}, "Invalid Input of Vertical Offsets", 0},
        {"transect interval", openGeneric,
         {{D::kIdGbInterval, "-1"}}, "Transect Interval must not be negative.", D::kIdGbInterval},
        {"L/H", openGeneric,
         {{D::kIdGbLOverH, "0.5,x"}}, "Invalid Input of L/H values", 0},
        {"negative limit first", openStrains,
         {{D::kIdDcsLimits[0], "0.001"}, {D::kIdDcsLimits[1], "-0.002"}, {D::kIdDcsLimits[2], "0.003"},
          {D::kIdDcsLimits[3], "0.004"}},
         "Damage Category Strain values must not be negative.", D::kIdDcsLimits[1]},
        {"decreasing limit", openStrains,
         {{D::kIdDcsLimits[0], "0.002"}, {D::kIdDcsLimits[1], "0.001"}, {D::kIdDcsLimits[2], "0.003"},
          {D::kIdDcsLimits[3], "0.004"}},
         "Damage Category Strain values must not decrease with increasing category.", D::kIdDcsLimits[0]},
    };
    for (const SRefusal& r : refusals)
    {
        wxDialog* dialog = r.open();
        dialog->Show();
        PumpEvents({}, 200);
        for (const auto& [id, text] : r.typed)
        {
            Type(*dialog, id, text);
        }
        // Typing can raise messages by itself, so they are dropped here and only those of the OK
        // step are compared.
        prompts.Clear();
        // These are the two steps wxWidgets takes when OK is pressed, in the same order. Either
        // may refuse, and the transfer is not tried after a failed validation.
        EXPECT_FALSE(dialog->Validate() && dialog->TransferDataFromWindow()) << r.what;
        EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{r.message}) << r.what;
        PumpEvents({}, 100);
        if (r.focus != 0)
        {
            EXPECT_EQ(wxWindow::FindFocus(), dialog->FindWindow(r.focus)) << r.what;
        }
        EXPECT_TRUE(dialog->IsShown()) << r.what;
        dialog->Destroy();
        // Lets the destruction finish before the next case replaces the logic this dialog was
        // using.
        PumpEvents({}, 100);
    }
}
