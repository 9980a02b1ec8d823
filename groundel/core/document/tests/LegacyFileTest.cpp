// Old data files: modules that only the document still reads, and the conversions after them.
// The fixtures are written by a small writer of old modules, so each test shows its file.

#include "groundel/core/outputs/Availability.h"
#include "groundel/core/document/Conversions.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/testsupport/GroundelTestSupport.h"
#include "../../../../groundelcal/tests/support/record_file.h"
#include "groundelcal/damage/utilities/UtilityNames.h"
#include "groundelcal/fileio/RecordIo.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/fileio/framework/GroundelDataHelpers.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/model/PrefData.h"
#include "tvwin/core/PromptService.h"
#include "tvdata/fileio/TarvexHeader.h"

#include <gtest/gtest.h>

#include <functional>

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
    // The running program's header goes in first, so each module written later follows it as in a
    // real file. The stream m_file writes through a pointer to m_memory, and Bytes() later reads
    // the finished file from there.
    COldFileWriter() : m_file(&m_memory) { Tarvex::WriteTarvexHeader(m_file, Tarvex::CProgTitles()); }

    // A negative claimedCount means the header states the real number of records. Another value is
    // written as given, so a test can make the header disagree with the body: two excavations with
    // claimedCount 50 give a header that says 50 and a body of two records.
    void OldPolygonalExcavations(const std::vector<CPolygonalExcavation>& excavations, int claimedCount = -1)
    {
        Begin(Key::OldPolygonalExcavations, CPolygonalExcavation::m_iVer,
              claimedCount < 0 ? static_cast<int>(excavations.size()) : claimedCount);
        for (const CPolygonalExcavation& e : excavations)
        {
            // The record writes its own fields but not its terminator, so WriteEnd has to follow
            // it here. End() then closes the module after the last record.
            e.Write(m_file);
            m_file.WriteEnd();
        }
        End();
    }

    // One polyline record of the old module, with the fields in the order OldPolylines puts them
    // in the file. The number of points is not held here but taken from the vector.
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
    // Writes version 3 twice: in the module header and again as the first value of each record.
    // The order and width of the writes are the file format, so moving a line here would make the
    // reader take one field for another.
    void OldPolylines(const std::vector<SOldPolyline>& polylines)
    {
        Begin(Key::LegacyPolylines, 3, static_cast<int>(polylines.size()));
        for (const SOldPolyline& p : polylines)
        {
            m_file.WriteInt(3);
            m_file.WriteString(p.name);
            m_file.WriteInt(0);
            // The point count has to precede the points, since a reader can't otherwise tell where
            // the triples stop and the interval begins.
            m_file.WriteInt(static_cast<int>(p.points.size()));
            for (const auto& point : p.points)
            {
                m_file.WriteVdouble3(point);
            }
            m_file.WriteDouble(p.interval);
            m_file.WriteDouble(p.length);
            m_file.WriteInt(p.dispPoints);
            // Show is written before label, one char for each. The reader is expected to hand them
            // back exchanged: a record written with show 1 and label 0 must be read as not shown
            // but labelled.
            m_file.WriteChar(p.show ? 1 : 0);
            m_file.WriteChar(p.label ? 1 : 0);
            m_file.WriteEnd();
        }
        End();
    }

    // Coordinate sets in the form of `version`, under `key` (old sections or old displacement data).
    void CoordinateSets(Key key, int version, const std::vector<Tarvex::Data::GeoCoordinateSet>& sets)
    {
        // The header takes the version as given, while the body grows with it in steps. Version 1
        // has just the kind, start, end and intervals, and version 4 has every field below.
        // Version 5 produces the same record bytes as version 4, so there only the number in the
        // header tells the reader that it does not know the format.
        Begin(key, version, static_cast<int>(sets.size()));
        for (const auto& set : sets)
        {
            m_file.WriteInt(set.GetKind());
            m_file.WriteVdouble3(set.GetStart());
            m_file.WriteVdouble3(set.GetEnd());
            m_file.WriteInt(set.GetIntervalsAlongLine());
            // The version tests are cumulative and not exclusive: a version 3 record gets this
            // block and the next one but no surface type. Later fields go at the end, so the start
            // of a record is alike in all versions.
            if (version >= 2)
            {
                m_file.WriteString(set.GetName());
                m_file.WriteInt(set.GetIntervalsAlongExtrusion());
                m_file.WriteDouble(set.GetExtrusionDistance());
                m_file.WriteInt(set.GetExtrusionDirection());
                m_file.WriteInt(set.GetPolyline());
            }
            if (version >= 3)
            {
                m_file.WriteChar(set.GetCalculate() ? 1 : 0);
            }
            if (version >= 4)
            {
                m_file.WriteInt(set.GetSurfaceType());
            }
            m_file.WriteEnd();
        }
        End();
    }

    // The results module: the oldest records below version 4, current ones from version 4.
    void OldResults(const std::vector<Tarvex::Data::GeoGroundelResult>& results)
    {
        Begin(Key::Results, 3, static_cast<int>(results.size()));
        for (const auto& r : results)
        {
            r.Write(m_file);
            m_file.WriteEnd();
        }
        End();
    }
    // The version changes the header alone, not the records. Passing 5 with an empty list makes a
    // module that a reader can refuse from its header, before it gets to a record.
    void CurrentResults(const std::vector<Tarvex::Data::GeoDispResult>& results, int version = 4)
    {
        Begin(Key::Results, version, static_cast<int>(results.size()));
        for (const auto& r : results)
        {
            r.Write(m_file, 1);
            m_file.WriteEnd();
        }
        End();
    }

    // Every module the model writes today but the one of `skipped`.
    void CurrentModulesBut(const ModelFile::SModel& model, Key skipped)
    {
        // The registry of data helpers supplies the modules, so this follows what the program
        // writes today without a list kept here. The test that leaves a module out adds that one
        // afterwards in an older form.
        GroundelDataHelpers registry(model.history, model.units, model.data, ModelFile::ProgramVersionText());
        for (Tarvex::Data::DataItemHelper* helper : registry.Get())
        {
            // A helper that can't write is passed over as well as the skipped key. Without the
            // second condition the file would hold the module twice, once current and once old.
            if (helper->CanWrite() && helper->GetDataKey() != skipped)
            {
                helper->WriteData(m_file);
            }
        }
    }

    // Tunnels as files of version 8 held them: single-precision reals, no show or label flags.
    void TunnelsVersion8(const std::vector<GeoTunnel>& tunnels)
    {
        // The 8 in the header is what makes the reader apply the rules for older tunnels, and the
        // narrow reals below must match it. Writing doubles under this version would shift each
        // field that follows.
        Begin(Key::Tunnels, 8, static_cast<int>(tunnels.size()));
        for (const GeoTunnel& t : tunnels)
        {
            for (double v : {t.GetXCentreLine1(), t.GetXCentreLine2(), t.GetYCentreLine1(), t.GetYCentreLine2(),
                             t.GetZCentreLine1(), t.GetZCentreLine2(), t.GetSoilInterfaceLevel1(),
                             t.GetSoilInterfaceLevel2(), t.GetGroundLevel1(), t.GetGroundLevel2(), t.GetDiameter(),
                             t.GetPercentLoss()})
            {
                // Narrowing to float loses digits, so a value such as 0.1 comes back slightly
                // different. Tests should not compare these reals exactly with the tunnel they
                // came from.
                m_file.WriteFloat(static_cast<float>(v));
            }
            m_file.WriteInt(t.GetSoilType());
            // The value at index 1 is written before the one at index 0, while the two derivations
            // below go in the order 0, 1. The order belongs to the file layout, so don't tidy it.
            m_file.WriteFloat(static_cast<float>(t.Getk(1)));
            m_file.WriteFloat(static_cast<float>(t.Getk(0)));
            m_file.WriteInt(t.GetkDerivation(0));
            m_file.WriteInt(t.GetkDerivation(1));
            m_file.WriteInt(t.GetSubSurfaceMethod());
            m_file.WriteInt(t.GetNumLayers());
            m_file.WriteString(t.GetName());
            m_file.WriteFloat(static_cast<float>(t.Getm()));
            m_file.WriteEnd();
        }
        End();
    }

    // A module whose records stop in the middle of the first one.
    void Truncated(Key key, int version)
    {
        // The header promises two records, but the body holds a single integer before the module
        // is closed. The reader therefore meets the end of the module inside the first record and
        // must report it, then go on with the next module.
        Begin(key, version, 2);
        m_file.WriteInt(2);
        End();
    }

    // A module of a key no reader knows.
    void Unknown()
    {
        // The module is well formed, with a header, one record and a proper end, so the key is the
        // one thing the reader can object to. That lets a test check that it steps over the
        // contents and carries on.
        CKeyParam header(Key::SiblingResults, Tarvex::CVersion(1, 0), "");
        header.SetCount(1);
        m_file.WriteHeader(header);
        m_file.WriteInt(42);
        m_file.WriteEnd();
        End();
    }

    // Call this last. It closes the stream before copying the bytes out of memory, so no module
    // can be added afterwards.
    std::string Bytes()
    {
        m_file.Close();
        return {m_memory.Data().begin(), m_memory.Data().end()};
    }

private:
    // Opens a module: the version becomes the major number with minor 0, and the count is what the
    // reader is told to expect. Pair it with End(), or the next header would land inside this
    // module.
    void Begin(Key key, int version, int count)
    {
        CKeyParam header(key, Tarvex::CVersion(version, 0), "");
        header.SetCount(count);
        m_file.WriteHeader(header);
    }
    // Closes what Begin opened: first the array of records, then the module itself. These marks
    // are what lets a reader find the end of a module whose count or records are wrong.
    void End()
    {
        m_file.WriteArrayEnd(0);
        m_file.WriteEnd(false);
    }

    // Must stay declared before m_file, which gets its address in the constructor. Members are
    // built in this order and destroyed in reverse, so the memory outlives the stream that writes
    // to it.
    Tarvex::FileIO::CFile m_memory;
    CDataFile m_file;
};

// Only old files switch excavations off; the flag is not public.
struct CSwitchableExcavation : CPolygonalExcavation
{
    using CExcavation::SetEnabled;
};
// Same device as above for circular excavations: the using-declaration makes the base setter
// public without adding data.
struct CSwitchableCircle : CCircularExcavation
{
    using CExcavation::SetEnabled;
};

// Returning by value cuts the helper type down to a plain CPolygonalExcavation. The flag survives,
// because SetEnabled belongs to the base and the derived struct adds no members of its own.
CPolygonalExcavation Excavation(bool enabled)
{
    CSwitchableExcavation e;
    e.SetEnabled(enabled);
    return e;
}

// Gives each test its own scratch folder, scripted answers in place of real message boxes, and a
// host for the documents it opens. Tests check what the user would have been told through script,
// so a prompt that nobody expected shows up as a failed comparison.
class LegacyFileTest : public ::testing::Test
{
protected:
    // The folder is named after the running test, so tests don't share files. XDG_STATE_HOME is
    // pointed into it so that state kept under that variable stays out of the user's own
    // directories.
    LegacyFileTest() : scratch(::testing::UnitTest::GetInstance()->current_test_info()->name()), prompts(script)
    {
        ::setenv("XDG_STATE_HOME", (scratch / "state").c_str(), 1);
    }
    ~LegacyFileTest() override { ::unsetenv("XDG_STATE_HOME"); }

    // Goes through a real file, since documents are opened by path. The name old.gnd matters:
    // tests build the expected failure texts from the same path. Returns what the document says
    // about the opening, which can be true even when messages were shown.
    bool Open(const std::string& bytes, CDocumentFiles& doc)
    {
        const fs::path path = scratch / "old.gnd";
        GroundelTest::WriteBytes(path, bytes);
        return doc.OnOpenDocument(path);
    }

    // Order matters: scratch is needed by the constructor body, and script must exist before
    // prompts, which refers to it. On destruction prompts goes first, so the scope ends while its
    // script is still alive.
    GroundelTest::CScratch scratch;
    CScriptedPrompts script;
    CPromptScope prompts;
    CNullDocumentHost host;
};

} // namespace

// Five excavations with numbers 2 and 5 off have to give one message that lists "2 5" and one
// stage that keeps the others. The message text is compared in full, including its blank lines.
TEST_F(LegacyFileTest, DisabledOldExcavationsBecomeALegacyStage)
{
    GroundelData data;
    for (bool enabled : {true, false, true, true, false})
    {
        // Numbers start at 1, and setting the number one past the last appends. The loop thus
        // gives the excavations the numbers 1 to 5 in the order of the list.
        data.SetPolygonalExcavation(data.NumPolygonalExcavations() + 1, Excavation(enabled));
    }
    // No answer was queued, and the conversion still goes ahead, so the scripted default does not
    // count as Cancel.
    ASSERT_TRUE(ConvertDisabledExcavations(data));
    ASSERT_EQ(script.MessageTexts().size(), 1u);
    EXPECT_EQ(script.MessageTexts().front(),
              "This data file is from a version of Groundel in which excavations could be disabled. This "
              "behaviour is now controlled by Stages.\n\nThe following Polygonal Excavations were "
              "disabled:\n\n2 5\n\nA Stage will be created to reflect these disabled excavations.");
    ASSERT_EQ(data.GetStages().size(), 1u);
    const CStage& stage = data.GetStages().front();
    EXPECT_EQ(stage.GetName(), "Stage 1 (legacy)");
    // The stage names the excavations that stay in use, not the disabled ones: 1 to 5 without 2
    // and 5 leaves 1, 3 and 4.
    EXPECT_EQ(stage.GetPolygonalExcavations().Numbers(5), (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(stage.GetCircularExcavations().IsEmpty()); // none
    EXPECT_EQ(stage.GetTunnels().GetText(), "all");
}

// A false return tells the caller that the user refused. The model must then have no half-made
// stage. A circular excavation is used here, so the other kind is covered too.
TEST_F(LegacyFileTest, CancelLeavesTheModelWithoutStage)
{
    GroundelData data;
    CSwitchableCircle circle;
    circle.SetEnabled(false);
    data.SetCircularExcavation(1, circle);
    // The answer has to be queued before the conversion, which asks its question while it runs.
    script.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    EXPECT_FALSE(ConvertDisabledExcavations(data));
    EXPECT_TRUE(data.GetStages().empty());
    EXPECT_EQ(script.Records().front().style, Tarvex::TvWin::kOkCancel | Tarvex::TvWin::kIconInformation);
}

// With nothing disabled the conversion must succeed without a prompt or a stage. Otherwise an
// ordinary file would trouble the user each time it is opened.
TEST_F(LegacyFileTest, AllEnabledAsksNothing)
{
    GroundelData data;
    data.SetPolygonalExcavation(1, Excavation(true));
    EXPECT_TRUE(ConvertDisabledExcavations(data));
    EXPECT_TRUE(script.Records().empty());
    EXPECT_TRUE(data.GetStages().empty());
}

// The header claims 50 excavations and the module holds 2. The reader has to stop at the end of
// the module; if it trusted the count, it would read on into the polylines that follow and lose
// them.
TEST_F(LegacyFileTest, ACountBeyondTheRecordsStopsAtTheModuleEnd)
{
    COldFileWriter writer;
    writer.OldPolygonalExcavations({Excavation(true), Excavation(true)}, 50);
    writer.OldPolylines({{"P1", {{0, 0, 0}, {10, 0, 0}}, 2.0, 10.0, 6, true, false}});
    CDocumentFiles doc(host, scratch / "backups");
    ASSERT_TRUE(Open(writer.Bytes(), doc)) << ::testing::PrintToString(script.MessageTexts());
    EXPECT_EQ(doc.Data().NumPolygonalExcavations(), 2);
    EXPECT_EQ(doc.Data().NumPolylines(), 1); // the next module is read as usual
    EXPECT_TRUE(script.MessageTexts().empty()) << ::testing::PrintToString(script.MessageTexts());
}

// The unknown module stands first on purpose: the polylines after it can be read only if the
// reader finds its end. Two polylines with opposite flags show that show and label are exchanged,
// not merely set to fixed values.
TEST_F(LegacyFileTest, OldPolylinesSwapShowAndLabelAndFeedGenericRecords)
{
    COldFileWriter writer;
    writer.Unknown();
    writer.OldPolylines({{"Kerb", {{0, 0, 0}, {30, 0, 0}, {30, 40, 0}}, 2.5, 70.0, 29, true, false},
                         {"Wall", {{5, 5, 0}, {6, 6, 0}}, 1.0, 1.4, 2, false, true}});
    CDocumentFiles doc(host, scratch / "backups");
    ASSERT_TRUE(Open(writer.Bytes(), doc));
    // Comparing the whole list proves that the unknown module gave exactly one message and that
    // the old polylines gave none.
    EXPECT_EQ(script.MessageTexts(),
              std::vector<std::string>{FileFailureText("Error reading data - Unrecognised module", scratch / "old.gnd")});
    ASSERT_EQ(doc.Data().NumPolylines(), 2);
    const auto& kerb = doc.Data().GetPolyline(1);
    EXPECT_EQ(kerb.GetName(), "Kerb");
    EXPECT_EQ(kerb.Points().size(), 3u);
    // Kerb was written with show true and label false, and Wall the other way round, so both
    // directions of the exchange are checked.
    EXPECT_FALSE(kerb.GetShow());
    EXPECT_TRUE(kerb.GetLabel());
    EXPECT_TRUE(doc.Data().GetPolyline(2).GetShow());
    EXPECT_FALSE(doc.Data().GetPolyline(2).GetLabel());
    // The old form is a passing state: once the conversions have used it, nothing may be left in
    // the document beside the current polylines.
    EXPECT_TRUE(doc.LegacyPolylines().empty());
}

// The extrusion is fixed at 2 intervals over 6.0, which counts for grids. What is not set here,
// such as the surface type, keeps the default of the class, and CoordinateSets writes it from
// there.
Tarvex::Data::GeoCoordinateSet Set(int kind, const Vec3<double>& start, const Vec3<double>& end, int intervals,
                                   const std::string& name = "")
{
    Tarvex::Data::GeoCoordinateSet set;
    set.SetKind(kind);
    set.SetStart(start);
    set.SetEnd(end);
    set.SetIntervalsAlongLine(intervals);
    set.SetIntervalsAlongExtrusion(2);
    set.SetExtrusionDistance(6.0);
    set.SetName(name);
    return set;
}

// Kind and group say which item a result belonged to, and the point says where on it. The
// settlement is stored as the Z displacement, which the tests use as a mark to recognise the
// result again.
Tarvex::Data::GeoDispResult Result(int kind, int group, const Vec3<double>& at, double settlement)
{
    Tarvex::Data::GeoDispResult r;
    r.SetPointType(kind);
    r.SetPointGroup(group);
    r.SetPoint(at);
    r.SetZdisplacement(settlement);
    return r;
}

// Regression runs open their reference files in run mode 1.
struct CRunModeScope
{
    // RunMode() yields a reference, so the mode can be assigned directly. The old value is saved
    // before the body overwrites it, and the destructor puts it back even when a failed ASSERT
    // leaves the test early. Later tests would otherwise run in the wrong mode.
    explicit CRunModeScope(int mode) : saved(RunMode()) { RunMode() = mode; }
    ~CRunModeScope() { RunMode() = saved; }
    int saved;
};

// Covers the whole path through a file: two old modules of coordinate sets turn into displacement
// items, and six results are then matched to them by kind, group and position. Three of the
// results must find a place and three must be dropped.
TEST_F(LegacyFileTest, OldDisplacementDataAndSectionsBecomeItemsAndARegressionRunGivesThemTheirResults)
{
    using Tarvex::Data::GeoCoordinateSet;
    const GeoCoordinateSet grid = Set(GeoCoordinateSet::GridSet, {0, 0, 0}, {4, 0, 0}, 2, "Area");
    std::vector<Tarvex::Data::CDisplacementPoint> points;
    std::vector<Tarvex::Data::CDisplacementLine> lines;
    std::vector<Tarvex::Data::CDisplacementPolyline> polylines;
    std::vector<Tarvex::Data::CDisplacementGrid> grids;
    // The grid is converted once outside the document to learn where its position (1, 1) lies. The
    // result below can then be put on that point without repeating the grid's geometry in the
    // test.
    Tarvex::Data::ConvertGeoCoordinateSetsToDisplacementData({grid}, points, lines, polylines, grids);
    const Vec3<double> gridPoint = grids.at(0).GetLocation(1, 1);

    COldFileWriter writer;
    // The third set has kind 9, which matches no item. It must disappear without a message and
    // without disturbing the two sets before it.
    writer.CoordinateSets(Key::DisplacementData, 4,
                          {Set(GeoCoordinateSet::PointSet, {1, 2, 0}, {1, 2, 0}, 0, "Well"), grid,
                           Set(9, {0, 0, 0}, {1, 1, 1}, 1)});
    writer.CoordinateSets(Key::CoordinateSets, 4, {Set(GeoCoordinateSet::LineSet, {0, 0, 0}, {10, 0, 0}, 2, "S1")});
    // The section has 2 intervals from x = 0 to 10, so its points are at 0, 5 and 10. The result
    // at 5 fits and the one at 4 lies between points. The grid result is 5e-7 off in z, so the
    // match must allow a small tolerance. Group 8 would need a second line, and kind 6 matches no
    // item.
    writer.CurrentResults({Result(2, 7, {5, 0, 0}, 0.011), Result(2, 7, {4, 0, 0}, 0.5),
                           Result(3, 1, gridPoint + Vec3<double>(0, 0, 5e-7), 0.012), Result(1, 5, {1, 2, 0}, 0.013),
                           Result(2, 8, {0, 0, 0}, 0.5), Result(6, 1, {0, 0, 0}, 0.5)});

    // Must be in place before the file is opened, because the results are handed to the items
    // during opening. In run mode 0 they would stay unassigned.
    CRunModeScope regression(1);
    CDocumentFiles doc(host, scratch / "backups");
    ASSERT_TRUE(Open(writer.Bytes(), doc)) << ::testing::PrintToString(script.MessageTexts());
    EXPECT_TRUE(script.MessageTexts().empty()) << ::testing::PrintToString(script.MessageTexts());
    const GroundelData& data = doc.Data();
    ASSERT_EQ(data.NumDisplacementPoints(), 1);
    ASSERT_EQ(data.NumDisplacementGrids(), 1);
    ASSERT_EQ(data.NumDisplacementLines(), 1); // the section; the set of no known kind is dropped
    EXPECT_EQ(data.GetDisplacementPoint(1).GetName(), "Well");
    EXPECT_EQ(data.GetDisplacementLine(1).GetName(), "S1");
    EXPECT_EQ(data.GetDisplacementGrid(1).GetIntervalsAlongExtrusion(), 2);

    // Each result lands where its point lies on the n-th item of its kind; the others are dropped.
    EXPECT_DOUBLE_EQ(data.GetDisplacementLine(1).GetResultFromPosition(0, 1, 0).GetZdisplacement(), 0.011);
    // The group 8 result had exactly the coordinates of this start point. That it is absent shows
    // that the group is respected and not position alone.
    EXPECT_FALSE(data.GetDisplacementLine(1).HasResult(0, 0, 0));
    EXPECT_FALSE(data.GetDisplacementLine(1).HasResult(0, 2, 0));
    EXPECT_DOUBLE_EQ(data.GetDisplacementGrid(1).GetResultFromPosition(0, 1, 1).GetZdisplacement(), 0.012);
    EXPECT_DOUBLE_EQ(data.GetDisplacementPoint(1).GetResultFromPosition(0, 0, 0).GetZdisplacement(), 0.013);
}

// Runs one table of old or broken modules through the same steps. In each case the file must open,
// give exactly the listed messages and still deliver the polyline module that follows.
TEST_F(LegacyFileTest, OldModulesSayWhatTheyCouldNotReadAndTheNextModuleIsRead)
{
    using Tarvex::Data::GeoCoordinateSet;
    const auto line = Set(GeoCoordinateSet::LineSet, {0, 0, 0}, {10, 0, 0}, 2);
    // Expected where the version is too old to hold a surface type. CoordinateSets writes that
    // field from version 4, so a version 1 module leaves the choice open and the user has to be
    // told.
    const std::string surface =
        "This data file is of a version or type that does not specify whether displacement data (points, lines, "
        "polylines and grids) should use the 'surface' or 'sub-surface' method for ground movements arising "
        "from tunnels.  They will be set to use the 'surface' type.  If the 'sub-surface' type is required then "
        "it can be set in appropriate Displacement Data table.";
    // One row of the table: module writes the part under test, messages is the complete list of
    // texts expected, and lines is the number of displacement lines that should survive. Skipped
    // and broken modules leave 0.
    struct SCase
    {
        const char* what;
        std::function<void(COldFileWriter&)> module;
        std::vector<std::string> messages;
        int lines;
    } cases[] = {
        {"old displacement data without surface types", [&](COldFileWriter& w)
         { w.CoordinateSets(Key::DisplacementData, 1, {line}); },
         {surface}, 1},
        {"displacement data of a later version", [&](COldFileWriter& w)
         { w.CoordinateSets(Key::DisplacementData, 5, {line}); },
         {"The Displacement Data format in this file is a later generation than that with which this version of "
          "Groundel is familiar. Displacement Data will be skipped."},
         0},
        {"results of a later version", [&](COldFileWriter& w) { w.CurrentResults({}, 5); },
         {"The Results format in this file is a later generation than that with which this version of Groundel "
          "is familiar. Results will be skipped."},
         0},
        {"broken sections", [&](COldFileWriter& w) { w.Truncated(Key::CoordinateSets, 4); },
         {FileFailureText("Error reading data - Sections", scratch / "old.gnd")}, 0},
        {"broken old results", [&](COldFileWriter& w) { w.Truncated(Key::Results, 3); },
         {FileFailureText("Error reading data - Results", scratch / "old.gnd")}, 0},
        {"broken displacement data", [&](COldFileWriter& w) { w.Truncated(Key::DisplacementData, 4); },
         {FileFailureText("Error reading data - Displacement Data", scratch / "old.gnd")}, 0},
    };
    for (const SCase& c : cases)
    {
        // Fresh prompts for each case, in a scope inside the fixture's. With a shared script the
        // messages of earlier cases would pile up and spoil the comparison.
        CScriptedPrompts answers;
        CPromptScope scope(answers);
        COldFileWriter writer;
        c.module(writer);
        // Written after the module under test as a probe: it comes through only if the reader
        // found the true end of what it skipped or failed to read.
        writer.OldPolylines({{"After", {{0, 0, 0}, {1, 0, 0}}, 1.0, 1.0, 2, true, true}});
        CDocumentFiles doc(host, scratch / "backups");
        ASSERT_TRUE(Open(writer.Bytes(), doc)) << c.what;
        EXPECT_EQ(answers.MessageTexts(), c.messages) << c.what;
        EXPECT_EQ(doc.Data().NumDisplacementLines(), c.lines) << c.what;
        EXPECT_EQ(doc.Data().NumPolylines(), 1) << c.what;
    }
}

// Old results overwrite current ones at the same position. With two old and three current results,
// positions 0 and 1 are replaced and position 2 keeps its group 99.
TEST(Conversions, OldResultsBecomeCurrentOnesPositionByPositionUnlessCurrentOnesWereRead)
{
    SLegacyReadState state;
    Tarvex::Data::GeoGroundelResult old;
    old.SetPointGroup(4);
    old.SetDisplacement({0.1, 0.2, 0.3});
    old.SetPrincipalStrainAngle(0.7);
    state.oldResults = {old, old};
    state.currentResults.resize(3);
    state.currentResults[2].SetPointGroup(99);

    // The copy is taken before any conversion, so both runs start from the same state and differ
    // only in the flag. With currentResultsRead set, group 0 must remain where the old result
    // would have put 4.
    SLegacyReadState kept = state;
    kept.currentResultsRead = true;
    ConvertLegacyResults(kept);
    EXPECT_EQ(kept.currentResults[0].GetPointGroup(), 0);

    ConvertLegacyResults(state);
    ASSERT_EQ(state.currentResults.size(), 3u);
    EXPECT_EQ(state.currentResults[1].GetPointGroup(), 4);
    // The displacement vector is split into components on conversion, and its third one, 0.3, has
    // to arrive as the Z displacement.
    EXPECT_DOUBLE_EQ(state.currentResults[1].GetZdisplacement(), 0.3);
    EXPECT_DOUBLE_EQ(state.currentResults[1].GetPrincipalStrainAngle(), 0.7);
    EXPECT_EQ(state.currentResults[2].GetPointGroup(), 99);
}

// Calls the conversion directly with version 2 and run mode 0. The names given by the reader are
// replaced by the kind and its number, and the polyline keeps its own name.
TEST(Conversions, TheOldestCoordinateSetsGetNumberedNamesAndResultsWaitForARegressionRun)
{
    GroundelData data;
    for (int i = 1; i <= 2; ++i)
    {
        data.SetDisplacementPoint(i, Tarvex::Data::CDisplacementPoint("p"));
        data.SetDisplacementGrid(i, Tarvex::Data::CDisplacementGrid("g"));
    }
    data.SetDisplacementLine(1, Tarvex::Data::CDisplacementLine("l"));
    data.SetDisplacementPolyline(1, Tarvex::Data::CDisplacementPolyline("pl"));
    SLegacyReadState state;
    // This result would fit point 1, so its absence below is due to the run mode and not to a
    // failed match.
    state.currentResults = {Result(1, 1, {0, 0, 0}, 0.5)};
    ConvertLegacyDisplacements(data, state, 2, 0);
    EXPECT_EQ(data.GetDisplacementPoint(2).GetName(), "Point 2");
    EXPECT_EQ(data.GetDisplacementLine(1).GetName(), "Line 1");
    EXPECT_EQ(data.GetDisplacementGrid(2).GetName(), "Grid 2");
    EXPECT_EQ(data.GetDisplacementPolyline(1).GetName(), "pl");
    EXPECT_FALSE(data.GetDisplacementPoint(1).HasResult(0, 0, 0)) << "only a regression run takes them";
    // The results must stay in the state when they are not handed out, so that they are not lost
    // without notice.
    EXPECT_EQ(state.currentResults.size(), 1u);

    ConvertLegacyDisplacements(data, state, 3, 0);
    EXPECT_EQ(data.GetDisplacementPoint(2).GetName(), "Point 2");
}

// Interval, length and point count used to belong to the polyline and now belong to the generic
// records that use it. Polyline numbers start at 1, so with one old polyline 1 is valid, while 7
// must be ignored and not used as an index.
TEST(Conversions, GenericRecordsTakeTheirOldPolylinesSettingsWhenTheNumberIsValid)
{
    GroundelData data;
    CGenericBuilding onFirst;
    onFirst.SetPolyline(1);
    CGenericBuilding outOfRange;
    outOfRange.SetPolyline(7);
    // A value set by hand, so the test can tell an untouched record from one that was filled from
    // the old polyline.
    outOfRange.SetInterval(9.0);
    data.SetGenericBuilding(1, onFirst);
    data.SetGenericBuilding(2, outOfRange);
    CGenericUtility utility;
    utility.SetPolyline(1);
    data.SetGenericUtility(1, utility);

    Tarvex::Data::CPolylinePlusLegacy old("Old");
    std::vector<Tarvex::Data::CPolylinePlusLegacy> polylines{old};
    ConvertLegacyData(data, polylines);
    EXPECT_DOUBLE_EQ(data.GetGenericBuilding(1).GetInterval(), old.GetInterval());
    EXPECT_DOUBLE_EQ(data.GetGenericBuilding(1).GetLength(), old.GetLength());
    EXPECT_EQ(data.GetGenericBuilding(1).GetDispPoints(), old.GetDispPoints());
    EXPECT_DOUBLE_EQ(data.GetGenericBuilding(2).GetInterval(), 9.0); // kept
    EXPECT_EQ(data.GetGenericUtility(1).GetDispPoints(), old.GetDispPoints());
    // The conversion uses up the list it is given, which keeps a second call from applying the old
    // settings again.
    EXPECT_TRUE(polylines.empty());
}

// The empty polygonal list must leave no heading behind: the text goes straight to the circular
// excavations. The fixture tests above see this message with the polygonal kind.
TEST(Conversions, DisabledExcavationsMessageListsBothKinds)
{
    EXPECT_EQ(DisabledExcavationsMessage({}, {3}),
              "This data file is from a version of Groundel in which excavations could be disabled. This "
              "behaviour is now controlled by Stages.\n\nThe following Circular Excavations were "
              "disabled:\n\n3\n\nA Stage will be created to reflect these disabled excavations.");
}

namespace
{

// Records as the old versions stored them: each read back through its own reader, so it
// carries the version it was read in.
template <class Record> Record ReadBack(const record_file::Bytes& bytes, int version = -1)
{
    // The one record is filled inside the callback, so these modules should hold a single record;
    // with more, a later one would be read over an earlier one.
    Record record;
    record_file::ReadModule(bytes, record_file::kBinary,
                            [&](const CDataFile& f, int)
                            {
                                // Some records need the module version to know their layout,
                                // others do not take it. The choice is made at compile time for
                                // each Record type, so the call that a type lacks is never
                                // compiled for it.
                                if constexpr (requires { record.Read(f, version); })
                                    record.Read(f, version);
                                else
                                    record.Read(f);
                            });
    return record;
}

// A strain of the first strain version, which had no radius of curvature.
CUtilityStrain FirstVersionStrain()
{
    namespace Names = Groundel::Names::UtilityStrain;
    // The leading 1 is the version stored in the strain record itself, which a test later checks
    // through GetReadVersion(). The fields go by name and in fixed order between the object marks,
    // and the record ends after the orientation.
    return ReadBack<CUtilityStrain>(record_file::WriteModule(
        record_file::kBinary, 1, 1,
        record_file::WithEnd(
            [](CDataFile& f, int)
            {
                f.WriteObjectStart(Names::kRecordObject);
                f.WriteInt(1);
                f.WriteDouble(Names::kLocation, 2.0);
                f.WriteDouble(Names::kAxial, 1e-5);
                f.WriteDouble(Names::kFlexural, 2e-5);
                Groundel::RecordIo::WriteSwitchedLevel(f, Names::kOrientation, 0.3, true);
                f.WriteObjectEnd();
            })));
}

// A specific utility of version 8 (lever arm still stored) on criteria 1.
CSpecificUtility OldSpecificUtility(int leverArm)
{
    // The version 8 is given twice and both must agree: WriteModule puts it in the module header,
    // and ReadBack passes it to the reader. The record has no version of its own, unlike the
    // generic utility below.
    return ReadBack<CSpecificUtility>(record_file::WriteModule(record_file::kBinary, 8, 1,
                                                               record_file::WithEnd(
                                                                   [&](CDataFile& f, int)
                                                                   {
                                                                       f.WriteString("Old");
                                                                       f.WriteString("Sub");
                                                                       f.WriteInt(1); // line
                                                                       f.WriteInt(1); // dimension
                                                                       f.WriteInt(1); // criteria
                                                                       f.WriteDouble(0);
                                                                       f.WriteDouble(5);
                                                                       f.WriteChar(1);
                                                                       f.WriteChar(0);
                                                                       f.WriteDouble(3); // pipe length
                                                                       // The one value that varies. The conversion turns it
                                                                       // into bending factors on the criteria the utility
                                                                       // names, here number 1.
                                                                       f.WriteInt(leverArm);
                                                                       f.WriteInt(1); // utility type
                                                                       f.WriteInt(0); // data type
                                                                       f.WriteInt(1); // polyline
                                                                       // The three zero counts mean that the utility has no
                                                                       // results of its own, so what the conversion reports
                                                                       // about it rests on its version alone.
                                                                       f.WriteInt(0); // no iterations
                                                                       f.WriteInt(0); // no strains
                                                                       f.WriteInt(0); // no movements
                                                                   })),
                                      8);
}

// A generic utility of version 6 (lever arm still stored) on criteria 2, without transects.
CGenericUtility OldGenericUtility(int leverArm)
{
    // The module is version 8, but the record begins with its own version 6, and that is what
    // GetReadVersion() returns. Criteria 2 keeps this utility apart from the specific one, so one
    // model can hold both.
    return ReadBack<CGenericUtility>(record_file::WriteModule(record_file::kBinary, 8, 1,
                                                              record_file::WithEnd(
                                                                  [&](CDataFile& f, int)
                                                                  {
                                                                      f.WriteInt(6);
                                                                      f.WriteString("Old");
                                                                      f.WriteInt(1); // polyline
                                                                      f.WriteInt(1); // dimension
                                                                      f.WriteInt(2); // criteria
                                                                      f.WriteChar(1);
                                                                      f.WriteChar(0);
                                                                      f.WriteDouble(6); // pipe length
                                                                      f.WriteInt(leverArm);
                                                                      f.WriteInt(1); // continuous
                                                                      f.WriteDouble(4);
                                                                      f.WriteDouble(12);
                                                                      f.WriteInt(5);
                                                                      f.WriteInt(0); // no transects
                                                                  })));
}

// The utility options of module version 3, which still carried the continuity flag.
CUtilityCalculationOptions OptionsWithContinuity(bool continuous)
{
    // The module version 3 and the second flag go together: the conversion passes continuity on
    // for options read in that version and leaves the utilities alone otherwise.
    return ReadBack<CUtilityCalculationOptions>(record_file::WriteModule(record_file::kBinary, 3, 1,
                                                                         record_file::WithEnd(
                                                                             [&](CDataFile& f, int)
                                                                             {
                                                                                 f.WriteBool(false);
                                                                                 f.WriteBool(continuous);
                                                                             })));
}

// Two sets are needed because the old specific utility refers to criteria 1 and the old generic
// one to criteria 2. Their changes can then be checked separately.
GroundelData ModelWithTwoCriteria()
{
    GroundelData data;
    data.SetAcceptanceCriteria(1, CAcceptanceCriteria());
    data.SetAcceptanceCriteria(2, CAcceptanceCriteria());
    return data;
}

} // namespace

// Lever arm 1 has to become factors 2 for tension and 0 for compression, and lever arm 0 becomes 1
// and 1. The factors are written to the acceptance criteria, not to the utility.
TEST(Conversions, OldUtilitiesTakeTheBendingFactorsTheirLeverArmStoodFor)
{
    for (int leverArm : {0, 1})
    {
        SCOPED_TRACE(leverArm);
        GroundelData data = ModelWithTwoCriteria();
        data.SetSpecificUtility(1, OldSpecificUtility(leverArm));
        // The generic utility gets the opposite lever arm. In the first round the specific one has
        // 0 and the generic one 1, so criteria 1 must show 1 and 1 while criteria 2 shows 2 and 0.
        // A mix-up of the two would fail.
        data.SetGenericUtility(1, OldGenericUtility(1 - leverArm));
        ASSERT_EQ(data.GetSpecificUtility(1).GetReadVersion(), 8);
        ASSERT_EQ(data.GetGenericUtility(1).GetReadVersion(), 6);
        std::vector<Tarvex::Data::CPolylinePlusLegacy> none;
        // The return value says whether the results in the file must be dropped. It is true here
        // although the utilities hold no strains, because their own old versions are enough.
        EXPECT_TRUE(ConvertLegacyData(data, none)) << "results of old utilities are not reproduced";
        const CAcceptanceCriteria& specific = data.GetAcceptanceCriteria(1);
        const CAcceptanceCriteria& generic = data.GetAcceptanceCriteria(2);
        EXPECT_DOUBLE_EQ(specific.GetBendingFactorTension(), leverArm == 1 ? 2.0 : 1.0);
        EXPECT_DOUBLE_EQ(specific.GetBendingFactorCompression(), leverArm == 1 ? 0.0 : 1.0);
        EXPECT_DOUBLE_EQ(generic.GetBendingFactorTension(), leverArm == 0 ? 2.0 : 1.0);
        EXPECT_DOUBLE_EQ(generic.GetBendingFactorCompression(), leverArm == 0 ? 0.0 : 1.0);
    }
}

// One flag in the old options replaces both flags in each of the two specific utilities, pullouts
// and strains alike.
TEST(Conversions, TheOldContinuityOptionGoesToEverySpecificUtility)
{
    for (bool continuous : {false, true})
    {
        GroundelData data = ModelWithTwoCriteria();
        CSpecificUtility utility;
        // Both flags start opposite to the value expected, so the checks below can't pass unless
        // the conversion really wrote them.
        utility.SetPolySegContinuousPullouts(!continuous);
        utility.SetPolySegContinuousStrains(!continuous);
        data.SetSpecificUtility(1, utility);
        data.SetSpecificUtility(2, utility);
        data.SetUtilityCalcOptions(OptionsWithContinuity(continuous));
        std::vector<Tarvex::Data::CPolylinePlusLegacy> none;
        // Utilities of the current version without strains give no reason to drop results, even
        // though their flags are changed here.
        EXPECT_FALSE(ConvertLegacyData(data, none));
        for (int i = 1; i <= 2; ++i)
        {
            EXPECT_EQ(data.GetSpecificUtility(i).GetPolySegContinuousPullouts(), continuous) << i;
            EXPECT_EQ(data.GetSpecificUtility(i).GetPolySegContinuousStrains(), continuous) << i;
        }
    }
    // Options of any other version leave the utilities' own flags.
    GroundelData data;
    // Counterpart without old options: the flag is set to false by hand and must still be false
    // after the conversion.
    CSpecificUtility utility;
    utility.SetPolySegContinuousStrains(false);
    data.SetSpecificUtility(1, utility);
    std::vector<Tarvex::Data::CPolylinePlusLegacy> none;
    ConvertLegacyData(data, none);
    EXPECT_FALSE(data.GetSpecificUtility(1).GetPolySegContinuousStrains());
}

// A single strain of version 1, directly in a utility or in one of its transects, is enough to
// make the conversion report that the results must go. Utilities with newer strains or none must
// leave the results in place.
TEST(Conversions, StrainsOfTheFirstStrainVersionMakeTheResultsGo)
{
    const CUtilityStrain oldStrain = FirstVersionStrain();
    ASSERT_EQ(oldStrain.GetReadVersion(), 1);
    // Has the same location, strains and orientation as the old one. What sets the cases apart is
    // thus the form of the record and not its numbers.
    const CUtilityStrain currentStrain(2.0, 1e-5, 2e-5, true, 0.3, true, 500.0);
    // One row of the table: build fills a new model, and resultsGo is the return value expected
    // from the conversion.
    struct Case
    {
        const char* what;
        std::function<void(GroundelData&)> build;
        bool resultsGo;
    };
    const Case cases[] = {
        {"current specific utility with current strains",
         [&](GroundelData& d)
         {
             CSpecificUtility u;
             u.SetUtilityStrain(0, 1, currentStrain);
             d.SetSpecificUtility(1, u);
         },
         false},
        {"current specific utility with first-version strains",
         [&](GroundelData& d)
         {
             CSpecificUtility u;
             u.SetUtilityStrain(0, 1, oldStrain);
             d.SetSpecificUtility(1, u);
         },
         true},
        {"current generic utility whose transect holds current strains",
         [&](GroundelData& d)
         {
             CUtilityTransect t;
             t.SetUtilityStrain(0, 1, currentStrain);
             CGenericUtility u;
             u.AddTransect(t);
             d.SetGenericUtility(1, u);
         },
         false},
        {"current generic utility whose transect holds first-version strains",
         [&](GroundelData& d)
         {
             CUtilityTransect t;
             t.SetUtilityStrain(0, 1, oldStrain);
             CGenericUtility u;
             u.AddTransect(t);
             d.SetGenericUtility(1, u);
         },
         true},
        {"utilities without results", [](GroundelData& d)
         {
             d.SetSpecificUtility(1, CSpecificUtility());
             CGenericUtility u;
             u.AddTransect(CUtilityTransect());
             d.SetGenericUtility(1, u);
         },
         false},
    };
    // A new model for each case, since old strains left from an earlier one would make the later
    // cases report true.
    for (const Case& c : cases)
    {
        GroundelData data = ModelWithTwoCriteria();
        c.build(data);
        std::vector<Tarvex::Data::CPolylinePlusLegacy> none;
        EXPECT_EQ(ConvertLegacyData(data, none), c.resultsGo) << c.what;
    }
}

// Tunnels of a version before 9 whose New and Bowers method had no user-specified k below the
// surface are changed as they are read, and the results of the file go: as any deletion of
// results on opening, the document is then modified (closing asks to save) and the views hear
// of it.
TEST_F(LegacyFileTest, ResultsThatOldTunnelsInvalidateGoAndLeaveTheDocumentModified)
{
    // The results have to be real, so an example is opened and solved first. This document
    // supplies the modules for the old file and is closed before that file is opened.
    CDocumentFiles source(host, scratch / "source-backups");
    ASSERT_TRUE(source.OnOpenDocument(fs::path(GROUNDEL_EXAMPLES_DIR) / "twin-tunnels.gnd"));
    ASSERT_GT(source.Data().NumTunnels(), 0);
    Tarvex::Data::CSinkelGroundelPrefData preferences;
    Tarvex::GroundelSolver solver(&source.Data(), &preferences, nullptr, {});
    ASSERT_TRUE(solver.Solve());
    // Guards the point of the test: if the source had no results, finding none after reopening
    // would prove nothing.
    ASSERT_TRUE(source.Data().ResultsExist(-1));
    // A copy, so the changes below reach the old tunnel module alone and the solved source keeps
    // the tunnels its results belong to.
    std::vector<GeoTunnel> tunnels = source.Data().GetTunnels();
    // These two settings together meet the condition: the New and Bowers method with a k below the
    // surface that is not user-specified. With either one missing, the tunnel would be read
    // unchanged.
    tunnels.front().SetSubSurfaceMethod(GeoTunnel::SSM_NEW_AND_BOWERS);
    tunnels.front().SetkDerivation(1, GeoTunnel::K_BOSCARDIN);
    COldFileWriter writer;
    // The source must still be open here, since the helpers write straight from its data, history
    // and units. Tunnels are left out and added on the next line in the old form, so the file
    // holds them once and after the other modules.
    writer.CurrentModulesBut({source.Data(), source.History(), source.Units()}, Key::Tunnels);
    writer.TunnelsVersion8(tunnels);
    source.OnCloseDocument();

    // Takes the place of the fixture's silent host, so that the hints sent to the views can be
    // looked at afterwards.
    GroundelTest::CRecordingHost recording;
    CDocumentFiles doc(recording, scratch / "backups");
    ASSERT_TRUE(Open(writer.Bytes(), doc));
    EXPECT_EQ(doc.Data().GetTunnel(1).GetkDerivation(1), GeoTunnel::K_USER_SPECIFIED) << "brought up to date";
    EXPECT_FALSE(AnyResultsExist(doc.Data()));
    EXPECT_TRUE(doc.IsModified());
    // The hint may come at any place among those recorded, so the test searches for it and does
    // not depend on how many others are sent during opening.
    EXPECT_NE(std::find(recording.hints.begin(), recording.hints.end(), 152), recording.hints.end());
    doc.OnCloseDocument();
}
