/*
 * Exercises SimpleDict with vector and integer values: lookup, ordering, text output, overwriting,
 * merging, equality, copying and iteration. Most checks compare report(), which lists entries in
 * key order and so shows keys and values in one string. The merge tests depend on that order as
 * well, since it decides which entries are already in place when a conflict throws.
 */
#include "tarvex/core/dict/base.h"

#include "core_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

using tarvex::core::SimpleDict;
using VecDict = SimpleDict<std::vector<double>>;
using IntDict = SimpleDict<std::int64_t>;

TEST(SimpleDict, EmptyDictionaryRefusesEveryKey)
{
    const VecDict d;
    EXPECT_EQ(d.report(), "{}");
    EXPECT_EQ(d.size(), 0);
    EXPECT_TRUE(d.empty());
    EXPECT_FALSE(d.contains(""));
    ExpectCoreError([&] { d.get("x y"); },
                    "Requested key 'x y' does not exist (check with contains() first)!");
}

TEST(SimpleDict, KeysAreOrderedBytewiseAndTheFirstOfEqualKeysWins)
{
    // Six entries give five keys: "a" keeps its first value 2 and the later 99 is dropped.
    const IntDict d{{"ab", 1}, {"a", 2}, {"B", 3}, {"", 4}, {"a", 99}, {"\xc3\xa9", 5}};
    EXPECT_EQ(d.size(), 5);
    EXPECT_EQ(d.get("a"), 2);
    // empty key first, capitals before small letters, a key before its extensions, bytes
    // above 0x7f (UTF-8) last.
    EXPECT_EQ(d.report(), "{: 4, B: 3, a: 2, ab: 1, \xc3\xa9: 5}");
}

TEST(SimpleDict, ReportWritesValuesInShortestForm)
{
    // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
    // inside the braces.
    EXPECT_EQ((VecDict{{"b", {1.5, 2.0}}, {"a", {}}}.report()), "{a: [], b: [1.5, 2]}");
    EXPECT_EQ((IntDict{{"y", -1}, {"x", 3}}.report()), "{x: 3, y: -1}");
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(VecDict("k", {0.1, 1e-5, 1e20, std::nan(""), inf, -inf, 1.0}).report(),
              "{k: [0.1, 1e-05, 1e+20, nan, inf, -inf, 1]}");
    // The smallest value has no positive counterpart in 64 bits, so writing it by negating first
    // would overflow.
    EXPECT_EQ(IntDict("min", std::numeric_limits<std::int64_t>::min()).report(),
              "{min: -9223372036854775808}");
}

TEST(SimpleDict, SetRefusesToOverwriteUnlessAsked)
{
    VecDict d("a", {1.0, 2.0});
    ExpectCoreError(
        [&] { d.set("a", {3.0}, false); },
        "Won't overwrite existing key 'a' if overwrite is specified as false (check with contains() "
        "first)!\n\n- existing value: [1, 2]\n- new value: [3]");
    // An empty vector is a value like any other: it does not count as removing the key, and it is
    // refused in the same way.
    ExpectCoreError(
        [&] { d.set("a", {}); }, // the flag defaults to false
        "Won't overwrite existing key 'a' if overwrite is specified as false (check with contains() "
        "first)!\n\n- existing value: [1, 2]\n- new value: []");
    // Both refused calls must have left the old value in place.
    EXPECT_EQ(d.get("a"), (std::vector<double>{1.0, 2.0}));

    d.set("a", {3.0}, true);
    d.set("b", {4.0}, false);
    EXPECT_EQ(d.report(), "{a: [3], b: [4]}");

    IntDict n("n", 1);
    ExpectCoreError(
        [&] { n.set("n", -2); },
        "Won't overwrite existing key 'n' if overwrite is specified as false (check with contains() "
        "first)!\n\n- existing value: 1\n- new value: -2");
}

TEST(SimpleDict, PlusJoinsDisjointAndAgreeingEntriesAndLeavesOperandsOnConflict)
{
    const IntDict a{{"x", 1}, {"s", 5}};
    const IntDict b{{"y", 2}, {"s", 5}};
    const IntDict sum = a + b;
    EXPECT_EQ(sum.report(), "{s: 5, x: 1, y: 2}");

    const IntDict c{{"a", 0}, {"x", 7}};
    ExpectCoreError(
        [&] { (void)(a + c); },
        "Merging failed because *this and other contain the same key \"x\" with different value!\n"
        "   this->get(\"x\") = 1\n   other.get(\"x\") = 7");
    EXPECT_EQ(a.report(), "{s: 5, x: 1}");
    EXPECT_EQ(c.report(), "{a: 0, x: 7}");
}

TEST(SimpleDict, FailedPlusAssignKeepsEntriesBeforeTheConflict)
{
    IntDict a{{"c", 1}};
    const IntDict b{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    // Merging runs in key order: a and b are added, c conflicts with 1 against 3, and d is never
    // reached. Nothing is rolled back, and c keeps its old value.
    EXPECT_THROW(a += b, tarvex::core::error_in_tarvex_core);
    EXPECT_EQ(a.report(), "{a: 1, b: 2, c: 1}");

    IntDict e;
    EXPECT_EQ(&(e += b), &e);
    EXPECT_EQ(e, b);
}

TEST(SimpleDict, MergeMessageEscapesTheKeyOnlyInItsFirstSentence)
{
    // The key holds a quote, a backslash, a newline and braces. The first sentence of the message
    // escapes the first three, the later lines print them raw, and the braces must not act as a
    // format field.
    VecDict a("q\"\\\n{}", {1.0});
    const VecDict b("q\"\\\n{}", {2.0});
    ExpectCoreError(
        [&] { a += b; },
        "Merging failed because *this and other contain the same key \"q\\\"\\\\\\n{}\" with different "
        "value!\n   this->get(\"q\"\\\n{}\") = [1]\n   other.get(\"q\"\\\n{}\") = [2]");
}

TEST(SimpleDict, ExactEqualityAndCustomPredicates)
{
    // In doubles 0.1 + 0.2 is 0.30000000000000004, one step away from 0.3, so exact comparison
    // tells them apart.
    const VecDict sum("k", {0.1 + 0.2});
    const VecDict third("k", {0.3});
    EXPECT_FALSE(sum == third);
    EXPECT_THROW((void)(sum + third), tarvex::core::error_in_tarvex_core);

    VecDict loose = sum;
    // The predicate accepts the difference of about 5.6e-17. An accepted key keeps the value
    // already there, which is why loose still equals sum afterwards.
    loose.merge(third, [](const std::vector<double>& x, const std::vector<double>& y)
                { return x.size() == y.size() && std::abs(x[0] - y[0]) < 1e-12; });
    EXPECT_EQ(loose, sum);

    // Values compare as numbers, not as bits, so the two zeros are equal.
    EXPECT_TRUE(VecDict("z", {0.0}) == VecDict("z", {-0.0}));
    EXPECT_FALSE(VecDict("z", {0.0}) == VecDict("z", {0.0, 0.0}));
    EXPECT_FALSE(VecDict("z", {0.0}) == VecDict("y", {0.0}));
}

TEST(SimpleDict, NaNMakesADictionaryUnequalToItself)
{
    VecDict withNaN{{"a", {1.0}}, {"b", {std::nan("")}}};
    const VecDict copy = withNaN;
    EXPECT_FALSE(withNaN == copy);
    // Key a agrees with itself, but NaN differs from itself, so even a self-merge finds a conflict
    // at b.
    EXPECT_THROW(withNaN += withNaN, tarvex::core::error_in_tarvex_core);

    IntDict plain{{"a", 1}};
    plain += plain; // merging into itself adds nothing
    EXPECT_EQ(plain.report(), "{a: 1}");
}

TEST(SimpleDict, CopiesAreDeepAndMovesEmptyTheSource)
{
    VecDict a("a", {1.0});
    VecDict copy = a;
    // Overwriting in the copy must not reach the vector held by a.
    copy.set("a", {2.0}, true);
    EXPECT_EQ(a.get("a"), std::vector<double>{1.0});

    const auto& self = a;
    a = self;
    EXPECT_EQ(a.report(), "{a: [1]}");

    VecDict moved = std::move(a);
    EXPECT_TRUE(a.empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(moved.report(), "{a: [1]}");
    copy = std::move(moved);
    EXPECT_TRUE(moved.empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(copy.report(), "{a: [1]}");
    copy.clear();
    EXPECT_TRUE(copy.empty());
}

TEST(SimpleDict, IterationIsInKeyOrderAndMayChangeValues)
{
    IntDict d{{"b", 2}, {"a", 1}};
    // The loop binds to the stored entries, so the products remain in the dictionary: 1 and 2
    // become 10 and 20.
    for (auto& [key, value] : d)
        value *= 10;
    std::vector<std::string> keys;
    // as_const selects iteration over a constant dictionary, which has to visit the same order.
    for (const auto& entry : std::as_const(d))
        keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(d.report(), "{a: 10, b: 20}");
}
