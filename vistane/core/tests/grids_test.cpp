/*
 * Checks the store of grid planes and layouts, both as a live object and after a trip through its
 * saved record. Planes and layouts are lists numbered from one; the current ones are held as
 * numbers, and zero or a number past the list falls back to a built-in standard entry. Line
 * indices and axes are derived from the current layout, plane, offset and extents, so the tests
 * set those first and then read the results. The round-trip helper writes a record, reads it into
 * a fresh object and checks that nothing is left over.
 */
#include "vistane/core/grids/Grids.h"

#include "tvdata/fileio/DataFile.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Tarvex;
using Tarvex::Data::CUnit;

namespace
{

// Writes one grids module in the given form and reads it back into a fresh object.
CGrids RoundTrip(const CGrids& grids, bool json)
{
    const int type = json ? FileIO::CDataFile::JsonType : FileIO::CDataFile::BinaryType;
    FileIO::CFile out;
    {
        // The inner scope ends the writer's life before Detach takes the bytes, because the writer
        // holds a pointer to the output file.
        FileIO::CDataFile file(&out, type);
        Data::CKeyParam header = Data::KeyInfo(Data::Key::Grids);
        header.SetCount(1);
        file.WriteHeader(header);
        grids.Write(file);
        file.WriteArrayEnd(0);
        file.WriteEnd(false);
        file.Close();
    }
    FileIO::CFile in(out.Detach());
    FileIO::CDataFile file(&in, type);
    if (json)
    {
        // The JSON text has to be parsed before a header can be asked for; the binary form is read
        // straight from the stream.
        file.ParseJson();
    }
    Data::CKeyParam header;
    EXPECT_TRUE(file.ReadHeader(header));
    EXPECT_EQ(header.GetKey(), Data::Key::Grids);
    CGrids back;
    back.Get_default_layout().SetSpacing({7, 7}); // not stored: must survive the read
    if (json)
    {
        file.SetBaseArrayRJItem();
    }
    back.Read(file);
    if (json)
    {
        file.FinishCurrentObject(true);
    }
    else
    {
        // Each form closes the record in its own way, and both must do so before the next header
        // is asked for, or the check below would look inside this record.
        EXPECT_TRUE(FileIO::_ReadToEnd(file.File(), 2));
    }
    Data::CKeyParam next;
    EXPECT_FALSE(file.ReadHeader(next)); // nothing left: the module was consumed exactly
    return back;
}

// With this unit set, layout number 0 means the imperial default; a default-made CUnit gives the
// metric one.
CUnit Imperial()
{
    CUnit u;
    u.SetCurSel(2, 3);
    return u;
}

} // namespace

TEST(Grids, NewGridsHaveTheTwoDefaultLayoutsOnly)
{
    const CGrids g;
    EXPECT_EQ(g.NumGridPlane(), 0);
    EXPECT_EQ(g.NumGridLayout(), 0);
    EXPECT_EQ(g.Get_default_layout().GetName(), "Default grid layout");
    EXPECT_EQ(g.Get_default_layout_imperial().GetName(), "Default imperial grid layout");
    EXPECT_EQ(g.Get_default_layout_imperial().Spacing().x, 0.3048f);
    EXPECT_EQ(g.Get_default_layout().MaxExtent(), Vec2<float>(10.5f, 5.5f));
    EXPECT_FALSE(g.Get_default_layout().IsExtentLocked());
    // A new object's own extent is not a number, which differs from the emptied state that
    // choosing a layout leaves: there the minimum is the largest float.
    EXPECT_TRUE(std::isnan(g.GetConsGridOwnMinExt().x));
}

TEST(Grids, FallBacksForNumbersOutOfRange)
{
    CGrids g;
    CGridLayoutData a("A");
    a.SetSpacing({2, 2});
    g.SetGridLayout(1, a);
    g.SetGridLayout(2, CGridLayoutData("B"));

    // The current layout: 0 is the standard layout of the unit set, and so is any invalid number.
    EXPECT_EQ(g.ConsGridLayout(Imperial()).GetName(), "Default imperial grid layout");
    EXPECT_EQ(g.ConsGridLayout(CUnit()).GetName(), "Default grid layout");
    // Only two layouts exist, so 5 is reported as 0 and the standard layout follows the units
    // again.
    g.SetConsGridLayoutRef(5);
    EXPECT_EQ(g.ConsGridLayoutRef(), 0);
    EXPECT_EQ(g.ConsGridLayout(Imperial()).GetName(), "Default imperial grid layout");
    // ...while GridLayout(5) is the metric default, whatever the units.
    EXPECT_EQ(g.GridLayout(5, Imperial()).GetName(), "Default grid layout");
    EXPECT_EQ(g.GridLayout(0, Imperial()).GetName(), "Default imperial grid layout");
    EXPECT_EQ(g.GridLayout(1, Imperial()).GetName(), "A");

    // Planes: number 3 of two is the standard plane.
    g.SetGridPlaneElevation(1, 4.0f);
    g.SetGridPlaneElevation(2, 6.0f);
    // The number is checked against the two planes when it is read: 3 gives reference 0 and
    // elevation 0, while 2 below gives that plane's own 6.
    g.SetConsGridRef(3);
    EXPECT_EQ(g.ConsGridRef(), 0);
    EXPECT_EQ(g.ConsGridElevation(), 0.0f);
    EXPECT_EQ(g.GridPlane(3).GetName(), "Default");
    g.SetConsGridRef(2);
    EXPECT_EQ(g.ConsGridElevation(), 6.0f);
    EXPECT_EQ(g.GridPlaneGridAxis(9).GetName(), ""); // invalid: a fresh unnamed axis
}

TEST(Grids, SetAppendsPastTheCountAndIgnoresNumbersBelowOne)
{
    CGrids g;
    // Number 7 on an empty list becomes number 1: an append takes the next free number and leaves
    // no gap.
    g.SetGridPlane(7, CGridPlaneData("P"));
    ASSERT_EQ(g.NumGridPlane(), 1);
    EXPECT_EQ(g.GetGridPlane(1).GetName(), "P");
    // Numbers start at one, so neither setter may change or append anything for 0; the count stays
    // at 1.
    g.SetGridPlane(0, CGridPlaneData("Q"));
    g.SetGridPlaneElevation(0, 3.0f);
    EXPECT_EQ(g.NumGridPlane(), 1);
    g.SetGridPlaneElevation(4, 2.5f); // a copy of the standard plane, appended
    ASSERT_EQ(g.NumGridPlane(), 2);
    EXPECT_EQ(g.GetGridPlane(2).GetName(), "Default");
    EXPECT_EQ(g.GetGridPlane(2).GetElevation(), 2.5f);
}

TEST(Grids, OwnExtentsAndGridLineIndices)
{
    CGrids g;
    // An index is the extent divided by the spacing, rounded to the nearest whole with halves away
    // from zero. At a spacing of one, 2.49 gives 2, 2.5 gives 3 and -2.5 gives -3.
    g.SetConsGridMinExt({-0.5f, 2.49f});
    g.SetConsGridMaxExt({2.5f, -2.5f});
    g.SetConsGridRef(0); // does not empty the own extents
    const CUnit m;
    EXPECT_EQ(g.ConsGridPtXLo(m), -1); // -0.5 rounds away from zero
    EXPECT_EQ(g.ConsGridPtYLo(m), 2);
    EXPECT_EQ(g.ConsGridPtXHi(m), 3);
    EXPECT_EQ(g.ConsGridPtYHi(m), -3);

    // A locked layout uses its own extents.
    CGridLayoutData locked("L");
    locked.SetExtentLocked(true);
    locked.SetSpacing({2, 2});
    locked.SetMinExtent({-4, -4});
    g.SetGridLayout(1, locked);
    g.SetConsGridLayoutRef(1); // empties the own extents
    // Emptied extents are an inside-out box, the minimum at the largest float and the maximum at
    // the lowest.
    EXPECT_EQ(g.GetConsGridOwnMinExt().x, std::numeric_limits<float>::max());
    EXPECT_EQ(g.GetConsGridOwnMaxExt().x, -std::numeric_limits<float>::max());
    // The locked layout's minimum is used although the own extents are empty: -4 / 2 = -2.
    EXPECT_EQ(g.ConsGridPtXLo(m), -2);
    // A coordinate is the index times the spacing, 3 * 2 = 6 and -1 * 2 = -2, at the height of the
    // standard plane.
    EXPECT_EQ(g.ConsGridCoor(3, -1, m), Vec3<float>(6, -2, 0));
    locked.SetExtentLocked(false);
    EXPECT_EQ(locked.GetFlags(0) & ~CGridLayoutData::kExtentLockedMask, 0);
}

TEST(Grids, LineIndicesOfUnsetExtentsAndAZeroSpacingStayInRange)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const CUnit m;
    CGrids g;
    CGridLayoutData open("Open");
    open.SetSpacing({2, 2});
    g.SetGridLayout(1, open);
    g.SetConsGridLayoutRef(1); // the own extents are emptied: the largest float each way
    // Half the largest float is far beyond an int, and converting it directly would be undefined
    // in C++, so the index has to be clamped to the int range first.
    EXPECT_EQ(g.ConsGridPtXLo(m), kMax);
    EXPECT_EQ(g.ConsGridPtXHi(m), kMin);
    // A layout read from a file with no spacing.
    CGridLayoutData flat("Flat");
    flat.SetExtentLocked(true);
    flat.SetSpacing({0, 0});
    flat.SetMinExtent({-4, 0});
    flat.SetMaxExtent({4, 4});
    g.SetGridLayout(1, flat);
    // Division by the zero spacing gives -4 / 0 = minus infinity and 4 / 0 = plus infinity, which
    // clamp to the ends of the int range; 0 / 0 is not a number and gives index 0.
    EXPECT_EQ(g.ConsGridPtXLo(m), kMin);
    EXPECT_EQ(g.ConsGridPtXHi(m), kMax);
    EXPECT_EQ(g.ConsGridPtYLo(m), 0);

    // Halves away from zero exactly: a quotient just under a half is no half, and a whole
    // quotient past 2^23 is itself.
    const struct
    {
        // These values catch rounding done by adding a half in single precision: 0.49999997f +
        // 0.5f rounds up to 1, and 8388609 + 0.5 rounds to 8388610, because floats of that size
        // are one apart.
        float at;
        int index;
    } cases[] = {{0.49999997f, 0}, {-0.49999997f, 0}, {0.5f, 1}, {-0.5f, -1}, {8388609.0f, 8388609}, {2.5f, 3}};
    for (const auto& c : cases)
    {
        CGridLayoutData unit("Unit");
        unit.SetExtentLocked(true);
        unit.SetSpacing({1, 1});
        unit.SetMinExtent({c.at, 0});
        unit.SetMaxExtent({c.at + 1, 1});
        // Replaces layout 1 in place on every pass, so the reference set earlier still points at
        // the layout under test.
        g.SetGridLayout(1, unit);
        EXPECT_EQ(g.ConsGridPtXLo(m), c.index) << c.at;
    }
}

TEST(Grids, AxisOfThePlaneAndOffset)
{
    CGrids g;
    g.SetGridPlaneElevation(1, 12.5f);
    g.SetConsGridRef(1);
    Data::CAxis a = g.ConsGridAxis();
    EXPECT_EQ(a.GetName(), "Default");
    EXPECT_EQ(a.Origin(), Vec3<double>(0, 0, 12.5));
    g.SetConsGridPlaneOffset(0.1f);
    a = g.ConsGridAxis();
    // The sum must be made in float and widened afterwards; adding 12.5 and 0.1 as doubles gives a
    // slightly different number and the exact comparison would fail.
    EXPECT_EQ(a.Origin().z, static_cast<double>(12.5f + 0.1f)); // single precision, as stored
}

TEST(Grids, CopyAndSelfAssignment)
{
    CGrids g;
    g.SetGridLayout(1, CGridLayoutData("A"));
    g.SetConsGridLayoutRef(1);
    g.Get_default_layout().SetSpacing({3, 3});
    CGrids c;
    c = g;
    EXPECT_EQ(c.NumGridLayout(), 1);
    EXPECT_EQ(c.ConsGridLayoutRef(), 1);
    EXPECT_EQ(c.Get_default_layout().Spacing().x, 3.0f);
    // Going through a reference puts the same object on both sides of the assignment. An operator
    // that cleared its lists before copying would lose the layout here.
    CGrids& self = c;
    c = self;
    EXPECT_EQ(c.NumGridLayout(), 1);
    const CGrids copy(g);
    EXPECT_EQ(copy.GetGridLayout(1).GetName(), "A");
}

TEST(Grids, RecordRoundTripsInBothForms)
{
    CGrids g;
    CGridPlaneData p("Basement");
    // This and the other stored sizes are exact in binary floating point, so the values read back
    // can be compared for equality in both forms.
    p.SetElevation(-3.25f);
    g.SetGridPlane(1, p);
    g.SetGridPlane(2, CGridPlaneData("Roof"));
    CGridLayoutData l("Site");
    l.SetSpacing({2.5f, 5.0f});
    l.SetMinExtent({-10, -20});
    l.SetMaxExtent({30, 40});
    l.SetExtentLocked(true);
    g.SetGridLayout(1, l);
    g.SetConsGridRef(2);
    g.SetConsGridLayoutRef(7); // out of range: stored as it is
    g.SetConsGridPlaneOffset(1.0f);
    for (bool json : {false, true})
    {
        SCOPED_TRACE(json ? "json" : "binary");
        const CGrids back = RoundTrip(g, json);
        ASSERT_EQ(back.NumGridPlane(), 2);
        EXPECT_EQ(back.GetGridPlane(1).GetName(), "Basement");
        EXPECT_EQ(back.GetGridPlane(1).GetElevation(), -3.25f);
        EXPECT_EQ(back.GetGridPlane(2).GetName(), "Roof");
        ASSERT_EQ(back.NumGridLayout(), 1);
        const CGridLayoutData& r = back.GetGridLayout(1);
        EXPECT_EQ(r.GetName(), "Site");
        EXPECT_TRUE(r.IsExtentLocked());
        EXPECT_EQ(r.Spacing(), Vec2<float>(2.5f, 5.0f));
        EXPECT_EQ(r.MinExtent(), Vec2<float>(-10, -20));
        EXPECT_EQ(r.MaxExtent(), Vec2<float>(30, 40));
        EXPECT_TRUE(std::isnan(r.Margin().x)); // not stored
        EXPECT_EQ(back.ConsGridRef(), 2);
        EXPECT_EQ(back.ConsGridLayoutRef(), 0); // 7 read back, treated as the standard layout
        EXPECT_EQ(back.GetConsGridPlaneOffset(), 0.0f); // never stored
        // This 7 was set by RoundTrip on the receiving object before the read, so it shows that
        // reading leaves the default layout alone.
        EXPECT_EQ(back.Get_default_layout().Spacing().x, 7.0f);
    }
}

TEST(Grids, EmptyRecordRoundTrips)
{
    // Empty lists still make a full record: RoundTrip checks that its header is found and that
    // nothing remains after it.
    for (bool json : {false, true})
    {
        const CGrids back = RoundTrip(CGrids(), json);
        EXPECT_EQ(back.NumGridPlane(), 0);
        EXPECT_EQ(back.NumGridLayout(), 0);
        EXPECT_EQ(back.ConsGridRef(), 0);
    }
}
