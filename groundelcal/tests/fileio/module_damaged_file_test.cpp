// Damaged files: a file cut at any byte, or with a module damaged, opens with the given
// messages and every module outside the damage as it was written; never a crash.

#include "module_file_support.h"

#include <random>

using namespace module_test;

namespace
{

const std::string kNotAFile =
    "Not a file Tarvex Groundel recognises. May be from a later version of the program.";
const std::string kModuleEnd = "Error reading data - Module end";

Bytes Cut(const Bytes& bytes, std::size_t size)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

// The stored form of every module of a model, by description, leaving out one module and the
// history (opening a file starts a session). A quicker comparison than the module texts, which
// many openings call for.
std::map<std::string, Bytes> ModuleBytes(Document doc, const std::string& leftOut = "File history")
{
    doc.history.Clear();
    const Bytes bytes = Save(doc, kBinary);
    std::map<std::string, Bytes> modules;
    for (const ModuleSpan& span : ModuleSpans(bytes))
    {
        if (span.header.Description() != leftOut)
        {
            modules[span.header.Description()] =
                Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(span.bodyStart),
                      bytes.begin() + static_cast<std::ptrdiff_t>(span.end));
        }
    }
    return modules;
}

TEST(DamagedFiles, BinaryFileCutAtEveryByte)
{
    Document doc;
    FillFullModel(doc);
    const Bytes bytes = Save(doc, kBinary);
    // Where the file header ends, then where each module ends, and what the file holds when it
    // ends there.
    std::vector<std::uint64_t> ends;
    {
        CFile memory(bytes);
        CDataFile file(&memory, kBinary);
        Tarvex::CProgTitles titles;
        ASSERT_TRUE(Tarvex::ReadTarvexHeader(file, titles));
        ends.push_back(memory.GetPosition());
    }
    for (const ModuleSpan& span : ModuleSpans(bytes))
    {
        ends.push_back(span.end);
    }
    std::vector<std::map<std::string, Bytes>> complete;
    for (std::uint64_t end : ends)
    {
        Opened clean = Open(Cut(bytes, end), kBinary);
        ASSERT_TRUE(clean.complete);
        ASSERT_TRUE(clean.messages.empty());
        complete.push_back(ModuleBytes(clean.doc));
    }
    for (std::size_t size = 0; size <= bytes.size(); ++size)
    {
        Opened opened = Open(Cut(bytes, size), kBinary);
        if (size < ends.front())
        {
            ASSERT_FALSE(opened.complete) << size;
            ASSERT_EQ(opened.messages, std::vector<std::string>{kNotAFile}) << size;
            continue;
        }
        // The modules that end before the cut.
        std::size_t whole = 0;
        while (whole + 1 < ends.size() && ends[whole + 1] <= size)
        {
            ++whole;
        }
        const bool atBoundary = ends[whole] == size;
        ASSERT_EQ(opened.complete, atBoundary) << size;
        ASSERT_EQ(opened.messages,
                  atBoundary ? std::vector<std::string>{} : std::vector<std::string>{kModuleEnd})
            << size;
        ASSERT_TRUE(ModuleBytes(opened.doc) == complete[whole]) << size;
    }
}

TEST(DamagedFiles, JsonFileCutAnywhereIsRefused)
{
    Document doc;
    FillFullModel(doc);
    const Bytes bytes = Save(doc, kJson);
    for (std::size_t size = 0; size + 1 < bytes.size(); size += 13)
    {
        const Opened opened = Open(Cut(bytes, size), kJson);
        ASSERT_FALSE(opened.complete) << size;
        ASSERT_EQ(opened.messages, std::vector<std::string>{kNotAFile}) << size;
    }
    EXPECT_TRUE(Open(Cut(bytes, bytes.size() - 1), kJson).complete) << "only the final line end is missing";
}

TEST(DamagedFiles, AModuleThatCannotBeReadIsReportedAndPassedOver)
{
    Document doc;
    FillFullModel(doc);
    const Bytes bytes = Save(doc, kBinary);
    for (const ModuleSpan& span : ModuleSpans(bytes))
    {
        const std::string& description = span.header.Description();
        SCOPED_TRACE(description);
        Bytes damaged = bytes;
        damaged[span.bodyStart] = 0x01; // no value has this tag
        Opened opened = Open(damaged, kBinary);
        EXPECT_TRUE(opened.complete);
        // The module's message, then what the reader met (in the first record, in a module of
        // records).
        ASSERT_EQ(opened.messages.size(), 1u);
        EXPECT_EQ(opened.messages[0].rfind("Error reading data - " + description + "\n", 0), 0u) << opened.messages[0];
        EXPECT_NE(opened.messages[0].find("found unknown data at offset"), std::string::npos) << opened.messages[0];
        EXPECT_TRUE(ModuleBytes(opened.doc, description) == ModuleBytes(doc, description));
    }
}

TEST(DamagedFiles, AModuleNeverReadsIntoTheNext)
{
    // The curve module claims two records and holds one: the second would start with the frame
    // of the module after it.
    const Bytes bytes =
        BuildFile(kBinary,
                  [](CDataFile& file)
                  {
                      WriteCurrentParameters(file);
                      WriteModule(file, Key::VerticalGMCurves, 6, 2,
                                  [](CDataFile& f) { UserCurve(VERTICAL, "Only", 1).Write(f); });
                      WriteModule(file, Key::HorizontalGMCurves, 6, 1,
                                  [](CDataFile& f) { UserCurve(HORIZONTAL, "Next", 1).Write(f); });
                  });
    const Opened opened = Open(bytes, kBinary);
    EXPECT_TRUE(opened.complete);
    ASSERT_EQ(opened.messages.size(), 1u);
    EXPECT_EQ(opened.messages[0].rfind("Error reading data - Vertical Ground Movement Curves\nRecord 2: ", 0), 0u)
        << opened.messages[0];
    EXPECT_EQ(opened.doc.data.GetGMCurves(VERTICAL).back().GetName(), "Only");
    EXPECT_EQ(opened.doc.data.GetGMCurves(HORIZONTAL).back().GetName(), "Next");
}

TEST(DamagedFiles, DamageInsideAModuleStaysThere)
{
    Document doc;
    FillFullModel(doc);
    const Bytes bytes = Save(doc, kBinary);
    std::mt19937 random(20240611);
    for (const ModuleSpan& span : ModuleSpans(bytes))
    {
        const std::string& description = span.header.Description();
        const auto expected = ModuleBytes(doc, description);
        // Any byte of the body, not the mark that closes the frame.
        std::uniform_int_distribution<std::uint64_t> where(span.bodyStart, span.end - 2);
        std::uniform_int_distribution<int> value(0, 255);
        for (int trial = 0; trial < 40; ++trial)
        {
            Bytes damaged = bytes;
            for (int k = 0; k < 1 + trial % 4; ++k)
            {
                damaged[where(random)] = static_cast<std::uint8_t>(value(random));
            }
            Opened opened = Open(damaged, kBinary);
            ASSERT_TRUE(opened.complete) << description << " trial " << trial;
            for (const std::string& message : opened.messages)
            {
                // A value that cannot be taken is named on a line of its own below.
                ASSERT_EQ(message.substr(0, message.find('\n')), "Error reading data - " + description)
                    << "trial " << trial;
            }
            ASSERT_TRUE(ModuleBytes(opened.doc, description) == expected)
                << description << " trial " << trial;
        }
    }
}

} // namespace
