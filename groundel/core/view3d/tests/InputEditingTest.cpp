// Deleting and editing picked entities, area selection and the ambiguity list's texts.

#include "groundel/core/view3d/InputEditing.h"
#include "groundel/core/view3d/tests/InputTestSupport.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

using namespace Groundel::View3D;
using namespace Groundel::View3D::Testing;
using Tarvex::TvWin::kAnswerNo;
using Tarvex::TvWin::kAnswerYes;

namespace
{

// Three lines; buildings A on line 1, B and C on line 2, D on line 3.
void LinesWithBuildings(GroundelData& m)
{
    for (int i = 1; i <= 3; ++i)
    {
        m.InsertDisplacementLine(i, Line("Line " + std::to_string(i), {0, i * 10.0, 0}, {50, i * 10.0, 0}));
    }
    m.InsertSpecificBuilding(1, BuildingOn("A", 1));
    m.InsertSpecificBuilding(2, BuildingOn("B", 2));
    m.InsertSpecificBuilding(3, BuildingOn("C", 2));
    m.InsertSpecificBuilding(4, BuildingOn("D", 3));
}

// Joins each building's name and line number, as in "D@3", in record order. One comparison then
// covers which buildings are left, their order and the lines they refer to.
std::vector<std::string> BuildingNames(const GroundelData& m)
{
    std::vector<std::string> names;
    for (int i = 1; i <= m.NumSpecificBuildings(); ++i)
    {
        names.push_back(m.GetSpecificBuilding(i).GetName() + "@" + std::to_string(m.GetSpecificBuilding(i).GetLine()));
    }
    return names;
}

// The depth is a constant because the drag rectangles compared with these points have only x and
// y.
SScreenPoint Pixel(double x, double y)
{
    return {x, y, 0.5};
}

// Reports each displacement record as drawn, so that what an area selection takes depends only on
// the cached outlines and on the model's own visibility switches.
struct SAllDrawnEditing : IDisplacementDisplay
{
    bool IsDrawn(int, int) const override { return true; }
};

} // namespace

// Takes the pointer route through OnDelete: the hit flag is set and there is exactly one hit.
// Nothing has to be chosen between, which is why the chooser callback may be null here.
TEST(InputDelete, LineUnderThePointerTakesAllItsBuildingsAndNoOthers)
{
    // The scope routes questions to the scripted prompts while it lives, so it has to exist before
    // OnDelete asks. The prompts hand out the queued answers and keep the message texts for the
    // checks below.
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CFakeDocument doc;
    LinesWithBuildings(doc.model);
    C3DSelection selection;
    selection.m_bHit = true;
    selection.m_vecHits = {{2, kDisplacementLine}};
    prompts.QueueAnswer(kAnswerYes);
    EXPECT_TRUE(CEntityDeleter(doc).OnDelete(selection, nullptr));
    // An ASSERT, because the next check indexes the first message and must not run on an empty
    // list.
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(prompts.MessageTexts()[0], "Buildings which refer to selected displacement lines will also be deleted.\n"
                                         "e.g. B refers to Line 2.\n\nDo you wish to continue?");
    EXPECT_EQ(doc.model.NumDisplacementLines(false), 2);
    // Both buildings of line 2 went; D follows its line down to number 2.
    EXPECT_EQ(BuildingNames(doc.model), (std::vector<std::string>{"A@1", "D@2"}));
    EXPECT_TRUE(doc.modified);
    // The displacement group and each kind's leaf, whose counts the explorer shows.
    EXPECT_EQ(doc.explorer, (std::vector<int>{5, 6, 7, 8, 9, 20}));
}

// A deletion is one Undo step that brings back the line, its buildings and the renumbered
// references of the others; an edit is one step too.
TEST(InputUndo, DeletionAndEditAreOneStepEach)
{
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CFakeDocument doc;
    LinesWithBuildings(doc.model);
    const std::vector<std::string> before{"A@1", "B@2", "C@2", "D@3"};
    prompts.QueueAnswer(kAnswerYes);
    // DeleteEntity takes the entity directly, without a selection, but it still asks about the
    // dependants, so the answer has to be queued first.
    ASSERT_TRUE(CEntityDeleter(doc).DeleteEntity({2, kDisplacementLine}));
    ASSERT_EQ(BuildingNames(doc.model), (std::vector<std::string>{"A@1", "D@2"}));
    doc.undo.Undo();
    EXPECT_EQ(BuildingNames(doc.model), before);
    ASSERT_EQ(doc.model.NumDisplacementLines(false), 3);
    EXPECT_EQ(doc.model.GetDisplacementLine(2).GetName(), "Line 2");
    // Nothing is left to undo after a single Undo. The deletion was therefore one step, and the
    // records inserted directly into the model above added none of their own.
    EXPECT_FALSE(doc.undo.CanUndo());
    doc.undo.Redo();
    EXPECT_EQ(BuildingNames(doc.model), (std::vector<std::string>{"A@1", "D@2"}));
    EXPECT_EQ(doc.model.NumDisplacementLines(false), 2);

    CFakeDialogs dialogs;
    dialogs.model = &doc.model;
    // The fake dialog calls this function on the record being edited, in place of a user typing a
    // new name.
    dialogs.editTunnel = [](GeoTunnel& t) { t.SetName("Edited"); };
    // Inserted directly into the model, so it adds no Undo step. The Undo further down takes back
    // the rename and leaves the tunnel in place to be read.
    doc.model.InsertTunnel(1, GeoTunnel());
    const std::string name = doc.model.GetTunnel(1).GetName();
    // Tunnels are picked by position from 0 while the model numbers them from 1, so {0, kTunnel}
    // means GetTunnel(1). The other kinds in these tests carry the record number itself.
    ASSERT_TRUE(CEntityEditor(doc, dialogs).EditPickedEntity({0, kTunnel}));
    EXPECT_EQ(doc.model.GetTunnel(1).GetName(), "Edited");
    doc.undo.Undo();
    EXPECT_EQ(doc.model.GetTunnel(1).GetName(), name);
    EXPECT_EQ(BuildingNames(doc.model), (std::vector<std::string>{"A@1", "D@2"}));
}

// Excavations picked in the view: a deletion and an edit are one step each, and Undo puts back
// the record at its own number.
TEST(InputUndo, ExcavationDeletionAndEditAreOneStepEach)
{
    // No scripted prompts are set up: nothing in this model refers to an excavation, so there are
    // no dependants to ask about.
    CFakeDocument doc;
    for (const char* name : {"Shaft A", "Shaft B", "Shaft C"})
    {
        CCircularExcavation c;
        c.SetName(name);
        c.SetDiameter(8.0);
        // Inserting at the count plus one appends, which gives the shafts the numbers 1, 2 and 3
        // in the order of the list.
        doc.model.InsertCircularExcavation(doc.model.NumCircularExcavations() + 1, c);
    }
    // Captures the document by reference and reads the model afresh at each call, so the same
    // helper serves after the deletion, the edit and each Undo.
    const auto names = [&doc]
    {
        std::vector<std::string> n;
        for (const CCircularExcavation& c : doc.model.GetCircularExcavations())
        {
            n.push_back(c.GetName());
        }
        return n;
    };
    const std::vector<std::string> all{"Shaft A", "Shaft B", "Shaft C"};
    // An excavation is picked by its record number, so 2 is "Shaft B". Taking the middle record
    // lets the Undo show that it returns between its neighbours and is not appended at the end.
    ASSERT_TRUE(CEntityDeleter(doc).DeleteEntity({2, kCircularExcavation}));
    ASSERT_EQ(names(), (std::vector<std::string>{"Shaft A", "Shaft C"}));
    doc.undo.Undo();
    EXPECT_EQ(names(), all);
    EXPECT_FALSE(doc.undo.CanUndo());

    CFakeDialogs dialogs;
    dialogs.model = &doc.model;
    dialogs.editCircular = [](CCircularExcavation& c) { c.SetDiameter(12.0); };
    // The diameter goes from 8 to 12 with the edit, back to 8 with Undo and to 12 again with Redo.
    // The names are compared as well, to show that the edit replaced record 2 and neither added
    // nor moved a record.
    ASSERT_TRUE(CEntityEditor(doc, dialogs).EditPickedEntity({2, kCircularExcavation}));
    EXPECT_EQ(doc.model.GetCircularExcavation(2).GetDiameter(), 12.0);
    doc.undo.Undo();
    EXPECT_EQ(doc.model.GetCircularExcavation(2).GetDiameter(), 8.0);
    EXPECT_EQ(names(), all);
    doc.undo.Redo();
    EXPECT_EQ(doc.model.GetCircularExcavation(2).GetDiameter(), 12.0);
}

// Declining or having nothing to delete keeps every record, yet the run still ends as every
// delete run does: the selection emptied and the document marked modified.
TEST(InputDelete, DeclinedOrEmptyKeepsTheRecords)
{
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CFakeDocument doc;
    LinesWithBuildings(doc.model);
    C3DSelection selection;
    selection.m_vecSelected = {{1, kDisplacementLine}, {3, kDisplacementLine}, {1, kDisplacementPoint}};
    prompts.QueueAnswer(kAnswerNo);
    EXPECT_FALSE(CEntityDeleter(doc).OnDelete(selection, nullptr));
    EXPECT_EQ(prompts.MessageTexts().size(), 1u); // the refusal holds for the whole run
    EXPECT_EQ(doc.model.NumDisplacementLines(false), 3);
    EXPECT_EQ(doc.model.NumDisplacementPoints(false), 0);
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(selection.m_vecSelected.empty());

    // Nothing picked: nothing deleted, but the document is marked modified all the same.
    doc.modified = false;
    // The run above emptied the selection, so this one starts with neither hits nor entries. The
    // modified flag was cleared just before, so finding it set afterwards can only come from this
    // call.
    EXPECT_FALSE(CEntityDeleter(doc).OnDelete(selection, nullptr));
    EXPECT_EQ(doc.model.NumDisplacementLines(false), 3);
    EXPECT_TRUE(doc.modified);
}

// What goes follows the hit flag of the last hover test: with the pointer over something only
// that (settled among several by the user) goes; the selection goes only when it is not.
TEST(InputDelete, HitFlagDecidesBetweenThePointerAndTheSelection)
{
    // One row of the table: what the last hover test left behind, the user's answer and the names
    // of the points that must remain. The choice counts from 0 within the hits, and no value
    // stands for a cancelled list.
    struct SCase
    {
        const char* what;
        bool hitFlag;
        std::vector<SelectedEntity> hits;
        std::optional<int> choice; // the answer in the ambiguity list
        std::vector<std::string> left;
    };
    // In the second row choice 1 means the second hit, point 3, which leaves P1 and P2. In the
    // last row the flag is off, so the selected points 1 and 3 go and P2 stays, although the old
    // hit list names it. There, removing P1 turns P3 into number 2, so the run has to allow for
    // numbers that shift while it deletes.
    const std::vector<SCase> cases = {
        {"one hit: only it goes", true, {{2, kDisplacementPoint}}, std::nullopt, {"P1", "P3"}},
        {"several hits, the second chosen", true, {{1, kDisplacementPoint}, {3, kDisplacementPoint}}, 1, {"P1", "P2"}},
        {"several hits, cancelled", true, {{2, kDisplacementPoint}, {3, kDisplacementPoint}}, std::nullopt,
         {"P1", "P2", "P3"}},
        {"a click's choice cancelled earlier leaves an empty hit list", true, {}, std::nullopt, {"P1", "P2", "P3"}},
        {"no hit flag: the selection goes, stale hits aside", false, {{2, kDisplacementPoint}}, std::nullopt, {"P2"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each row gets its own document, because a deletion in one row would renumber the points
        // for the next.
        CFakeDocument doc;
        for (int i = 1; i <= 3; ++i)
        {
            doc.model.InsertDisplacementPoint(i, Tarvex::Data::CDisplacementPoint("P" + std::to_string(i)));
        }
        C3DSelection selection;
        selection.m_bHit = c.hitFlag;
        selection.m_vecHits = c.hits;
        // The same selection is present in each row. A run that fell back to it while the hit flag
        // is set would remove P1 and P3 and leave a different list from the one expected.
        selection.m_vecSelected = {{1, kDisplacementPoint}, {3, kDisplacementPoint}};
        CEntityDeleter(doc).OnDelete(selection, [&c](const std::vector<SelectedEntity>&) { return c.choice; });
        std::vector<std::string> left;
        // The count is read after the deletion. The remaining records close up to numbers from 1,
        // so they are told apart by name.
        for (int i = 1; i <= doc.model.NumDisplacementPoints(false); ++i)
        {
            left.push_back(doc.model.GetDisplacementPoint(i).GetName());
        }
        EXPECT_EQ(left, c.left);
        // The selection is emptied even when the hits decided what went, and even when the user
        // cancelled.
        EXPECT_TRUE(selection.m_vecSelected.empty());
        EXPECT_TRUE(doc.modified);
    }
}

TEST(InputDelete, SelectionByNumberWithDependantsSelectedToo)
{
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CFakeDocument doc;
    LinesWithBuildings(doc.model);
    doc.model.InsertTunnel(1, GeoTunnel());
    C3DSelection selection;
    // Line 3 with its building D, picked in any order, goes without a question; so does the
    // tunnel at position 0; a number past the count is skipped.
    selection.m_vecSelected = {{4, kSpecificBuilding}, {3, kDisplacementLine}, {0, kTunnel}, {9, kDisplacementGrid}};
    EXPECT_TRUE(CEntityDeleter(doc).OnDelete(selection, nullptr));
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_EQ(doc.model.NumTunnels(), 0);
    EXPECT_EQ(doc.model.NumDisplacementLines(false), 2);
    EXPECT_EQ(BuildingNames(doc.model), (std::vector<std::string>{"A@1", "B@2", "C@2"}));

    // Lines 1 and 2 picked: the records numbered 1 and 2 go, the question once.
    selection.m_vecSelected = {{2, kDisplacementLine}, {1, kDisplacementLine}};
    prompts.QueueAnswer(kAnswerYes);
    CEntityDeleter(doc).OnDelete(selection, nullptr);
    // The count covers the whole test: the first run asked nothing, and the second asks once for
    // two lines with three buildings between them.
    EXPECT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(doc.model.NumDisplacementLines(false), 0);
    EXPECT_EQ(doc.model.NumSpecificBuildings(), 0);
}

TEST(InputDelete, PolylineWithDependantsAndAmbiguousHits)
{
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CFakeDocument doc;
    GroundelData& m = doc.model;
    m.InsertPolyline(1, Tarvex::Data::CPolylinePlus("P1"));
    m.InsertPolyline(2, Tarvex::Data::CPolylinePlus("P2"));
    // The generic building and the displacement polyline both refer to polyline 2 and neither to
    // polyline 1, so deleting P2 has dependants of two kinds.
    CGenericBuilding gb("G");
    gb.SetPolyline(2);
    m.InsertGenericBuilding(1, gb);
    Tarvex::Data::CDisplacementPolyline dp("DP");
    dp.SetPolyline(2);
    m.InsertDisplacementPolyline(1, dp);
    m.InsertDisplacementPoint(1, Tarvex::Data::CDisplacementPoint("Pt"));
    C3DSelection selection;
    selection.m_bHit = true;
    selection.m_vecHits = {{1, kDisplacementPoint}, {2, kPolyline}};
    prompts.QueueAnswer(kAnswerYes);
    std::vector<SelectedEntity> offered;
    // The chooser keeps the list it was offered and answers 1, the second hit, which is polyline
    // 2. The displacement point was offered too but not chosen, so it must survive.
    CEntityDeleter(doc).OnDelete(selection, [&](const std::vector<SelectedEntity>& hits)
                                 { offered = hits; return std::optional<int>(1); });
    EXPECT_EQ(offered.size(), 2u);
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    // Both kinds of dependants are reported in one message, with one example each, so a single
    // answer decides for all of them.
    EXPECT_EQ(prompts.MessageTexts()[0], "Generic Buildings which refer to selected polylines will also be deleted.\n"
                                         "e.g. G refers to P2.Displacement Locations that refer to selected polylines "
                                         "will also be deleted.\ne.g. DP refers to P2.\n");
    EXPECT_EQ(m.NumPolylines(), 1);
    EXPECT_EQ(m.NumGenericBuildings(), 0);
    EXPECT_EQ(m.NumDisplacementPolylines(false), 0);
    EXPECT_EQ(m.NumDisplacementPoints(false), 1);

    // Cancel in the ambiguity list deletes nothing; the run still marks the document modified.
    selection.m_bHit = true;
    // The surviving polyline, P1, is number 1, so both hits name records that exist. That they are
    // still there afterwards is due to the cancelled choice, not to numbers out of range.
    selection.m_vecHits = {{1, kDisplacementPoint}, {1, kPolyline}};
    doc.modified = false;
    CEntityDeleter(doc).OnDelete(selection, [](const std::vector<SelectedEntity>&) { return std::nullopt; });
    EXPECT_EQ(m.NumPolylines(), 1);
    EXPECT_EQ(m.NumDisplacementPoints(false), 1);
    EXPECT_TRUE(doc.modified);
}

// Edit opens what the pointer was over when the menu opened, else the selection's only entry;
// a hit flag whose choice came to nothing opens nothing, whatever is selected.
TEST(InputEdit, TargetFollowsTheHitFlag)
{
    // Each row gives the state of the selection, the answer in the ambiguity list and the entity
    // that must be opened. An empty target means that Edit has nothing to open.
    struct SCase
    {
        const char* what;
        bool hitFlag;
        std::vector<SelectedEntity> hits;
        std::vector<SelectedEntity> selected;
        std::optional<int> choice;
        std::optional<SelectedEntity> target;
    };
    // Three different kinds, so that a target taken from the wrong list cannot equal the expected
    // one by chance.
    const SelectedEntity point{2, kDisplacementPoint}, tunnel{0, kTunnel}, building{1, kSpecificBuilding};
    // The rows differ in which list may be used. With the flag set only the hits count, so a
    // cancelled or emptied hit list yields nothing even though a building is selected. With the
    // flag off the old hit is ignored and the building is taken, but only while it is the sole
    // entry.
    const std::vector<SCase> cases = {
        {"one hit", true, {point}, {building}, std::nullopt, point},
        {"several hits, the second chosen", true, {point, tunnel}, {}, 1, tunnel},
        {"several hits, cancelled", true, {point, tunnel}, {building}, std::nullopt, std::nullopt},
        {"hit flag with its hits emptied by a cancelled click", true, {}, {building}, std::nullopt, std::nullopt},
        {"no hit flag, one selected", false, {point}, {building}, std::nullopt, building},
        {"no hit flag, two selected", false, {}, {building, point}, std::nullopt, std::nullopt},
        {"nothing at all", false, {}, {}, std::nullopt, std::nullopt},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        C3DSelection selection;
        selection.m_bHit = c.hitFlag;
        selection.m_vecHits = c.hits;
        selection.m_vecSelected = c.selected;
        const auto target = EditTarget(selection, [&c](const std::vector<SelectedEntity>&) { return c.choice; });
        // Both sides are optionals: two empty ones are equal, and an empty one differs from any
        // entity, so the rows without a target need no separate check.
        EXPECT_EQ(target, c.target);
        EXPECT_EQ(selection.m_vecSelected, c.selected); // an edit leaves the selection as it was
    }
}

TEST(InputEdit, DialogsHintsAndVanishedRecords)
{
    CFakeDocument doc;
    CFakeDialogs dialogs;
    dialogs.model = &doc.model;
    doc.model.InsertTunnel(1, GeoTunnel());
    doc.model.InsertDisplacementPoint(1, Tarvex::Data::CDisplacementPoint("Pt"));
    // One editor serves all the steps below. It works on the same document and dialogs throughout,
    // so changing their flags between calls is enough to set up the next step.
    CEntityEditor editor(doc, dialogs);
    dialogs.editTunnel = [](GeoTunnel& t) { t.SetName("Renamed"); };
    EXPECT_TRUE(editor.EditPickedEntity({0, kTunnel}));
    // The dialog is given the record number: position 0 in the pick becomes tunnel 1.
    EXPECT_EQ(dialogs.tunnelNumber, 1);
    EXPECT_EQ(doc.model.GetTunnel(1).GetName(), "Renamed");
    EXPECT_EQ(doc.hints.back(), (std::pair<long, bool>{12, false}));

    // Cancel still tells the other views of a displacement point, but marks nothing.
    doc.modified = false;
    // From here the fake dialogs answer as if the user had cancelled, until the flag is reset
    // below.
    dialogs.cancel = true;
    EXPECT_FALSE(editor.EditPickedEntity({1, kDisplacementPoint}));
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.hints.back(), (std::pair<long, bool>{6, false}));
    EXPECT_EQ(doc.explorer.back(), 6);

    // A record that vanished after the pick: no dialog, nothing appended.
    dialogs.cancel = false;
    // Forgets the dialogs opened so far, so that the check for an empty list covers only the next
    // two calls.
    dialogs.opened.clear();
    // The model holds one displacement point and no specific building, so numbers 2 and 3 are both
    // past the end of their lists.
    EXPECT_FALSE(editor.EditPickedEntity({2, kDisplacementPoint}));
    EXPECT_FALSE(editor.EditPickedEntity({3, kSpecificBuilding}));
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_EQ(doc.model.NumDisplacementPoints(false), 1);
}

TEST(AmbiguousSelection, EntryTexts)
{
    GroundelData m;
    GeoTunnel t;
    t.SetName("Westbound");
    m.InsertTunnel(1, t);
    m.InsertSpecificBuilding(1, BuildingOn("Terrace", 1));
    m.InsertPolyline(1, Tarvex::Data::CPolylinePlus(""));
    // The text shows the record number, so the tunnel at position 0 appears as 1, while the
    // building picked by number 1 keeps it.
    EXPECT_EQ(AmbiguousEntryText(m, {0, kTunnel}), "1 : Westbound");
    EXPECT_EQ(AmbiguousEntryText(m, {1, kSpecificBuilding}), "1 : Terrace");
    EXPECT_EQ(AmbiguousEntryText(m, {1, kPolyline}), "1 : ");
    EXPECT_EQ(AmbiguousEntryText(m, {1, 12}), "");
}

TEST(PointerStatus, NamesTheEntityUnderThePointer)
{
    GroundelData m;
    GeoTunnel t;
    t.SetName("Westbound");
    m.InsertTunnel(1, t);
    CCircularExcavation c;
    c.SetName("Shaft");
    // Two excavations with the same name, so that only the number in the text tells which of them
    // is under the pointer.
    m.InsertCircularExcavation(1, c);
    m.InsertCircularExcavation(2, c);
    m.InsertPolyline(1, Tarvex::Data::CPolylinePlus("Kerb"));
    struct SCase
    {
        std::vector<SelectedEntity> hover;
        std::string name;
    };
    // A tunnel's position is turned into its number, and an excavation's number gets the prefix
    // "CE". A polyline alone gives no text although it exists in the model, yet it still counts as
    // a hit: together with the tunnel it makes the pointer ambiguous.
    const SCase cases[] = {
        {{}, ""},
        {{{0, kTunnel}}, "1 : Westbound"},
        {{{2, kCircularExcavation}}, "CE2 : Shaft"},
        {{{1, kPolyline}}, ""},
        {{{0, kTunnel}, {1, kPolyline}}, "Ambiguous Selection"},
        // A record deleted since the last frame names nothing.
        {{{3, kCircularExcavation}}, ""},
    };
    for (const SCase& k : cases)
    {
        EXPECT_EQ(HoverEntityName(m, k.hover), k.name) << k.name;
    }
    // Coordinates are multiplied by the factor and shown with one decimal: 1.25 * 1000 gives
    // 1250.0 and 0.04 * 1000 gives 40.0. The unit follows the number directly, so a space before
    // it has to be part of the unit text, as in " (m)" below.
    EXPECT_EQ(PointerStatusText({1.25, -2, 0.04}, 1000.0, "mm", ""), "X = 1250.0mm  Y = -2000.0mm  Z = 40.0mm");
    EXPECT_EQ(PointerStatusText({1, 2, 3}, 1.0, " (m)", "CE2 : Shaft"),
              "X = 1.0 (m)  Y = 2.0 (m)  Z = 3.0 (m)               CE2 : Shaft");
}

TEST(AreaSelection, WindowAndCrossing)
{
    GroundelData m;
    m.InsertDisplacementPoint(1, Tarvex::Data::CDisplacementPoint("in"));
    m.InsertDisplacementPoint(2, Tarvex::Data::CDisplacementPoint("on border"));
    // The line has no real ends in the model. Area selection works on the screen positions in the
    // cache below, and the model supplies the records and their visibility.
    m.InsertDisplacementLine(1, Line("across", {}, {}));
    m.InsertTunnel(1, GeoTunnel());
    CCircularExcavation c;
    m.InsertCircularExcavation(1, c);
    ScreenGeometryCache cache;
    // The lists of numbered records start with an unused entry so that the index equals the record
    // number. The tunnel list further down has none, because tunnels are addressed from 0.
    cache.displacementPoints = {{}, {50, 50, 0}, {100, 50, 0}};
    cache.displacementLines = {{}, {SScreenPoint{50, 20, 0}, {150, 20, 0}}};
    cache.tunnels = {{SScreenPoint{20, 80, 0}, {80, 80, 0}}};
    SCircleOutline circle;
    circle.centre = {100, 100, 0};
    // The four corners enclose a square from 80 to 120 in both directions, so the circle has its
    // centre at (100, 100) and a radius of 20.
    EllipseBezierPoints(circle.outline, {80, 80}, {120, 80}, {120, 120}, {80, 120});
    cache.circularExcavations = {{}, circle};
    SAllDrawnEditing drawn;

    C3DSelection s;
    // An entry from before the drag. It is missing from the results below, which shows that
    // SelectArea replaces the selection instead of adding to it.
    s.m_vecSelected = {{7, kSpecificBuilding}};
    // Mode 1 is the window, which takes what lies wholly inside. The crossing, mode 2, is tried
    // further down.
    s.m_iDragMode = 1;
    // The anchor is the corner with the larger coordinates, so the rectangle spans 10 to 100 both
    // ways. Point 2 at x = 100 lies exactly on its edge, the line runs on to x = 150 and the
    // circle reaches 120; only point 1 and the tunnel lie wholly within.
    s.m_ptAnchor = {100, 100};
    s.m_ptCurrent = {10, 10};
    s.SelectArea(cache, &m, drawn);
    // Points before tunnels; the border point, the line across and the half-covered circle stay out.
    EXPECT_EQ(s.m_vecSelected, (std::vector<SelectedEntity>{{1, kDisplacementPoint}, {0, kTunnel}}));
    const auto window = s.m_vecSelected;
    // Swaps the two corners. The rectangle is the same, so the result must not depend on the
    // direction of the drag.
    std::swap(s.m_ptAnchor, s.m_ptCurrent);
    s.SelectArea(cache, &m, drawn);
    EXPECT_EQ(s.m_vecSelected, window);

    // The same rectangle as a crossing now also takes the line and the circle it cuts. The point
    // on the border still stays out, and the results come kind by kind: points, lines, circular
    // excavations, then tunnels.
    s.m_iDragMode = 2;
    s.SelectArea(cache, &m, drawn);
    EXPECT_EQ(s.m_vecSelected, (std::vector<SelectedEntity>{{1, kDisplacementPoint},
                                                            {1, kDisplacementLine},
                                                            {1, kCircularExcavation},
                                                            {0, kTunnel}}));
    // A small rectangle wholly inside the circle selects it only by crossing.
    s.m_ptAnchor = {95, 95};
    s.m_ptCurrent = {105, 105};
    s.SelectArea(cache, &m, drawn);
    EXPECT_EQ(s.m_vecSelected, (std::vector<SelectedEntity>{{1, kCircularExcavation}}));
    s.m_iDragMode = 1;
    s.SelectArea(cache, &m, drawn);
    EXPECT_TRUE(s.m_vecSelected.empty());
    // Visibility comes from the model here, as the display reports everything as drawn. The same
    // rectangle and mode selected the circle a few lines above.
    m.SetCircularExcavationsVisible(false);
    s.m_iDragMode = 2;
    s.SelectArea(cache, &m, drawn);
    EXPECT_TRUE(s.m_vecSelected.empty());
}

// Outlines in a drag: a window takes only what lies wholly inside, a crossing also what the
// rectangle lies in or cuts; hidden polylines and switched-off records are never taken.
TEST(AreaSelection, OutlinesPolylinesAndSwitchedOffRecords)
{
    GroundelData m;
    CPolygonalExcavation polygonal;
    m.InsertPolygonalExcavation(1, polygonal);
    m.InsertDisplacementGrid(1, Tarvex::Data::CDisplacementGrid("grid"));
    m.InsertSpecificBuilding(1, CSpecificBuilding());
    m.InsertPolyline(1, Tarvex::Data::CPolylinePlus("shown"));
    Tarvex::Data::CPolylinePlus hidden("hidden");
    hidden.SetShow(false);
    m.InsertPolyline(2, hidden);

    ScreenGeometryCache cache;
    // Entry 0 stays empty, so that index 1 belongs to excavation 1.
    cache.polygonalExcavations.resize(2);
    // The corners follow each other around a square from 20 to 60 both ways. Only the first entry
    // names std::pair, which fixes the type for the braced ones after it.
    for (const auto& [x, y] : {std::pair{20.0, 20.0}, {60.0, 20.0}, {60.0, 60.0}, {20.0, 60.0}})
    {
        cache.polygonalExcavations[1].polygon.AddPoint({x, y});
    }
    cache.displacementGrids = {{}, {Pixel(100, 20), Pixel(140, 20), Pixel(140, 60), Pixel(100, 60)}};
    // A house outline whose corners 0, 5, 7 and 12 span 200..240 by 20..60.
    std::array<SScreenPoint, 13> house;
    // The points that are not corners are put at the middle of the house, where they cannot widen
    // the outline set by the four corners.
    house.fill(Pixel(220, 40));
    house[0] = Pixel(200, 60);
    house[5] = Pixel(200, 20);
    house[7] = Pixel(240, 20);
    house[12] = Pixel(240, 60);
    cache.specificBuildings = {{}, house};
    // Polyline 1 ends at (80, 130), well below its other points, so a window can cover most of it
    // and still miss the end. Polyline 2 is the hidden one and lies inside the same rectangles, so
    // only its show flag keeps it out.
    cache.polylines = {{}, {Pixel(20, 100), Pixel(40, 100), Pixel(60, 100), Pixel(80, 130)}, {Pixel(20, 95), Pixel(30, 105)}};

    // Lets a row switch off the grids alone; the other kinds asked about stay drawn.
    struct SDisplay : IDisplacementDisplay
    {
        bool gridsOn = true;
        bool IsDrawn(int kind, int) const override { return kind != kDisplacementGrid || gridsOn; }
    };
    struct SCase
    {
        const char* what;
        int mode;
        SClientPoint a, b;
        bool gridsOn;
        std::vector<SelectedEntity> selected;
    };
    const SelectedEntity grid{1, kDisplacementGrid}, excavation{1, kPolygonalExcavation},
        building{1, kSpecificBuilding}, polyline{1, kPolyline};
    // The window from (30, 10) to (250, 70) leaves out the excavation, which starts at x = 20,
    // while the grid and the building fit. The one from (10, 90) to (70, 110) misses the
    // polyline's point at (80, 130), but a crossing there takes it. The degenerate window has no
    // width and selects nothing. Grids come first in the results although the excavation lies
    // further left.
    const std::vector<SCase> cases = {
        {"crossing inside an excavation", 2, {30, 30}, {40, 40}, true, {excavation}},
        {"window inside an excavation", 1, {30, 30}, {40, 40}, true, {}},
        {"crossing inside a grid", 2, {110, 30}, {120, 40}, true, {grid}},
        {"crossing inside a building", 2, {210, 30}, {220, 40}, true, {building}},
        {"window around all three, by step order", 1, {250, 70}, {10, 10}, true, {grid, excavation, building}},
        {"the same with the grids switched off", 1, {250, 70}, {10, 10}, false, {excavation, building}},
        {"window cutting the excavation", 1, {30, 10}, {250, 70}, true, {grid, building}},
        {"crossing cutting the excavation", 2, {30, 10}, {250, 70}, true, {grid, excavation, building}},
        {"window missing the polyline's last point", 1, {10, 90}, {70, 110}, true, {}},
        {"crossing over its first segments", 2, {10, 90}, {70, 110}, true, {polyline}},
        {"window around every point, the hidden one aside", 1, {10, 90}, {90, 140}, true, {polyline}},
        {"degenerate window", 1, {30, 30}, {30, 60}, true, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SDisplay display;
        display.gridsOn = c.gridsOn;
        C3DSelection s;
        s.m_vecSelected = {{1, kTunnel}}; // replaced, even by nothing
        s.m_iDragMode = c.mode;
        s.m_ptAnchor = c.a;
        s.m_ptCurrent = c.b;
        s.SelectArea(cache, &m, display);
        EXPECT_EQ(s.m_vecSelected, c.selected);
    }
}
