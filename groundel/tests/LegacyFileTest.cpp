// Old data files: modules that only the document still reads, and the conversions after them.
// The fixtures are written by a small writer of old modules, so each test shows its file.

#include "groundel/app/core/Conversions.h"
#include "groundel/app/core/DocumentFiles.h"
#include "GroundelTestSupport.h"
#include "tvwin/PromptService.h"
#include "tvdata/fileio/TarvexHeader.h"

#include <gtest/gtest.h>

using namespace Groundel;
using Tarvex::Data::CKeyParam;
using Tarvex::Data::Key;
using Tarvex::FileIO::CDataFile;
using Tarvex::TvWin::CPromptScope;
using Tarvex::TvWin::CScriptedPrompts;
namespace fs = std::filesystem;

namespace
{

// Writes a data file of the running program's header followed by old modules.
class COldFileWriter
{
public:
    // The file is built in memory and starts with the header of the running program, so what a
    // test exercises is the old modules and not an old header.
    COldFileWriter() : m_file(&m_memory) { Tarvex::WriteTarvexHeader(m_file, Tarvex::CProgTitles()); }

    // A negative claimedCount writes the true number of records. Another value goes into the
    // module header as it is, so a test can make the header disagree with the records that follow.
    void OldPolygonalExcavations(const std::vector<CPolygonalExcavation>& excavations, int claimedCount = -1)
    {
        Begin(Key::OldPolygonalExcavations, CPolygonalExcavation::m_iVer,
              claimedCount < 0 ? static_cast<int>(excavations.size()) : claimedCount);
        for (const CPolygonalExcavation& e : excavations)
        {
            e.Write(m_file);
            m_file.WriteEnd();
        }
        End();
    }

    struct SOldPolyline
    {
        std::string name;
        std::vector<Vec3<double>> points;
        double interval;
        double length;
        int dispPoints;
        bool show;
        bool label;
    };
    void OldPolylines(const std::vector<SOldPolyline>& polylines)
    {
        // The version stands in the module header and again at the start of each record below; the
        // two are kept the same.
        Begin(Key::LegacyPolylines, 3, static_cast<int>(polylines.size()));
        for (const SOldPolyline& p : polylines)
        {
            m_file.WriteInt(3);
            m_file.WriteString(p.name);
            m_file.WriteInt(0);
            m_file.WriteInt(static_cast<int>(p.points.size()));
            for (const auto& point : p.points)
            {
                m_file.WriteVdouble3(point);
            }
            m_file.WriteDouble(p.interval);
            m_file.WriteDouble(p.length);
            m_file.WriteInt(p.dispPoints);
            // Show goes out before label. The reader takes the pair the other way round, which the
            // test of old polylines expects.
            m_file.WriteChar(p.show ? 1 : 0);
            m_file.WriteChar(p.label ? 1 : 0);
            m_file.WriteEnd();
        }
        End();
    }

    // A module of a key no reader knows.
    void Unknown()
    {
        CKeyParam header(Key::SiblingResults, Tarvex::CVersion(1, 0), "");
        header.SetCount(1);
        m_file.WriteHeader(header);
        m_file.WriteInt(42);
        m_file.WriteEnd();
        End();
    }

    // Closing comes first so that the file is complete before its bytes are copied. Call this
    // last, after the modules have been written.
    std::string Bytes()
    {
        m_file.Close();
        return {m_memory.Data().begin(), m_memory.Data().end()};
    }

private:
    // Opens a module with its version and record count; End must follow once the records are
    // written.
    void Begin(Key key, int version, int count)
    {
        CKeyParam header(key, Tarvex::CVersion(version, 0), "");
        header.SetCount(count);
        m_file.WriteHeader(header);
    }
    // Ends the record array and then the module. These marks let a reader stop in the right place
    // even when the header claims more records than there are.
    void End()
    {
        m_file.WriteArrayEnd(0);
        m_file.WriteEnd(false);
    }

    // The data file writes through a pointer to this member, so it is declared first: it is
    // constructed before the data file and destroyed after it.
    Tarvex::FileIO::CFile m_memory;
    CDataFile m_file;
};

// Only old files switch excavations off; the flag is not public.
struct CSwitchableExcavation : CPolygonalExcavation
{
    using CExcavation::SetEnabled;
};
struct CSwitchableCircle : CCircularExcavation
{
    using CExcavation::SetEnabled;
};

// Returning the base type drops just the helper type, which adds no data, so the enabled flag
// survives the copy.
CPolygonalExcavation Excavation(bool enabled)
{
    CSwitchableExcavation e;
    e.SetEnabled(enabled);
    return e;
}

// Gives each test a scratch folder named after it, keeps the program's state inside that folder,
// and sends prompts to a script that answers and records them.
class LegacyFileTest : public ::testing::Test
{
protected:
    LegacyFileTest() : scratch(::testing::UnitTest::GetInstance()->current_test_info()->name()), prompts(script)
    {
        ::setenv("XDG_STATE_HOME", (scratch / "state").c_str(), 1);
    }
    // Takes the redirected state folder out of the environment again, so that later tests in the
    // process do not inherit a path of this one.
    ~LegacyFileTest() override { ::unsetenv("XDG_STATE_HOME"); }

    // Goes through a real file, since the document opens a path. A second call in the same test
    // would overwrite the first file.
    bool Open(const std::string& bytes, CDocumentFiles& doc)
    {
        const fs::path path = scratch / "old.gnd";
        GroundelTest::WriteBytes(path, bytes);
        return doc.OnOpenDocument(path);
    }

    GroundelTest::CScratch scratch;
    CScriptedPrompts script;
    // Declared after the script it uses, so the scope ends while the script still exists.
    CPromptScope prompts;
    CNullDocumentHost host;
};

} // namespace

TEST_F(LegacyFileTest, DisabledOldExcavationsBecomeALegacyStage)
{
    GroundelData data;
    for (bool enabled : {true, false, true, true, false})
    {
        // Records are numbered from 1, and setting the number one past the last adds a record.
        data.SetPolygonalExcavation(data.NumPolygonalExcavations() + 1, Excavation(enabled));
    }
    // With no answer queued the script lets the question go on as if confirmed, so the stage is
    // made.
    ASSERT_TRUE(ConvertDisabledExcavations(data));
    ASSERT_EQ(script.MessageTexts().size(), 1u);
    EXPECT_EQ(script.MessageTexts().front(),
              "This data file is from a version of Groundel in which excavations could be disabled. This "
              "behaviour is now controlled by Stages.\n\nThe following Polygonal Excavations were "
              "disabled:\n\n2 5\n\nA Stage will be created to reflect these disabled excavations.");
    ASSERT_EQ(data.GetStages().size(), 1u);
    const CStage& stage = data.GetStages().front();
    EXPECT_EQ(stage.GetName(), "Stage 1 (legacy)");
    // Excavations 2 and 5 were off, so the list read against five excavations leaves 1, 3 and 4.
    EXPECT_EQ(stage.GetPolygonalExcavations().Numbers(5), (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(stage.GetCircularExcavations().IsEmpty()); // none
    EXPECT_EQ(stage.GetTunnels().GetText(), "all");
}

TEST_F(LegacyFileTest, CancelLeavesTheModelWithoutStage)
{
    GroundelData data;
    CSwitchableCircle circle;
    circle.SetEnabled(false);
    data.SetCircularExcavation(1, circle);
    script.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    // A false result tells the caller that the user cancelled; no stage has been added by then.
    EXPECT_FALSE(ConvertDisabledExcavations(data));
    EXPECT_TRUE(data.GetStages().empty());
    EXPECT_EQ(script.Records().front().style, Tarvex::TvWin::kOkCancel | Tarvex::TvWin::kIconInformation);
}

TEST_F(LegacyFileTest, AllEnabledAsksNothing)
{
    GroundelData data;
    data.SetPolygonalExcavation(1, Excavation(true));
    EXPECT_TRUE(ConvertDisabledExcavations(data));
    // No prompt of any kind was shown, which an unchanged model alone would not prove.
    EXPECT_TRUE(script.Records().empty());
    EXPECT_TRUE(data.GetStages().empty());
}

TEST_F(LegacyFileTest, ACountBeyondTheRecordsStopsAtTheModuleEnd)
{
    COldFileWriter writer;
    // The header claims 50 records and 2 follow. Reading on by the count would run into the
    // polyline module behind them.
    writer.OldPolygonalExcavations({Excavation(true), Excavation(true)}, 50);
    writer.OldPolylines({{"P1", {{0, 0, 0}, {10, 0, 0}}, 2.0, 10.0, 6, true, false}});
    CDocumentFiles doc(host, scratch / "backups");
    ASSERT_TRUE(Open(writer.Bytes(), doc)) << ::testing::PrintToString(script.MessageTexts());
    EXPECT_EQ(doc.m_data.NumPolygonalExcavations(), 2);
    EXPECT_EQ(doc.m_data.NumPolylines(), 1); // the next module is read as usual
    EXPECT_TRUE(script.MessageTexts().empty()) << ::testing::PrintToString(script.MessageTexts());
}

TEST_F(LegacyFileTest, OldPolylinesSwapShowAndLabelAndFeedGenericRecords)
{
    COldFileWriter writer;
    writer.Unknown();
    // The numbers belong together: 30 + 40 gives the length 70, and 70 / 2.5 = 28 intervals need
    // 29 displacement points.
    writer.OldPolylines({{"Kerb", {{0, 0, 0}, {30, 0, 0}, {30, 40, 0}}, 2.5, 70.0, 29, true, false},
                         {"Wall", {{5, 5, 0}, {6, 6, 0}}, 1.0, 1.4, 2, false, true}});
    CDocumentFiles doc(host, scratch / "backups");
    ASSERT_TRUE(Open(writer.Bytes(), doc));
    // The unknown module costs one message; opening still succeeds and the modules after it are
    // read.
    EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{"Error reading data - Unrecognised module"});
    ASSERT_EQ(doc.m_data.NumPolylines(), 2);
    const auto& kerb = doc.m_data.GetPolyline(1);
    EXPECT_EQ(kerb.GetName(), "Kerb");
    EXPECT_EQ(kerb.Points().size(), 3u);
    EXPECT_FALSE(kerb.GetShow());
    EXPECT_TRUE(kerb.GetLabel());
    EXPECT_TRUE(doc.m_data.GetPolyline(2).GetShow());
    EXPECT_FALSE(doc.m_data.GetPolyline(2).GetLabel());
    // The old settings are held only until the conversion, which empties this list even when no
    // generic record refers to it.
    EXPECT_TRUE(doc.m_legacyPolylines.empty());
}

TEST(Conversions, GenericRecordsTakeTheirOldPolylinesSettingsWhenTheNumberIsValid)
{
    GroundelData data;
    CGenericBuilding onFirst;
    onFirst.SetPolyline(1);
    CGenericBuilding outOfRange;
    // There is one old polyline, so number 7 has no settings to take. The interval of 9.0 is set
    // to show that the record is left as it was.
    outOfRange.SetPolyline(7);
    outOfRange.SetInterval(9.0);
    data.SetGenericBuilding(1, onFirst);
    data.SetGenericBuilding(2, outOfRange);
    CGenericUtility utility;
    utility.SetPolyline(1);
    data.SetGenericUtility(1, utility);

    Tarvex::Data::CPolylinePlusLegacy old("Old");
    std::vector<Tarvex::Data::CPolylinePlusLegacy> polylines{old};
    // Polyline number 1 is the first element of the vector. The call copies its settings to the
    // records on it and then clears the vector.
    ConvertLegacyData(data, polylines);
    EXPECT_DOUBLE_EQ(data.GetGenericBuilding(1).GetInterval(), old.GetInterval());
    EXPECT_DOUBLE_EQ(data.GetGenericBuilding(1).GetLength(), old.GetLength());
    EXPECT_EQ(data.GetGenericBuilding(1).GetDispPoints(), old.GetDispPoints());
    EXPECT_DOUBLE_EQ(data.GetGenericBuilding(2).GetInterval(), 9.0); // kept
    EXPECT_EQ(data.GetGenericUtility(1).GetDispPoints(), old.GetDispPoints());
    EXPECT_TRUE(polylines.empty());
}

TEST(Conversions, DisabledExcavationsMessageListsBothKinds)
{
    // A kind with no disabled excavations is left out of the message with its heading, so an empty
    // polygonal list leaves just the circular paragraph.
    EXPECT_EQ(DisabledExcavationsMessage({}, {3}),
              "This data file is from a version of Groundel in which excavations could be disabled. This "
              "behaviour is now controlled by Stages.\n\nThe following Circular Excavations were "
              "disabled:\n\n3\n\nA Stage will be created to reflect these disabled excavations.");
}
