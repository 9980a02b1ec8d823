/*
 * Pins down the exact texts that BaseException and error_in_tarvex_core report through what(), and
 * what copying and moving do to them. The text depends on which of message and component are
 * empty, and the tests compare whole strings, so any change of wording shows up here. Other tests
 * rely on the same "There was an error in tarvex-core: " prefix through ExpectCoreError.
 */
#include "tarvex/core/base_exception.h"

#include <gtest/gtest.h>

#include <string>

using tarvex::core::BaseException;
using tarvex::core::error_in_tarvex_core;

namespace
{

// Returns a std::string because the temporary exception, and the buffer what() points into, is
// gone once the return statement ends.
std::string Text(std::string_view message, std::string_view component)
{
    return BaseException(message, component, tarvex::core::source_location::current()).what();
}

} // namespace

TEST(BaseException, ComposesOneOfFourForms)
{
    EXPECT_EQ(Text("bad input", "widget"), "There was an error in widget: bad input");
    EXPECT_EQ(Text("bad input", ""),
              "There was an error (consider passing a component to Tarvex::Core::BaseException): bad input");
    EXPECT_EQ(Text("", "widget"),
              "There was an unspecified error in widget (consider passing a message to "
              "Tarvex::Core::BaseException)!");
    const std::string both_empty = Text("", "");
    EXPECT_EQ(both_empty, "There was an unspecified error (consider passing message and component to "
                          "Tarvex::Core::BaseException)!");
    EXPECT_EQ(both_empty.size(), 103u); // a fixed text: nothing is substituted into it
    // A message of blanks is not empty.
    EXPECT_EQ(Text(" ", "widget"), "There was an error in widget:  ");
}

TEST(BaseException, BracesInTheMessageAreNeverFormatSyntax)
{
    // Both arguments carry replacement fields, so a text built by formatting the message or
    // component a second time would throw or come out changed.
    EXPECT_EQ(Text("{} and {0} and {:?}", "c{}"), "There was an error in c{}: {} and {0} and {:?}");
}

TEST(BaseException, CoreErrorCarriesItsComponentAndIgnoresTheLocation)
{
    const error_in_tarvex_core a("oops");
    // One error leaves the location out and the other passes a default-constructed one; equal
    // texts show that the location does not enter the message.
    const error_in_tarvex_core b("oops", tarvex::core::source_location());
    EXPECT_STREQ(a.what(), "There was an error in tarvex-core: oops");
    EXPECT_STREQ(a.what(), b.what());
    EXPECT_STREQ(error_in_tarvex_core("").what(),
                 "There was an unspecified error in tarvex-core (consider passing a message to "
                 "Tarvex::Core::BaseException)!");

    try
    {
        throw error_in_tarvex_core("thrown");
    }
    catch (const std::exception& e)
    {
        // Catching by the standard base class shows that the full text is reachable through the
        // virtual what().
        EXPECT_STREQ(e.what(), "There was an error in tarvex-core: thrown");
    }
}

TEST(BaseException, CopyAndMoveKeepOrTakeTheText)
{
    error_in_tarvex_core source("value");
    error_in_tarvex_core copy(source);
    EXPECT_STREQ(copy.what(), source.what());

    error_in_tarvex_core moved(std::move(source));
    EXPECT_STREQ(moved.what(), "There was an error in tarvex-core: value");
    EXPECT_STREQ(source.what(), ""); // NOLINT(bugprone-use-after-move): a moved-from error stays usable

    // Assigning to the moved-from error gives it a text again.
    source = copy;
    EXPECT_STREQ(source.what(), copy.what());
    auto& self = source;
    // Self-assignment goes through a reference and has to leave the text intact.
    source = self;
    EXPECT_STREQ(source.what(), copy.what());

    error_in_tarvex_core target("other");
    target = std::move(copy);
    EXPECT_STREQ(target.what(), "There was an error in tarvex-core: value");
    EXPECT_STREQ(copy.what(), ""); // NOLINT(bugprone-use-after-move)
}
