// A stored row keeps the exact value of every number cell the user left as shown: the cells
// show values rounded to their decimals, and storing a row whose other cell was typed or
// pasted must not write that rounding back. Checked bit for bit, in metres and in feet.

#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/tables/Table3DPolylines.h"
#include "groundel/core/tables/TableDamageCategoryStrains.h"
#include "groundel/core/tables/TableDispGrids.h"
#include "groundel/core/tables/TableDispLines.h"
#include "groundel/core/tables/TableDispPoints.h"
#include "groundel/core/tables/TableExcavationGrids.h"
#include "groundel/core/tableseam/TableDlgCoords.h"
#include "groundel/testsupport/FakeTableDocument.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>

namespace
{

using namespace Groundel::Tables;
using Groundel::Tables::Testing::CFakeTableDocument;
using Tarvex::Data::CDisplacementGrid;
using Tarvex::Data::CDisplacementLine;
using Tarvex::Data::CDisplacementPoint;
namespace Tv = Tarvex::TvWin;

// Equality of the bit patterns is stricter than equality of doubles: it tells 0.0 from -0.0 and
// leaves no tolerance, so a value that went through cell text and back fails even when it differs
// in the last digit.
std::uint64_t Bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

// ASSERT_TRUE needs a void function and returns from this helper alone. When it fails inside
// SetUp, GoogleTest still skips the test body, so no feet case runs in metres by mistake.
void UseFeet(Tarvex::Data::CUnit& units)
{
    ASSERT_TRUE(units.SetCurSel(Tarvex::dimLength, units.FindUnit(Tarvex::dimLength, "ft")));
}

// Values with more digits than any cell shows, and one that sits on a rounding edge.
constexpr double kLong = 12.3456789012345;
// With three decimals this reads 29.000. Parsing that text back would store 29 in place of
// 28.9998912.
constexpr double kNear = 28.9998912;
// With three decimals this reads 100.000, so a write-back would lose the 0.0000032.
constexpr double kHigh = 100.0000032;

// One table under test. The parts are functions because every pass fills the fixture's document
// afresh and reads the values again after the edit.
struct SCase
{
    const char* table;
    // Puts the records in the model and builds the table.
    std::function<std::unique_ptr<Tarvex::CTableCore>(CFakeTableDocument&)> make;
    // The name cell (typed or pasted over) and the number values of record 1 that must stay.
    int nameField;
    // Reads the model directly, not the cells, since the cells show rounded text. The order of the
    // values must be the same in both calls, as they are compared by index.
    std::function<std::vector<double>(CFakeTableDocument&)> values;
};

std::vector<SCase> Cases()
{
    return {
        {"displacement points",
         [](CFakeTableDocument& doc) -> std::unique_ptr<Tarvex::CTableCore> {
             CDisplacementPoint p("MP1");
             p.SetPoint({kLong, kNear, kHigh});
             doc.model.GetDisplacementPoints() = {p};
             return std::make_unique<CTableDisplacementPoints>(doc);
         },
         1,
         [](CFakeTableDocument& doc) {
             const auto& p = doc.model.GetDisplacementPoint(1).GetPoint();
             return std::vector<double>{p.x, p.y, p.z};
         }},
        {"displacement lines",
         [](CFakeTableDocument& doc) -> std::unique_ptr<Tarvex::CTableCore> {
             CDisplacementLine l("L1");
             l.SetStart({kLong, kNear, kHigh});
             // Signs and order differ from the start point on every axis, so a value stored under
             // the wrong axis or at the wrong end changes its bits.
             l.SetEnd({-kNear, kHigh, -kLong});
             doc.model.GetDisplacementLines() = {l};
             return std::make_unique<CTableDisplacementLines>(doc);
         },
         1,
         [](CFakeTableDocument& doc) {
             const auto& l = doc.model.GetDisplacementLine(1);
             return std::vector<double>{l.GetStart().x, l.GetStart().y, l.GetStart().z,
                                        l.GetEnd().x,   l.GetEnd().y,   l.GetEnd().z};
         }},
        {"displacement grids",
         [](CFakeTableDocument& doc) -> std::unique_ptr<Tarvex::CTableCore> {
             CDisplacementGrid g("G1");
             g.SetStart({kLong, kNear, kHigh});
             g.SetEnd({kHigh, kLong, kNear});
             g.SetExtrusionDistance(kNear);
             doc.model.GetDisplacementGrids() = {g};
             return std::make_unique<CTableDisplacementGrids>(doc);
         },
         1,
         [](CFakeTableDocument& doc) {
             const auto& g = doc.model.GetDisplacementGrid(1);
             return std::vector<double>{g.GetStart().x, g.GetStart().y, g.GetStart().z, g.GetEnd().x,
                                        g.GetEnd().y,   g.GetEnd().z,   g.GetExtrusionDistance()};
         }},
        {"polylines",
         [](CFakeTableDocument& doc) -> std::unique_ptr<Tarvex::CTableCore> {
             Tarvex::Data::CPolylinePlus p("Market Street");
             // The long values sit in the middle vertex between two round ones. All nine
             // coordinates are compared, so a rename that disturbs any vertex shows.
             p.SetPoints({{10.0, 30.0, 100.0}, {kLong, kNear, kHigh}, {-35.0, 200.0, 90.0}});
             doc.model.GetPolylines() = {p};
             return std::make_unique<CTable3DPolylines>(doc);
         },
         CTable3DPolylines::kName,
         [](CFakeTableDocument& doc) {
             std::vector<double> values;
             for (const auto& v : doc.model.GetPolyline(1).Points())
                 values.insert(values.end(), {v.x, v.y, v.z});
             return values;
         }},
    };
}

// The parameter picks the length unit: true for feet, false for the document's own default. The
// stored values are the same in both runs; the text in the cells is not.
class UntouchedCells : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam())
        {
            UseFeet(doc.units);
        }
    }
    // Declared before the prompts and their scope, and so destroyed after them. The tables in the
    // tests are locals and go before the document they were built on.
    CFakeTableDocument doc;
    Tv::CScriptedPrompts prompts;
    // Must follow prompts: members are destroyed in reverse order, so the scope ends while the
    // prompts it refers to still exist.
    Tv::CPromptScope scope{prompts};
};

TEST_P(UntouchedCells, ARowStoredAfterATypedOrPastedNameKeepsEveryNumberExactly)
{
    for (const SCase& c : Cases())
    {
        for (const bool paste : {false, true})
        {
            // Starts each pass from an empty model, because the pass before has renamed the
            // record. The units belong to the document, not to the model, so the choice made in
            // SetUp stays in force.
            doc.model = GroundelData();
            auto table = c.make(doc);
            table->RegenerateTableView();
            const std::vector<double> before = c.values(doc);
            if (paste)
            {
                ASSERT_TRUE(table->GotoCell(1, c.nameField)) << c.table;
                // Pasting stores at once, so this branch reads the model without leaving the row.
                table->SetClipboard("Renamed");
                table->Paste();
            }
            else
            {
                ASSERT_TRUE(table->TypeCell(1, c.nameField, "Renamed")) << c.table;
                // Typing changes the row being edited; leaving it is what stores it. Record 2 is
                // the empty row after the single record.
                ASSERT_TRUE(table->GotoRecord(2)) << c.table;
            }
            EXPECT_EQ(table->GetFieldText(1, c.nameField), "Renamed") << c.table;
            const std::vector<double> after = c.values(doc);
            // Fatal on purpose: the loop below indexes both vectors by the size of the first.
            ASSERT_EQ(after.size(), before.size());
            for (std::size_t i = 0; i < before.size(); ++i)
            {
                EXPECT_EQ(Bits(after[i]), Bits(before[i]))
                    << c.table << (paste ? ", pasted" : ", typed") << ", value " << i << ": " << after[i];
            }
            EXPECT_TRUE(prompts.MessageTexts().empty()) << c.table;
        }
    }
}

TEST_P(UntouchedCells, ATypedValueIsStoredAsTypedAndItsNeighboursKeepTheirs)
{
    // X typed in the user's unit: Y and Z, shown rounded, stay exactly as stored.
    CDisplacementPoint p("MP1");
    p.SetPoint({kLong, kNear, kHigh});
    doc.model.GetDisplacementPoints() = {p};
    CTableDisplacementPoints table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.TypeCell(1, 2, "-20"));
    ASSERT_TRUE(table.GotoRecord(2));
    const auto& stored = doc.model.GetDisplacementPoint(1).GetPoint();
    // The conversion is the number of user units in a metre, so -20 ft is stored as about -6.096
    // m. A computed value gets the small tolerance of EXPECT_DOUBLE_EQ, while the untouched
    // neighbours must match bit for bit.
    EXPECT_DOUBLE_EQ(stored.x, -20 / doc.units.Conversion(Tarvex::dimLength));
    EXPECT_EQ(Bits(stored.y), Bits(kNear));
    EXPECT_EQ(Bits(stored.z), Bits(kHigh));
}

TEST_P(UntouchedCells, AStrainSetRenamedKeepsItsLimitsExactly)
{
    CDamageCategoryStrains set;
    set.SetName("Fine");
    const double limits[] = {0.000123456789, 0.00024681357, 0.0012345678901, 0.0031415926535};
    for (int k = 0; k < 4; ++k)
    {
        // Category numbers start at 1, so limits[0] goes to category 1. The check at the end uses
        // the same shift.
        set.SetStrainLimit(static_cast<CDamageCategoryStrains::EDamageCategory>(k + 1), limits[k]);
    }
    doc.model.InsertDamageCategoryStrains(2, set);
    CTableDamageCategoryStrains table(doc);
    table.RegenerateTableView();
    ASSERT_TRUE(table.TypeCell(2, 1, "Finer"));
    // Any other row will do to store the edit; here the move goes up to the set before it.
    ASSERT_TRUE(table.GotoRecord(1));
    const CDamageCategoryStrains& stored = doc.model.GetDamageCategoryStrains(2);
    EXPECT_EQ(stored.GetName(), "Finer");
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(Bits(stored.GetStrainLimit(static_cast<CDamageCategoryStrains::EDamageCategory>(k + 1))),
                  Bits(limits[k]))
            << "limit " << k + 1;
    }
}

// Keeps a copy of the last excavation the grid reported. It stays default constructed until the
// first report, so the checks that read it also prove that the grid notified its owner.
class CNoOwner : public IExcavationGridOwner
{
public:
    void OnGridExcavationChanged(const CPolygonalExcavation& e) override { working = e; }
    bool IsReEntrantCornerSmoothingOn() const override { return false; }
    CPolygonalExcavation working;
};

TEST_P(UntouchedCells, AnExcavationCornerKeepsItsValuesAndABlankIsNoZero)
{
    CPolygonalExcavation e;
    const Vec2<double> corners[] = {{kLong, kNear}, {kHigh, kNear}, {kHigh, kHigh}};
    for (int n = 1; n <= 3; ++n)
    {
        e.SetCoord(n, corners[n - 1]);
        // The level is the negative of a value used for y, so a mix-up between the two columns
        // cannot pass.
        e.SetBaseLevel(n, -kNear);
    }
    CNoOwner owner;
    CTableDlgExcavationCoords grid(&owner);
    grid.SetUnits(&doc.units);
    grid.SetExcavation(e, true);
    // Arc changed and y cleared: x, the level and y keep their stored values.
    ASSERT_TRUE(grid.TypeCell(1, 4, "No"));
    // If blank text were parsed as a number, y would become 0; the expected result is the stored
    // 28.9998912.
    ASSERT_TRUE(grid.TypeCell(1, 2, ""));
    ASSERT_TRUE(grid.GotoRecord(2));
    const CPolygonalExcavation& stored = owner.working;
    EXPECT_FALSE(stored.GetExcavationCorner(1).GetArcEnabled());
    EXPECT_EQ(Bits(stored.GetCoord(1).x), Bits(kLong));
    EXPECT_EQ(Bits(stored.GetCoord(1).y), Bits(kNear)) << "a blank keeps the value, it is no 0";
    EXPECT_EQ(Bits(stored.GetBaseLevel(1)), Bits(-kNear));
}

TEST_P(UntouchedCells, ACoordinatesGridRowKeepsItsUntouchedValues)
{
    CTableDlgCoords grid(nullptr, &doc.units, Tarvex::dimLength, "Coordinates", {"x", "y", "z"});
    grid.Rows() = {{kLong, kNear, kHigh}};
    grid.RegenerateTableView();
    ASSERT_TRUE(grid.TypeCell(1, 3, "7"));
    ASSERT_TRUE(grid.GotoRecord(2));
    // Moving onto the empty row 2 must not append it, and the checks below index row 0.
    ASSERT_EQ(grid.Rows().size(), 1u);
    EXPECT_EQ(Bits(grid.Rows()[0].x), Bits(kLong));
    EXPECT_EQ(Bits(grid.Rows()[0].y), Bits(kNear));
    // In feet the typed 7 becomes about 2.1336 m.
    EXPECT_DOUBLE_EQ(grid.Rows()[0].z, 7 / doc.units.Conversion(Tarvex::dimLength));
}

// The generator turns the two parameters into test name suffixes, which have to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Units, UntouchedCells, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "feet" : "metres"; });

} // namespace
