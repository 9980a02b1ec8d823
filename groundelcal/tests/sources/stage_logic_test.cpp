/*
 * Checks the stage logic of GroundelData: how stages are counted, numbered, named and searched,
 * and what their edits leave in the undo log. With n stages, index 0 is the base model and 1 to n
 * are the stages; with corner smoothing on, n + 1 is the smoothed base and the following indices
 * are the smoothed twins, which share the stage records. Most tests start from the same three
 * stages, of which the second is disabled. The undo tests compare the resulting stage names with
 * the exact sequence of log entries, and the last test looks for stages and stage properties that
 * name given tunnels.
 */
#include "groundelcal/model/GroundelData.h"

#include <gtest/gtest.h>

using Tarvex::CUndoRedoManager;
using Tarvex::Data::CBasicList;
using Tarvex::Data::Key;
using Tarvex::Data::KeyValue;

namespace
{

// The id that undo entries about stages carry, to be compared with LogLine::id.
constexpr int kStages = KeyValue(Key::Stages);

// The tunnel list is a text such as "1,3", "2-4" or "all"; the empty default puts no tunnel in the
// stage.
CStage MakeStage(const std::string& name, const char* tunnels = "", bool enabled = true)
{
    CStage s;
    s.SetName(name);
    s.SetTunnels(CBasicList(tunnels));
    s.SetEnabled(enabled);
    return s;
}

void SetSmoothing(GroundelData& model, bool on)
{
    CReEntrantCornerOptions o;
    o.SetReEntrantCornerSmoothing(on);
    model.SetReEntrantCornerOptions(o);
}

// Three stages "Dig", "Prop", "Fill"; stage 2 disabled.
GroundelData ThreeStages(bool smoothing)
{
    // A new model has no stages, so each SetStage names the number just past the end and appends.
    // The calls must stay in ascending order.
    GroundelData model;
    model.SetStage(1, MakeStage("Dig", "1,3"));
    model.SetStage(2, MakeStage("Prop", "all", false));
    model.SetStage(3, MakeStage("Fill", "2-4"));
    SetSmoothing(model, smoothing);
    return model;
}

// The base model is not in GetStages(), so the names start with stage 1.
std::vector<std::string> StageNames(const GroundelData& model)
{
    std::vector<std::string> names;
    for (const CStage& s : model.GetStages())
        names.push_back(s.GetName());
    return names;
}

// A plain copy of one undo entry that can be compared with ==. The logged object is reduced to its
// name.
struct LogLine
{
    int id;
    int number;
    int count;
    std::string stage; // name of the logged stage, empty when none
    bool operator==(const LogLine&) const = default;
};

std::vector<LogLine> Log(const CUndoRedoManager& undo)
{
    std::vector<LogLine> lines;
    for (const auto& e : undo.Entries())
    {
        // An entry without an object, or with one that is no stage, gives a null pointer here and
        // so an empty name.
        const auto* stage = dynamic_cast<const CStage*>(e.entity.get());
        lines.push_back({e.id, e.number, e.count, stage ? stage->GetName() : std::string()});
    }
    return lines;
}

} // namespace

TEST(StageLogic, CountsWithAndWithoutSmoothing)
{
    for (bool smoothing : {false, true})
    {
        SCOPED_TRACE(smoothing);
        const GroundelData model = ThreeStages(smoothing);
        // Smoothing doubles what NumStages counts, while NumActualStages stays the same.
        const int f = smoothing ? 2 : 1;
        // The first argument adds the base model, the second leaves out disabled stages: 1 + 3 = 4
        // here, and 2 in the next line, since "Prop" is disabled.
        EXPECT_EQ(model.NumActualStages(true, false), 4);
        EXPECT_EQ(model.NumActualStages(false, true), 2);
        EXPECT_EQ(model.NumStages(true, false), 4 * f);
        EXPECT_EQ(model.NumStages(false, false), 3 * f);
        EXPECT_EQ(model.NumStages(true, true), 3 * f);
        EXPECT_EQ(model.StageExists(3), true);
        EXPECT_EQ(model.StageExists(6), smoothing);
        EXPECT_FALSE(model.StageExists(0));
        EXPECT_FALSE(model.StageExists(7));
        EXPECT_TRUE(model.IsBaseStage(0));
        EXPECT_TRUE(model.IsBaseStage(4));
        EXPECT_FALSE(model.IsBaseStage(5));
        // The longest stage names have 4 letters and "(Smoothed)" adds 10, which makes 14. The
        // suffix is counted even with smoothing off, and the base model, whose smoothed name has
        // 20, is not.
        EXPECT_EQ(model.MaxStageNameLength(), 14);
    }
}

TEST(StageLogic, StageRecordsOfSmoothedIndices)
{
    GroundelData model = ThreeStages(true);
    EXPECT_EQ(model.GetStage(2).GetName(), "Prop");
    // With three stages the smoothed base is 4, so index 6 is the twin of stage 6 - 4 = 2.
    EXPECT_EQ(model.GetStage(6).GetName(), "Prop");
    // With the flag set the same number means another stage, one further on; the two ways of
    // numbering must not be mixed.
    EXPECT_EQ(model.GetStage(6, true).GetName(), "Fill");
    // Stage 7 is the twin of stage 3 and not a copy: renaming it renames the stage itself.
    model.GetStage(7).SetName("Backfill");
    EXPECT_EQ(model.GetStage(3).GetName(), "Backfill");

    EXPECT_EQ(model.GetBaseStageIndex(), 0);
    // The smoothed base at index 4 is used when smoothing and the smoothed display are both on.
    // Switching smoothing off is enough to return to 0, though the display flag is still set.
    model.GetGraphicSettings().SetSmoothed(true);
    EXPECT_EQ(model.GetBaseStageIndex(), 4);
    SetSmoothing(model, false);
    EXPECT_EQ(model.GetBaseStageIndex(), 0);
}

TEST(StageLogic, EnabledStageIndices)
{
    const GroundelData model = ThreeStages(false);
    // Stage 2 is disabled, so the second enabled stage is stage 3. A result of 0 means the base
    // model, but is also the answer for a number out of range.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 0}, {4, 0}, {-1, 0}};
    for (const auto& [enabled, stage] : cases)
        EXPECT_EQ(model.GetStageIndexFromEnabledStageIndex(enabled), stage) << enabled;
}

TEST(StageLogic, NamesAndDescriptions)
{
    const GroundelData model = ThreeStages(true);
    const std::pair<int, const char*> names[] = {
        {0, "Base Model"},     {1, "Dig"}, {3, "Fill"}, {4, "Base Model(Smoothed)"}, {5, "Dig(Smoothed)"},
        {7, "Fill(Smoothed)"}, {-1, ""},
    };
    for (const auto& [k, name] : names)
        EXPECT_EQ(model.GetStageName(k), name) << k;

    struct Case
    {
        int k;
        bool word;
        bool number;
        const char* text;
    };
    // A base model never shows a number, even when asked to. A smoothed twin shows the number of
    // its stage: index 5 is "Stage 1", not "Stage 5".
    const Case cases[] = {
        {0, true, true, "Stage: Base Model"},
        {4, false, true, "Base Model(Smoothed)"},
        {2, true, true, "Stage 2: Prop"},
        {5, true, true, "Stage 1: Dig(Smoothed)"},
        {5, true, false, "Stage: Dig(Smoothed)"},
        {3, false, true, "3: Fill"},
        {3, false, false, "Fill"},
    };
    for (const Case& c : cases)
    {
        // Filled beforehand to show that the text is replaced and not added to.
        std::string text = "old";
        model.GetStageDescription(text, c.k, c.word, c.number);
        EXPECT_EQ(text, c.text) << c.k << c.word << c.number;
    }
}

TEST(StageLogic, DescriptionListsFollowTheSmoothedDisplay)
{
    GroundelData model = ThreeStages(true);
    std::vector<std::string> list{"stale"};
    // Eight indices, 0 to 7, and "All" make 9 entries; the old content of the list is gone.
    model.GetStagesDescriptions(list, false, false, true);
    EXPECT_EQ(list.size(), 9u);
    EXPECT_EQ(list.back(), "All");

    // With the leading false the list covers one half of the indices, and the smoothed display
    // flag decides which one.
    model.GetStagesDescriptions(false, list, false, true, false);
    EXPECT_EQ(list, (std::vector<std::string>{"Base Model", "1: Dig", "2: Prop", "3: Fill"}));
    model.GetGraphicSettings().SetSmoothed(true);
    model.GetStagesDescriptions(false, list, false, false, true);
    EXPECT_EQ(list, (std::vector<std::string>{"Base Model(Smoothed)", "Dig(Smoothed)", "Prop(Smoothed)",
                                              "Fill(Smoothed)", "All"}));
}

TEST(StageLogic, MembershipOfTheBaseTheStagesAndTheirSmoothedTwins)
{
    const GroundelData model = ThreeStages(true);
    // No tunnel was added to this model: membership follows from the stage lists alone, and the
    // base model contains any number.
    for (int t = 1; t <= 5; ++t)
    {
        EXPECT_TRUE(model.IsTunnelInStage(t, 0));
        EXPECT_TRUE(model.IsTunnelInStage(t, 4)) << "smoothed base";
        EXPECT_TRUE(model.IsTunnelInStage(t, 2)) << "\"all\"";
        EXPECT_EQ(model.IsTunnelInStage(t, 6), model.IsTunnelInStage(t, 2));
        EXPECT_EQ(model.IsTunnelInStage(t, 7), model.IsTunnelInStage(t, 3));
    }
    // Stage 1 lists "1,3", which has 3 but not 2; stage 3 lists "2-4", which ends before 5.
    EXPECT_TRUE(model.IsTunnelInStage(3, 1));
    EXPECT_FALSE(model.IsTunnelInStage(2, 1));
    EXPECT_FALSE(model.IsTunnelInStage(5, 3));
    EXPECT_FALSE(model.IsTunnelInStage(1, 9)) << "no such stage";
    // MakeStage fills the tunnel list only, so a stage holds no excavations, while the smoothed
    // base at index 4 holds them all.
    EXPECT_FALSE(model.IsPolygonalExcavationInStage(1, 1));
    EXPECT_TRUE(model.IsCircularExcavationInStage(1, 4));
}

TEST(StageLogic, StageDependentValuesOfTunnelsAndExcavations)
{
    GroundelData model;
    GeoTunnel t;
    t.SetDiameter(6.0);
    model.SetTunnel(1, t);
    model.SetStage(1, MakeStage("one", "1"));
    model.SetStage(2, MakeStage("two", ""));
    SetSmoothing(model, true);

    // Without any stage properties the value is the tunnel's own diameter, or 0 in a stage that
    // does not contain the tunnel.
    EXPECT_EQ(model.GetStageDependentProperty(0, CStageProperty::TUNNEL, 1, 0, -1), 6.0);
    EXPECT_EQ(model.GetStageDependentProperty(2, CStageProperty::TUNNEL, 1, 0, -1), 0.0);

    const auto property = [](int stage, CStageProperty::EElementType type, std::vector<double> values)
    {
        CStageProperty p;
        p.SetStage(stage);
        p.SetElementType(type);
        p.SetRefs(CBasicList("1"));
        p.SetValues(std::move(values));
        return p;
    };
    // The order matters: two entries apply to tunnel 1 in stage 1, and the later one, 8.0, must
    // win over 5.0.
    model.SetStageProperties({property(2, CStageProperty::TUNNEL, {7.0}),
                              property(1, CStageProperty::TUNNEL, {5.0}),
                              property(1, CStageProperty::TUNNEL, {8.0}),
                              property(1, CStageProperty::POLYGONAL_EXCAVATION, {1.0, 2.0, 3.0}),
                              property(2, CStageProperty::POLYGONAL_EXCAVATION, {9.0})});
    EXPECT_EQ(model.GetStageDependentProperty(2, CStageProperty::TUNNEL, 1, 0, -1), 7.0)
        << "applies though the tunnel is not in the stage";
    EXPECT_EQ(model.GetStageDependentProperty(0, CStageProperty::TUNNEL, 1, 0, -1), 6.0);
    EXPECT_EQ(model.GetStageDependentProperty(1, CStageProperty::TUNNEL, 1, 0, -1), 8.0) << "the last wins";
    EXPECT_EQ(model.GetStageDependentProperty(4, CStageProperty::TUNNEL, 1, 0, -1), 6.0)
        << "the smoothed twin of stage 1 takes its membership, not its properties";
    EXPECT_EQ(model.GetStageDependentProperty(1, CStageProperty::TUNNEL, 1, 1, -1), 6.0) << "own value only";
    // The last argument picks one of the values, counted from 1: 2 gives 2.0. A number past the
    // end gives the last value, so 5 gives 3.0.
    EXPECT_EQ(model.GetStageDependentProperty(1, CStageProperty::POLYGONAL_EXCAVATION, 1, 0, 2), 2.0);
    EXPECT_EQ(model.GetStageDependentProperty(1, CStageProperty::POLYGONAL_EXCAVATION, 1, 0, 5), 3.0);
    EXPECT_EQ(model.GetStageDependentProperty(2, CStageProperty::POLYGONAL_EXCAVATION, 1, 0, 4), 9.0);
    // No property of this type exists and neither does the excavation, so the result is 0.
    EXPECT_EQ(model.GetStageDependentProperty(1, CStageProperty::CIRCULAR_EXCAVATION, 1, 0, -1), 0.0);
}

TEST(StageUndo, SetAndInsertLogTheStageAsItWas)
{
    GroundelData model = ThreeStages(false);
    CUndoRedoManager undo;
    model.SetStageItem(undo, 2, MakeStage("New 2"));
    // There are three stages, so 9 means "append": the stage becomes number 4 and is logged as 4,
    // with no earlier content to keep.
    model.SetStageItem(undo, 9, MakeStage("Appended"));
    // Two default stages go in before "Dig" and move the others up by two. The log holds no
    // objects, just the count as a negative number, -2.
    model.InsertStageItem(undo, 1, 2);
    // Six stages exist now, so the new one becomes number 7 and is logged there.
    model.InsertStageItem(undo, 99, 1);
    // Inserting zero stages changes nothing and must leave no entry.
    model.InsertStageItem(undo, 2, 0);
    EXPECT_EQ(StageNames(model), (std::vector<std::string>{"Stage #", "Stage #", "Dig", "New 2", "Fill",
                                                           "Appended", "Stage #"}));
    EXPECT_EQ(Log(undo),
              (std::vector<LogLine>{
                  {kStages, 2, 0, "Prop"}, {kStages, 4, 0, ""}, {kStages, 1, -2, ""}, {kStages, 7, -1, ""}}))
        << "stages appended past the end are logged where they went";
}

TEST(StageUndo, DeletingARangeLogsEveryDeletedStageInOneBatch)
{
    GroundelData model = ThreeStages(false);
    CUndoRedoManager undo;
    // The range is cut at the last stage, so 2 to 5 deletes 2 and 3.
    model.DeleteStageItem(undo, 2, 5);
    EXPECT_EQ(StageNames(model), (std::vector<std::string>{"Dig"}));
    const int start = CUndoRedoManager::StartBatchID();
    const int end = CUndoRedoManager::EndBatchID();
    // The contents are logged one by one before the entry for the deletion, whose positive count 2
    // says how many went, starting at stage 2. The two marks hold the batch together.
    EXPECT_EQ(Log(undo), (std::vector<LogLine>{{start, 0, 0, ""},
                                               {kStages, 2, 0, "Prop"},
                                               {kStages, 3, 0, "Fill"},
                                               {kStages, 2, 2, ""},
                                               {end, 0, 0, ""}}));

    CUndoRedoManager none;
    // Just stage 1 is left, so the range is wholly outside; not even the batch marks may be
    // written.
    model.DeleteStageItem(none, 2, 3);
    EXPECT_EQ(none.NumEntries(), 0);
    EXPECT_EQ(model.NumStages(false, false), 1);
}

TEST(StageUndo, ARangeEndingBeforeItStartsDeletesNothing)
{
    // -1 is no "this one alone" here: a stage deleted without its record could not be undone.
    for (const int last : {-1, 0, 1})
    {
        GroundelData model = ThreeStages(false);
        CUndoRedoManager undo;
        model.DeleteStageItem(undo, 2, last);
        EXPECT_EQ(StageNames(model), (std::vector<std::string>{"Dig", "Prop", "Fill"})) << last;
        // Nor is anything logged: an empty batch would undo as a deletion of stage 2.
        EXPECT_EQ(undo.NumEntries(), 0) << last;
    }
}

TEST(StageUndo, ClearingRemovesOneStageOrLogsEveryStageItRemoves)
{
    GroundelData model = ThreeStages(false);
    CUndoRedoManager undo;
    // The last argument is the number of further stages to remove: 0 removes stage 2 alone. In
    // this case the log has no separate entry with a count.
    model.ClearStageItem(undo, 2, 0);
    EXPECT_EQ(StageNames(model), (std::vector<std::string>{"Dig", "Fill"}));
    const int start = CUndoRedoManager::StartBatchID();
    const int end = CUndoRedoManager::EndBatchID();
    EXPECT_EQ(Log(undo), (std::vector<LogLine>{{start, 0, 0, ""}, {kStages, 2, 0, "Prop"}, {end, 0, 0, ""}}));

    CUndoRedoManager past;
    // Two stages are left, so number 3 does not exist and nothing is logged.
    model.ClearStageItem(past, 3, 0);
    EXPECT_EQ(past.NumEntries(), 0);

    model = ThreeStages(false);
    CUndoRedoManager several;
    // One further stage: stages 1 and 2 go, and the log has the same shape as for the deletion of
    // a range.
    model.ClearStageItem(several, 1, 1);
    EXPECT_EQ(StageNames(model), (std::vector<std::string>{"Fill"}));
    EXPECT_EQ(Log(several), (std::vector<LogLine>{{start, 0, 0, ""},
                                                  {kStages, 1, 0, "Dig"},
                                                  {kStages, 2, 0, "Prop"},
                                                  {kStages, 1, 2, ""},
                                                  {end, 0, 0, ""}}));
}

TEST(StageReferences, StagesAndPropertiesNamingTunnels)
{
    for (bool smoothing : {false, true})
    {
        GroundelData model = ThreeStages(smoothing);
        // The model needs real tunnels here. They are numbered 1 to 4, and the stage lists already
        // written name them.
        model.InsertTunnel(1, 4);
        std::vector<int> stages;
        // Tunnel 3 is in "1,3" and in "2-4". The result is the same with smoothing on, so the
        // twins are not reported as well.
        EXPECT_TRUE(model.StagesRefer(GroundelData::MOD_TUNNELS, 3, 3, stages));
        EXPECT_EQ(stages, (std::vector<int>{1, 3})) << "each stage once, \"all\" never";
        stages.clear();
        EXPECT_TRUE(model.StagesReferAbove(GroundelData::MOD_TUNNELS, 3, stages));
        // Just "2-4" reaches beyond tunnel 3; the list "1,3" ends at it.
        EXPECT_EQ(stages, (std::vector<int>{3}));
        stages.clear();
        EXPECT_FALSE(model.StagesRefer(GroundelData::MOD_TUNNELS, 5, 9, stages));
        EXPECT_FALSE(model.StagesRefer(GroundelData::MOD_CIRCULAR_EXCAVATIONS, 1, 9, stages));
    }

    GroundelData model;
    model.InsertTunnel(1, 3);
    CStageProperty p;
    p.SetRefs(CBasicList("2"));
    CStageProperty all = p;
    all.SetRefs(CBasicList("all"));
    CStageProperty excavation = p;
    excavation.SetElementType(CStageProperty::POLYGONAL_EXCAVATION);
    // The positions in this order, counted from 1, are what the searches return: tunnel 2 is named
    // by entries 2 and 4, while entry 3 says "all" and is not reported.
    model.SetStageProperties({excavation, p, all, p});
    // The 7 shows that results are added to the list. Callers that want just the new ones must
    // clear it first.
    std::vector<int> found{7};
    EXPECT_TRUE(model.StagePropertiesRefer(GroundelData::MOD_TUNNELS, 1, 2, found));
    EXPECT_EQ(found, (std::vector<int>{7, 2, 4}));
    found.clear();
    EXPECT_TRUE(model.StagePropertiesReferAbove(GroundelData::MOD_TUNNELS, 1, found));
    EXPECT_EQ(found, (std::vector<int>{2, 4}));
    found.clear();
    // The first property names excavation 2, which is in the range asked for, but the model has no
    // polygonal excavation and the answer is false.
    EXPECT_FALSE(model.StagePropertiesRefer(GroundelData::MOD_POLYGONAL_EXCAVATIONS, 1, 2, found));
}
