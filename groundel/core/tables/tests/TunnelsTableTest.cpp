/*
 * Drives the tunnels table over a model that belongs to a real document object, so questions about
 * stages that name tunnels come from the document's own code. The fixture supplies three tunnels
 * with different settings; a test may add a sub-surface displacement point, which opens the
 * sub-surface columns. A typed text is checked on its own at once, while rules that compare
 * several cells, and the storing itself, wait until the row is left. The tests therefore type,
 * move to another record and then read the prompts and the model.
 */
#include "groundel/testsupport/FakeTableDocument.h"
#include "groundel/testsupport/ScriptedDialogs.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/tables/TableTunnels.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

namespace
{

using namespace Groundel::Tables;
using Groundel::Tables::Testing::CFakeTableDocument;
using Groundel::Tables::Testing::CScriptedDialogs;
using T = GeoTunnel;
using F = CTableTunnels;
namespace Tv = Tarvex::TvWin;

// A fake whose stage-reference question is the document's own, over the same model.
class CDocumentBackedFake : public CFakeTableDocument
{
public:
    // Tests must reach the data through this function. The inherited model member is a different
    // object, and a tunnel put there would not be seen by the table or by the stage question.
    GroundelData& Model() override { return files.Data(); }
    bool ConfirmStageReferences(int moduleId, int mode, int first, int last) override
    {
        return files.ConfirmStageReferences(moduleId, mode, first, last);
    }
    // Declared before files because files is constructed with it; members are built in the order
    // they are declared.
    Groundel::CNullDocumentHost host;
    Groundel::CDocumentFiles files{host, "/nonexistent"};
};

// Derivation 0 is the one for the surface and 1 the one for the sub-surface. What is not passed
// in, such as the diameter of 5 and the levels, keeps the values of a new tunnel, and several
// expected numbers below rest on those.
GeoTunnel Tunnel(const std::string& name, T::EkDerivation s, int layers, T::ESubSurfaceMethod m, T::EkDerivation u)
{
    GeoTunnel t;
    t.SetName(name);
    t.SetkDerivation(0, s);
    t.SetNumLayers(layers);
    t.SetSubSurfaceMethod(m);
    t.SetkDerivation(1, u);
    return t;
}

class TunnelsTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // T1 uses a user k in both places, T2 is a two-layer Selby tunnel with Mair et al. below
        // the surface, and T3 derives its surface k and uses Harris and Alvarado. The tests pick a
        // row for the rule that its settings bring into play.
        doc.Model().GetTunnels() = {Tunnel("T1", T::K_USER_SPECIFIED, 1, T::SSM_NEW_AND_BOWERS, T::K_USER_SPECIFIED),
                                    Tunnel("T2", T::K_SELBY, 2, T::SSM_MAIR_ET_AL, T::K_BOSCARDIN),
                                    Tunnel("T3", T::K_OREILLY_AND_NEW, 1, T::SSM_HARRIS_AND_ALVARADO, T::K_USER_SPECIFIED)};
    }
    // One sub-surface point is enough to open the sub-surface columns. A table built earlier does
    // not notice it until it gets an update.
    void SubSurfaceData()
    {
        Tarvex::Data::CDisplacementPoint p;
        p.SetSurfaceType(Tarvex::Data::CDisplacementData::SubSurface);
        doc.Model().GetDisplacementPoints().push_back(p);
    }
    // Collects the flags from the layers column to the soil column, both included. That makes 11
    // numbers, in the order in which the cases write them.
    std::vector<int> Flags(const CTableTunnels& table, int n)
    {
        std::vector<int> flags;
        for (int f = F::kLayers; f <= F::kSoil; ++f)
        {
            flags.push_back(table.DisplayFlag(n, f));
        }
        return flags;
    }

    CDocumentBackedFake doc;
    CScriptedDialogs dialogs;
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope{prompts};
};

TEST_F(TunnelsTable, FourHeaderRowsTwentyOneColumnsAndDefaultsOfTheDefaultTunnel)
{
    // Set before the table is built, so that headers and defaults are both made in millimetres.
    // The default diameter of 5 m then reads "5000.0000", while k values such as 0.4 have no
    // length unit and do not change.
    ASSERT_TRUE(doc.units.SetCurSel(Tarvex::dimLength, doc.units.FindUnit(Tarvex::dimLength, "mm")));
    CTableTunnels table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.Title(), "Tunnels");
    EXPECT_EQ(table.HeaderRows(), 4);
    EXPECT_EQ(table.GetTotalFields(), 21);
    EXPECT_EQ(table.GetTotalRecs(), 3);
    // The two blanks are the ground levels, which have no default text. The default derivation is
    // O'Reilly and New, yet the k column still has a default of 0.4.
    const std::vector<std::string> defaults = {
        "Tunnel #", "5000.0000", "0.0000", "0.0000", "0.0000", "10000.0000", "10000.0000", "0.0000", "1.0000",
        "O'Reilly and New", "Single", "50000.0000", "50000.0000", "0.4000", "New and Bowers", "User-specified k",
        "0.4000", "0.5000", "", "", "Cohesive"};
    for (int f = 1; f <= 21; ++f)
    {
        // Columns count from 1 and the vector from 0.
        EXPECT_EQ(table.GetFieldDefaultText(f), defaults[static_cast<std::size_t>(f - 1)]) << f;
    }
    int units = 0;
    for (const auto& h : table.HeaderCells())
    {
        // The fourth header row holds the units. Eleven columns are lengths: the diameter, six
        // coordinates, two interface levels and two ground levels. Ground loss has a percent sign
        // there instead.
        units += h.firstRow == 4 && h.text == "[mm]" ? 1 : 0;
        if (h.firstRow == 4 && h.firstCol == F::kGroundLoss)
        {
            EXPECT_EQ(h.text, "[%]");
        }
    }
    EXPECT_EQ(units, 11);
    EXPECT_EQ(table.Field(F::kSurfaceDerivation).choices,
              (std::vector<std::string>{"User-specified k", "O'Reilly and New", "Boscardin", "Selby"}));
    EXPECT_EQ(table.Field(F::kSoil).choices, (std::vector<std::string>{"Cohesive", "Granular"}));
}

TEST_F(TunnelsTable, CellStatesFollowDerivationLayersMethodAndSubSurfaceData)
{
    // Flags of columns 11 to 21.
    struct Case
    {
        GeoTunnel tunnel;
        bool sub;
        std::vector<int> flags;
    };
    // A hidden cell is 0 and an editable one 3. In "harris" the surface k is derived, so its cell
    // is 0, while m, both ground levels and the soil are open. The soil opens for a derived k: "nb
    // derived" has it through the sub-surface derivation alone. In "mair" that derivation is not
    // used, so the same Boscardin leaves the soil hidden.
    const Case cases[] = {
        {Tunnel("user", T::K_USER_SPECIFIED, 1, T::SSM_NEW_AND_BOWERS, T::K_USER_SPECIFIED), false,
         {2, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}},
        {Tunnel("o'reilly", T::K_OREILLY_AND_NEW, 1, T::SSM_NEW_AND_BOWERS, T::K_USER_SPECIFIED), false,
         {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}},
        {Tunnel("selby", T::K_SELBY, 2, T::SSM_NEW_AND_BOWERS, T::K_USER_SPECIFIED), false,
         {2, 3, 3, 0, 0, 0, 0, 0, 0, 0, 3}},
        {Tunnel("nb user", T::K_USER_SPECIFIED, 1, T::SSM_NEW_AND_BOWERS, T::K_USER_SPECIFIED), true,
         {2, 0, 0, 3, 3, 2, 3, 0, 0, 0, 0}},
        {Tunnel("nb derived", T::K_USER_SPECIFIED, 1, T::SSM_NEW_AND_BOWERS, T::K_BOSCARDIN), true,
         {2, 0, 0, 3, 3, 2, 0, 0, 0, 0, 3}},
        {Tunnel("mair", T::K_USER_SPECIFIED, 1, T::SSM_MAIR_ET_AL, T::K_BOSCARDIN), true,
         {2, 0, 0, 3, 3, 0, 0, 0, 3, 3, 0}},
        {Tunnel("harris", T::K_BOSCARDIN, 1, T::SSM_HARRIS_AND_ALVARADO, T::K_USER_SPECIFIED), true,
         {2, 0, 0, 0, 3, 0, 0, 3, 3, 3, 3}},
    };
    for (const Case& c : cases)
    {
        // Each case gets its own document, so that a sub-surface point added for one case cannot
        // open columns in the next.
        CDocumentBackedFake d;
        d.Model().GetTunnels() = {c.tunnel};
        if (c.sub)
        {
            Tarvex::Data::CDisplacementPoint p;
            p.SetSurfaceType(Tarvex::Data::CDisplacementData::SubSurface);
            d.Model().GetDisplacementPoints().push_back(p);
        }
        CTableTunnels table(d);
        table.RegenerateTableView();
        EXPECT_EQ(Flags(table, 1), c.flags) << c.tunnel.GetName();
    }

    // Displacement data turning sub-surface elsewhere: hint 5 opens the method column.
    CTableTunnels table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.DisplayFlag(1, F::kMethod), Tarvex::kFlagHidden);
    SubSurfaceData();
    // The point was added behind the table's back. The update makes it work out the cell states
    // again, and T1's sub-surface k opens along with the method.
    table.OnUpdate(nullptr, 5);
    EXPECT_EQ(table.DisplayFlag(1, F::kMethod), Tarvex::kFlagEditable);
    EXPECT_EQ(table.DisplayFlag(1, F::kSubK), Tarvex::kFlagEditable);
    table.OnUpdate(nullptr, 13);
    EXPECT_EQ(table.GetTotalRecs(), 3) << "a mines hint is not the tunnels table's";
}

TEST_F(TunnelsTable, SelbyOnANewRowStartsTheInterfaceLevelsAtTheCrowns)
{
    CTableTunnels table(doc);
    table.RegenerateTableView();
    // Record 4 is the append row. Selby needs two layers, so the table changes the layers cell to
    // "Dual" itself and tells the user.
    ASSERT_TRUE(table.TypeCell(4, F::kSurfaceDerivation, "Selby"));
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{Groundel::Dialogs::kTunnelSelbyDualOnly});
    EXPECT_EQ(table.GetFieldText(4, F::kLayers), "Dual");
    // The levels start at the crown because the row is new and has no stored levels to keep. Both
    // ends have an axis level of 0, so both interfaces get 2.5.
    EXPECT_EQ(table.GetFieldText(4, F::kInterface1), "2.5000") << "z 0 + half of 5";
    EXPECT_EQ(table.GetFieldText(4, F::kInterface2), "2.5000");
    EXPECT_EQ(table.DisplayFlag(4, F::kInterface1), Tarvex::kFlagEditable);
    ASSERT_TRUE(table.GotoRecord(1));
    ASSERT_EQ(doc.Model().NumTunnels(), 4);
    const GeoTunnel& t = doc.Model().GetTunnel(4);
    EXPECT_EQ(t.GetkDerivation(0), T::K_SELBY);
    EXPECT_EQ(t.GetNumLayers(), 2);
    EXPECT_DOUBLE_EQ(t.GetSoilInterfaceLevel2(), 2.5);
    // Storing a tunnel reports 12 both to the explorer and as a hint.
    EXPECT_EQ(doc.explorer.back(), 12);
    EXPECT_EQ(doc.hints.back().second, 12);
}

TEST_F(TunnelsTable, ChangingTheDerivationOfStoredRowsKeepsTheirInterfaceLevels)
{
    // T3 has one layer, so these levels are stored but hidden. Values unlike the crown's 2.5 make
    // it visible which source fills the cells once Selby opens them.
    GeoTunnel& third = doc.Model().GetTunnel(3);
    third.SetSoilInterfaceLevel1(40);
    third.SetSoilInterfaceLevel2(41);
    CTableTunnels table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.TypeCell(3, F::kSurfaceDerivation, "Selby"));
    EXPECT_EQ(table.GetFieldText(3, F::kLayers), "Dual");
    EXPECT_EQ(table.GetFieldText(3, F::kInterface1), "40.0000") << "stored, not the crown";

    prompts.Clear();
    ASSERT_TRUE(table.TypeCell(2, F::kSurfaceDerivation, "Boscardin")); // a two-layer row
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{Groundel::Dialogs::kTunnelSingleLayerOnly});
    EXPECT_EQ(table.GetFieldText(2, F::kLayers), "Single");
    // With a single layer there is no interface, so the level cells that the Selby row had are
    // hidden again.
    EXPECT_EQ(table.DisplayFlag(2, F::kInterface1), Tarvex::kFlagHidden);
}

TEST_F(TunnelsTable, OldDerivationsAndSoilsShowTheirFallbacks)
{
    // These settings are not among the choices the table offers: Mair et al. for the surface,
    // Selby below it and a soil marked as not used. The two derivations are shown as O'Reilly and
    // New, and the soil as a blank.
    GeoTunnel& old = doc.Model().GetTunnel(1);
    old.SetkDerivation(0, T::K_MAIR_ET_AL);
    old.SetkDerivation(1, T::K_SELBY);
    old.SetSoilType(T::SOIL_NOT_USED);
    CTableTunnels table(doc);
    table.RegenerateTableView();
    EXPECT_EQ(table.GetFieldText(1, F::kSurfaceDerivation), "O'Reilly and New");
    EXPECT_EQ(table.GetFieldText(1, F::kSubDerivation), "O'Reilly and New");
    EXPECT_EQ(table.GetFieldText(1, F::kSoil), "");
    // Showing the row changes nothing in the tunnel. The rename gives it an edit, so that leaving
    // it saves the whole row with the fallbacks in its cells.
    ASSERT_TRUE(table.TypeCell(1, F::kName, "Renamed"));
    ASSERT_TRUE(table.GotoRecord(2));
    // Saving writes the shown fallback over the old derivation, so an edit of an unrelated cell
    // converts it. The blank soil cell is the exception and keeps the stored soil.
    EXPECT_EQ(doc.Model().GetTunnel(1).GetkDerivation(0), T::K_OREILLY_AND_NEW);
    EXPECT_EQ(doc.Model().GetTunnel(1).GetSoilType(), T::SOIL_NOT_USED) << "a blank soil cell stores nothing";
}

TEST_F(TunnelsTable, FieldChecksAndTheirQuestions)
{
    SubSurfaceData(); // tunnel 1: user k, New and Bowers with a user sub-surface k
    struct Case
    {
        int field;
        const char* text;
        std::vector<int> answers;
        std::vector<std::string> messages;
        bool accepted;
    };
    const std::string blank = kBlankEntry;
    // There are three kinds of check. A negative diameter or a k of 100 is refused outright. A
    // ground loss of 12 or a k of 0.005 asks, and Yes keeps the text while No refuses it. A blank
    // asks too, where Retry refuses and Cancel accepts, except in the X2 column, which takes a
    // blank without a prompt.
    const Case cases[] = {
        {F::kDiameter, "-1", {}, {"The tunnel diameter must not be negative."}, false},
        {F::kGroundLoss, "12", {Tv::kAnswerYes},
         {"Ground loss of 12% is more than the recommended value of 10%.  Is this intended?"}, true},
        {F::kGroundLoss, "12", {Tv::kAnswerNo},
         {"Ground loss of 12% is more than the recommended value of 10%.  Is this intended?"}, false},
        {F::kGroundLoss, "-1", {}, {}, true},
        {F::kSurfaceK, "50", {Tv::kAnswerYes},
         {"The k value of 50 is outside the recommended range of 0.01 and 99.  Is this intended?"}, true},
        {F::kSurfaceK, "100", {}, {"k values must be between 0 and 99."}, false},
        {F::kSurfaceK, "0.005", {Tv::kAnswerNo},
         {"The k value of 0.005 is outside the recommended range of 0.01 and 99.  Is this intended?"}, false},
        {F::kSubK, "20", {Tv::kAnswerNo},
         {"The k value of 20 is outside the recommended range of 0.01 and 99.  Is this intended?"}, false},
        {F::kSubK, "5", {}, {}, true},
        {F::kName, "", {Tv::kAnswerRetry}, {blank}, false},
        {F::kY1, "", {Tv::kAnswerCancel}, {blank}, true},
        {F::kX2, "", {}, {}, true},
        {F::kY1, "abc", {}, {"\"abc\" is not a number."}, false},
        {F::kX2, "abc", {}, {"\"abc\" is not a number."}, false}, // where a blank passes too
    };
    for (const Case& c : cases)
    {
        // A new table for each case, so a cell left open by a refusal goes away with its table. No
        // case moves to another record, so the cases all start from the stored tunnel.
        CTableTunnels table(doc);
        table.RegenerateTableView();
        prompts.Clear();
        // Answers are used in the order they were queued. A case with no answers expects either no
        // prompt or one that just informs.
        for (int a : c.answers)
        {
            prompts.QueueAnswer(a);
        }
        EXPECT_EQ(table.TypeCell(1, c.field, c.text), c.accepted) << c.field << " " << c.text;
        EXPECT_EQ(prompts.MessageTexts(), c.messages) << c.field << " " << c.text;
    }
}

// A cancelled bad entry leaves the tunnel as it was, and the undo history holds no step for it:
// Undo after it takes back the edit before.
TEST_F(TunnelsTable, ACancelledBadEntryLogsNoStep)
{
    CTableTunnels table(doc);
    table.RegenerateTableView();
    // An ordinary edit comes first, so the log holds a step and the count taken next has something
    // to protect.
    ASSERT_TRUE(table.TypeCell(1, F::kGroundLoss, "2.5"));
    ASSERT_TRUE(table.GotoRecord(2));
    const std::size_t logged = doc.UndoLog().Entries().size();
    ASSERT_GT(logged, 0u);
    // A copy and not a reference, since a reference would change along with the tunnel and the
    // comparison would prove nothing.
    const GeoTunnel before = doc.Model().GetTunnel(2);
    // Text that is no number is refused in the cell (OK only); a blank is refused with a
    // Retry/Cancel question, here given up.
    const struct
    {
        const char* typed;
        bool accepted;
        std::string message;
    } cases[] = {{"abc", false, "\"abc\" is not a number."}, {"", true, kBlankEntry}};
    for (const auto& c : cases)
    {
        prompts.Clear();
        // The prompt differs by case: the text that is no number has an OK button, while the blank
        // is given up with Cancel. Giving it up counts as accepted, so TypeCell returns true for
        // it.
        prompts.QueueAnswer(c.accepted ? Tv::kAnswerCancel : Tv::kAnswerOk);
        EXPECT_EQ(table.TypeCell(2, F::kY1, c.typed), c.accepted) << c.typed;
        EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{c.message}) << c.typed;
        if (!c.accepted)
        {
            table.CancelEdit(); // Escape: the refused text is given up
        }
        // Leaving the row is the moment at which an edit would be stored and logged. The tunnel
        // and the log are compared after it, not right after the prompt.
        ASSERT_TRUE(table.GotoRecord(3));
        EXPECT_EQ(doc.Model().GetTunnel(2), before) << c.typed;
        EXPECT_EQ(doc.UndoLog().Entries().size(), logged) << c.typed;
    }
    // With results, the entry given up asks nothing and costs none.
    doc.results = true;
    prompts.Clear();
    prompts.QueueAnswer(Tv::kAnswerCancel);
    ASSERT_TRUE(table.TypeCell(2, F::kY1, ""));
    ASSERT_TRUE(table.GotoRecord(3));
    // The blank's own question is the one prompt recorded. A store would have asked about the
    // results as well, so this shows that no store was tried.
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kBlankEntry});
    EXPECT_TRUE(doc.results);
    EXPECT_FALSE(table.GetFieldText(2, F::kY1).empty()) << "the cell shows the stored value again";
}

TEST_F(TunnelsTable, GroundLevelsAreCheckedByFieldAndSoffitByRow)
{
    SubSurfaceData();
    GeoTunnel& mair = doc.Model().GetTunnel(2); // Mair et al.
    // With the axis at -20 and a diameter of 6, the crown lies at -17. The two ground levels tried
    // below are chosen around these two numbers.
    mair.SetZCentreLine1(-20);
    mair.SetZCentreLine2(-20);
    mair.SetDiameter(6);
    mair.SetSoilInterfaceLevel1(0);
    mair.SetSoilInterfaceLevel2(0);
    {
        // The first table has a scope of its own, so the refused cell that is still open ends with
        // it and the next table starts fresh.
        CTableTunnels table(doc);
        table.RegenerateTableView();
        // A ground level of -20 is no higher than the axis. This needs nothing but the cell and
        // the tunnel's end level, so it is refused on typing.
        EXPECT_FALSE(table.TypeCell(2, F::kGround1, "-20"));
        EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"Tunnel endpoint 1 must be below ground level"});
    }
    prompts.Clear();
    CTableTunnels table(doc);
    table.RegenerateTableView();
    // The level -18 is above the axis at -20, so the cell accepts it. It is still 1 below the
    // crown at -17, and the row check catches that when the row is left.
    ASSERT_TRUE(table.TypeCell(2, F::kGround1, "-18")) << "between the axis and the crown";
    EXPECT_FALSE(table.GotoRecord(1));
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{"The soffit of the tunnel at End Point 1 must lie at or below the Ground Level."});
    // The level of 100 is what a new tunnel has; the test did not set it. A failed row check
    // stores none of the row's cells.
    EXPECT_DOUBLE_EQ(doc.Model().GetTunnel(2).GetGroundLevel1(), 100) << "nothing stored";
}

TEST_F(TunnelsTable, SelbyRowsKeepTheirInterfaceAboveTheSoffit)
{
    GeoTunnel& selby = doc.Model().GetTunnel(2);
    // End 2 has its axis at -20 and a diameter of 6, so the soffit is at -17. T2 has two layers,
    // which makes its interface cells editable.
    selby.SetZCentreLine2(-20);
    selby.SetDiameter(6);
    CTableTunnels table(doc);
    table.RegenerateTableView();
    // The level -18 is below the soffit at -17, but the cell takes it, because the comparison with
    // the soffit is made for the whole row on leaving it.
    ASSERT_TRUE(table.TypeCell(2, F::kInterface2, "-18"));
    EXPECT_FALSE(table.GotoRecord(1));
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{"Interface Level at End Point 2 must not be below soffit of the tunnel."});
}

TEST_F(TunnelsTable, SavingStoresOnlyWhatTheChoicesUse)
{
    SubSurfaceData();
    GeoTunnel& nb = doc.Model().GetTunnel(1);
    // New and Bowers with a user k uses neither the ground levels nor m. These values are given to
    // the tunnel so that a wrong overwrite can be seen.
    nb.SetGroundLevel1(33);
    nb.Setm(0.7);
    GeoTunnel& mair = doc.Model().GetTunnel(2);
    mair.SetkDerivation(1, T::K_BOSCARDIN);
    mair.Setk(1, 0.3);
    CTableTunnels table(doc);
    table.RegenerateTableView();
    // Cells the rules leave out, changed behind the user's back, are not stored.
    table.SetFieldValue(1, F::kGround1, "1.0");
    table.SetFieldValue(1, F::kM, "9");
    // The rename is a proper edit, so the row gets saved. If the save copied all cells, ground
    // level 1 would become 1 and m would become 9.
    ASSERT_TRUE(table.TypeCell(1, F::kName, "NB"));
    // Under Mair et al. the sub-surface derivation and its k are the unused cells, so the stored
    // Boscardin and 0.3 must survive the texts put here.
    table.SetFieldValue(2, F::kSubDerivation, "User-specified k");
    table.SetFieldValue(2, F::kSubK, "7");
    ASSERT_TRUE(table.TypeCell(2, F::kName, "Mair"));
    ASSERT_TRUE(table.GotoRecord(3));
    EXPECT_EQ(doc.Model().GetTunnel(1).GetName(), "NB");
    EXPECT_DOUBLE_EQ(doc.Model().GetTunnel(1).GetGroundLevel1(), 33);
    EXPECT_DOUBLE_EQ(doc.Model().GetTunnel(1).Getm(), 0.7);
    EXPECT_EQ(doc.Model().GetTunnel(2).GetkDerivation(1), T::K_BOSCARDIN);
    EXPECT_DOUBLE_EQ(doc.Model().GetTunnel(2).Getk(1), 0.3);
}

TEST_F(TunnelsTable, ChoosingAMethodRefillsTheSubSurfaceCellsWhenTheRowIsLeft)
{
    SubSurfaceData();
    GeoTunnel& t = doc.Model().GetTunnel(3); // Harris and Alvarado
    // Harris and Alvarado uses m, but Mair et al. does not. The value must still be in the tunnel
    // after the method has changed.
    t.Setm(0.65);
    t.SetGroundLevel1(12);
    CTableTunnels table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.TypeCell(3, F::kMethod, "Mair et al."));
    // The method is the last accepted field when the row is left. That is what leads the table to
    // fill the sub-surface cells again from the stored tunnel.
    EXPECT_EQ(table.LastAcceptedField(), F::kMethod);
    // Put into the cell after the method was chosen, so the refill has something to overwrite. If
    // it did not take place, the cell would read 99 and not 12.
    table.SetFieldValue(3, F::kGround1, "99");
    ASSERT_TRUE(table.GotoRecord(1));
    EXPECT_EQ(table.GetFieldText(3, F::kGround1), "12.0000") << "refilled from the stored tunnel";
    EXPECT_EQ(doc.Model().GetTunnel(3).GetSubSurfaceMethod(), T::SSM_MAIR_ET_AL);
    // The new method was stored, while m, which it does not use, kept its value.
    EXPECT_DOUBLE_EQ(doc.Model().GetTunnel(3).Getm(), 0.65);
}

TEST_F(TunnelsTable, DeletingATunnelThatStagesNameAsksAndRenumbersNothing)
{
    CStage named;
    named.SetName("Bore");
    // This stage names tunnels 2 and 3 one by one, so it is the one the question lists. The other
    // stage says "all" and is left out, as its meaning does not depend on tunnel numbers.
    named.SetTunnels(Tarvex::Data::CBasicList("2 3"));
    CStage all;
    all.SetName("Everything");
    all.SetTunnels(Tarvex::Data::CBasicList("all"));
    doc.Model().InsertStage(1, named);
    doc.Model().InsertStage(2, all);
    // The list's text before any deletion, to show later that the table left it alone.
    const std::string before = doc.Model().GetStage(1, false).GetTunnels().String();
    CTableTunnels table(doc);
    table.RegenerateTableView();

    prompts.QueueAnswer(Tv::kAnswerNo);
    // Stage 1 appears in both parts of the message: it names tunnel 2, which is being deleted, and
    // tunnel 3, whose number would drop to 2.
    EXPECT_FALSE(table.DeleteRows(2, 2));
    EXPECT_EQ(doc.Model().NumTunnels(), 3);
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(prompts.MessageTexts().front(),
              "The following Stages refer directly (i.e. not using 'all') to the Tunnels selected for deletion:\n\n1\n\n"
              "The following Stages refer directly (i.e. not using 'all') to Tunnels whose indices are higher than "
              "those selected for deletion:\n\n1\n\n"
              "These Stages and/or Stage Properties will require manual adjustment to reflect the deletion of these "
              "Tunnels.\n\nDo you wish to continue?");

    prompts.QueueAnswer(Tv::kAnswerYes);
    ASSERT_TRUE(table.DeleteRows(2, 2));
    EXPECT_EQ(doc.Model().NumTunnels(), 2);
    EXPECT_EQ(doc.Model().GetTunnel(2).GetName(), "T3");
    // After the deletion T3 is tunnel 2, yet the stage still says "2 3". The lists are not
    // renumbered, unlike stage numbers in stage properties, and for that reason the question
    // speaks of manual adjustment.
    EXPECT_EQ(doc.Model().GetStage(1, false).GetTunnels().String(), before);

    // Inserting asks only about the tunnels numbered above; type 2 is refused, type 3 accepted.
    prompts.Clear();
    prompts.QueueAnswer(Tv::kAnswerNo);
    EXPECT_FALSE(table.InsertRows(1, 1));
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    // An insertion removes nothing, so the part about deleted tunnels must be missing. Stage 1
    // still names tunnels above the new row, so the second part lists it.
    EXPECT_EQ(prompts.MessageTexts().front().find("to the Tunnels selected for deletion"), std::string::npos);
    EXPECT_NE(prompts.MessageTexts().front().find("higher than those selected for deletion:\n\n1"), std::string::npos);
    EXPECT_FALSE(table.ValidateMove(2, 1, 1));
    EXPECT_TRUE(table.ValidateMove(3, 1, 1));
}

// An edited tunnel is a new one given the dialog's values (shown, not labelled, an unused k at
// its default); OK on a dialog left as it was stores nothing, so the tunnel keeps its flags.
TEST_F(TunnelsTable, WizardAppendsAndRebuildsWhatTheDialogDoesNotShow)
{
    GeoTunnel& hidden = doc.Model().GetTunnel(3); // O'Reilly and New: its surface k is not shown
    // Show, label and k are set to values that a new tunnel does not have. This tells a tunnel
    // that was left alone from one that was built again.
    hidden.SetShow(false);
    hidden.SetLabel(true);
    hidden.Setk(0, 0.77);
    CTableTunnels table(doc);
    table.RegenerateTableView();
    // An edit that does nothing, so the dialog is closed with OK just as it was opened.
    dialogs.tunnelEdit = [](Groundel::Dialogs::CTunnelDialogLogic&) {};
    ASSERT_TRUE(table.GotoRecord(3));
    table.OnWizard();
    EXPECT_FALSE(doc.Model().GetTunnel(3).GetShow());
    EXPECT_TRUE(doc.Model().GetTunnel(3).GetLabel());

    // One changed value is enough for the tunnel to be built again. The wizard is then opened on
    // record 3 once more, since the cursor has not moved.
    dialogs.tunnelEdit = [](Groundel::Dialogs::CTunnelDialogLogic& d) { d.diameter = 7; };
    table.OnWizard();
    const GeoTunnel& edited = doc.Model().GetTunnel(3);
    EXPECT_DOUBLE_EQ(edited.GetDiameter(), 7);
    EXPECT_TRUE(edited.GetShow());
    EXPECT_FALSE(edited.GetLabel());
    // The k of 0.77 is gone. T3 derives its surface k, so the dialog does not show it, and the new
    // tunnel has the default of 0.4.
    EXPECT_DOUBLE_EQ(edited.Getk(0), 0.4);

    dialogs.tunnelEdit = [](Groundel::Dialogs::CTunnelDialogLogic& d) { d.name = "From the wizard"; };
    // Record 4 is the append row, so the wizard adds a tunnel instead of replacing one.
    ASSERT_TRUE(table.GotoRecord(4));
    table.OnWizard();
    ASSERT_EQ(doc.Model().NumTunnels(), 4);
    EXPECT_EQ(doc.Model().GetTunnel(4).GetName(), "From the wizard");
    // The table counts and shows the added tunnel without being regenerated by the test.
    EXPECT_EQ(table.GetTotalRecs(), 4);
    EXPECT_EQ(table.GetFieldText(4, F::kName), "From the wizard");
}

} // namespace
