// The utility tables as a user reaches them: each opened by its command on a sample model, a
// row typed, the model checked; pictures of the specific utilities and acceptance criteria
// tables and of the specific utility dialog.

#include "groundel/core/ids/Commands.h"
#include "TestPaths.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/dialogs/RailDialogs.h"
#include "groundel/gui/dialogs/UtilityDialogs.h"
#include "groundel/gui/tables/TableGrid.h"
#include "groundel/gui/tables/TableGridView.h"
#include "tvwin/core/PromptService.h"

#include "groundel/testsupport/DialogDriving.h"
#include "groundel/testsupport/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;

// Drives the utility tables and their dialogs through a live session, in two tests that each open
// their own. The first opens four tables by command number, types a new row in each, moves to
// record 1 and then reads the model. Its rows build on one another: the specific utility names the
// dimension and the criteria typed before it, and the dialogs opened afterwards show those same
// records. The second test works on dialogs it builds directly, feeding events and OK attempts to
// them and reading the outcome from each dialog's logic or data object. In both, the prompt scope
// goes in before any table or dialog opens, so messages reach the script.
TEST(UtilityTablesWindow, OpenByTheirCommandsAndTakeTypedRows)
{
    // The session works on its own copy of the sample.
    GroundelGuiTest::CProgramSession session("utility-tables");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts; // OK to any results question, nothing modal
    // Declared after the prompts it refers to, so it is destroyed before them when the test ends
    // or an ASSERT returns early.
    Tarvex::TvWin::CPromptScope scope(prompts);
    // wxImage can write PNG files only once the PNG handler is registered, so this precedes the
    // pictures.
    wxInitAllImageHandlers();
    GroundelData& model = doc->Data();

    // Utility dimensions: a new section typed.
    auto* dimensions = GroundelGuiTest::OpenTableByCommand(session, 31677, "CTableUtilitiesDimensions");
    ASSERT_NE(dimensions, nullptr);
    EXPECT_EQ(dimensions->ViewTitle(), "Utility Dimensions");
    auto& dimensionTable = *dimensions->Table();
    // Records count from 1, so one past the count addresses the new row: with 4 sections, d is 5,
    // and the model must hold 5 once the row is entered. The number is taken before typing,
    // because the count changes afterwards.
    const int d = model.NumUtilityDimensions() + 1;
    ASSERT_TRUE(dimensionTable.TypeCell(d, 1, "DN 225 trunk"));
    // Moving to another record ends the edit of the new row. The model is checked after this step,
    // not straight after the typing.
    ASSERT_TRUE(dimensionTable.GotoRecord(1));
    ASSERT_EQ(model.NumUtilityDimensions(), d);
    EXPECT_EQ(model.GetUtilityDimension(d).GetName(), "DN 225 trunk");

    // Acceptance criteria: a new set typed, its tensile strain switched off.
    auto* criteria = GroundelGuiTest::OpenTableByCommand(session, 31678, "CTableAcceptanceCriteria");
    ASSERT_NE(criteria, nullptr);
    auto& criteriaTable = *criteria->Table();
    const int c = model.NumAcceptanceCriteria() + 1;
    ASSERT_TRUE(criteriaTable.TypeCell(c, 1, "Clay, spigot joints"));
    // The column takes a word, while the model is asked for a flag. The criteria dialog further
    // down relies on this "No" as well, since it expects the tensile strain box to be disabled.
    ASSERT_TRUE(criteriaTable.TypeCell(c, 10, "No"));
    ASSERT_TRUE(criteriaTable.GotoRecord(1));
    PumpEvents({}, 300);
    ASSERT_EQ(model.NumAcceptanceCriteria(), c);
    EXPECT_FALSE(model.GetAcceptanceCriteria(c).IsAllowableStrain_Tension_Used());
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(criteria->Grid(), "acceptance-criteria-table.png"));

    // Specific utilities: a new pipe on the new section and criteria.
    auto* specific = GroundelGuiTest::OpenTableByCommand(session, 31680, "CTableSpecificUtilities");
    ASSERT_NE(specific, nullptr);
    auto& specificTable = *specific->Table();
    const int s = model.NumSpecificUtilities() + 1;
    ASSERT_TRUE(specificTable.TypeCell(s, 1, "Water main"));
    // The section and the criteria are typed by name, but the model is expected to hold their
    // record numbers, d and c. Both texts must therefore match the names typed in the two earlier
    // tables.
    ASSERT_TRUE(specificTable.TypeCell(s, 4, "DN 225 trunk"));
    ASSERT_TRUE(specificTable.TypeCell(s, 5, "Clay, spigot joints"));
    ASSERT_TRUE(specificTable.TypeCell(s, 13, "25"));
    ASSERT_TRUE(specificTable.GotoRecord(1));
    PumpEvents({}, 300);
    ASSERT_EQ(model.NumSpecificUtilities(), s);
    EXPECT_EQ(model.GetSpecificUtility(s).GetDimension(), d);
    EXPECT_EQ(model.GetSpecificUtility(s).GetCriteria(), c);
    // The cell takes the length in the units on display and the model keeps it divided by the
    // conversion factor. With a factor of 1000, a typed 25 would be stored as 0.025.
    EXPECT_DOUBLE_EQ(model.GetSpecificUtility(s).GetLineEnd(), 25 / doc->Files().Units().Conversion(Tarvex::dimLength));
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(specific->Grid(), "specific-utilities-table.png"));

    // Generic utilities: a new one typed.
    auto* generic = GroundelGuiTest::OpenTableByCommand(session, 31729, "CTableGenericUtilities");
    ASSERT_NE(generic, nullptr);
    auto& genericTable = *generic->Table();
    const int g = model.NumGenericUtilities() + 1;
    ASSERT_TRUE(genericTable.TypeCell(g, 1, "Sewer"));
    ASSERT_TRUE(genericTable.TypeCell(g, 9, "15"));
    ASSERT_TRUE(genericTable.GotoRecord(1));
    ASSERT_EQ(model.NumGenericUtilities(), g);
    EXPECT_EQ(model.GetGenericUtility(g).GetDispPoints(), 15);
    // Checks that the typing left something to undo, without fixing how many entries four new rows
    // produce.
    EXPECT_GT(doc->UndoManager().NumEntries(), 0);

    {
        Groundel::Dialogs::CSpecificUtilityDialogLogic logic(s, model.GetSpecificUtility(s), model,
                                                            doc->Files().Units());
        auto* dialog = new Groundel::Dialogs::CDlgUtilityData(session.Frame(), logic);
        dialog->Show();
        PumpEvents({}, 600);
        // The new pipe was given no displacement data type, and the dialog is expected to open on
        // the line choice: line list enabled, polyline list disabled. The line length is shown for
        // information and stays disabled.
        EXPECT_TRUE(dialog->FindWindow(Groundel::Dialogs::kIdUtilityLine)->IsEnabled());
        EXPECT_FALSE(dialog->FindWindow(Groundel::Dialogs::kIdUtilityPolyline)->IsEnabled());
        EXPECT_FALSE(dialog->FindWindow(Groundel::Dialogs::kIdUtilityLineLength)->IsEnabled());
        auto* dimension = wxDynamicCast(dialog->FindWindow(Groundel::Dialogs::kIdUtilityDimension), wxChoice);
        ASSERT_NE(dimension, nullptr);
        // The record holds the section as number d, so finding its name here shows that the dialog
        // turned the number back into the right list entry.
        EXPECT_EQ(dimension->GetStringSelection(), "DN 225 trunk");
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "utility-dialog.png").IsOk());
        dialog->Destroy();
    }
    {
        Groundel::Dialogs::CAccCriteriaDialogLogic logic(c, model.GetAcceptanceCriteria(c), doc->Files().Units());
        auto* dialog = new Groundel::Dialogs::CDlgAccCriteriaParametersData(session.Frame(), logic);
        dialog->Show();
        PumpEvents({}, 400);
        // Box 1069 holds the tensile strain value. It is disabled because row c was typed with
        // "No" in column 10.
        EXPECT_FALSE(dialog->FindWindow(1069)->IsEnabled()) << "the tensile strain is not used";
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "acceptance-criteria-dialog.png").IsOk());
        dialog->Destroy();
    }
    {
        Groundel::Dialogs::CGenericUtilityDialogLogic logic(g, model.GetGenericUtility(g), model,
                                                           doc->Files().Units());
        auto* dialog = new Groundel::Dialogs::CDlgGenericUtilityData(session.Frame(), logic);
        dialog->Show();
        PumpEvents({}, 400);
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "generic-utility-dialog.png").IsOk());
        dialog->Destroy();
    }
    {
        // This dialog takes a plain data structure instead of a logic object, so the values are
        // made up here and do not come from the model.
        Groundel::Dialogs::SUtilityDimensionDialogData data{"1", "DN 150", 150, 6, "mm"};
        auto* dialog = new Groundel::Dialogs::CDlgUtilityDimension(session.Frame(), data);
        dialog->Show();
        // Both dialogs are shown before the events are pumped, so one wait serves both pictures.
        // Nothing touches the options, so Neglect() must hand back the true given here.
        auto* options = new Groundel::Dialogs::CDlgUtilityStrainCalcOptions(session.Frame(), true);
        options->Show();
        PumpEvents({}, 400);
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "utility-dimension-dialog.png").IsOk());
        EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(options, "utility-strain-options-dialog.png").IsOk());
        EXPECT_TRUE(options->Neglect());
        dialog->Destroy();
        options->Destroy();
    }
    // Destroy() on a top-level window queues it for deletion in idle time. This last round of
    // events gives that a chance to happen while the session still exists.
    PumpEvents({}, 200);
}

// What the utility dialogs do on their own events: the jointed choice enabling the pipe length,
// the data type radios the line or polyline lists, a newly chosen line or polyline its length,
// each criteria check its own box; and OK refusing in the order of the checks.
TEST(UtilityDialogsWindow, HandlersAndOkOfTheirDialogs)
{
    GroundelGuiTest::CProgramSession session("utility-dialogs");
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    // Const because this test changes nothing in the model itself: edits stay in the dialogs'
    // logic objects, and the results are read from there.
    const GroundelData& model = doc->Data();
    const Tarvex::Data::CUnit& units = doc->Files().Units();
    // Factor from stored to displayed lengths: model values are multiplied by it to get the
    // expected text, and typed values are divided by it to get the expected record.
    const double f = units.Conversion(Tarvex::dimLength);
    namespace D = Groundel::Dialogs;
    using GroundelGuiTest::ChooseIn;
    using GroundelGuiTest::ClickRadio;
    using GroundelGuiTest::TypeIn;

    {
        ASSERT_GE(model.NumSpecificUtilities(), 1);
        const CSpecificUtility& stored = model.GetSpecificUtility(1);
        // The table of cases below starts from line data, so a sample whose first utility used
        // another type would make its first row meaningless.
        ASSERT_EQ(stored.GetDisplacementDataType(), CSpecificUtility::DISPLACEMENT_LINE);
        D::CSpecificUtilityDialogLogic logic(1, stored, model, units);
        D::CDlgUtilityData dialog(session.Frame(), logic);
        const auto enabled = [&dialog](int id) { return dialog.FindWindow(id)->IsEnabled(); };
        auto* length = wxDynamicCast(dialog.FindWindow(D::kIdUtilityLineLength), wxTextCtrl);
        ASSERT_NE(length, nullptr);
        // Taken before any event, as the reference for the cases below, none of which may alter
        // the length.
        const wxString lineLength = length->GetValue();
        struct Case
        {
            std::function<void()> act;
            bool pipe, line, polyline;
        };
        // The cases run in order on one dialog, each from the state the previous one left. The
        // first does nothing and checks the opening state. The fourth switches the pipe length
        // back on while the polyline radio is still chosen, so it expects pipe and polyline
        // together; the last returns to line data, which the final record check relies on.
        const Case cases[] = {
            {[] {}, true, true, false},
            {[&] { ChooseIn(dialog.FindWindow(D::kIdUtilityJointed), 0); }, false, true, false},
            {[&] { ClickRadio(dialog.FindWindow(D::kIdUtilityPolylineRadio)); }, false, false, true},
            {[&] { ChooseIn(dialog.FindWindow(D::kIdUtilityJointed), 1); }, true, false, true},
            {[&] { ClickRadio(dialog.FindWindow(D::kIdUtilityLineRadio)); }, true, true, false},
        };
        for (const Case& c : cases)
        {
            c.act();
            EXPECT_EQ(enabled(D::kIdUtilityPipeLength), c.pipe);
            EXPECT_EQ(enabled(D::kIdUtilityLine), c.line);
            for (int id : {D::kIdUtilityPolyline, D::kIdUtilityPullout, D::kIdUtilityStrain})
            {
                EXPECT_EQ(enabled(id), c.polyline) << id;
            }
            EXPECT_FALSE(enabled(D::kIdUtilityLineLength));
            EXPECT_EQ(length->GetValue(), lineLength) << "only a new line or polyline changes the length";
        }
        // List entries count from 0 and model lines from 1, hence l - 1. The loop leaves the last
        // line selected, and the record read after OK must carry that number.
        for (int l = 1; l <= model.NumDisplacementLines(false); ++l)
        {
            ChooseIn(dialog.FindWindow(D::kIdUtilityLine), l - 1);
            EXPECT_EQ(length->GetValue(), D::NumberText(model.GetDisplacementLineLengthInPlan(l) * f)) << l;
        }
        // The length follows the polyline list even though line data is the chosen type. Without
        // any polyline in the model, the expected text is that of 0.
        ChooseIn(dialog.FindWindow(D::kIdUtilityPolyline), 0);
        EXPECT_EQ(length->GetValue(), D::NumberText(model.NumDisplacementPolylines(false) >= 1
                                                        ? model.GetDisplacementPolylineLength(1) * f
                                                        : 0.0));

        // The names and the distances read every box as they are typed; the pipe length does not.
        const std::vector<std::string> number{"Please enter a number."};
        // Each entry gives a box, the text typed and the messages expected at once. The "y" in the
        // pipe length passes silently and is reported when the name is typed next; the "3" repairs
        // it silently, so the sub-utility name then reads cleanly. The empty end distance counts
        // as not a number.
        GroundelGuiTest::TypeInTurn(dialog,
                                    {{D::kIdUtilityStart, "x", number},
                                     {D::kIdUtilityStart, "5", {}},
                                     {D::kIdUtilityPipeLength, "y", {}},
                                     {D::kIdUtilityName, "Main", number},
                                     {D::kIdUtilityPipeLength, "3", {}},
                                     {D::kIdSubUtilityName, "S", {}},
                                     {D::kIdUtilityEnd, "", number}},
                                    prompts);
        EXPECT_EQ(logic.name, "Main");
        EXPECT_DOUBLE_EQ(logic.start, 5);
        // The inner function copies the three pointers, since it runs long after the outer call
        // has returned. They point at string literals, which last for the whole program.
        const auto fill = [](const char* start, const char* end, const char* pipe)
        {
            return [=](D::CDlgUtilityData& d)
            {
                TypeIn(d.FindWindow(D::kIdUtilityStart), start);
                TypeIn(d.FindWindow(D::kIdUtilityEnd), end);
                TypeIn(d.FindWindow(D::kIdUtilityPipeLength), pipe);
            };
        };
        GroundelGuiTest::COkSteps<D::CDlgUtilityData> ok;
        // Each step fills the boxes, names the messages OK must give and says whether it is
        // refused. From 0 to 2 the utility is 2 long, so a pipe segment of 3 is refused; with an
        // end of 4 the same segment passes.
        ok.steps = {
            {fill("-1", "5", "1"), {"Start Distance Along Line must not be negative."}, true},
            {fill("1", "-5", "1"), {"End Distance Along Line must not be negative."}, true},
            {fill("10", "5", "1"), {"Start Distance Along Line must not be greater than End Distance Along Line."}, true},
            {fill("0", "2", "3"), {"Pipe Segment Length must not be greater than Utility Length."}, true},
            {fill("0", "x", "3"), {"Please enter a number."}, true},
            {fill("0", "4", "3"), {}, false},
        };
        ok.Run(dialog, prompts);
        const CSpecificUtility u = logic.GetSpecificUtility();
        EXPECT_DOUBLE_EQ(u.GetLineEnd(), 4 / f);
        EXPECT_DOUBLE_EQ(u.GetPipeLength(), 3 / f);
        EXPECT_EQ(u.GetDisplacementDataType(), CSpecificUtility::DISPLACEMENT_LINE);
        EXPECT_EQ(u.GetDisplacementLine(), model.NumDisplacementLines(false)) << "the last line chosen";
    }
    {
        ASSERT_GE(model.NumGenericUtilities(), 1);
        D::CGenericUtilityDialogLogic logic(1, model.GetGenericUtility(1), model, units);
        D::CDlgGenericUtilityData dialog(session.Frame(), logic);
        for (int jointed : {0, 1})
        {
            ChooseIn(dialog.FindWindow(D::kIdGenericJointed), jointed);
            EXPECT_EQ(dialog.FindWindow(D::kIdUtilityPipeLength)->IsEnabled(), jointed == 1);
        }
        // The name and the lists read every box; typing in a number box reads nothing.
        GroundelGuiTest::TypeInTurn(dialog,
                                    {{D::kIdGenericInterval, "x", {}},
                                     {D::kIdGenericName, "G", {"Please enter a number."}},
                                     {D::kIdGenericInterval, "5", {}},
                                     {D::kIdGenericPoints, "2.5", {}}},
                                    prompts);
        // Drops earlier messages so that the comparison sees just the one caused by the list
        // choice. 2.5 is a number, but the points box wants an integer, hence the different text.
        prompts.Clear();
        ChooseIn(dialog.FindWindow(D::kIdUtilityDimension), 0);
        EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"Please enter an integer."});
        GroundelGuiTest::TypeInTurn(dialog, {{D::kIdGenericPoints, "4", {}}, {D::kIdGenericName, "H", {}}}, prompts);
        EXPECT_EQ(logic.points, 4);
        EXPECT_DOUBLE_EQ(logic.interval, 5);
        const auto fill = [](const char* interval, const char* length, const char* points)
        {
            return [=](D::CDlgGenericUtilityData& d)
            {
                TypeIn(d.FindWindow(D::kIdGenericInterval), interval);
                TypeIn(d.FindWindow(D::kIdGenericLength), length);
                TypeIn(d.FindWindow(D::kIdGenericPoints), points);
            };
        };
        GroundelGuiTest::COkSteps<D::CDlgGenericUtilityData> ok;
        // The first step has three negative values and expects one message, which fixes the order:
        // interval, length, points. Each later step repairs the box just reported. An interval of
        // 0 is accepted, as just negative values are refused.
        ok.steps = {
            {fill("-5", "-1", "-1"), {"Transect Interval must not be negative."}, true},
            {fill("5", "-1", "-1"), {"Transect Length must not be negative."}, true},
            {fill("5", "1", "-1"), {"Number of Displacement points must not be negative."}, true},
            {fill("5", "1", "2.5"), {"Please enter an integer."}, true},
            {fill("0", "1", "2"), {}, false},
        };
        ok.Run(dialog, prompts);
        EXPECT_EQ(logic.GetGenericUtility().GetDispPoints(), 2);
        // Zero is the same in any unit, so no conversion factor is needed here.
        EXPECT_DOUBLE_EQ(logic.GetGenericUtility().GetInterval(), 0);
    }
    {
        ASSERT_GE(model.NumAcceptanceCriteria(), 1);
        D::CAccCriteriaDialogLogic logic(1, model.GetAcceptanceCriteria(1), units);
        D::CDlgAccCriteriaParametersData dialog(session.Frame(), logic);
        // The two id lists run in parallel: entry c of one switches entry c of the other. Every
        // check is left at 1, "used", and the first OK step needs that for its negative strain to
        // be refused.
        for (std::size_t c = 0; c < D::kIdCriterionChecks.size(); ++c)
        {
            for (int check : {0, 1})
            {
                ChooseIn(dialog.FindWindow(D::kIdCriterionChecks[c]), check);
                EXPECT_EQ(dialog.FindWindow(D::kIdCriterionValues[c])->IsEnabled(), check == 1) << c;
            }
        }
        for (int factor : D::kIdFactors)
        {
            EXPECT_TRUE(dialog.FindWindow(factor)->IsEnabled()) << factor;
        }
        GroundelGuiTest::COkSteps<D::CDlgAccCriteriaParametersData> ok;
        // The steps add up on one dialog. First strain -1 and pullout factor -0.5 are both wrong,
        // and the strain is reported. Switching the strain off leaves its -1 in the box unchecked,
        // so the pullout factor comes up next. With that at 0, the rotation factor is refused; at
        // 0.5 OK passes, although the rotation threshold is still -0.5.
        ok.steps = {
            {[](D::CDlgAccCriteriaParametersData& d)
             {
                 TypeIn(d.FindWindow(1069), "-1"); // tensile strain, used
                 TypeIn(d.FindWindow(1088), "-0.5"); // axial pullout factor
             },
             {"Allowable strain in tension must not be negative."},
             true},
            {[](D::CDlgAccCriteriaParametersData& d) { ChooseIn(d.FindWindow(1076), 0); },
             {"Axial pullout factor must not be negative."},
             true},
            {[](D::CDlgAccCriteriaParametersData& d)
             {
                 TypeIn(d.FindWindow(1088), "0");
                 TypeIn(d.FindWindow(1075), "-0.5"); // rotation factor
                 TypeIn(d.FindWindow(1071), "-0.5"); // rotation threshold: no check of its own
             },
             {"Rotation factor must not be negative."},
             true},
            {[](D::CDlgAccCriteriaParametersData& d) { TypeIn(d.FindWindow(1075), "0.5"); }, {}, false},
        };
        ok.Run(dialog, prompts);
        const CAcceptanceCriteria c = logic.GetAcceptanceCriteria();
        EXPECT_FALSE(c.IsAllowableStrain_Tension_Used());
        EXPECT_DOUBLE_EQ(c.GetRotationFactor(), 0.5);
        EXPECT_DOUBLE_EQ(c.GetRotation_Threshold(), -0.5);
    }
    {
        // The dialog writes its results back into this structure, which is declared first so that
        // it outlives the dialog.
        D::SUtilityDimensionDialogData data{"1", "DN 150", 150, 6, "mm"};
        D::CDlgUtilityDimension dialog(session.Frame(), data);
        // Here typing in any of the three boxes reads them all: the name "DN 10" draws a message
        // because the wall box is still empty, and the "2" clears it.
        GroundelGuiTest::TypeInTurn(dialog,
                                    {{D::kIdDimensionInternal, "x", {"Please enter a number."}},
                                     {D::kIdDimensionInternal, "10", {}},
                                     {D::kIdDimensionWall, "", {"Please enter a number."}},
                                     {D::kIdDimensionName, "DN 10", {"Please enter a number."}},
                                     {D::kIdDimensionWall, "2", {}}},
                                    prompts);
        const auto fill = [](const char* internal, const char* wall)
        {
            return [=](D::CDlgUtilityDimension& d)
            {
                TypeIn(d.FindWindow(D::kIdDimensionInternal), internal);
                TypeIn(d.FindWindow(D::kIdDimensionWall), wall);
            };
        };
        GroundelGuiTest::COkSteps<D::CDlgUtilityDimension> ok;
        // With both values at -1 the diameter is reported first; once it is 0, the wall thickness
        // is. Zero passes for both.
        ok.steps = {
            {fill("-1", "-1"), {"Internal Diameter must not be negative."}, true},
            {fill("0", "-1"), {"Wall Thickness must not be negative."}, true},
            {fill("0", "0"), {}, false},
        };
        ok.Run(dialog, prompts);
        EXPECT_DOUBLE_EQ(data.internalDiameter, 0);
    }
}
