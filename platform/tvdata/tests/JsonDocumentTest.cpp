// The data-file layer builds JSON documents from the parser's events itself; they must be the
// documents the JSON library's own parser makes, member order and repeated names included.

#include "tvdata/fileio/DataFileState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using Tarvex::FileIO::JsonValue;
using Tarvex::FileIO::detail::ParseJsonDocument;

namespace
{

// The byte count goes along with the pointer, so a NUL inside the text reaches the parser instead
// of ending the text early.
JsonValue Parse(const std::string& text)
{
    return ParseJsonDocument(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// With repeat, the names cycle through m0 to m6: 40 members share 7 names, and m0, last written
// for k = 35, must end with that value. A count of 5 never gets to k = 7, so no name repeats
// there.
std::string ManyMembers(int count, bool repeat)
{
    std::string text = "{";
    for (int k = 0; k < count; ++k)
        text += "\"m" + std::to_string(k % (repeat ? 7 : count)) + "\": [" + std::to_string(k) + ", {\"k\": " +
                std::to_string(k) + "}],";
    // The loop ends on a comma, which becomes the closing brace. This needs a count of at least 1;
    // with 0 the opening brace would be overwritten.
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
        // Texts: escapes, surrogate pairs, characters of two to four bytes, a byte order mark.
        R"({"e": "\" \\ \/ \b \f \n \r \t \u0000 \u001F \u00E9 \u20ac \ud83d\ude00", "u": "é € 😀"})",
        "[\"\x7f\"]",
        "\xEF\xBB\xBF {\"bom\": 1}",
        " \t\r\n[1]\n\t ",
    };
    for (const std::string& text : cases)
    {
        const JsonValue expected = JsonValue::parse(text);
        const JsonValue built = Parse(text);
        // The library's == takes an integer and a float of the same value as equal, so the dumped
        // text is compared too: it tells 1 from 1.0.
        EXPECT_EQ(built, expected) << text;
        EXPECT_EQ(built.dump(), expected.dump()) << text; // member order as the library keeps it
    }
}

TEST(JsonDocument, MalformedTextThrowsTheLibrarysParseError)
{
    // Faults of grammar come first, then numbers, escapes and raw bytes: a lone or badly paired
    // surrogate, an overlong form (C0 AF), an encoded surrogate (ED A0 80), a character past
    // U+10FFFF (F4 90 80 80). 1e400 is good grammar but too big for a double, which the library
    // reports with another exception type, so the handlers catch the common base class.
    for (const std::string text :
         {R"({"a": 1,})", R"({"a" 1})", R"([1, 2)", R"({"a": 1} trailing)", "", R"({"a": tru})", "[01]", "[1.]",
          "[-]", "[1e]", "[.5]", "[+1]", "[1e400]", "[\"\\x\"]", "[\"\\u12G4\"]", "[\"\\ud800\"]",
          "[\"\\udc00\"]", "[\"\\ud800\\u0041\"]", "[\"a\tb\"]", "[\"\x80\"]", "[\"\xC0\xAF\"]",
          "[\"\xE0\x80\x80\"]", "[\"\xED\xA0\x80\"]", "[\"\xF4\x90\x80\x80\"]", "[\"\xF5\"]",
          "[\"\xE2\x82\"]", "\xEF\xBB{}", "[\"open", "{\"a\": [1, {\"b\": }]}"})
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
        // A text the library accepts would leave nothing to compare with, so it ends the test
        // here.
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

TEST(JsonDocument, NumbersHaveTheLibrarysValueAndKind)
{
    // Values on both sides of each limit: 18446744073709551615 is the largest unsigned 64-bit
    // integer and the next one must become a float, as must -9223372036854775809. 9007199254740993
    // is 2^53 + 1, which a double cannot hold, so a detour through double would show. 1e-400 is
    // too small for a double but, unlike 1e400, is no error.
    const std::string numbers[] = {
        "0", "-0", "7", "-7", "9007199254740993", "18446744073709551615", "18446744073709551616",
        "9223372036854775807", "-9223372036854775808", "-9223372036854775809", "99999999999999999999999",
        "0.1", "-0.0", "1e-5", "1E+22", "1e23", "123456789012345678", "1.7976931348623157e308",
        "4.9e-324", "2.2250738585072011e-308", "1e-400", "0.30000000000000004", "9007199254740993.0",
        "1.00000000000000000000000000001", "3.141592653589793238462643383279", "1234567.125e-3",
        "0.000000000000000000000000000000000001", "5e22", "4.35e-7", "123e-22", "1e-23",
    };
    for (const std::string& number : numbers)
    {
        const std::string text = "[" + number + "]";
        const JsonValue expected = JsonValue::parse(text).at(0);
        const JsonValue built = Parse(text).at(0);
        EXPECT_EQ(built.type(), expected.type()) << number;
        EXPECT_EQ(built.dump(), expected.dump()) << number;
        // 0.0 and -0.0 compare equal, so the sign is checked by itself.
        if (expected.is_number_float())
        {
            EXPECT_EQ(std::signbit(built.get<double>()), std::signbit(expected.get<double>())) << number;
        }
    }
}

TEST(JsonDocument, NothingButWhiteSpaceMayFollowTheTopValue)
{
    using namespace std::string_literals;
    struct SCase
    {
        std::string text;
        bool accepted;
    };
    // The s suffix keeps the bytes after a NUL; a plain literal would be cut at the first one. The
    // library's lexer takes a NUL as the end of input, so these refusals come from the data-file
    // layer with its own exception.
    const SCase cases[] = {
        {"{\"a\": 1} \t\r\n"s, true},
        {"{\"a\": 1}\0"s, false},
        {"{\"a\": 1}\0garbage {\"b\": 2}"s, false},
        {"{\"a\": 1}\n\0\0\0"s, false},
        {"[1]\0]"s, false},
    };
    for (const SCase& c : cases)
    {
        if (c.accepted)
        {
            EXPECT_EQ(Parse(c.text), JsonValue::parse(c.text)) << c.text;
            continue;
        }
        try
        {
            Parse(c.text);
            ADD_FAILURE() << "trailing content taken: " << c.text;
        }
        catch (const Tarvex::FileIO::CDataFileException& e)
        {
            EXPECT_NE(std::string(e.what()).find("more after the top value"), std::string::npos) << e.what();
        }
    }
}

namespace
{

// The document of an outline with every text place parsed where it stands.
JsonValue Filled(JsonValue outline, const std::string& text)
{
    using namespace Tarvex::FileIO::detail;
    // Tested before the walk into children, so a place is replaced whole, whatever shape it has.
    if (IsTextPlace(outline))
    {
        const STextPlace place = TextPlaceOf(outline);
        return Parse(text.substr(place.start, place.length));
    }
    if (outline.is_structured())
        for (auto& value : outline)
            value = Filled(value, text);
    return outline;
}

// The last argument asks for the outline. Its places are offsets into this very text, leading
// white space included, so Filled must be given the same string.
JsonValue Outline(const std::string& text)
{
    return ParseJsonDocument(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), nullptr, true);
}

} // namespace

// Only the records of the top object's arrays are left in the text, each where it is; the text
// is still checked as a whole, so a fault inside a record refuses the file as it did.
TEST(JsonDocument, AnOutlineLeavesTheModulesRecordsInTheText)
{
    // The second text repeats "m", so the places of the later array must win; the third has an
    // array on top and so no top object whose arrays could hold records.
    const std::string cases[] = {
        R"({"h": [{"p": "x"}], "m": [{"a": [1, 2.5, "s"]}, [3, {"b": {}}], 4, "t", {}, []], "n": 5, "o": {"q": [{}]}})",
        R"({"m": [ {"e": "\" \u00e9 \ud83d\ude00", "f": [1e300, -0.0, 18446744073709551616, 1e-400]} ], "m": [{"again": 1}]})",
        R"([{"a": [{"b": 1}]}])",
        " \t{\"m\":[{\"x\" : [ [ ] , { } ] }\n]}\n",
    };
    for (const std::string& text : cases)
    {
        const JsonValue outline = Outline(text);
        EXPECT_EQ(Filled(outline, text), JsonValue::parse(text)) << text;
    }
    const JsonValue outline = Outline(cases[0]);
    using Tarvex::FileIO::detail::IsTextPlace;
    // Elements 0, 1 and 5 are an object, an array and an empty array, and stay in the text. The
    // plain number in element 2 is built at once, and so is the object under "o", which lies one
    // level too deep to be a record.
    EXPECT_TRUE(IsTextPlace(outline["m"][0]) && IsTextPlace(outline["m"][1]) && IsTextPlace(outline["m"][5]));
    EXPECT_TRUE(outline["m"][2].is_number() && outline["o"]["q"][0].is_object());

    // The faults lie inside records that an outline leaves unbuilt, yet the message must match
    // that of a full parse word for word.
    for (const std::string text : {R"({"m": [{"a": [1, 2}]})", R"({"m": [{"a": 1e400}]})", R"({"m": [{"a": "\ud800"}]})",
                                   R"({"m": [{"a": "x)" "\x80" R"("}]})", R"({"m": [{"a": 01}]})"})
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
        try
        {
            Outline(text);
            ADD_FAILURE() << "no error for " << text;
        }
        catch (const nlohmann::json::exception& e)
        {
            EXPECT_EQ(std::string(e.what()), expected) << text;
        }
    }
}
