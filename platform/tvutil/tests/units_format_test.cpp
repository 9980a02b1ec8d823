/*
 * Checks unit selection and conversion, and the texts made from numbers. The unit cases find an
 * index by name, select it in a CUnit and expect factor, name and label to follow that selection.
 * The text cases are mostly tables of input and expected text run through one loop, so a new case
 * is usually one more row. Two cases change process-wide state, the global locale and the source
 * of the dialog places, and put it back before they end so that later cases start from the
 * defaults.
 */
#include "tvutil/format/DisplayText.h"
#include "tvutil/format/NumFormat.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>

using Tarvex::Data::CBaseUnits;
using Tarvex::Data::CUnit;
using Tarvex::Util::CNumFormat;

TEST(Units, BaseUnitFirstAndNamesUniqueInEveryList)
{
    const CBaseUnits units;
    // The dimensions are listed by hand because CBaseUnits has no way to enumerate them. A
    // dimension added to the table is covered only once its number is added here.
    for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 122, 125, 201, 202})
    {
        // Factor answers 1.0 for a missing list as well, so the next check means something only
        // after the list is known to have an entry.
        ASSERT_GT(units.NumUnits(d), 0) << d;
        EXPECT_DOUBLE_EQ(CUnit().Factor(d, 0), 1.0) << d;
        for (int i = 0; i < units.NumUnits(d); ++i)
        {
            for (int j = i + 1; j < units.NumUnits(d); ++j)
            {
                // FindUnit returns the first match, so a repeated name would make the later unit
                // unreachable by name.
                EXPECT_NE(units.String(d, i), units.String(d, j)) << d;
            }
        }
    }
    EXPECT_EQ(units.NumUnits(99), 0);
    // Dimension 2 exists here, so this covers the index being out of range, while the line above
    // covers an unknown dimension.
    EXPECT_EQ(units.String(2, 99), "");
}

TEST(Units, PresetNamesAreFoundInTheirDimensions)
{
    // Every preset of the units dialog, dimension by dimension.
    const struct
    {
        int dimension;
        // A unit name repeats where presets share it, as "in" does for dimension 6.
        const char* names[4];
    } presets[] = {
        {6, {"m", "mm", "in", "in"}},
        {1, {"N", "kN", "kip", "kip"}},
        {2, {"m", "m", "ft", "in"}},
        {3, {"kg", "t", "slug", "slug"}},
        {7, {"N/m\u00B2", "kPa", "kip/in\u00B2", "kip/in\u00B2"}},
        {4, {"s", "s", "s", "s"}},
        {8, {"m/s\u00B2", "m/s\u00B2", "ft/s\u00B2", "ft/s\u00B2"}},
        {13, {"-", "-", "-", "-"}},
    };
    const CUnit u;
    for (const auto& p : presets)
    {
        for (const char* name : p.names)
        {
            // The test is for 0 or more because 0 is a valid index and -1 means absent. The
            // comparison is exact, so the superscript characters must be encoded as they are in
            // the unit table.
            EXPECT_GE(u.FindUnit(p.dimension, name), 0) << p.dimension << " " << name;
        }
    }
    // The two imperial lengths sit at 3 and 4.
    EXPECT_EQ(u.FindUnit(2, "ft"), 3);
    EXPECT_EQ(u.FindUnit(2, "in"), 4);
}

TEST(Units, SelectionDrivesConversionAndLabels)
{
    CUnit u;
    EXPECT_EQ(u.GetCurSel(6), 0);
    // "mm" has index 1 in this list, which is the selection the later checks expect to survive.
    EXPECT_TRUE(u.SetCurSel(6, u.FindUnit(6, "mm")));
    EXPECT_DOUBLE_EQ(u.Conversion(6), 1000.0);
    EXPECT_DOUBLE_EQ(u.ToUser(6, 0.012), 12.0);
    EXPECT_DOUBLE_EQ(u.ToBase(6, 12.0), 0.012);
    EXPECT_EQ(u.UnitString(6), "mm");
    EXPECT_EQ(u.UnitString(6, true), "[mm]");
    EXPECT_EQ(u.Label(6, false, false), "mm");
    EXPECT_EQ(u.Label(6, true, true), " (mm)");
    EXPECT_TRUE(u.SetCurSel(2, 3));
    // 1/0.3048 is rounded, so multiplying it back need not give exactly 1; hence the small
    // tolerance.
    EXPECT_NEAR(u.Conversion(2) * 0.3048, 1.0, 1e-15);

    // A bad index changes nothing.
    EXPECT_FALSE(u.SetCurSel(6, 42));
    // -1 is also what FindUnit returns for an unknown name, so a failed lookup passed straight on
    // is refused.
    EXPECT_FALSE(u.SetCurSel(6, -1));
    EXPECT_EQ(u.GetCurSel(6), 1);
    // No list: factor 1.
    EXPECT_DOUBLE_EQ(u.Conversion(0), 1.0);

    // Copies are independent.
    CUnit copy = u;
    // Choosing index 0 removes the entry for dimension 6 from the copy's map. The copy then holds
    // only dimension 2 while u holds 2 and 6, so the two compare unequal.
    copy.SetCurSel(6, 0);
    EXPECT_EQ(u.GetCurSel(6), 1);
    EXPECT_FALSE(copy == u);
    EXPECT_EQ(CUnit::DimensionLabel(2), "Length/level");
    EXPECT_EQ(CUnit::DimensionLabel(2, true), "Length");
}

TEST(NumFormat, TextsOfEachKind)
{
    struct Case
    {
        // As the rows show, the arguments are the kind of text, the digits, a magnitude below
        // which a value reads as zero (0.004 with 0.01 gives "0.000"), and whether a fixed-point
        // text keeps its trailing zeros. The digits are decimal places for kind 2 and significant
        // figures for kinds 1 and 3.
        CNumFormat format;
        double value;
        const char* text;
    };
    // Kind 1 uses exponents in steps of three, so 0.0005 with five figures becomes "500.00E-6",
    // and it keeps padding zeros even with the last argument false. Kind 2 changes to an exponent
    // at 1e15: 999999999999999 is still written out in full, the next whole number is not.
    const Case cases[] = {
        {CNumFormat(2, 3, 1e-10, true), 5.0, "5.000"},
        {CNumFormat(2, 3, 1e-10, false), 5.0, "5"},
        {CNumFormat(2, 3, 1e-10, false), 5.25, "5.25"},
        {CNumFormat(2, 0, 1e-10, true), 5.0, "5."},
        {CNumFormat(2, 2, 1e-10, true), -0.001, "0.00"},
        {CNumFormat(2, 3, 0.01, true), 0.004, "0.000"},
        {CNumFormat(1, 5, 1e-10, false), 12.3456, "12.346"},
        {CNumFormat(1, 5, 1e-10, false), 1234567, "1.2346E+6"},
        {CNumFormat(1, 5, 1e-10, false), 0.0005, "500.00E-6"},
        {CNumFormat(1, 3, 1e-10, false), -2.5, "-2.50"},
        {CNumFormat(3, 3, 1e-10, false), 1234.5, "1.23E+03"},
        // Too large for a fixed-point text: an exponent, not hundreds of digits.
        {CNumFormat(2, 3, 1e-10, true), 1e308, "1.000E+308"},
        {CNumFormat(2, 3, 1e-10, false), -2.5e306, "-2.5E+306"},
        {CNumFormat(2, 0, 1e-10, true), 1e15, "1E+15"},
        {CNumFormat(2, 2, 1e-10, true), 999999999999999.0, "999999999999999.00"},
        {CNumFormat(2, 3, 1e-10, true), std::numeric_limits<double>::max(), "1.798E+308"},
        {CNumFormat(2, 2, 1e-10, true), std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {CNumFormat(2, 2, 1e-10, true), -std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Helmid::StringFrom(c.value, c.format), c.text) << c.value;
    }
    // A CNumFormat wrapped in a CFormat must give the same kind of text as one passed directly.
    EXPECT_EQ(Helmid::StringFrom(2.5, Tarvex::Util::CFormat(CNumFormat(2, 1, 0, true))), "2.5");

    // The tables' cells: trailing zeros kept, no point without places, an exponent when too large.
    EXPECT_EQ(Tarvex::FixedText(5.0, 3), "5.000");
    EXPECT_EQ(Tarvex::FixedText(5.0, 0), "5");
    EXPECT_EQ(Tarvex::FixedText(1e308, 3), "1.000E+308");
    EXPECT_EQ(Tarvex::FixedText(-1e20, 0), "-1E+20");
    // Unlike FixedText, the dialog text drops padding zeros in the exponent form too.
    EXPECT_EQ(Tarvex::DialogNumberText(1e308, 5), "1E+308");
}

TEST(NumFormat, DefaultTextAndItsFigures)
{
    struct Case
    {
        double value;
        const char* text;
        int sigFig;
        // The exponent counts: "1.5e-07" has one place plus seven, giving 8, and "1e+20" has none
        // minus twenty, giving -20.
        int decPla;
    };
    const Case cases[] = {
        {0.1, "0.1", 1, 1},          {1234.5, "1234.5", 5, 1}, {3.14159, "3.14159", 6, 5},
        {1.5e-7, "1.5e-07", 2, 8},   {1e20, "1e+20", 1, -20},  {-0.00120, "-0.0012", 2, 4},
        {1200, "1200", 4, 0},        {0, "0", 0, 0},
    };
    for (const Case& c : cases)
    {
        const std::string s = Tarvex::StringFrom(c.value);
        EXPECT_EQ(s, c.text);
        EXPECT_EQ(Tarvex::NumSigFig(s), c.sigFig) << s;
        EXPECT_EQ(Tarvex::NumDecPla(s), c.decPla) << s;
    }
    // The trailing zero counts and the leading ones do not, leaving 1, 2 and 0. This needs a
    // literal text, since a double cannot carry the trailing zero.
    EXPECT_EQ(Tarvex::NumSigFig("0.00120"), 3);
    EXPECT_EQ(Tarvex::NumSigFig("abc"), 0);
}

namespace
{

// Number punctuation that would turn 1234.5 into "1.234,5" in a stream using it. The locale built
// from it takes ownership of the facet and deletes it, so the plain new below needs no matching
// delete.
struct CommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST(NumFormat, TextsIgnoreTheGlobalLocale)
{
    // A global locale with a decimal comma and grouping must not leak into texts of numbers.
    const std::locale kept = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(Tarvex::StringFrom(1234.5), "1234.5");
    EXPECT_EQ(Helmid::StringFrom(1234.5, CNumFormat(2, 2, 0, true)), "1234.50");
    EXPECT_EQ(Helmid::StringFrom(1234567.0, CNumFormat(1, 5, 0, false)), "1.2346E+6");
    // A failed EXPECT does not leave the function, so the previous locale is restored even when a
    // check above fails.
    std::locale::global(kept);
}

TEST(Units, DimensionsThatFollowTheLengthUnitAndPerCent)
{
    CUnit units;
    units.SetCurSel(Tarvex::dimLength, 1); // mm
    EXPECT_EQ(units.UnitString(Tarvex::dimSecondMomentPerWidth), "mm\u00B3");
    // The selected length index 1 is reused in this dimension's own list, where it means cubic
    // millimetres: 1000 cubed is 1e9.
    EXPECT_DOUBLE_EQ(units.Conversion(Tarvex::dimSecondMomentPerWidth), 1e9);
    EXPECT_EQ(units.UnitString(Tarvex::dimCurvature, true), "[1/mm]");
    EXPECT_DOUBLE_EQ(units.Conversion(Tarvex::dimCurvature), 1e-3);
    // Index 0 exists in the curvature list, so the refusal comes from the rule about following,
    // not from the range check.
    EXPECT_FALSE(units.SetCurSel(Tarvex::dimCurvature, 0)) << "follows the length unit only";
    units.SetCurSel(Tarvex::dimLength, 4); // in
    // The table multiplies three factors while pow cubes one, so the last bits may differ.
    EXPECT_NEAR(units.Conversion(Tarvex::dimSecondMomentPerWidth), std::pow(1.0 / 0.0254, 3), 1e-6);

    EXPECT_EQ(units.UnitString(Tarvex::dimAngleDegrees, true), "[\u00B0]");
    EXPECT_DOUBLE_EQ(units.Conversion(Tarvex::dimAngleDegrees), 1.0);

    EXPECT_EQ(units.UnitString(Tarvex::dimFactor), "-") << "the stored selection 0 keeps its meaning";
    ASSERT_TRUE(units.SetCurSel(Tarvex::dimFactor, units.FindUnit(Tarvex::dimFactor, "%")));
    EXPECT_DOUBLE_EQ(units.ToUser(Tarvex::dimFactor, 0.25), 25.0);
    EXPECT_EQ(units.Label(Tarvex::dimFactor, true, true), " (%)") << "Label keeps its round brackets";
}

TEST(DialogNumbers, ConvertedValuesShowRoundedToThePlaces)
{
    constexpr double kFeet = 1.0 / 0.3048;
    struct Case
    {
        double value;
        // An upper limit on the decimals, not a fixed width: 32.80839895 at 5 places rounds to
        // 32.80840 and is shown as "32.8084".
        int places;
        std::string text;
    };
    const Case cases[] = {
        {10.0, 5, "10"},                  // metric stays as typed
        {12.345, 5, "12.345"},            // no padding zeros
        {10.0 * kFeet, 5, "32.8084"},     // 10 m in feet, not 32.808398950131235
        {-10.0 * kFeet, 5, "-32.8084"},   // negative
        {2.5 * kFeet * 12.0, 3, "98.425"}, // 2.5 m in inches at 3 places
        {0.0, 5, "0"},
        {-0.000001, 5, "0"},              // rounds to zero without a "-0"
        {0.000004, 5, "0"},
        {0.000006, 5, "0.00001"},
        {1234567.891234, 5, "1234567.89123"}, // large values keep their whole digits
        {1e12 * kFeet, 2, "3280839895013.12"},
        {2.675, 0, "3"},
        {-7.5, 0, "-8"},
        {std::numeric_limits<double>::quiet_NaN(), 5, "NaN"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Tarvex::DialogNumberText(c.value, c.places), c.text) << c.value << " at " << c.places;
    }
}

TEST(DialogNumbers, PlacesFollowTheirSource)
{
    EXPECT_EQ(Tarvex::DialogPlaces(), Tarvex::kDefaultDialogPlaces);
    int places = 2;
    // The source captures a local variable by reference, so it must be removed before this
    // function returns.
    Tarvex::SetDialogPlacesSource([&places] { return places; });
    EXPECT_EQ(Tarvex::DialogPlaces(), 2);
    places = 4; // a preferences change reaches the next dialog
    // The source is asked again on each call; a value remembered from the first call would still
    // be 2.
    EXPECT_EQ(Tarvex::DialogPlaces(), 4);
    // An empty function removes the source and brings back the default.
    Tarvex::SetDialogPlacesSource({});
    EXPECT_EQ(Tarvex::DialogPlaces(), Tarvex::kDefaultDialogPlaces);
}

// A value that rounds to zero reads as zero wherever a number is shown, whatever the format;
// a minus that is not a number's sign, or belongs to a number that is not zero, stays.
TEST(DisplayNumbers, ValuesThatRoundToZeroHaveNoSign)
{
    struct Case
    {
        // The text is already built when the row is made, so the loop only compares.
        std::string shown;
        std::string text;
    };
    // The rounded text decides, not the value: at six places -4e-7 becomes 0.000000 and loses its
    // minus, while -6e-7 becomes -0.000001 and keeps it. The minus is removed after padding, so
    // "%6.4g" of -0.0 ends up five characters wide, not six. A minus that joins text, as in "1-0",
    // or belongs to an exponent stays.
    const Case cases[] = {
        {Tarvex::DisplaySprintf("Result (%.6f, %.6f - Cat. %i)", -4e-9, -0.0, 2), "Result (0.000000, 0.000000 - Cat. 2)"},
        {Tarvex::DisplaySprintf("Result (%.6f, %.6f - Cat. %i)", -4e-7, -6e-7, 2), "Result (0.000000, -0.000001 - Cat. 2)"},
        {Tarvex::DisplaySprintf("%.5Exy", -0.0), "0.00000E+00xy"},
        {Tarvex::DisplaySprintf("%.5E", -1e-300), "-1.00000E-300"},
        {Tarvex::DisplaySprintf("%6.4g", -0.0), "    0"},
        {Tarvex::DisplaySprintf("%.0f", -0.4), "0"},
        {Tarvex::DisplaySprintf("(%.3f,%.3f,%.3f) m", -0.0001, 2.0, -0.0004), "(0.000,2.000,0.000) m"},
        {Tarvex::DisplaySprintf("%.3f", -0.0005), "-0.001"},
        {Tarvex::FixedText(-1e-9, 3), "0.000"},
        {Tarvex::FixedText(-1.5, 0), "-2"},
        {Tarvex::WithoutNegativeZeros("-0"), "0"},
        {Tarvex::WithoutNegativeZeros("-.000"), ".000"},
        {Tarvex::WithoutNegativeZeros("Seg 1-0 to 2.5E-00"), "Seg 1-0 to 2.5E-00"},
        {Tarvex::WithoutNegativeZeros("x-0.0 - -"), "x-0.0 - -"},
        {Tarvex::WithoutNegativeZeros("-0.0.5"), "-0.0.5"},
        {Tarvex::WithoutNegativeZeros("a -0.00 b -0.01"), "a 0.00 b -0.01"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.shown, c.text);
    }
}
