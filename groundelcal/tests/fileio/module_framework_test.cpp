// The module protocol: headers and file order, the record loops of both forms, the messages,
// the later-generation check, unknown modules, and what a model without records writes.

#include "groundelcal/fileio/modules/SourceModules.h"
#include "module_file_support.h"

#include <filesystem>
#include <fstream>

using namespace module_test;
using Tarvex::StorageName;
using Tarvex::FileIO::CDataFileException;

namespace
{

// Keeps file order and repeats, which is what lets a test compare the result with a plain list.
std::vector<std::string> Descriptions(const Bytes& bytes)
{
    std::vector<std::string> names;
    for (const ModuleSpan& span : ModuleSpans(bytes))
    {
        names.push_back(span.header.Description());
    }
    return names;
}

// Compares position by position, so it checks the order of the modules as well as their headers. A
// new module, or one more record in FillFullModel, needs a change in the table.
TEST(ModuleFramework, ModulesFollowTheRegistryWithTheirHeaders)
{
    Document doc;
    FillFullModel(doc);
    struct Expected
    {
        Key key;
        int version;
        int count;
    };
    // Versions are written out rather than taken from the registry, so raising one has to be
    // repeated here on purpose. The order is that of the file and not of FillFullModel: polylines
    // are filled early but stored after the specific utilities.
    const std::vector<Expected> expected = {
        {Key::History, 9, 1},
        {Key::Units, 1, 14},
        {Key::Titles, 1, 1},
        {Key::Parameters, 6, 1},
        {Key::DisplacementPoints, 2, 1},
        {Key::DisplacementLines, 3, 1},
        {Key::DisplacementPolylines, 3, 1},
        {Key::DisplacementGrids, 2, 1},
        {Key::ImportedDisplacementsSets, 2, 1},
        {Key::Tunnels, 10, 2},
        {Key::Mines, 4, 1},
        {Key::VerticalGMCurves, 6, 1},
        {Key::HorizontalGMCurves, 6, 1},
        {Key::PolygonalExcavations, 7, 1},
        {Key::CircularExcavations, 5, 1},
        {Key::DamageCategoryStrains, 2, 1}, // the built-in set is not stored
        {Key::SpecificBuildings, 7, 1},
        {Key::GraphicSettings, 21, 1},
        {Key::Grids, -1, 1},
        {Key::UtilityDimensions, 2, 1},
        {Key::AcceptanceCriteria, 6, 1},
        {Key::UtilityCalculationOptions, 4, 1},
        {Key::ReEntrantCornerOptions, 1, 1},
        {Key::SpecificUtilities, 15, 1},
        {Key::Polylines, 3, 2},
        {Key::GenericBuildings, 7, 1},
        {Key::GenericUtilities, 8, 1},
        {Key::BackgroundLines, 1, 1},
        {Key::BackgroundPolylines, 1, 1},
        {Key::BackgroundLWPolylines, 1, 1},
        {Key::BackgroundCircles, 1, 1},
        {Key::Stages, 1, 2},
        {Key::StageProperties, 1, 1},
        {Key::RailAcceptanceCriteria, 2, 1},
        {Key::RailTracks, 1, 1},
    };
    const std::vector<ModuleSpan> spans = ModuleSpans(Save(doc, kBinary));
    // Fatal, because the loop below indexes both lists with the same i.
    ASSERT_EQ(spans.size(), expected.size());
    for (std::size_t i = 0; i < spans.size(); ++i)
    {
        const CKeyParam& header = spans[i].header;
        const CKeyParam& registered = Tarvex::Data::KeyInfo(expected[i].key);
        SCOPED_TRACE(registered.Description());
        EXPECT_EQ(header.GetKey(), expected[i].key);
        EXPECT_EQ(header.Identifier(), registered.Identifier());
        EXPECT_EQ(header.Description(), registered.Description());
        // The table gives the major number; the minor one is expected to be that of a default
        // CVersion.
        EXPECT_EQ(header.Version(), CVersion(expected[i].version, CVersion().Minor()));
        EXPECT_EQ(header.Count(), expected[i].count);
    }
}

// Lists without items leave out even their header. Titles, a single record in the full model, are
// also left out while nothing is set, so five modules remain.
TEST(ModuleFramework, KindsWithoutRecordsWriteNoModule)
{
    Document doc; // standard curves and the built-in strain set only, no user grids
    EXPECT_EQ(Descriptions(Save(doc, kBinary)),
              (std::vector<std::string>{"Units", "Parameters", "Graphic Settings",
                                        "Utility Calculation Options", "ReEntrantCornerOptions"}));
}

TEST(ModuleFramework, GridsWithOneUserLayoutWriteOneRecordOfVersionMinusOne)
{
    Document doc;
    Tarvex::CGridLayoutData layout("Piles");
    // Both numbers are exact as floats, so the equality check after reading needs no tolerance.
    layout.SetSpacing({2.5f, 4.0f});
    doc.data.GetGrids().SetGridLayout(1, layout);
    for (int form : {kBinary, kJson})
    {
        const Bytes bytes = Save(doc, form);
        // The header is looked at in binary only, since ModuleSpans cannot walk JSON; the reading
        // below is checked for both forms.
        if (form == kBinary)
        {
            const auto spans = ModuleSpans(bytes);
            const auto grids =
                std::find_if(spans.begin(), spans.end(),
                             [](const ModuleSpan& s) { return s.header.GetKey() == Key::Grids; });
            // Fatal, so that the end iterator is not dereferenced in the next checks.
            ASSERT_NE(grids, spans.end());
            EXPECT_EQ(grids->header.Count(), 1);
            EXPECT_EQ(grids->header.Version().Major(), -1);
        }
        Opened opened = Open(bytes, form);
        EXPECT_TRUE(opened.messages.empty());
        ASSERT_EQ(opened.doc.data.GetGrids().NumGridLayout(), 1);
        EXPECT_EQ(opened.doc.data.GetGrids().GetGridLayout(1).Spacing(), layout.Spacing());
    }
}

// Records of one int each: 0 makes the reader return 0, a negative value makes it throw.
class IntRecords : public GroundelDataModule<IntRecords, std::vector<int>>
{
public:
    // Borrows a registered key to get a valid header. RunProtocol treats each module that is not
    // Stages as these records, so the key does not lead to the real mines module.
    static constexpr Key kKey = Key::Mines;
    static constexpr const char* kDescription = "Test records";
    using GroundelDataModule::GroundelDataModule;

    int GetNumDataItems() const override { return static_cast<int>(m_data.size()); }
    int GetDataBinary() const override { return 3; }
    // The index counts from 1, hence the index - 1 below. The value 99 throws before anything of
    // its record is written.
    void WriteDataElementRecord(CDataFile& file, int index) const override
    {
        if (m_data[index - 1] == 99)
        {
            throw CDataFileException("cannot write");
        }
        file.WriteObjectStart(1202);
        file.WriteInt(StorageName(0, 1625), m_data[index - 1]);
        file.WriteObjectEnd();
        // Ends the record after its object is closed; the reader consumes this mark with ReadEnd.
        file.WriteEnd();
    }
    int ReadDataElementRecord(const CDataFile& file, int /*version*/) override
    {
        const int value = file.ReadInt(StorageName(0, 1625));
        // Comes before the value is judged, so the record has been consumed when 0 is returned or
        // the exception is thrown, and nothing is left half read.
        file.ReadEnd();
        if (value < 0)
        {
            throw CDataFileException("bad record");
        }
        if (value == 0)
        {
            return 0;
        }
        // Appends to the vector that was given to the constructor, which is how the caller gets
        // the values and keeps those read before a failure.
        m_data.push_back(value);
        return 1;
    }
};

// A module of the records followed by a stages module; reads both back as the loop does.
struct ProtocolRun
{
    std::vector<int> records;
    // Neither 0 nor 1, the results the cases expect, so a module that was never read cannot pass
    // for one that was.
    int result = -1;
    std::vector<std::string> messages;
    int stagesRead = 0;
};

// Writes the values and one default stage, then reads them with a loop of its own instead of
// ModelFile::Open, because IntRecords is not the reader that Open would choose for its key.
ProtocolRun RunProtocol(int form, std::vector<int> values)
{
    Document source;
    source.data.SetStage(1, CStage());
    const Bytes bytes = BuildFile(form,
                                  [&](CDataFile& file)
                                  {
                                      IntRecords(values).WriteData(file);
                                      GroundelDataStages(source.data).WriteData(file);
                                  });
    ProtocolRun run;
    CFile memory(bytes);
    CDataFile file(&memory, form);
    Tarvex::CProgTitles titles;
    EXPECT_TRUE(Tarvex::ReadTarvexHeader(file, titles));
    CKeyParam header;
    GroundelData target;
    // Finds the stages header only if ReadData leaves the file at the end of its module, also
    // after a record that stopped the reading.
    while (file.ReadHeader(header))
    {
        if (header.GetKey() == Key::Stages)
        {
            GroundelDataStages(target).ReadData(file, header.Count(), header.Version().Major());
            continue;
        }
        IntRecords module(run.records);
        run.result = module.ReadData(file, header.Count(), header.Version().Major());
        // Messages are fetched from the module after reading, since ReadData returns only a
        // number.
        run.messages = module.TakeMessages();
    }
    run.stagesRead = static_cast<int>(target.GetStages().size());
    return run;
}

TEST(ModuleFramework, RecordLoopStopsOrGoesOnAsEachFormDoes)
{
    struct Case
    {
        int form;
        std::vector<int> values;
        std::vector<int> read;
        int result;
        bool message;
    };
    // The 4 behind the special value is what tells the cases apart: it is read only if the loop
    // went on. With 1, 2, 0, 4 the binary form gives 1, 2 and result 0, the JSON form 1, 2, 4 and
    // result 1.
    const Case cases[] = {
        // binary: a record that returns 0 ends the module silently
        {kBinary, {1, 2, 0, 4}, {1, 2}, 0, false},
        // JSON: it does not stop the records after it
        {kJson, {1, 2, 0, 4}, {1, 2, 4}, 1, false},
        // both: a record that throws ends the module with a message, keeping what was read
        {kBinary, {1, 2, -1, 4}, {1, 2}, 0, true},
        {kJson, {1, 2, -1, 4}, {1, 2}, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.form == kJson ? "JSON" : "binary");
        const ProtocolRun run = RunProtocol(c.form, c.values);
        EXPECT_EQ(run.records, c.read);
        EXPECT_EQ(run.result, c.result);
        if (c.message)
        {
            // The record number counts from 1, so the -1 in third place is Record 3. The exception
            // text "bad record" appears with a capital and a full stop.
            EXPECT_EQ(run.messages, std::vector<std::string>{"Error reading data - Test records\nRecord 3: Bad record."});
        }
        else
        {
            EXPECT_TRUE(run.messages.empty());
        }
        EXPECT_EQ(run.stagesRead, 1) << "the next module is read";
    }
}

// A module without record writer and reader of its own.
class Bare : public GroundelDataModule<Bare, int>
{
public:
    static constexpr Key kKey = Key::Mines;
    static constexpr const char* kDescription = "Bare";
    using GroundelDataModule::GroundelDataModule;
    // One item makes WriteData call the inherited record writer once, which is what the test is
    // after.
    int GetNumDataItems() const override { return 1; }
    int GetDataBinary() const override { return 1; }
};

TEST(ModuleFramework, FailuresWhileWritingAreReported)
{
    std::vector<int> values{1, 99};
    IntRecords throwing(values);
    // No CFile lies beneath, as the test looks at results and messages and not at bytes.
    CDataFile file(nullptr, kBinary);
    // The 1 is written and the 99 throws, which ends the writing with 0. Unlike the message for
    // reading, this one names no record.
    EXPECT_EQ(throwing.WriteData(file), 0);
    EXPECT_EQ(throwing.TakeMessages(), std::vector<std::string>{"Error writing data - Test records"});

    int nothing = 0;
    Bare bare(nothing);
    CDataFile other(nullptr, kBinary);
    // The inherited record writer reports a message but does not throw, so WriteData still returns
    // 1: the result alone does not show that nothing useful was written.
    EXPECT_EQ(bare.WriteData(other), 1);
    EXPECT_EQ(bare.ReadDataElementRecord(other, 1), 0);
    // One call returns the messages of both writing and reading, in the order in which they arose.
    EXPECT_EQ(bare.TakeMessages(),
              (std::vector<std::string>{"Error writing data - Atempting to write unknown element record",
                                        "Error reading data - Atempting to Read unknown element record"}));
}

// The version goes into the header only; the record itself is in today's layout for any value. A
// tunnel follows, to show where reading continues.
Bytes BackgroundLineModule(int version)
{
    return BuildFile(kBinary,
                     [version](CDataFile& file)
                     {
                         WriteCurrentParameters(file);
                         WriteModule(file, Key::BackgroundLines, version, 1,
                                     [](CDataFile& f)
                                     {
                                         Tarvex::Data::CDXFLine().Write(f);
                                         f.WriteEnd();
                                     });
                         WriteOneTunnel(file);
                     });
}

TEST(ModuleFramework, LaterGenerationsAreSkippedWithTheirMessage)
{
    // Tests both sides of the limit: the current version is read, the next one is refused. Taking
    // it from GetVersion keeps the test valid when the version is raised.
    const Opened same = Open(BackgroundLineModule(Tarvex::Data::CDXFLine::GetVersion()), kBinary);
    EXPECT_TRUE(same.messages.empty());
    EXPECT_EQ(same.doc.data.GetDXFData().m_lines.size(), 1u);

    const Opened later = Open(BackgroundLineModule(Tarvex::Data::CDXFLine::GetVersion() + 1), kBinary);
    EXPECT_EQ(later.messages,
              std::vector<std::string>{
                  "The Background Data Line format in this file is a later generation than that "
                  "with which this version of Groundel is familiar. Background Data Line will be "
                  "skipped."});
    EXPECT_TRUE(later.doc.data.GetDXFData().m_lines.empty());
    EXPECT_EQ(later.doc.data.NumTunnels(), 1) << "reading goes on with the next module";
}

TEST(ModuleFramework, UnknownModulesAndMembersArePassedOver)
{
    // Binary: a key no module knows is reported and skipped.
    const Bytes binary = BuildFile(kBinary,
                                   [](CDataFile& file)
                                   {
                                       WriteCurrentParameters(file);
                                       CKeyParam unknown;
                                       // The key is outside the registry, and the body holds a
                                       // string and a record end, so skipping the module has to
                                       // get past contents and marks it cannot interpret.
                                       unknown.SetKey(static_cast<Key>(424242));
                                       unknown.SetDescription("Future data");
                                       unknown.SetCount(1);
                                       file.WriteHeader(unknown);
                                       file.WriteString("whatever a later version keeps");
                                       file.WriteEnd();
                                       file.WriteArrayEnd(0);
                                       file.WriteEnd();
                                       WriteOneTunnel(file);
                                   });
    const Opened fromBinary = Open(binary, kBinary);
    // An unknown module does not make the opening fail; it is reported by the message alone.
    EXPECT_TRUE(fromBinary.complete);
    EXPECT_EQ(fromBinary.messages, std::vector<std::string>{"Error reading data - Unrecognised module"});
    EXPECT_EQ(fromBinary.doc.data.NumTunnels(), 1);

    // JSON: members that name no module, that are no array, and unknown members of a record
    // are passed over silently.
    Document doc;
    FillFullModel(doc);
    const Bytes json = Save(doc, kJson);
    // The ordered variant keeps the members in file order, where the default json type would sort
    // them by name and so rearrange the modules.
    auto tree = nlohmann::ordered_json::parse(json.begin(), json.end());
    // An array with one object, so it has the shape of a module and is passed over for its name
    // alone; the next member fails by its shape as well.
    tree["Future data"] = nlohmann::ordered_json::array({{{"Anything", 1}}});
    tree["Not an array"] = 5;
    // Goes into the first tunnel, whose known fields must still be read in full for the comparison
    // below to hold.
    tree["Tunnels"][0]["FutureField"] = "later";
    const std::string text = tree.dump(1, '\t');
    Opened fromJson = Open(Bytes(text.begin(), text.end()), kJson);
    EXPECT_TRUE(fromJson.messages.empty()) << fromJson.messages.front();
    ExpectSameModules(doc, fromJson.doc);
}

TEST(ModuleFramework, KeyFromDescriptonFindsRegisteredModulesOnly)
{
    Document doc;
    GroundelDataHelpers registry(doc.history, doc.units, doc.data, "20.2.0.0");
    const CKeyParam tunnels = registry.KeyFromDescripton("Tunnels");
    // An identifier of 0 is the answer for a description that was not found, so a caller tests
    // this and not the key.
    EXPECT_NE(tunnels.Identifier(), 0);
    EXPECT_EQ(tunnels.GetKey(), Key::Tunnels);
    EXPECT_EQ(tunnels.Version().Major(), 10);
    // Registered although the full model writes no such module, so being in the registry does not
    // mean being in a file.
    EXPECT_EQ(registry.KeyFromDescripton("Imported Displacements").GetKey(), Key::ImportedDisplacements);
    EXPECT_EQ(registry.KeyFromDescripton("Results").Identifier(), 0) << "not registered";
    EXPECT_EQ(registry.KeyFromDescripton("tunnels").Identifier(), 0) << "exact comparison";
}

// A caller that wants just the contents of a file has to start from a fresh model, because a
// second reading adds to lists such as tunnels and stages.
TEST(ModuleFramework, ReadingTwiceAppendsListsAndReplacesSingleRecords)
{
    Document doc;
    FillFullModel(doc);
    const Bytes bytes = Save(doc, kBinary);
    Opened twice;
    OpenInto(bytes, kBinary, twice);
    OpenInto(bytes, kBinary, twice);
    const GroundelData& m = twice.doc.data;
    EXPECT_TRUE(twice.messages.empty());
    // The file holds two tunnels, read twice. In the same way one user curve gives two editable
    // ones.
    EXPECT_EQ(m.NumTunnels(), 4);
    EXPECT_EQ(m.GetStages().size(), 4u);
    EXPECT_EQ(m.NumPolylines(), 4);
    EXPECT_EQ(m.NumEditableGMCurves(VERTICAL), 2);
    // The built-in set plus one from each reading makes 3, as the built-in one is not in the file.
    // Fatal, because set 3 is fetched below.
    ASSERT_EQ(m.NumDamageCategoryStrains(), 3);
    EXPECT_EQ(m.GetDamageCategoryStrains(1).GetName(), "Burland Strain Limits");
    EXPECT_EQ(m.GetDamageCategoryStrains(3).GetName(), "Strict limits");
    EXPECT_EQ(m.GetGeneral(), doc.data.GetGeneral());
    EXPECT_EQ(m.GetGraphicSettings(), doc.data.GetGraphicSettings());
    // Grids are one record with a fixed position for the plane, so the second reading leaves one
    // plane and not two.
    EXPECT_EQ(m.GetGrids().NumGridPlane(), 1);
}

TEST(ModuleFramework, CurvesTakeTheDirectionOfTheirModule)
{
    const Bytes bytes =
        BuildFile(kBinary,
                  [](CDataFile& file)
                  {
                      WriteModule(file, Key::VerticalGMCurves, 6, 1,
                                  [](CDataFile& f) { UserCurve(HORIZONTAL, "Odd", 1).Write(f); });
                  });
    const Opened opened = Open(bytes, kBinary);
    // Gives the number of standard curves to compare with, so the test does not depend on how many
    // there are.
    const GroundelData fresh;
    ASSERT_EQ(opened.doc.data.NumGMCurves(VERTICAL), fresh.NumGMCurves(VERTICAL) + 1);
    const CGMCurve& read = opened.doc.data.GetGMCurves(VERTICAL).back();
    EXPECT_EQ(read.GetName(), "Odd");
    EXPECT_EQ(read.GetDirection(), VERTICAL);
    EXPECT_EQ(opened.doc.data.NumGMCurves(HORIZONTAL), fresh.NumGMCurves(HORIZONTAL));
}

class ModelFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name make the folder distinct, so tests running at the same time do
        // not delete each other's files.
        m_folder = std::filesystem::temp_directory_path() /
                   ("groundel-module-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
};

TEST_F(ModelFiles, TheExtensionChoosesTheForm)
{
    Document doc;
    FillFullModel(doc);
    // The upper-case extension checks that the letter case does not decide the form.
    for (const char* name : {"model.gnd", "model.JSON", "model.json"})
    {
        SCOPED_TRACE(name);
        const std::filesystem::path path = m_folder / name;
        std::vector<std::string> messages;
        ASSERT_TRUE(Groundel::ModelFile::Save(path, doc.Model(), messages));
        EXPECT_TRUE(messages.empty());
        std::ifstream in(path, std::ios::binary);
        const char first = static_cast<char>(in.get());
        // Ties the contents to the name: the first byte is an opening brace exactly when
        // IsJsonPath says so.
        EXPECT_EQ(first == '{', Groundel::ModelFile::IsJsonPath(path));

        Document read;
        ASSERT_TRUE(Groundel::ModelFile::Open(path, read.Model(), messages));
        EXPECT_TRUE(messages.empty());
        ExpectSameModules(doc, read);
    }
}

TEST_F(ModelFiles, FailuresLeaveTheFileAndSayWhy)
{
    Document doc;
    FillFullModel(doc);
    std::vector<std::string> messages;
    // The folder does not exist, and saving is expected to fail rather than create it.
    EXPECT_FALSE(Groundel::ModelFile::Save(m_folder / "missing" / "model.gnd", doc.Model(), messages));
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot open file\nNo such file or directory"});

    const std::string notAModel = "Just some text\n";
    {
        // Each stream is a temporary that is destroyed at the end of its statement, so the text is
        // on disk before the files are opened.
        std::ofstream(m_folder / "notes.gnd") << notAModel;
        std::ofstream(m_folder / "notes.json") << "{\"broken\": [";
    }
    for (const char* name : {"notes.gnd", "notes.json"})
    {
        // The same list serves several calls, so it is emptied to compare only what this one
        // reports.
        messages.clear();
        Document read;
        EXPECT_FALSE(Groundel::ModelFile::Open(m_folder / name, read.Model(), messages));
        // Plain text under the binary name and cut-off JSON under the other give the same message,
        // with no hint of where parsing stopped.
        EXPECT_EQ(messages,
                  std::vector<std::string>{"Not a file Tarvex Groundel recognises. May be from a later "
                                           "version of the program."});
    }
    messages.clear();
    Document read;
    // A file that is absent gives the system's reason, unlike one that is there but not
    // recognised.
    EXPECT_FALSE(Groundel::ModelFile::Open(m_folder / "absent.gnd", read.Model(), messages));
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot open file\nNo such file or directory"});
}

} // namespace
