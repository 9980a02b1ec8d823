/*
 * Covers Parameter, ParameterType and ParametricInterface from construction to parsing. The tests
 * mark where validation happens: constructors and operator+ refuse empty keys and non-positive
 * sizes, while set(), type() and operator+= let them through. They also keep two notions of
 * equality apart, the tolerant one of Parameter and the exact one of its base dictionary, which
 * merging follows. The last tests use small subclasses to reach the stored type and the virtual
 * one.
 */
#include "tarvex/core/dict/parameter.h"

#include "core_test_util.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <compare>
#include <vector>

using std::partial_ordering;
using tarvex::core::Parameter;
using tarvex::core::ParameterType;
using tarvex::core::ParametricInterface;

TEST(Parameter, ConstructorsCheckKeys)
{
    EXPECT_EQ(Parameter("a", 1.0), Parameter("a", std::vector<double>{1.0}));
    EXPECT_EQ(Parameter("a", 1.0).report(), "{a: [1]}");

    const std::string emptyKey = "Parameter does not support empty keys!";
    ExpectCoreError([] { Parameter("", 1.0); }, emptyKey);
    ExpectCoreError([] { Parameter("", std::vector<double>{}); }, emptyKey);
    ExpectCoreError([] { Parameter({{"a", {1.0}}, {"", {}}}); }, emptyKey);
    // The base dictionary allows an empty key, so the check has to happen on conversion to
    // Parameter.
    ExpectCoreError([] { Parameter(Parameter::base_type("", {1.0})); }, emptyKey);
    // Only keys are checked: a key with no values is accepted.
    EXPECT_EQ(Parameter(Parameter::base_type("v", {})).report(), "{v: []}");
}

TEST(ParameterType, ConstructorsCheckKeysBeforeSizes)
{
    ExpectCoreError([] { ParameterType("a", 0); }, "Key a has a non-positive size 0!");
    ExpectCoreError([] { ParameterType({{"b", 1}, {"a b", -3}}); }, "Key a b has a non-positive size -3!");
    // Both key and size are bad, and the key is the one reported.
    ExpectCoreError([] { ParameterType("", 0); }, "ParameterType does not support empty keys!");
    // The empty key sorts first, so it is found before the size 0 of "a" is looked at.
    ExpectCoreError([] { ParameterType({{"a", 0}, {"", 1}}); }, "ParameterType does not support empty keys!");
    ExpectCoreError([] { ParameterType(ParameterType::base_type("z", 0)); },
                    "Key z has a non-positive size 0!");
    EXPECT_EQ(ParameterType({{"b", 2}, {"a", 1}}).report(), "{a: 1, b: 2}");
}

TEST(Parameter, TypeReportsSizesUnchecked)
{
    const Parameter mu{{"a", {1.0, 2.0, 3.0}}, {"b", {}}};
    const ParameterType type = mu.type();
    EXPECT_EQ(type.get("a"), 3);
    EXPECT_EQ(type.get("b"), 0);
    EXPECT_EQ(fmt::format("{}", type), "ParameterType({a: 3, b: 0})");
}

TEST(Parameter, ComparesByToleratedInclusion)
{
    const double nan = std::nan("");
    struct Case
    {
        Parameter p, q;
        partial_ordering expected;
    };
    // The sizes decide which side is walked. In the row with {a, c} and {a, b, d} the smaller left
    // side is searched in the right one: a matches, c is missing, so the result is unordered
    // although a is shared. NaN spoils both of its rows, even where the keys alone would give
    // less.
    const Case cases[] = {
        {Parameter("a", 1.0), Parameter("a", 1.0 + 1e-15), partial_ordering::equivalent},
        {Parameter("a", 1.0), Parameter("a", 1.0 + 1e-12), partial_ordering::unordered},
        {Parameter("a", 0.0), Parameter("a", 1e-20), partial_ordering::equivalent}, // absolute part
        {Parameter("a", 1.0), Parameter({{"a", {1.0}}, {"b", {2.0}}}), partial_ordering::less},
        {Parameter({{"a", {1.0}}, {"b", {2.0}}}), Parameter("a", 1.0), partial_ordering::greater},
        {Parameter("a", 1.0), Parameter("b", 1.0), partial_ordering::unordered},
        {Parameter("a", 1.0), Parameter("a", std::vector<double>{1.0, 1.0}), partial_ordering::unordered},
        {Parameter({{"a", {1.0}}, {"c", {1.0}}}), Parameter({{"a", {1.0}}, {"b", {1.0}}, {"d", {1.0}}}),
         partial_ordering::unordered},
        {Parameter("a", nan), Parameter("a", nan), partial_ordering::unordered},
        {Parameter({{"a", {nan}}}), Parameter({{"a", {nan}}, {"b", {1.0}}}), partial_ordering::unordered},
        {Parameter(), Parameter(), partial_ordering::equivalent},
        {Parameter(), Parameter("a", 1.0), partial_ordering::less},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.p <=> c.q, c.expected) << fmt::format("{} vs {}", c.p, c.q);
        // Equality has to follow from the order, so it holds exactly in the rows marked
        // equivalent.
        EXPECT_EQ(c.p == c.q, c.expected == partial_ordering::equivalent);
    }
    // The dictionary's own equality stays exact.
    const Parameter one("a", 1.0), nearOne("a", 1.0 + 1e-15);
    EXPECT_TRUE(one == nearOne);
    // The casts pick the base dictionary's comparison, which tells 1.0 from 1.0 + 1e-15.
    EXPECT_FALSE(static_cast<const Parameter::base_type&>(one) ==
                 static_cast<const Parameter::base_type&>(nearOne));
    // The compiler derives < from the three-way comparison; a key without values still counts as
    // an additional key.
    EXPECT_TRUE(one < Parameter({{"a", {1.0}}, {"b", {}}}));
}

TEST(ParameterType, ComparesByInclusionWithEqualSizes)
{
    EXPECT_EQ(ParameterType("a", 2) <=> ParameterType({{"a", 2}, {"b", 1}}), partial_ordering::less);
    EXPECT_EQ(ParameterType({{"a", 2}, {"b", 1}}) <=> ParameterType("a", 2), partial_ordering::greater);
    EXPECT_EQ(ParameterType("a", 2) <=> ParameterType("a", 3), partial_ordering::unordered);
    EXPECT_EQ(ParameterType("a", 2) <=> ParameterType("a", 2), partial_ordering::equivalent);
    EXPECT_TRUE(ParameterType("a", 2) == ParameterType("a", 2));
    // != is likewise derived from operator==.
    EXPECT_TRUE(ParameterType("a", 2) != ParameterType("a", 3));
}

TEST(Parameter, PlusChecksTheResultPlusAssignDoesNot)
{
    Parameter a("a", 1.0);
    EXPECT_EQ((a + Parameter("b", 2.0)).report(), "{a: [1], b: [2]}");
    // These two would be equal under operator==, but merging compares exactly and sees a conflict.
    ExpectCoreError(
        [&] { (void)(a + Parameter("a", 1.0 + 1e-15)); },
        "Merging failed because *this and other contain the same key \"a\" with different value!\n"
        "   this->get(\"a\") = [1]\n   other.get(\"a\") = [1.000000000000001]");

    // An empty key can only enter unchecked; operator+ then finds it in its result.
    Parameter withEmpty;
    withEmpty.set("", {0.0});
    // The left side now holds the empty key as well, and no exception marks it.
    EXPECT_NO_THROW(a += withEmpty);
    EXPECT_EQ(a.report(), "{: [0], a: [1]}");
    ExpectCoreError([&] { (void)(Parameter("b", 1.0) + withEmpty); },
                    "Parameter does not support empty keys!");

    ParameterType t("a", 1);
    ParameterType zero;
    zero.set("z", 0);
    // The same holds for sizes: += takes in the 0, and operator+ reports it.
    EXPECT_NO_THROW(t += zero);
    ExpectCoreError([&] { (void)(ParameterType("b", 1) + zero); }, "Key z has a non-positive size 0!");
}

TEST(Parameter, FormatsThroughFmtAsAString)
{
    const Parameter mu("a", std::vector<double>{1.0, 2.0});
    EXPECT_EQ(format_as(Parameter()), "Parameter({})");
    EXPECT_EQ(format_as(ParameterType()), "ParameterType({})");
    EXPECT_EQ(fmt::format("{}", mu), "Parameter({a: [1, 2]})");
    EXPECT_EQ(fmt::format("{}", mu.type()), "ParameterType({a: 2})");
    // The text is 13 characters long, so a width of 15 puts two blanks in front.
    EXPECT_EQ(fmt::format("[{:>15}]", Parameter()), "[  Parameter({})]");
    // Precision 5 first cuts the text to "Param"; the width of 9 then adds four asterisks.
    EXPECT_EQ(fmt::format("[{:*<9.5}]", ParameterType()), "[Param****]");
}

namespace
{

// Makes extend_parameter_type public and inherits the constructors, so the tests can set and
// extend the stored type directly.
class Parametric : public ParametricInterface
{
public:
    using ParametricInterface::extend_parameter_type;
    using ParametricInterface::ParametricInterface;
};

// Supplies its type through the virtual call only.
class OverridingType : public ParametricInterface
{
public:
    const ParameterType& parameter_type() const override { return m_type; }

private:
    // Reaches the base class through parameter_type() alone; the type stored in the base plays no
    // part.
    ParameterType m_type{"k", 1};
};

} // namespace

TEST(ParametricInterface, ParseAcceptsSupersetsOfTheTypeAndReturnsThemWhole)
{
    const Parametric object(ParameterType("a", 2));
    EXPECT_TRUE(object.is_parametric());
    const Parameter mu{{"a", {1.0, 2.0}}, {"b", {3.0}}};
    // The sizes of mu are {a: 2, b: 1}, which include {a: 2}. The key b, unknown to the object, is
    // returned too.
    EXPECT_EQ(object.parse_parameter(mu).report(), "{a: [1, 2], b: [3]}");

    // The key is present but holds one value instead of two, and a differing size is refused just
    // like a missing key.
    ExpectCoreError(
        [&] { object.parse_parameter(Parameter("a", 1.0)); },
        "parse_parameter(mu) failed for a parametric object: parameter_type() (which is "
        "ParameterType({a: 2})) has to be a subset of mu.type() (which is ParameterType({a: 1}))!");
    ExpectCoreError([&] { object.parse_parameter(Parameter()); },
                    "parse_parameter(mu) failed for a parametric object: parameter_type() (which is "
                    "ParameterType({a: 2})) has to be a subset of mu.type() (which is ParameterType({}))!");

    const Parametric none;
    EXPECT_FALSE(none.is_parametric());
    // An empty type is included in every other, so a non-parametric object hands mu back
    // unchanged.
    EXPECT_EQ(none.parse_parameter(mu).report(), mu.report());

    const OverridingType overriding;
    EXPECT_TRUE(overriding.is_parametric());
    // mu has a and b but not k, so the overridden type rejects it.
    EXPECT_THROW(overriding.parse_parameter(mu), tarvex::core::error_in_tarvex_core);
    EXPECT_EQ(overriding.parse_parameter(Parameter("k", 0.5)).report(), "{k: [0.5]}");
}

TEST(ParametricInterface, ExtendingMergesAndKeepsWhatWasAddedBeforeAConflict)
{
    Parametric object(ParameterType("c", 1));
    // c is present with the same size and causes no conflict; a is added.
    object.extend_parameter_type(ParameterType({{"a", 1}, {"c", 1}}));
    EXPECT_EQ(fmt::format("{}", object.parameter_type()), "ParameterType({a: 1, c: 1})");

    ExpectCoreError(
        [&] {
            // b is added before c conflicts with 1 against 2, and d is never reached. The extended
            // type stays as it is, with b in it.
            object.extend_parameter_type(ParameterType({{"b", 4}, {"c", 2}, {"d", 1}}));
        },
        "Merging failed because *this and other contain the same key \"c\" with different value!\n"
        "   this->get(\"c\") = 1\n   other.get(\"c\") = 2");
    EXPECT_EQ(object.parameter_type().report(), "{a: 1, b: 4, c: 1}");

    // The copy is taken before the move, so it can serve as the reference without reading the
    // moved-from object.
    Parametric copy = object;
    Parametric moved = std::move(object);
    EXPECT_EQ(copy.parameter_type(), moved.parameter_type());
}
