// The data-file layer builds JSON documents from the parser's events itself; they must be the
// documents the JSON library's own parser makes, member order and repeated names included.

#include "tvdata/fileio/DataFileState.h"

#include <gtest/gtest.h>

#include <string>

using Tarvex::FileIO::JsonValue;
using Tarvex::FileIO::detail::ParseJsonDocument;

namespace
{

JsonValue Parse(const std::string& text)
{
    return ParseJsonDocument(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::string ManyMembers(int count, bool repeat)
{
    std::string text = "{";
    for (int k = 0; k < count; ++k)
        text += "\"m" + std::to_string(k % (repeat ? 7 : count)) + "\": [" + std::to_string(k) + ", {\"k\": " +
                std::to_string(k) + "}],";
    text.back() = '}';
    return text;
}

} // namespace

TEST(JsonDocument, IsTheDocumentTheLibraryParses)
{
    const std::string cases[] = {
        R"({})",
        R"([])",
        R"({"b": 1, "a": {"z": [], "y": {}}, "c": [1, -2, 3.5, 1e300, 18446744073709551615, -9223372036854775808]})",
        R"({"s": "a \"quoted\" \u00e9 \n line", "t": true, "f": false, "n": null})",
        R"([[[[{"deep": [[[]]]}]]], {"after": 0}])",
        // A repeated name keeps its first place and its last value.
        R"({"x": 1, "y": 2, "x": {"again": [3]}, "z": 4, "y": 5})",
        ManyMembers(40, false),
        ManyMembers(40, true), // past the size where names are looked up by index
        ManyMembers(5, true),
        R"("just a string")",
        R"(12)",
    };
    for (const std::string& text : cases)
    {
        const JsonValue expected = JsonValue::parse(text);
        const JsonValue built = Parse(text);
        EXPECT_EQ(built, expected) << text;
        EXPECT_EQ(built.dump(), expected.dump()) << text; // member order as the library keeps it
    }
}

TEST(JsonDocument, MalformedTextThrowsTheLibrarysParseError)
{
    for (const std::string text : {R"({"a": 1,})", R"({"a" 1})", R"([1, 2)", R"({"a": 1} trailing)", "", R"({"a": tru})"})
    {
        std::string expected;
        try
        {
            [[maybe_unused]] const JsonValue parsed = JsonValue::parse(text);
        }
        catch (const nlohmann::json::exception& e)
        {
            expected = e.what();
        }
        ASSERT_FALSE(expected.empty()) << text;
        try
        {
            Parse(text);
            ADD_FAILURE() << "no error for " << text;
        }
        catch (const nlohmann::json::exception& e)
        {
            EXPECT_EQ(std::string(e.what()), expected) << text;
        }
    }
}
