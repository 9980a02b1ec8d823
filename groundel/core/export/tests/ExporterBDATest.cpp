// The building-damage export on small models: grouping and the log, the nine kinds of file
// against golden copies, and the failures a user can meet.

#include "groundel/testsupport/ExportTestSupport.h"
#include "tvutil/tests/SpecialFiles.h"

#include <fmt/format.h>

using namespace ExportTest;
using Groundel::Export::CExporterBDA;
using Groundel::Export::SExportDocument;
namespace TvWin = Tarvex::TvWin;

namespace
{

// What one export leaves for the checks: the prompts shown, the logs it asked to open and its
// count of failed files. An empty list of opened files means that no log was offered for opening.
struct SRun
{
    std::vector<std::string> messages;
    std::vector<unsigned> styles;
    std::vector<fs::path> opened;
    int failed = 0;
};

// Exports `data` as the model file "<folder>/<file>" into `target`.
SRun Export(GroundelData& data, const fs::path& target, const std::string& file = "Site.gnd",
            const Tarvex::Data::CUnit& units = {})
{
    // The document holds pointers to the model and the units, so both must outlive the exporter.
    // The default units are a temporary that lives until the call of this function has ended,
    // which is long enough.
    const SExportDocument doc{&data, &units, fs::path("/models") / file, file};
    TvWin::CScriptedPrompts prompts;
    // The scope has to exist before the export starts, so that its messages go to the scripted
    // prompts and can be read back afterwards.
    TvWin::CPromptScope scope(prompts);
    SRun run;
    CExporterBDA exporter(&doc);
    // Stands in for opening the log: the path is recorded and success is reported, so a test can
    // check the request without starting a viewer.
    exporter.m_openLog = [&](const fs::path& log)
    {
        run.opened.push_back(log);
        return true;
    };
    exporter.Export(target.string());
    run.messages = prompts.MessageTexts();
    for (const auto& record : prompts.Records())
    {
        run.styles.push_back(record.style);
    }
    run.failed = exporter.FailedFiles();
    return run;
}

// These texts are compared byte for byte as parts of the log, so a change of wording in the
// exporter has to be made here too.
const std::string kNoResults = "All vertical displacements are less than the limit sensitivity.";
const std::string kInvalid = "Invalid Building - see list of warnings in Text Output.";

// The building is given results like a good one and then points to a line the model lacks, so its
// rejection comes from the invalid reference and not from missing results.
CSpecificBuilding Invalid(const std::string& name, const std::string& sub)
{
    CSpecificBuilding b = Building(name, sub, true);
    b.SetLine(9); // no such line
    return b;
}

// One row of the table: the buildings in model order, the log lines without the heading and the
// closing blank line, and the folders expected below the model's folder, each ending in a slash as
// Tree lists them.
struct SGroupingCase
{
    const char* title;
    std::vector<CSpecificBuilding> buildings;
    std::string log; // empty: no Log.txt
    std::vector<std::string> folders;
};

} // namespace

TEST(BuildingDamageExport, GroupsBuildingsAndLogsWhatItLeavesOut)
{
    // Slashes and backslashes become #, commas become _, and an empty name, "." or ".." becomes _.
    // In the row of dots both buildings end up as _/_, so one pair of folders and two log lines
    // remain from four changed names. The length 5 given with "Mill" keeps the NUL byte in the
    // string. The numbers in the log count buildings from 1 in model order, and the extra line for
    // a whole building appears when none of its sub-buildings has results, as for Barn but not for
    // Hall.
    const std::vector<SGroupingCase> cases = {
        {"no buildings", {}, "", {}},
        {"sub-buildings of one name, a repeated one left out silently",
         {Building("Block A", "North", true), Building("Block A", "South", true),
          Building("Block A", "North", true)},
         "",
         {"Block A/", "Block A/North/", "Block A/South/"}},
        {"names with separators",
         {Building("A/B,1", "x\\y", true), Building(",A", "", true)},
         "Modified the name: A/B,1 to A#B_1\nModified the name: x\\y to x#y\nModified the name: ,A to _A\n"
         "Modified the name:  to _\n",
         {"A#B_1/", "A#B_1/x#y/", "_A/", "_A/_/"}},
        {"names that are no folder of their own",
         {Building("..", ".", true), Building(".", "..", true)},
         "Modified the name: .. to _\nModified the name: . to _\n",
         {"_/", "_/_/"}},
        {"other bytes stay as given, and a NUL byte cannot name a folder",
         {Building("B\xC3\xA2timent \xCE\xA9", "Aile:*?", true), Building(std::string("Mill\0", 5), "a", true)},
         "Modified the name: " + std::string("Mill\0", 5) + " to _\n",
         {"B\xC3\xA2timent \xCE\xA9/", "B\xC3\xA2timent \xCE\xA9/Aile:*?/", "_/", "_/a/"}},
        {"one invalid sub-building stops its building",
         {Invalid("Mill", "East"), Building("Mill", "West", true)},
         "Mill/East (no. 1) : " + kInvalid + "\n>>So building damage data not exported for Mill\n\n",
         {}},
        {"no results anywhere",
         {Building("Barn", "N", false), Building("Barn", "S", false)},
         "Barn/N (no. 1) : " + kNoResults + "\nBarn/S (no. 2) : " + kNoResults + "\nBarn : " + kNoResults +
             "\n\n",
         {}},
        {"one sub-building without results",
         {Building("Hall", "Old", false), Building("Hall", "New", true)},
         "Hall/Old (no. 1) : " + kNoResults + "\n\n",
         {"Hall/", "Hall/New/"}},
    };
    for (const SGroupingCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        // A new scratch folder for each row, so that folders of an earlier row cannot appear in
        // the list of this one.
        CScratch scratch("grouping");
        GroundelData data = Model(c.buildings);
        const SRun run = Export(data, scratch.Root());
        // The success message is expected in all rows, also where no building was exported:
        // leaving a building out is a matter for the log and does not count as a failure.
        EXPECT_EQ(run.messages, std::vector<std::string>{"Building data exported sucessfully"});
        EXPECT_EQ(run.styles, std::vector<unsigned>{TvWin::kOk});
        // The output folder is named after the model file without its extension, so Site.gnd gives
        // Site. It is made even for a model without buildings.
        const fs::path stem = scratch.Root() / "Site";
        ASSERT_TRUE(fs::is_directory(stem));
        std::vector<std::string> folders;
        for (const std::string& entry : Tree(stem))
        {
            // Tree also lists files. They are dropped here because this test is about grouping;
            // the contents are compared by the golden tests.
            if (entry.back() == '/')
            {
                folders.push_back(entry);
            }
        }
        EXPECT_EQ(folders, c.folders);
        if (c.log.empty())
        {
            EXPECT_FALSE(fs::exists(stem / "Log.txt"));
            EXPECT_TRUE(run.opened.empty());
        }
        else
        {
            // The heading and one closing newline surround the lines of the row, so a row ending
            // in two newlines ends the file with two blank lines.
            std::string expected = "LOG DETAILS\n---------------------\n" + c.log + "\n";
            std::string crlf;
            for (char ch : expected)
            {
                // The table is written with plain newlines while the file has CR LF, so each
                // newline becomes two bytes before the comparison.
                crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
            }
            EXPECT_EQ(ReadBytes(stem / "Log.txt"), crlf);
            EXPECT_EQ(run.opened, std::vector<fs::path>{stem / "Log.txt"});
        }
    }
}

TEST(BuildingDamageExport, AnEmptyLogLeavesTheOldLogAndAVolumeRootGetsNoDoubledSeparator)
{
    CScratch scratch("oldlog");
    GroundelData data = Model({Building("Block A", "North", true)});
    fs::create_directories(scratch.Root() / "Site");
    // The old log stands in a folder that already exists. This export has nothing to log, and the
    // old bytes must survive it.
    WriteBytes(scratch.Root() / "Site" / "Log.txt", "earlier");
    // A trailing separator, as a root folder has, is not doubled.
    const SRun run = Export(data, scratch.Root().string() + "/");
    EXPECT_EQ(ReadBytes(scratch.Root() / "Site" / "Log.txt"), "earlier");
    EXPECT_TRUE(fs::exists(scratch.Root() / "Site" / "Block A" / "Building_Response.csv"));
    EXPECT_EQ(run.failed, 0);
}

TEST(BuildingDamageExport, TheCriticalSegmentIsTheFirstOfTheLargestStrainAndNoneWithoutTension)
{
    CScratch scratch("critical");
    // Equal strains: the first sub-building keeps the critical segment.
    GroundelData data = Model({Building("Twin", "One", true), Building("Twin", "Two", true)});
    Export(data, scratch.Root());
    const std::string critical = ReadBytes(scratch.Root() / "Site" / "Twin" / "Critical_Sub_Building.csv");
    // With two equal strains the later sub-building does not displace the earlier one, so the
    // order of the model decides the tie.
    EXPECT_NE(critical.find("Critical Sub-Building: ,One\r\n"), std::string::npos) << critical;
    EXPECT_NE(critical.find("Critical Segment: ,2,Sagging,6[m] - 13.5[m]"), std::string::npos) << critical;

    // Nothing in tension: no critical segment, so the building's own classification and
    // critical files are not written; everything else is.
    GroundelData flat = Model({Building("Flat", "Only", true, -1.0)});
    // Uses the same scratch folder under another model name, so the output goes to Flat beside
    // Site. The building is called Flat as well, hence the doubled folder in the path below.
    const SRun run = Export(flat, scratch.Root(), "Flat.gnd");
    const fs::path building = scratch.Root() / "Flat" / "Flat";
    EXPECT_TRUE(fs::exists(building / "Building_Response.csv"));
    EXPECT_FALSE(fs::exists(building / "Classification_of_Damage.csv"));
    EXPECT_FALSE(fs::exists(building / "Critical_Sub_Building.csv"));
    // The sub-building has a classification file of its own, which does not depend on a critical
    // segment of the whole building.
    EXPECT_TRUE(fs::exists(building / "Only" / "Classification_of_Damage.csv"));
    EXPECT_EQ(run.messages, std::vector<std::string>{"Building data exported sucessfully"});
}

namespace
{

// Compares every file of `folder` with data/<golden>/; GROUNDEL_UPDATE_GOLDEN=1 rewrites them.
void ExpectGoldenTree(const fs::path& folder, const std::string& golden)
{
    // The path is relative, so the tests must run with the folder that contains data as the
    // working directory.
    const fs::path expected = fs::path("data") / golden;
    if (const char* update = std::getenv("GROUNDEL_UPDATE_GOLDEN"); update && std::string(update) == "1")
    {
        // The old copies are removed first; otherwise files that the export no longer writes would
        // stay in the golden folder and fail the next comparison.
        fs::remove_all(expected);
        fs::create_directories(expected);
        fs::copy(folder, expected, fs::copy_options::recursive);
        // An update run compares nothing, so it passes whatever was exported. The new copies have
        // to be read before they are kept.
        return;
    }
    ASSERT_TRUE(fs::is_directory(expected)) << "missing golden folder " << expected;
    // Comparing the two listings finds surplus files as well as missing ones. The loop below
    // follows the golden listing only and would miss a surplus file.
    EXPECT_EQ(Tree(folder), Tree(expected));
    for (const std::string& entry : Tree(expected))
    {
        if (entry.back() != '/')
        {
            EXPECT_EQ(ReadBytes(folder / entry), ReadBytes(expected / entry))
                << "differs from " << expected / entry;
        }
    }
}

// Two buildings of one name (one without horizontal movement points), 2 offsets x 3 segments,
// and a third building without results, which the log names.
GroundelData GoldenModel()
{
    return Model({Building("Block A", "North", true), Building("Block A", "South", true, 1.5, false, 15.0),
                  Building("Shed", "Main", false)});
}

} // namespace

TEST(BuildingDamageExport, FilesMatchTheirGoldenCopiesInSIUnitsWithStrainsInPerCent)
{
    CScratch scratch("golden-si");
    GroundelData data = GoldenModel();
    Tarvex::Data::CUnit units;
    // Units are chosen by their index in the list for each dimension. A refused choice stops the
    // test here, before it can show up as a puzzling difference in the files.
    ASSERT_TRUE(units.SetCurSel(Tarvex::dimDisplacement, 1)); // mm
    ASSERT_TRUE(units.SetCurSel(Tarvex::dimFactor, 1));       // %
    const SRun run = Export(data, scratch.Root(), "Site.gnd", units);
    EXPECT_EQ(run.failed, 0);
    ExpectGoldenTree(scratch.Root() / "Site", "golden-si");
}

// The user's strain unit stays "-" here: strains are still written in per cent under "[%]".
TEST(BuildingDamageExport, FilesMatchTheirGoldenCopiesInImperialUnitsWithStrainsInPerCent)
{
    CScratch scratch("golden-imperial");
    GroundelData data = GoldenModel();
    Tarvex::Data::CUnit units;
    // Lengths and displacements are chosen separately. With feet for one and inches for the other,
    // a column converted by the wrong dimension differs from its golden copy.
    ASSERT_TRUE(units.SetCurSel(Tarvex::dimLength, 3));       // ft
    ASSERT_TRUE(units.SetCurSel(Tarvex::dimDisplacement, 4)); // in
    Export(data, scratch.Root(), "Site.gnd", units);
    ExpectGoldenTree(scratch.Root() / "Site", "golden-imperial");
}

// A pipe or a socket in a file's place is never replaced: refused by name, kept, and the other
// files of the set are written.
TEST(BuildingDamageExport, PipesAndSocketsInTheSetAreRefusedAndKept)
{
    CScratch scratch("special");
    // Block B has no results, which gives the log something to say. Without it no log would be due
    // and the socket in its place would never be met.
    GroundelData data = Model({Building("Block A", "North", true), Building("Block B", "East", false)});
    const fs::path response = scratch.Root() / "Site" / "Block A" / "Building_Response.csv";
    fs::create_directories(response.parent_path());
    TvUtilTest::CSpecialFiles special(response.parent_path(), ".csv", false);
    // Renaming keeps the kind of file, so the pipe now stands exactly where the response file of
    // Block A belongs. The socket is moved in the same way to the place of the log.
    ASSERT_EQ(::rename((response.parent_path() / "pipe.csv").c_str(), response.c_str()), 0);
    const fs::path log = scratch.Root() / "Site" / "Log.txt";
    ASSERT_EQ(::rename((response.parent_path() / "socket.csv").c_str(), log.c_str()), 0);

    const SRun run = Export(data, scratch.Root());
    // The messages come in the order of writing: the building's response, then the log, then one
    // summary with the number of failures.
    EXPECT_EQ(run.messages, (std::vector<std::string>{response.string() + " is not a regular file: it is a named pipe (FIFO).",
                                                      log.string() + " is not a regular file: it is a socket.",
                                                      "Building data exported, but 2 file(s) could not be written."}));
    EXPECT_TRUE(fs::is_fifo(response));
    EXPECT_TRUE(fs::is_socket(log));
    EXPECT_TRUE(fs::exists(response.parent_path() / "North" / "Sub_Building_Details.csv"));
}

TEST(BuildingDamageExport, AFileThatCannotBeWrittenIsReportedKeptAndTheExportGoesOn)
{
    CScratch scratch("failed");
    GroundelData data = Model({Building("Block A", "North", true), Building("Block B", "East", false)});
    // A directory where the file goes cannot be replaced, even by root.
    const fs::path blocked = scratch.Root() / "Site" / "Block A" / "North" / "Sub_Building_Details.csv";
    // The inner folder makes the blocked one non-empty, so it cannot be removed like an empty
    // folder, and it shows afterwards whether anything was deleted.
    fs::create_directories(blocked / "inside");
    const fs::path response = scratch.Root() / "Site" / "Block A" / "Building_Response.csv";
    fs::create_directories(response);
    fs::create_directories(scratch.Root() / "Site" / "Log.txt");

    const SRun run = Export(data, scratch.Root());
    // A folder in a file's place is named for what it is, as Open names it.
    EXPECT_EQ(run.messages,
              (std::vector<std::string>{
                  blocked.string() + " is not a regular file: it is a folder.",
                  response.string() + " is not a regular file: it is a folder.",
                  (scratch.Root() / "Site" / "Log.txt").string() + " is not a regular file: it is a folder.",
                  "Building data exported, but 3 file(s) could not be written."}));
    // Four warnings: one for each of the three refused files and one for the summary.
    EXPECT_EQ(run.styles, (std::vector<unsigned>(4, TvWin::kOk | TvWin::kIconWarning)));
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_TRUE(run.opened.empty()); // the log could not be written, so it is not opened
    // The files after the failed ones were written; the building files that hang on the
    // failed response were not.
    EXPECT_TRUE(fs::exists(blocked.parent_path() / "Sub_Building_Response.csv"));
    EXPECT_FALSE(fs::exists(response.parent_path() / "Critical_Sub_Building.csv"));
}

TEST(BuildingDamageExport, AFolderThatCannotBeMadeGivesOneErrorAndNothingElse)
{
    CScratch scratch("nofolder");
    GroundelData data = Model({Building("Block A", "North", true)});
    const fs::path missing = scratch.Root() / "gone";
    const SRun run = Export(data, missing);
    // A single message without a summary: when the model's folder cannot be made, the export ends
    // before it writes any file.
    EXPECT_EQ(run.messages, std::vector<std::string>{"Error writing file\n" + (missing / "Site").string()});
    // The export makes its own folder inside the target but not the target itself, so a target
    // that does not exist stays absent.
    EXPECT_FALSE(fs::exists(missing));
}

TEST(BuildingDamageExport, MissingStrainSetsAndBuildingsGiveEmptyOrNoFiles)
{
    CScratch scratch("missing");
    GroundelData data = Model({Building("Block A", "North", true)});
    // The writers are called directly on a document without units, so they must cope with the null
    // pointer as far as these calls go.
    const SExportDocument doc{&data, nullptr, "/models/Site.gnd", "Site.gnd"};
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    CExporterBDA exporter(&doc);
    // No strain set 7 exists. The file is created all the same but stays at zero bytes, so even
    // the header passed in is not written.
    exporter.WriteClassificationOfDamage(7, scratch.Root(), exporter.FileHeader(1, true, -1));
    EXPECT_EQ(ReadBytes(scratch.Root() / "Classification_of_Damage.csv"), "");
    // The model has one building, so index 2 lies beyond it. These four writers then return
    // without creating a file, unlike the classification above, and show no message.
    exporter.WriteSubBuildingDetails(scratch.Root(), 2);
    exporter.WriteSubBuildingStrains(scratch.Root(), 2);
    exporter.WriteHorizontalDisplacement(scratch.Root(), 2);
    exporter.WriteVerticalDisplacement(scratch.Root(), 2);
    EXPECT_EQ(Tree(scratch.Root()), std::vector<std::string>{"Classification_of_Damage.csv"});
    EXPECT_TRUE(prompts.MessageTexts().empty());
}

TEST(BuildingDamageExport, FileNameFormsReplaceOnlyTheThreeCharacters)
{
    std::string valid;
    // The result tells whether the name was changed, and the usable name comes back through the
    // second argument.
    EXPECT_TRUE(Groundel::Export::MakeValidFileName("A/B,1\\c", valid));
    EXPECT_EQ(valid, "A#B_1#c");
    EXPECT_FALSE(Groundel::Export::MakeValidFileName("a:b*c?..", valid));
    // The output is filled even when nothing changed: it held "A#B_1#c" from the call before and
    // is now an exact copy of the input, with its trailing dots.
    EXPECT_EQ(valid, "a:b*c?..");
    EXPECT_EQ(Groundel::Export::ValidFileName(",A"), "_A");
}
