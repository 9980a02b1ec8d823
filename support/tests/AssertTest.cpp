/*
 * Checks what a failed assertion reports and where the report goes, then the exception texts, the
 * number patterns and the formatting helpers. The tests read reports back through boxes(), as
 * pairs of text and caption, and through the log file. The last test provokes failures in several
 * modules and compares the condition texts word for word. The number patterns are state shared by
 * the whole process, so the tests set them up before checking a text.
 */
#include "SupportFixture.h"

#include "support/crash/MiniDumper.h"
#include "support/diagnostics/Diagnostics.h"
#include "support/diagnostics/Exceptions.h"
#include "support/file/FileUtil.h"
#include "support/install/Identification.h"
#include "support/locate/Locator.h"
#include "support/numbers/Format.h"
#include "support/numbers/NumberPatterns.h"

#include <functional>
#include <thread>

namespace
{
using namespace Helmid;
using Assertions = SupportTest;

TEST_F(Assertions, OffMeansNotEvenEvaluated)
{
    ASSERT_FALSE(Prerelease::assertionsEnabled());
    int evaluated = 0;
    // If the condition were evaluated, the increment would show in the counter and the false
    // result would show as a box.
    HELMID_ASSERT(++evaluated == 0);
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Assertions, ReportGoesToTheBoxHookAndTwiceToTheLog)
{
    // The reports name the module, "Checker", and not the application name given first.
    CVersionBlock::initialise("Groundel", writeModule("bin", "Checker"), false, false);
    Prerelease::startDiagnostics();
    // The assertion must stay on the very next line, since its number is compared with the report;
    // put nothing between the two.
    const int line = __LINE__ + 1;
    HELMID_ASSERT(1 + 1 == 3);

    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    const auto& [text, caption] = shown[0];
    EXPECT_EQ(caption, "Assertion Failure: Checker");
    const std::string start = "Module : <Checker>\nAssertion : <1 + 1 == 3>\nFile : <" +
                              std::string(__FILE__) + ">\nLine : " + std::to_string(line) + "\n\n";
    EXPECT_TRUE(text.starts_with(start)) << text;
    EXPECT_GT(text.size(), start.size()); // the call stack follows

    const auto lines = HelmidFile::readTextLines(Locator::getLocation(Locator::LOCATION_FILE_LOG));
    const std::string entry =
        std::string(__FILE__) + "(" + std::to_string(line) + "): Assertion in \"Checker\" (1 + 1 == 3).";
    // Exactly one log line must end with the entry; whatever the log puts in front of it is left
    // open.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(entry); }),
        1);
}

TEST_F(Assertions, ReportsFromOtherThreadsReachTheHookAndTheLog)
{
    CVersionBlock::initialise("Groundel", writeModule("bin", "Worker"), false, false);
    Prerelease::startDiagnostics();
    std::thread first([] { HELMID_ASSERT_TEXT(false, "worker one"); });
    std::thread second([] { HELMID_ASSERT_TEXT(false, "worker two"); });
    // Both threads must have ended before the boxes and the log are counted. The order of the two
    // reports is not checked, as either thread may come first.
    first.join();
    second.join();
    EXPECT_EQ(boxes().size(), 2u);
    const auto lines = HelmidFile::readTextLines(Locator::getLocation(Locator::LOCATION_FILE_LOG));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l)
                            { return l.find("): Assertion in \"Worker\"") != std::string::npos; }),
              2);
}

TEST_F(Assertions, GenericExceptionDescribesItself)
{
    // An empty context leaves out the brackets: the message just gets its full stop.
    const CGenericException bare("Unable to retrieve net statistics", "");
    std::string text = "ignored";
    EXPECT_TRUE(bare.getDescription(text));
    EXPECT_EQ(text, "Unable to retrieve net statistics.");
    EXPECT_STREQ(bare.what(), "Unable to retrieve net statistics.");

    const CGenericException withContext("Bad value", "reading units");
    char buffer[64];
    unsigned help = 99;
    EXPECT_TRUE(withContext.GetErrorMessage(buffer, sizeof buffer, &help));
    EXPECT_STREQ(buffer, "Bad value (reading units).");
    EXPECT_EQ(help, 0u);

    // Room for nine characters and the terminator, which is exactly "Bad value"; the rest is cut
    // off and the call still returns true. The help argument can be left out.
    char small[10];
    EXPECT_TRUE(withContext.GetErrorMessage(small, sizeof small));
    EXPECT_STREQ(small, "Bad value");

    try
    {
        throw CGenericException("thrown", "here");
    }
    catch (const CExceptionBase& e)
    {
        // Caught through the base class, so the context must be reachable there too.
        EXPECT_EQ(e.getContext(), "here");
    }
}

TEST_F(Assertions, NumberPatternsFollowTheDecimalPoint)
{
    struct Case
    {
        const char* text;
        bool integer, realDot, realComma;
    };
    // The digits on both sides of the decimal point are optional in the real pattern, so "" and
    // "-" pass with either locale and "." passes with the full stop only. "1e" fails because an
    // exponent needs a digit, and "+5" because only a minus may lead.
    ASSERT_TRUE(Util::setupNumberPatterns(std::locale::classic()));
    for (const Case& c :
         {Case{"-0", true, true, true}, Case{"42", true, true, true}, Case{"+5", false, false, false},
          Case{"5.0", false, true, false}, Case{"1.5", false, true, false},
          Case{"-1,5e3", false, false, true}, Case{"1.5E-7", false, true, false}, Case{"", false, true, true},
          Case{"-", false, true, true}, Case{".", false, true, false}, Case{"1e", false, false, false},
          Case{"1 ", false, false, false}})
    {
        SCOPED_TRACE(c.text);
        // Set again for each text, because the previous round ended with the comma.
        Util::setupNumberPatterns(std::locale::classic());
        EXPECT_EQ(Util::isValidInteger(c.text), c.integer);
        EXPECT_EQ(Util::isValidReal(c.text), c.realDot);
        struct Comma : std::numpunct<wchar_t>
        {
            wchar_t do_decimal_point() const override { return L','; }
        };
        // The locale takes ownership of the facet and deletes it with its last copy.
        Util::setupNumberPatterns(std::locale(std::locale::classic(), new Comma));
        EXPECT_EQ(Util::isValidReal(c.text), c.realComma);
    }
    // Relies on the comma set by the last round. The backslash makes the decimal point literal; an
    // unescaped full stop would match any character.
    EXPECT_EQ(Util::getRealPatternText(), L"^-?[0-9]*\\,?[0-9]*([eE][-+]?[0-9]+)?$");
}

TEST_F(Assertions, UnknownUserLocaleFallsBackToTheFullStop)
{
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_TRUE(Util::setupNumberPatterns());
    // The decimal point was settled by the setup call, so the variable can go before the checks.
    unsetenv("LC_ALL");
    EXPECT_EQ(Util::getDecimalPoint(), L'.');
    EXPECT_TRUE(Util::isValidReal("2.5"));
}

TEST_F(Assertions, FormattingKeepsPrintfTexts)
{
    // The width of 5 pads "2.3" with two blanks, and 2.26 is rounded to one decimal.
    EXPECT_EQ(Util::formatString("%s(%d): %5.1f", "f", 3, 2.26), "f(3):   2.3");
    // This is 2 to the power of 32, so a cut to 32 bits would show as "0".
    EXPECT_EQ(Util::formatUnsigned(4294967296ul), "4294967296");
    EXPECT_EQ(Util::formatInteger(-7), "-7");
}

// Support staff search the logs for these condition texts, so each check names its condition
// in the same words on every build.
TEST_F(Assertions, BrokenConditionsAreNamedInTheirUsualWords)
{
    // Writes a version file into the folder and returns the path of a program beside it, which is
    // not created. The version goes into both the product and the file entry, so an empty one
    // breaks both checks in a single row.
    const auto avf = [this](const std::string& folder, const std::string& product, const std::string& version)
    {
        std::filesystem::create_directories(path(folder));
        std::ofstream(path(folder + "/application.avf"))
            << "[VersionInfo]\nProductName=" << product << "\nProductVersion=" << version
            << "\nFileVersion=" << version << "\n";
        return path(folder + "/Groundel");
    };
    // Stands in the table for a program that has no version block.
    std::ofstream(path("plain")) << "no version here";
    const struct
    {
        const char* what;
        std::function<void()> fail;
        // The expected conditions in the order they are reported; one that fails twice is listed
        // twice.
        std::vector<std::string> conditions;
    } cases[] = {
        {"separator location code", [] { Locator::getLocation(Locator::LOCATION_FILES); },
         {"(iWhere != LOCATION_DIRS) && (iWhere != LOCATION_FILES)"}},
        {"redirection name with a backslash",
         [] { Support::File::getRedirections().readRedirection("Software\\Tarvex", "Help\\Docs"); },
         {"sRedirectionKey.Find(_T('\\\\')) == -1"}},
        {"dump name of an unversioned program", [this] { CMiniDumper::getDumpPath(path("plain")); },
         {"bValid && _T(\"Invalid version number\")"}},
        {"shell folder without a path", [] { Util::getSpecialFolder(static_cast<Util::ESpecialFolder>(99), true); },
         {"bValid && _T(\"Unable to obtain shell special folder\")"}},
        {"installation without a product name", [&] { Installation::CIdentification(avf("a", "", "1.2.3.4")); },
         {"!m_sProductName.IsEmpty()"}},
        {"installation without a product version", [&] { Installation::CIdentification(avf("b", "Suite", "")); },
         {"!m_sProductVersion.IsEmpty()", "m_vProductVersion.size() == 4", "vVersion.size() == 4",
          "m_vFileVersion.size() == 4", "vVersion.size() == 4"}},
        {"program without a version block",
         [this] { CVersionBlock::initialise("Groundel", path("plain"), false, false); },
         {"Helmid::CVersionBlock::initialise()", "m_bInitialised"}},
        {"stop of a program without a version block", [] { CVersionBlock::uninitialise(); },
         {"m_bInitialised"}},
    };
    // Assertions are off at the start of a test, so without this the rows would report nothing.
    Prerelease::enableAssertions();
    // boxes() keeps growing over the rows; seen marks where the reports of the current row begin.
    std::size_t seen = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.fail();
        const auto shown = boxes();
        std::vector<std::string> conditions;
        for (std::size_t i = seen; i < shown.size(); ++i)
        {
            const std::string& text = shown[i].first;
            // 13 is the length of "Assertion : <". The end is searched for with the "File" label,
            // so a ">" inside a condition does not cut it short.
            const auto start = text.find("Assertion : <") + 13;
            conditions.push_back(text.substr(start, text.find(">\nFile : <") - start));
        }
        seen = shown.size();
        EXPECT_EQ(conditions, c.conditions);
    }
}

} // namespace
