/*
 * Checks the rules of two dialogs, one for a stage and one for a stage property, without showing
 * either. Checking returns an optional failure carrying the message and the control to focus, and
 * an empty optional means that OK may close the dialog. The property tests work on a model of five
 * stages and one stored property, which they change between dialogs to see how the stage list and
 * the chosen position follow.
 */
#include "groundel/core/dialogs/StageDialogRules.h"
#include "groundelcal/model/GroundelData.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

namespace
{

using namespace Groundel::Dialogs;

const std::string kForm = "\n\nLists must take the form: \"1 11 12 to 72\"; \"all\"; or \"none\".";

TEST(StageDialog, ChecksInOrderWithTextsAndFocus)
{
    // Only the first failure is reported: a blank name wins over four bad lists, and the polygonal
    // list over the circular one. A name of one space is not blank, and an empty imported sets
    // list is accepted. The lists sit in the data as tunnels, polygonal, circular, imported sets,
    // which is not the order of the cases.
    struct Case
    {
        SStageDialogData data;
        std::string message; // empty: OK closes
        int focus;
    };
    const Case cases[] = {
        {{"1", "", "x", "x", "x", "x"}, "A blank entry is not acceptable for 'Name'.", kIdStageName},
        {{"1", " ", "1", "none", "all", ""}, "", 0},
        {{"1", "S", "1", "1 to", "bad", "1"}, "'Polygonal Excavations' contains an invalid list." + kForm,
         kIdStagePolygonal},
        {{"1", "S", "1", "1", "bad", "1"}, "'Circular Excavations' contains an invalid list." + kForm, kIdStageCircular},
        {{"1", "S", "0", "1", "1", "1"}, "'Tunnels' contains an invalid list." + kForm, kIdStageTunnels},
        {{"1", "S", "1", "1", "1", "2 x"}, "'Imported Displacement Sets' contains an invalid list." + kForm,
         kIdStageImportedSets},
    };
    for (const Case& c : cases)
    {
        const auto failure = CheckStageDialog(c.data);
        ASSERT_EQ(failure.has_value(), !c.message.empty()) << c.message;
        if (failure)
        {
            EXPECT_EQ(failure->text, c.message);
            EXPECT_EQ(failure->focusId, c.focus);
        }
    }
}

class StagePropertyDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"A", "B", "C", "D", "E"})
        {
            CStage s;
            s.SetName(name);
            // Inserting at one past the present count appends, so A to E become stages 1 to 5.
            model.InsertStage(model.NumActualStages(false, false) + 1, s);
        }
        CStageProperty p;
        p.SetStage(3);
        p.SetRefs(Tarvex::Data::CBasicList("1,2"));
        p.SetValues({10, 20});
        model.GetStageProperties().push_back(p);
    }
    GroundelData model;
    Tarvex::Data::CUnit units;
};

TEST_F(StagePropertyDialog, OpensOnTheStoredPropertyAndItsStage)
{
    CStagePropertyDialogLogic d(1, model, units);
    EXPECT_EQ(d.ref, "1");
    // Stages count from 1 and list positions from 0, so stored stage 3 is position 2, "C".
    EXPECT_EQ(d.stagePosition, 2);
    EXPECT_EQ(d.StageEntries()[2], "C");
    EXPECT_EQ(d.refs, "1 2");
    EXPECT_EQ(d.values, "10.000,20.000");
    EXPECT_TRUE(d.TunnelPropertyShown());
    EXPECT_EQ(d.UnitLabel(), "m");
    d.elementType = 1;
    EXPECT_FALSE(d.TunnelPropertyShown());
    EXPECT_TRUE(d.ExcavationPropertyShown());
    EXPECT_EQ(d.UnitLabel(), "m");
    EXPECT_EQ(d.Record().GetStage(), 3);

    // Only one property is stored, so reference 2 opens an empty new one, and its record keeps
    // stage -1 until a stage is chosen.
    CStagePropertyDialogLogic fresh(2, model, units);
    EXPECT_EQ(fresh.stagePosition, -1) << "a new property shows no stage";
    EXPECT_EQ(fresh.refs, "none");
    EXPECT_EQ(fresh.Record().GetStage(), -1);
}

TEST_F(StagePropertyDialog, StageListsForOneNoneAndSmoothedStages)
{
    CReEntrantCornerOptions o;
    o.SetReEntrantCornerSmoothing(true);
    model.SetReEntrantCornerOptions(o);
    // Stages A to C remain. Smoothed entries follow them in the list, so position 3 is the first
    // smoothed one and is stored as stage 4.
    model.DeleteStage(4, 5);
    CStagePropertyDialogLogic smoothed(1, model, units);
    EXPECT_EQ(smoothed.StageEntries(),
              (std::vector<std::string>{"A", "B", "C", "Base Model(Smoothed)", "A(Smoothed)", "B(Smoothed)"}));
    smoothed.stagePosition = 3;
    EXPECT_EQ(smoothed.Record().GetStage(), 4);

    model.DeleteStage(2, 3);
    // Stage 7 is far outside the one-entry list, which shows that the position does not come from
    // the stored stage here.
    model.GetStageProperty(1).SetStage(7);
    o.SetReEntrantCornerSmoothing(false);
    model.SetReEntrantCornerOptions(o);
    CStagePropertyDialogLogic single(1, model, units);
    EXPECT_EQ(single.StageEntries(), std::vector<std::string>{"A"});
    EXPECT_EQ(single.stagePosition, 0) << "one entry: chosen whatever the stored stage";

    model.DeleteStage(1);
    CStagePropertyDialogLogic none(1, model, units);
    EXPECT_EQ(none.StageEntries(), std::vector<std::string>{"1"});
}

TEST_F(StagePropertyDialog, ChecksOnOk)
{
    CStagePropertyDialogLogic d(1, model, units);
    const std::string values = "Values must be single or comma-separated numbers, e.g. \"10\" or \"10, 20.000, 15.0\"";
    struct Case
    {
        const char* refs;
        const char* values;
        std::string message;
        int focus;
    };
    // The references are checked before the values: a blank reference hides the bad value "x", and
    // "1 to" hides a blank value. The text "nan" is refused even though number parsers often
    // accept it.
    const Case cases[] = {
        {"", "x", "A blank entry is not acceptable for 'Element Refs.'.", kIdPropertyRefs},
        {"1 to", "", "'Ref(s)' contains an invalid list." + kForm, kNoFocusMove},
        {"all", "", "A blank entry is not acceptable for 'Value(s)'.", kIdPropertyValues},
        {"all", "10;20", values, kIdPropertyValues},
        {"all", "nan", values, kIdPropertyValues},
        {"all", "10, 20.000, 15.0", "", 0},
    };
    for (const Case& c : cases)
    {
        d.refs = c.refs;
        d.values = c.values;
        const auto failure = d.Check();
        ASSERT_EQ(failure.has_value(), !c.message.empty()) << c.refs << "|" << c.values;
        if (failure)
        {
            EXPECT_EQ(failure->text, c.message);
            EXPECT_EQ(failure->focusId, c.focus);
        }
    }
    // The dialog is shared by the cases, so it still holds the text of the last one, and that text
    // is what gets parsed into 10, 20 and 15. Another case added at the end would change this
    // result.
    EXPECT_EQ(d.Record().GetValues(), (std::vector<double>{10, 20, 15}));
}

} // namespace
