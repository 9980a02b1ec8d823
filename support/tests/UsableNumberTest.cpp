// The one rule for typed numbers and stored values: finite and within 1E+15 in size.
#include "support/numbers/UsableNumber.h"

#include <gtest/gtest.h>

#include <limits>

using Helmid::Util::ClassifyNumberText;
using Helmid::Util::ENumberText;

TEST(UsableNumber, TypedTextsAsTheTablesAndDialogsReadThem)
{
    struct SCase
    {
        const char* text;
        ENumberText kind;
        double value;
    };
    // The limit itself is included, and spaces around the number and a plus sign are accepted.
    // 1e-400 is too small for a double and counts as 0, whereas 1e308 fits a double but exceeds
    // the limit. Infinities and nan are recognised as numbers but unusable; a decimal comma or
    // trailing text makes it no number.
    const SCase cases[] = {
        {"0", ENumberText::Usable, 0},          {"-2.5", ENumberText::Usable, -2.5},
        {" +1e15 ", ENumberText::Usable, 1e15}, {"-1e15", ENumberText::Usable, -1e15},
        {"1e-400", ENumberText::Usable, 0},     {"1e308", ENumberText::Unusable, 0},
        {"-1.5e15", ENumberText::Unusable, 0},  {"1e400", ENumberText::Unusable, 0},
        {"nan", ENumberText::Unusable, 0},      {"inf", ENumberText::Unusable, 0},
        {"-Infinity", ENumberText::Unusable, 0}, {"", ENumberText::NotANumber, 0},
        {"6.5x", ENumberText::NotANumber, 0},   {"1,5", ENumberText::NotANumber, 0},
    };
    for (const SCase& c : cases)
    {
        // No case expects -99, so finding it unchanged shows that the output was left alone.
        double value = -99;
        EXPECT_EQ(ClassifyNumberText(c.text, value), c.kind) << c.text;
        if (c.kind == ENumberText::Usable)
        {
            EXPECT_EQ(value, c.value) << c.text;
        }
        else
        {
            EXPECT_EQ(value, -99) << c.text << ": nothing is read from a refused text";
        }
    }
    // Every comparison with NaN is false, so a range check has to be written to refuse it.
    EXPECT_FALSE(Helmid::Util::IsUsableNumber(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(Helmid::Util::IsUsableNumber(-1e15));
}
