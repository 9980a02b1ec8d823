/*
 * Tests the background drawing's table and its dialogs without a screen. Each table test builds a
 * Fixture, whose fake document holds a five-entity drawing, and calls CTableBackgroundData
 * directly. CBackgroundDialogs records what it was asked to show and gives answers set beforehand,
 * while the scripted prompts collect the message texts. The checks then read the drawing, the
 * document's modified flag and the count of window closings. The dialog tests at the end need no
 * fixture and cover crop limits, entity values, a coordinate table and the sketch.
 */
#include "groundel/testsupport/FakeTableDocument.h"
#include "groundel/testsupport/ScriptedDialogs.h"

#include "groundel/core/document/ViewHints.h"
#include "groundel/core/dialogs/BackgroundDialogRules.h"
#include "groundel/core/dialogs/PolylineSketch.h"
#include "groundel/core/tables/TableBackgroundData.h"
#include "groundel/core/tables/TableDlgBackgCoords.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

namespace
{

using namespace Groundel::Tables;
using namespace Groundel::Dialogs;
using Groundel::Tables::Testing::CFakeTableDocument;
using Tarvex::Data::CDXFData;

constexpr double kBig = CCropDXFLogic::kUnset;

class CBackgroundDialogs : public Testing::CScriptedDialogs
{
public:
    void ShowBackgroundEntity(int n, const CDXFData&, const Tarvex::Data::CUnit&, int help) override
    {
        shown.push_back(n);
        shownHelp = help;
    }
    bool EditTranslate(CTranslateLogic& d, const std::string& prompt) override
    {
        translatePrompt = prompt;
        // Written even when `ok` is false, so a cancelled run proves that the caller goes by the
        // return value and drops the numbers.
        d.Values() = translation;
        return ok;
    }
    bool EditCropDXF(CCropDXFLogic& d, int) override
    {
        // Without a callback the box stays as the dialog opened with it, which is how a test
        // accepts it unchanged.
        if (crop)
        {
            crop(d);
        }
        // A box that Check refuses counts as not accepted, even with `ok` set.
        return ok && !d.Check();
    }

    std::vector<int> shown;
    int shownHelp = 0;
    std::string translatePrompt;
    std::array<double, 3> translation{};
    std::function<void(CCropDXFLogic&)> crop;
};

Tarvex::Data::CUnit Millimetres()
{
    Tarvex::Data::CUnit u;
    u.SetCurSel(Tarvex::dimLength, u.FindUnit(Tarvex::dimLength, "mm"));
    return u;
}

// Five entities: two lines, a polyline, an LW polyline and a circle.
struct Fixture
{
    CFakeTableDocument doc;
    CBackgroundDialogs dialogs;
    Tarvex::TvWin::CScriptedPrompts prompts;
    // Declared after the prompts it is built from: members are destroyed in reverse, so the scope
    // ends while they still exist.
    Tarvex::TvWin::CPromptScope scope{prompts};
    std::unique_ptr<CTableBackgroundData> table;
    int closed = 0;

    Fixture()
    {
        CDXFData& d = doc.model.GetDXFData();
        Tarvex::Data::CDXFLine a;
        a.m_end = {1, 0, 0};
        Tarvex::Data::CDXFLine b;
        b.m_start = {2, 2, 0};
        b.m_end = {3, 3, 0};
        d.m_lines = {a, b};
        Tarvex::Data::CDXFPolyline p;
        p.m_points = {{0, 0, 0}, {5, 0, 0}, {5, 5, 1}};
        d.m_polylines = {p};
        Tarvex::Data::CDXFLWPolyline w;
        w.m_points = {{-1, -1}, {0, 4}};
        w.m_elevation = 2;
        d.m_lwPolylines = {w};
        Tarvex::Data::CDXFCircle c;
        c.m_centre = {10, 10, 0};
        c.m_radius = 1;
        d.m_circles = {c};
        table = std::make_unique<CTableBackgroundData>(doc);
        table->SetCloseWindow([this] { ++closed; });
        table->RegenerateTableView();
    }
};

} // namespace

TEST(BackgroundTable, RowsAreReadOnlyAndNumberedAcrossKinds)
{
    Fixture f;
    EXPECT_EQ(f.table->Title(), "Background Data");
    EXPECT_EQ(f.table->GetTotalRecs(), 5);
    EXPECT_FALSE(f.table->IsEditable());
    EXPECT_EQ(f.table->GetFieldText(3, 1), "POLYLINE");
    EXPECT_EQ(f.table->GetFieldText(5, 1), "CIRCLE");
    EXPECT_EQ(f.table->GetFieldText(5, 2), "centre (10.0000, 10.0000, 0.0000), diameter 2.0000");
    EXPECT_EQ(f.table->Field(2).width, 40);
    EXPECT_FALSE(f.table->TypeCell(1, 1, "x"));
    EXPECT_FALSE(f.table->DeleteRows(1, 1));
    EXPECT_EQ(f.doc.model.GetDXFData().NumTotalData(), 5);
}

TEST(BackgroundTable, DeleteSelectedLaterFirstThenRenumbers)
{
    Fixture f;
    // Rows 2 and 5 are the second line and the circle. Taking 2 first would move the circle to row
    // 4 and leave 5 naming nothing. The polyline ends in row 2, up from 3.
    f.table->DeleteSelected({2, 5});
    const CDXFData& d = f.doc.model.GetDXFData();
    EXPECT_EQ(d.NumLines(), 1);
    EXPECT_EQ(d.NumCircles(), 0);
    EXPECT_EQ(f.table->GetTotalRecs(), 3);
    EXPECT_EQ(f.table->GetFieldText(2, 1), "POLYLINE");
    EXPECT_TRUE(f.doc.modified) << "a change of the drawing must be saved";
    EXPECT_EQ(f.closed, 0);
    f.table->DeleteSelected({1, 2, 3});
    EXPECT_EQ(f.closed, 1) << "the last entities gone, the window closes";
}

TEST(BackgroundTable, DeleteAllAndTheHintFromThe3DView)
{
    Fixture f;
    // On this hint the table itself empties the drawing, marks the document modified and closes
    // the window; the return is false all the same.
    EXPECT_FALSE(f.table->DoUpdateTableView(nullptr, Groundel::kHintBackgroundDeletedIn3D));
    EXPECT_TRUE(f.doc.model.GetDXFData().IsEmpty());
    EXPECT_TRUE(f.doc.modified);
    EXPECT_EQ(f.closed, 1);
    for (long hint : {2L, 11L, 155L, 32851L})
    {
        EXPECT_TRUE(f.table->DoUpdateTableView(nullptr, hint)) << hint;
    }
    EXPECT_FALSE(f.table->DoUpdateTableView(nullptr, 12));
}

TEST(BackgroundTable, TranslateAllInTheShownUnit)
{
    Fixture f;
    f.doc.units = Millimetres();
    f.dialogs.translation = {10, 0, 0};
    f.table->TranslateAll();
    EXPECT_EQ(f.dialogs.translatePrompt, "Translate imported data by:");
    // The 10 is read in the shown unit, so 10 mm adds 0.01 to the model's 1.
    EXPECT_DOUBLE_EQ(f.doc.model.GetDXFData().GetLine(1).GetEndPoint().x, 1.01);
    EXPECT_TRUE(f.doc.modified);
    ASSERT_FALSE(f.doc.hints.empty());
    EXPECT_EQ(f.doc.hints.back().second, 11);

    Fixture cancelled;
    cancelled.dialogs.ok = false;
    cancelled.dialogs.translation = {10, 0, 0};
    cancelled.table->TranslateAll();
    EXPECT_DOUBLE_EQ(cancelled.doc.model.GetDXFData().GetLine(1).GetEndPoint().x, 1.0);
    EXPECT_FALSE(cancelled.doc.modified);
}

TEST(BackgroundTable, CropMessagesAndCounts)
{
    // Unchanged box (the drawing's own extent, also through millimetres): nothing, no message.
    Fixture same;
    same.doc.units = Millimetres();
    // No callback is set, so the box comes back as it was filled in. The trip through millimetres
    // must not lose an entity on the edge, such as the circle reaching x = 11.
    same.table->Crop();
    EXPECT_TRUE(same.prompts.Records().empty());
    EXPECT_EQ(same.doc.model.GetDXFData().NumTotalData(), 5);
    EXPECT_FALSE(same.doc.modified);

    // A box that keeps everything.
    Fixture all;
    // Wider than the extent on each side: unlike the case above, the box was changed, so the user
    // is told that nothing was cut.
    all.dialogs.crop = [](CCropDXFLogic& d) { d.Crop() = {-100, 100, -100, 100, -100, 100}; };
    all.table->Crop();
    ASSERT_EQ(all.prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(all.prompts.MessageTexts()[0], kNothingCropped);
    EXPECT_FALSE(all.doc.modified);

    // x up to 9.5 cuts the circle (9..11); z up to 1.5 the LW polyline at 2.
    Fixture cut;
    cut.dialogs.crop = [](CCropDXFLogic& d) { d.Crop() = {-100, 9.5, -100, 100, -100, 1.5}; };
    cut.table->Crop();
    ASSERT_EQ(cut.prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(cut.prompts.MessageTexts()[0],
              "The following DXF entities have been deleted, being wholly or partly outside the cropping "
              "volume:\n\n\tLINEs\t\t0\n\tPOLYLINEs\t0\n\tLWPOLYLINEs\t1\n\tCIRCLEs\t\t1");
    // Both lines and the polyline remain; the polyline reaches only x = 5 and z = 1.
    EXPECT_EQ(cut.table->GetTotalRecs(), 3);
    EXPECT_TRUE(cut.doc.modified);
}

TEST(BackgroundTable, WizardShowsTheCurrentEntityOnly)
{
    Fixture f;
    f.table->GotoRecord(4);
    f.table->OnWizard();
    EXPECT_EQ(f.dialogs.shown, std::vector<int>{4});
    EXPECT_EQ(f.dialogs.shownHelp, 166);
    // A block of rows gets a message instead of a dialog, so `shown` keeps just the entry from
    // before.
    f.table->SelectRecs(2, 3);
    f.table->OnWizard();
    EXPECT_EQ(f.prompts.MessageTexts().back(), kWizardBlock);
    EXPECT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_FALSE(f.doc.modified);
}

TEST(BackgroundTable, ADoubleClickAnywhereInARowShowsItsEntity)
{
    struct Case
    {
        int row;
        int col;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {2, 0, {2}}, // the "Ref." column too: nothing in this table is edited
        {3, 1, {3}},
        {5, 2, {5}},
        {0, 1, {}}, // the header
    };
    for (const Case& c : cases)
    {
        Fixture f;
        // Row 0 is no record, so for the header case the cursor is put on row 1, and the click
        // must still show nothing.
        f.table->GotoRecord(c.row >= 1 ? c.row : 1);
        EXPECT_TRUE(f.table->OnLButtonDblClkRowCol(c.row, c.col));
        EXPECT_EQ(f.dialogs.shown, c.shown) << c.row << ", " << c.col;
    }
}

TEST(CropDXFDialog, NoDataAndChecks)
{
    Tarvex::Data::CUnit feet;
    feet.SetCurSel(Tarvex::dimLength, feet.FindUnit(Tarvex::dimLength, "ft"));
    for (const Tarvex::Data::CUnit& units : {Tarvex::Data::CUnit(), Millimetres(), feet})
    {
        // Minimum above maximum stands for a drawing without data. The unset mark has to be
        // recognised in each unit, although a conversion would scale its number.
        CCropDXFLogic d(units, {kBig, kBig, kBig}, {-kBig, -kBig, -kBig}, {0, 0, 0}, {1, 1, 1});
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_TRUE(d.ModelFieldIsUnset(i)) << i;
        }
    }
    const Tarvex::Data::CUnit mm = Millimetres(); // the dialog keeps the caller's unit set
    // The second pair of corners fills the fields: (2, 3, 4) appears as 2000, 3000 and 4000 mm,
    // laid out as min and max of x, then y, then z.
    CCropDXFLogic d(mm, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {2, 3, 4});
    EXPECT_FALSE(d.ModelFieldIsUnset(0));
    EXPECT_EQ(d.Crop(), (std::array<double, 6>{0, 2000, 0, 3000, 0, 4000})) << "starts as the drawing's extent";
    Vec3<double> lo, hi;
    d.GetMinMaxCropDXF(lo, hi);
    EXPECT_EQ(hi, Vec3<double>(2, 3, 4));

    // Equal limits pass, as in the first case. The second case breaks both X and Z and expects the
    // X text, so the order in which Check takes the axes matters.
    const struct
    {
        std::array<double, 6> box;
        const char* text;
        int focus;
    } cases[] = {
        {{1, 1, 5, 6, 0, 0}, nullptr, 0},
        {{1, 0, 5, 6, 2, 1}, "Max. X should not be less than Min. X.", kIdCropMaxX},
        {{0, 1, 5, 4.999, 0, 1}, "Max. Y should not be less than Min. Y.", kIdCropMaxY},
        {{0, 1, 0, 1, 2, 1}, "Max. Z should not be less than Min. Z.", kIdCropMaxZ},
    };
    for (const auto& c : cases)
    {
        d.Crop() = c.box;
        const auto refusal = d.Check();
        if (!c.text)
        {
            EXPECT_FALSE(refusal);
            continue;
        }
        // Stops the test when there is no refusal, since the next lines dereference it.
        ASSERT_TRUE(refusal) << c.text;
        EXPECT_EQ(refusal->text, c.text);
        EXPECT_EQ(refusal->focus, c.focus);
    }
}

TEST(BackgroundEntityDialogs, ValuesCutToThreePlacesAndCoordinateTables)
{
    Tarvex::Data::CDXFLine line;
    line.m_end = {1.234, 2, 3};
    EXPECT_EQ(LineDialogValues(line, Millimetres()), (std::array<double, 6>{0, 0, 0, 1234, 2000, 3000}));
    line.m_end = {1.23456, 0, 0};
    // The third place is rounded: plain truncation of 1.23456 would give 1.234.
    EXPECT_DOUBLE_EQ(LineDialogValues(line, Tarvex::Data::CUnit())[3], 1.235);

    Tarvex::Data::CDXFLWPolyline w;
    w.m_points = {{1, 2}, {3, 4}};
    CTableDlgBackgLWPolyCoords table(w, Millimetres());
    table.RegenerateTableView();
    EXPECT_EQ(table.GetTotalRecs(), 2);
    EXPECT_EQ(table.GetTotalFields(), 2);
    EXPECT_EQ(table.GetDoubleFieldValue(2, 1), 3000.0);
    EXPECT_FALSE(table.ProcessKeys(322, true)) << "Insert adds no row";
    EXPECT_EQ(table.GetTotalRecs(), 2);
    // Starts in the last of the two fields, so moving on has to wrap to the first field of row 2.
    table.GotoCell(1, 2);
    EXPECT_FALSE(table.ProcessKeys(13, true));
    EXPECT_EQ(table.GetCurrentRec(), 2) << "Enter moves on like Tab";
    EXPECT_EQ(table.GetCurrentField(), 1);
    EXPECT_FALSE(table.OnRButtonClickedRowCol(1, 1));
}

TEST(BackgroundEntityDialogs, PreviewOfNoPointsShowsTheAxesOnly)
{
    // With no points there is no extent to scale by, yet the axes still need a place: the origin
    // lands in the middle of the 200 by 100 area.
    const CPolylineSketch none(200, 100, {});
    EXPECT_TRUE(none.ShowsXAxis());
    EXPECT_TRUE(none.ShowsYAxis());
    const auto origin = none.Device(none.Logical(0, 0));
    EXPECT_EQ(origin.x, 100);
    EXPECT_EQ(origin.y, 50);
}
