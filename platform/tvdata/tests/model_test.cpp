/*
 * Checks the displacement model and how it is stored: items with their results per stage index,
 * graphic settings, undo log, history and background entities. Storage tests mainly go through
 * RoundTrip, which frames one record in an in-memory module, binary or JSON, and lets a read
 * callback fill a second object to be compared with the first. SampleResult supplies a labelled
 * result for them, and kLayouts repeats a test for both ways of storing results. Other tests call
 * the model directly, or, for row memory and interned names, from several threads at once.
 */
#include "tvdata/fileio/DataFile.h"
#include "tvdata/model/ResultLimits.h"
#include "tvdata/model/ResultMemory.h"
#include "tvdata/model/SinkelGroundelData.h"
#include "tvutil/units/Unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

using namespace Tarvex;
using namespace Tarvex::Data;

namespace
{

// Writes one module holding `write`'s records in the given form, then reads it back with
// `read` positioned at the module's first record.
void RoundTrip(bool json, const std::function<void(FileIO::CDataFile&)>& write,
               const std::function<void(const FileIO::CDataFile&)>& read)
{
    const int type = json ? FileIO::CDataFile::JsonType : FileIO::CDataFile::BinaryType;
    // The file lives in memory. It is declared outside the writer's block, so the writer is closed
    // and gone before Detach hands the bytes to the reading file.
    FileIO::CFile out;
    {
        FileIO::CDataFile file(&out, type);
        // The key only gives the module a valid header. The callbacks use the same frame for
        // grids, polylines, circles and settings too.
        CKeyParam header = KeyInfo(Key::DisplacementLines);
        header.SetCount(1);
        file.WriteHeader(header);
        write(file);
        file.WriteEnd(false);
        file.WriteArrayEnd(0);
        file.WriteEnd(false);
        file.Close();
    }
    FileIO::CFile in(out.Detach());
    FileIO::CDataFile file(&in, type);
    if (json)
    {
        file.ParseJson();
    }
    CKeyParam header;
    // A failed ASSERT leaves only this helper, not the calling test. The read callback is then not
    // run, and the caller goes on with an object still in its initial state.
    ASSERT_TRUE(file.ReadHeader(header));
    if (json)
    {
        file.SetBaseArrayRJItem();
    }
    read(file);
    if (json)
    {
        file.FinishCurrentObject(true);
    }
    else
    {
        // The end mark must follow directly after what the callback read, so a reader that stops
        // short of its record or runs past it is noticed here even if the fields it did read are
        // right.
        EXPECT_TRUE(file.ReadEnd(false, false));
    }
}

// The numbers differ from each other and in sign, and the name, type, group and import match are
// all set, so fields that are swapped or left out in storage make the comparison with the original
// fail.
GeoDispResult SampleResult()
{
    GeoDispResult r(1.5, -2.25, 3.0);
    r.SetDisplacement({0.001, -0.002, 0.0125});
    r.SetMajorPrincipalStrain(1e-4);
    r.SetMinorPrincipalStrain(-2e-5);
    r.SetPrincipalStrainAngle(0.3);
    r.SetName("P 1");
    r.SetPointType(GeoDispResult::DisplacementLineType);
    r.SetPointGroup(7);
    r.SetImportMatch(32);
    return r;
}

} // namespace

// Both layouts of stored results, with a name for the messages.
const std::pair<CDisplacementData::EResultsLayout, const char*> kLayouts[] = {
    {CDisplacementData::ResultRecords, "records"}, {CDisplacementData::ResultRows, "rows"}};

TEST(BaseModel, DisplacementItemsRoundTripWithTheirResults)
{
    CDisplacementLine line("Section A-A");
    line.SetStart({0, 0, 10});
    line.SetEnd({30, 40, 10});
    // Five intervals give six locations along the line, numbered 0 to 5.
    line.SetIntervalsAlongLine(5);
    line.SetSurfaceType(CDisplacementData::SubSurface);
    line.SetCalculate(false);
    line.SetLabel(true);
    // The arguments are stage index, row and column. A line has one column, so the last is 0.
    // Stage indices 0 and 1 come into being without results, which the check on index 1 below
    // relies on.
    line.SetResult(2, 3, 0, SampleResult());
    for (const auto& entry : kLayouts)
    {
        const auto layout = entry.first;
        const char* layoutName = entry.second;
        for (bool json : {false, true})
        {
            SCOPED_TRACE(std::string(json ? "json, " : "binary, ") + layoutName);
            CDisplacementLine back;
            // The two flags after the file are the same for Write and Read; the second says
            // whether results go along. Writer and reader must be given the same layout.
            RoundTrip(
                json, [&](FileIO::CDataFile& f) { line.Write(f, true, true, layout); },
                [&](const FileIO::CDataFile& f) { back.Read(f, true, true, -1, layout); });
            EXPECT_EQ(back.GetName(), "Section A-A");
            EXPECT_EQ(back.GetEnd(), Vec3<double>(30, 40, 10));
            EXPECT_EQ(back.GetIntervalsAlongLine(), 5);
            EXPECT_EQ(back.GetSurfaceType(), CDisplacementData::SubSurface);
            EXPECT_FALSE(back.GetCalculate());
            EXPECT_TRUE(back.GetLabel());
            EXPECT_EQ(back.NumResults(2), 1);
            EXPECT_EQ(back.GetResultFromPosition(2, 3, 0), SampleResult());
            EXPECT_FALSE(back.ResultsExist(1));
        }
    }
    // Without results the reader keeps none.
    CDisplacementLine bare;
    // The reader asks for results although none were written. It has to learn from the record
    // itself that none follow, or it would run into the end mark.
    RoundTrip(
        false, [&](FileIO::CDataFile& f) { line.Write(f, true, false); },
        [&](const FileIO::CDataFile& f) { bare.Read(f, true, true); });
    EXPECT_FALSE(bare.ResultsExist(-1));
}

// The rows layout keeps the store as it was: every stage index (empty ones too), rows of any
// length, and labels that change within a row.
TEST(BaseModel, ResultRowsKeepTheStoreAsItWas)
{
    CDisplacementGrid grid("Grid A");
    grid.SetIntervalsAlongLine(3);      // rows 0..3
    grid.SetIntervalsAlongExtrusion(2); // columns 0..2
    grid.ResizeResults(6);              // stage indices 4 and 5 stay empty
    GeoDispResult other = SampleResult();
    other.SetName("Q 2");
    other.SetImportMatch(1);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
        {
            // The labels change where i + j is a multiple of 3: row 0 holds other, sample, sample
            // and row 1 holds sample, sample, other. A row therefore needs more than one run of
            // labels.
            GeoDispResult r = (i + j) % 3 == 0 ? other : SampleResult();
            // Each location gets its own value, from 0 at (0, 0) to -0.011 at (3, 2), so a result
            // that lands in the wrong place is noticed.
            r.SetZdisplacement(-0.001 * (i * 3 + j));
            grid.SetResult(0, i, j, r);
        }
    grid.SetResult(2, 1, 1, other); // row 0 of stage index 2 empty, row 1 short
    grid.SetResult(3, 0, 0, SampleResult());
    for (bool json : {false, true})
    {
        SCOPED_TRACE(json ? "json" : "binary");
        CDisplacementGrid back;
        RoundTrip(
            json, [&](FileIO::CDataFile& f) { grid.Write(f, true, true, CDisplacementData::ResultRows); },
            [&](const FileIO::CDataFile& f) { back.Read(f, true, true, -1, CDisplacementData::ResultRows); });
        ASSERT_EQ(back.NumResultStages(), 6);
        for (int s = 0; s < 6; ++s)
        {
            // Comparing the whole store covers values, labels and row lengths. The loop below asks
            // again through HasResult, which must answer for locations beyond a short row too.
            EXPECT_EQ(back.GetResults(s), grid.GetResults(s)) << s;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 3; ++j)
                    EXPECT_EQ(back.HasResult(s, i, j), grid.HasResult(s, i, j)) << s << i << j;
        }
        // Read without results: the item alone.
        CDisplacementGrid itemOnly;
        // The file still holds the results although the reader does not want them. It has to pass
        // over them, since RoundTrip expects the end of the record next.
        RoundTrip(
            json, [&](FileIO::CDataFile& f) { grid.Write(f, true, true, CDisplacementData::ResultRows); },
            [&](const FileIO::CDataFile& f)
            { itemOnly.Read(f, true, false, -1, CDisplacementData::ResultRows); });
        EXPECT_EQ(itemOnly.GetIntervalsAlongExtrusion(), 2);
        EXPECT_EQ(itemOnly.NumResultStages(), 0);
    }
}

// Damaged or hostile stored results by rows are refused, without a crash and without memory
// sized by a stored count.
TEST(BaseModel, DamagedResultRowsAreRefused)
{
    // A line of 3 locations (one column per row), its results by rows written by hand after
    // the item: stage indices, names, then per stage index row lengths, labels and values.
    auto item = [](FileIO::CDataFile& f)
    {
        // The calls follow the order in which a line reads its own fields, so a change to the
        // stored form of a line has to be repeated here.
        f.WriteString("L");
        f.WriteInt(0);
        f.WriteBool(true);
        f.WriteBool(true);
        f.WriteBool(false);
        f.WriteVdouble3({0, 0, 0});
        f.WriteVdouble3({2, 0, 0});
        // Two intervals, hence the 3 locations: rows 0 to 2 with one column each.
        f.WriteInt(2);
        f.WriteBool(true);
        f.WriteBool(true); // results follow
    };
    // One stored result takes nine doubles, so this is the values of a single result. The cases
    // below size their lists in multiples of nine.
    const std::vector<double> nine(9, 0.5);
    auto values = [](std::size_t n) { return std::vector<double>(n, 0.25); };
    struct Case
    {
        // Shown by SCOPED_TRACE when the case fails. The function next to it writes only what
        // comes after the item.
        const char* what;
        std::function<void(FileIO::CDataFile&)> results;
    };
    const Case cases[] = {
        {"more rows than locations",
         [&](FileIO::CDataFile& f)
         {
             // Number of stage indices, number of names, then the names. The cases that follow
             // start the same way unless these counts are what is wrong.
             f.WriteInt(1), f.WriteInt(1), f.WriteString("L");
             // Four rows of one result on a line with 3 locations. The label run of 4 and the 4 *
             // 9 = 36 values agree with them, so only the number of rows can be refused.
             f.WriteList({1, 1, 1, 1});
             // A run of labels is five integers: how many results it covers, the index of their
             // name among the stored names, and three further label values.
             f.WriteList({4, 0, 2, 0, 0});
             f.WriteDoubles({}, values(36));
         }},
        {"a row longer than the item is wide",
         [&](FileIO::CDataFile& f)
         {
             f.WriteInt(1), f.WriteInt(1), f.WriteString("L");
             // A single row of two results, while a line has one column. Labels and the 18 values
             // fit the row, which leaves its length as the only thing wrong.
             f.WriteList({2});
             f.WriteList({2, 0, 2, 0, 0});
             f.WriteDoubles({}, values(18));
         }},
        {"values that do not fill the rows",
         [&](FileIO::CDataFile& f)
         {
             f.WriteInt(1), f.WriteInt(1), f.WriteString("L");
             f.WriteList({1, 1});
             f.WriteList({2, 0, 2, 0, 0});
             // Two results need 18 doubles, one more than is written.
             f.WriteDoubles({}, values(17));
         }},
        {"labels for fewer results than there are",
         [&](FileIO::CDataFile& f)
         {
             f.WriteInt(1), f.WriteInt(1), f.WriteString("L");
             f.WriteList({1, 1});
             // The run covers one result, but the row lengths add up to two.
             f.WriteList({1, 0, 2, 0, 0});
             f.WriteDoubles({}, values(18));
         }},
        {"a run of no results",
         [&](FileIO::CDataFile& f)
         {
             f.WriteInt(1), f.WriteInt(1), f.WriteString("L");
             f.WriteList({1});
             // The second run alone covers the one result, so the totals are right and only the
             // run of length 0 is left to refuse.
             f.WriteList({0, 0, 2, 0, 0, 1, 0, 2, 0, 0});
             f.WriteDoubles({}, nine);
         }},
        {"a name that was not stored",
         [&](FileIO::CDataFile& f)
         {
             f.WriteInt(1), f.WriteInt(1), f.WriteString("L");
             f.WriteList({1});
             // One name is stored, so 0 is the only valid name index and 1 lies just past the end.
             f.WriteList({1, 1, 2, 0, 0});
             f.WriteDoubles({}, nine);
         }},
        {"labels cut short",
         [&](FileIO::CDataFile& f)
         {
             f.WriteInt(1), f.WriteInt(1), f.WriteString("L");
             f.WriteList({1});
             // Four integers are one short of a whole run.
             f.WriteList({1, 0, 2, 0});
             f.WriteDoubles({}, nine);
         }},
        {"more stage indices than there are bytes", [&](FileIO::CDataFile& f)
         { f.WriteInt(std::numeric_limits<int>::max()), f.WriteInt(1), f.WriteString("L"); }},
        {"more names than there are bytes",
         [&](FileIO::CDataFile& f) { f.WriteInt(1), f.WriteInt(1 << 30), f.WriteString("L"); }},
        {"a negative number of stage indices", [&](FileIO::CDataFile& f) { f.WriteInt(-1), f.WriteInt(0); }},
        {"a run of values longer than the file",
         [&](FileIO::CDataFile& f)
         {
             f.WriteInt(1), f.WriteInt(1), f.WriteString("L");
             f.WriteList({1});
             f.WriteList({1, 0, 2, 0, 0});
             // Written as raw bytes because WriteDoubles would store the true length of its list.
             // The reader must compare the count with what is left in the file before it sets
             // memory aside.
             f.File().Write("D\xff\xff\xff\xff", 5); // a count of 2^32 - 1 doubles, none there
         }},
        {"stage indices missing",
         [&](FileIO::CDataFile& f)
         {
             // Two stage indices are announced and the lists of only one follow, so the reader
             // meets the end of the record where it expects more row lengths.
             f.WriteInt(2), f.WriteInt(1), f.WriteString("L");
             f.WriteList({1});
             f.WriteList({1, 0, 2, 0, 0});
             f.WriteDoubles({}, nine);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDisplacementLine back;
        // The exception has to come through RoundTrip from the read callback. Any
        // CDataFileException thrown inside the frame would satisfy this check, which is why the
        // same frame is read with valid rows afterwards.
        EXPECT_THROW(RoundTrip(
                         false,
                         [&](FileIO::CDataFile& f)
                         {
                             item(f);
                             c.results(f);
                         },
                         [&](const FileIO::CDataFile& f)
                         { back.Read(f, true, true, -1, CDisplacementData::ResultRows); }),
                     FileIO::CDataFileException);
    }

    // The same frame with sound rows reads: the cases above fail for what they say.
    CDisplacementLine sound;
    RoundTrip(
        false,
        [&](FileIO::CDataFile& f)
        {
            item(f);
            f.WriteInt(2), f.WriteInt(1), f.WriteString("L");
            // Row lengths 1, 0, 1 put results at locations 0 and 2 and leave location 1 empty. One
            // run of labels covers both, across the gap, with 2 * 9 = 18 values.
            f.WriteList({1, 0, 1});
            f.WriteList({2, 0, 2, 0, 0});
            f.WriteDoubles({}, values(18));
            // The second stage index has no rows but still writes its three lists, all empty. It
            // counts as a stage index when read back.
            f.WriteList({});
            f.WriteList({});
            f.WriteDoubles({}, {});
        },
        [&](const FileIO::CDataFile& f) { sound.Read(f, true, true, -1, CDisplacementData::ResultRows); });
    EXPECT_EQ(sound.NumResultStages(), 2);
    EXPECT_EQ(sound.NumResults(0), 2);
    EXPECT_TRUE(sound.HasResult(0, 2, 0));
    EXPECT_FALSE(sound.HasResult(0, 1, 0));
    EXPECT_EQ(sound.GetResultFromPosition(0, 2, 0).GetName(), "L");
}

TEST(BaseModel, ResultNamesAreOneHandlePerTextFromAnyThread)
{
    // Threads label their points at once; equal texts must end as equal handles, and a text
    // must outlive every result that was labelled with it.
    std::vector<GeoDispResult::NameHandle> handles(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < handles.size(); ++t)
        threads.emplace_back(
            [&handles, t]
            {
                // Names read back at once, while other threads add names and the pool grows.
                for (int k = 0; k < 200; ++k)
                {
                    // The text differs for every t and k, which makes 8 * 200 = 1600 names that
                    // the pool has to take in while it is being read.
                    const std::string text = "Thread " + std::to_string(t) + " " + std::to_string(k);
                    const GeoDispResult::NameHandle h = GeoDispResult::InternName(text);
                    if (GeoDispResult::NameText(h) != text)
                        ADD_FAILURE() << text;
                }
                // Each thread builds this text anew, so equal handles can only come from comparing
                // the characters, not the address of a shared string.
                handles[t] = GeoDispResult::InternName(std::string("Grid ") + "7");
            });
    for (std::thread& thread : threads)
        thread.join();
    for (GeoDispResult::NameHandle h : handles)
        EXPECT_EQ(h, handles.front());
    GeoDispResult a, b;
    // One name is set by handle and the other by text. Both must end as the same handle for the
    // two results to compare equal.
    a.SetName(handles.front());
    b.SetName(std::string("Grid 7"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetName(), "Grid 7");
    // The empty name is the default one, however it was set.
    b.SetName(std::string());
    EXPECT_EQ(b.GetName(), "");
    // Setting the empty name must leave nothing of "Grid 7" behind, or b would differ from a
    // result that was never labelled.
    EXPECT_EQ(b, GeoDispResult());
}

TEST(BaseModel, ImportedSetAndPolylineRoundTrip)
{
    CImportedDisplacementsSet set("Survey 3");
    set.SetFileName("survey3.csv");
    // Position first, then the displacement measured there.
    set.AddDisplacement({{1, 2, 3}, {0.01, 0.02, -0.03}});
    set.AddDisplacement({{4, 5, 6}, {0, 0, 0.004}});
    CPolylinePlus pl("Kerb");
    pl.SetPoints({{0, 0, 0}, {10, 0, 1}, {10, 10, 2}});
    // Polylines are shown unless told otherwise, so a flag that was lost in storage would come
    // back as true and fail the comparison.
    pl.SetShow(false);
    for (bool json : {false, true})
    {
        SCOPED_TRACE(json ? "json" : "binary");
        CImportedDisplacementsSet backSet;
        RoundTrip(
            json, [&](FileIO::CDataFile& f) { set.Write(f); }, [&](const FileIO::CDataFile& f) { backSet.Read(f); });
        EXPECT_EQ(backSet.GetName(), "Survey 3");
        EXPECT_EQ(backSet.GetFileName(), "survey3.csv");
        EXPECT_EQ(backSet.GetDisplacements(), set.GetDisplacements());

        CPolylinePlus backPl;
        RoundTrip(
            json, [&](FileIO::CDataFile& f) { pl.Write(f, true); }, [&](const FileIO::CDataFile& f) { backPl.Read(f); });
        EXPECT_EQ(backPl, pl);
    }
}

TEST(BaseModel, CollectionsGrowInsertAndDelete)
{
    SinkelGroundelData m;
    CDisplacementPoint p("P");
    p.SetPoint({1, 2, 3});
    // Items are numbered from 1. Setting number 3 in an empty model fills 1 and 2 with default
    // points, which carry the name "Point #".
    m.SetDisplacementPoint(3, p);
    ASSERT_EQ(m.NumDisplacementPoints(), 3);
    EXPECT_EQ(m.GetDisplacementPoint(1).GetName(), "Point #");
    EXPECT_EQ(m.GetDisplacementPoint(3).GetPoint(), Vec3<double>(1, 2, 3));
    m.GetDisplacementPoint(2).SetCalculate(false);
    // With true, only the points to be calculated are counted: 1 and 3.
    EXPECT_EQ(m.NumDisplacementPoints(true), 2);

    m.InsertDisplacementPoint(1, CDisplacementPoint("first"));
    EXPECT_EQ(m.GetDisplacementPoint(1).GetName(), "first");
    // Here the second argument is the last number to delete, not a count. The insertion made four
    // points; 2 to 4 go, and the 10 is cut back to the end.
    m.DeleteDisplacementPoint(2, 10); // to the end
    EXPECT_EQ(m.NumDisplacementPoints(), 1);
    m.DeleteDisplacementPoint(3, 2); // last before first: nothing
    m.DeleteDisplacementPoint(1);
    EXPECT_EQ(m.NumDisplacementPoints(), 0);

    // Joint numbering: points, lines, polylines, grids.
    m.SetDisplacementPoint(1, p);
    m.SetDisplacementLine(1, CDisplacementLine("L"));
    m.SetDisplacementGrid(1, CDisplacementGrid("G"));
    EXPECT_EQ(m.NumDisplacementData(), 3);
    EXPECT_EQ(m.GetDisplacementData(2)->GetName(), "L");
    EXPECT_EQ(m.GetDisplacementData(3)->GetName(), "G");
    EXPECT_EQ(m.GetDisplacementData(4), nullptr);
    m.GetDisplacementGrid(1).SetSurfaceType(CDisplacementData::SubSurface);
    // The grid is the only one of the three items that was set to SubSurface.
    EXPECT_EQ(m.NumSurfaceTypeDisplacements(1), 1);
}

TEST(BaseModel, DisplacementPolylineGeometryAndRenumbering)
{
    SinkelGroundelData m;
    CPolylinePlus pl;
    pl.SetPoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // An empty polyline takes number 1, so that the ones referred to below are 2 and 3 and a
    // reference is not mistaken for the number of the item that holds it.
    m.SetPolyline(1, CPolylinePlus());
    m.SetPolyline(2, pl);
    m.SetPolyline(3, pl);
    CDisplacementPolyline dp;
    dp.SetPolyline(2);
    dp.SetIntervalsAlongLine(4);
    m.SetDisplacementPolyline(1, dp);
    // Two legs of 10 make 20, and four intervals divide that into steps of 5.
    EXPECT_DOUBLE_EQ(m.GetDisplacementPolylineLength(1), 20.0);
    EXPECT_DOUBLE_EQ(m.GetDisplacementPolylineInterval(1), 5.0);
    // Locations count from 0, so number 3 lies 3 * 5 = 15 along the polyline: 10 on the first leg
    // and 5 up the second.
    EXPECT_EQ(m.GetDisplacementPolylineLocation(1, 3), Vec3<double>(10, 5, 0));
    // Four intervals have locations 0 to 4. Beyond them the answer is not a number, which the
    // caller has to test for.
    EXPECT_TRUE(std::isnan(m.GetDisplacementPolylineLocation(1, 5).x));

    dp.SetPolyline(3);
    m.SetDisplacementPolyline(2, dp);
    std::vector<int> referrers;
    // Displacement polylines that refer to the deleted number are reported to the caller, here
    // item 1. References to higher numbers are shifted by the given step, so item 2 goes from
    // polyline 3 to 2.
    m.AdjustPolylineIndicesOfDisplacementPolylines(referrers, 2, -1); // polyline 2 goes
    EXPECT_EQ(referrers, std::vector<int>{1});
    EXPECT_EQ(m.GetDisplacementPolyline(2).GetPolyline(), 2); // 3 moved down
}

TEST(BaseModel, ImportedDisplacementsMergeIntoMatchingResults)
{
    SinkelGroundelData m;
    CDisplacementLine line;
    line.SetIntervalsAlongLine(1);
    // Merging needs results that already exist: the locations to match are taken from them. Here
    // they are 10 apart, far more than the tolerance.
    line.SetResult(1, 0, 0, GeoDispResult(0, 0, 0));
    line.SetResult(1, 1, 0, GeoDispResult(10, 0, 0));
    m.SetDisplacementLine(1, line);
    CImportedDisplacementsSet set;
    set.AddDisplacement({{0, 0, 0.0005}, {0.001, 0.002, 0.003}}); // within 0.001 of point 0
    set.AddDisplacement({{0, 0, 0}, {0.001, 0, 0}});             // also point 0
    set.AddDisplacement({{10, 0, 0.002}, {9, 9, 9}});             // outside the tolerance
    m.SetImportedDisplacementsSet(1, set);
    m.AddImportedDisplacementsToResults(1, 1, 0.001);

    // The merge works on the results held by the model, so they are read back from there and not
    // from the local line.
    const GeoDispResult& r0 = m.GetDisplacementLine(1).GetResultFromPosition(1, 0, 0);
    EXPECT_DOUBLE_EQ(r0.GetXdisplacement(), 0.002); // both matching displacements add up
    EXPECT_DOUBLE_EQ(r0.GetZdisplacement(), 0.003);
    // Two displacements were added, yet the mark is 1, so it is not a count of the matches.
    EXPECT_EQ(r0.GetImportMatch(), 1);
    EXPECT_EQ(m.GetDisplacementLine(1).GetResultFromPosition(1, 1, 0).GetImportMatch(), 0);
    const auto& d = m.GetImportedDisplacementsSet(1).GetDisplacements();
    // The imported side is marked as well: the first displacement found a result, the third, 0.002
    // away from its nearest, did not.
    EXPECT_EQ(d[0].GetImportMatch(), 1);
    EXPECT_EQ(d[2].GetImportMatch(), 0);
    // A stage without results takes nothing and creates nothing.
    m.AddImportedDisplacementsToResults(0, 1, 0.001);
    EXPECT_FALSE(m.GetDisplacementLine(1).ResultsExist(0));
}

TEST(BaseModel, CoordinateMatchingTolerance)
{
    // A negative tolerance asks for one derived from the values: 1e-4 of their mean, 1000.025,
    // gives the 0.1000025, and the difference of 0.05 is below it. Near zero that share would
    // vanish, so 1e-6 is the least.
    EXPECT_TRUE(SinkelGroundelData::CoordinatesMatch(1000, 1000.05, -1));   // tolerance 0.1000025
    EXPECT_FALSE(SinkelGroundelData::CoordinatesMatch(0, 0.0000011, -1));   // tolerance 1e-6
    // The difference 0 is not less than the tolerance 0, so equal values have to be accepted by a
    // test of their own.
    EXPECT_TRUE(SinkelGroundelData::CoordinatesMatch(5, 5, 0));             // equal always matches
    EXPECT_FALSE(SinkelGroundelData::CoordinatesMatch(0, 0.001, 0.001));    // strictly less
}

TEST(BaseModel, ResultRowMemoryKeepsEveryBlockApartAcrossThreads)
{
    // Threads carve rows of many sizes (small, large, larger than a region) at once, fill them
    // with their own pattern, and hand half of them to another thread to release: no two blocks
    // overlap and a block released elsewhere is still returned whole.
    namespace RM = Tarvex::Data::ResultMemory;
    // The two sizes around kLargeBlock fall on either side of the boundary between small and large
    // blocks, and the last, 40 MiB, is the one larger than a region.
    const std::size_t sizes[] = {24, RM::kLargeBlock - 8, RM::kLargeBlock, 44000, 1000000, 40u << 20};
    constexpr int kThreads = 6;
    std::vector<std::vector<std::pair<unsigned char*, std::size_t>>> blocks(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int round = 0; round < 20; ++round)
                    for (std::size_t bytes : sizes)
                    {
                        // Only the 40 MiB block exceeds 2^20 bytes; 1000000 is just below. Thread
                        // 0 takes it once, in its first round.
                        if (bytes > (1u << 20) && (round != 0 || t != 0))
                            continue; // one block larger than a region is enough
                        auto* p = static_cast<unsigned char*>(RM::Allocate(bytes));
                        // The patterns run from 1 to 6, so zeroed memory is not mistaken for a
                        // filled block. The whole block is written, so writing past a block that
                        // is too small would spoil a neighbour.
                        std::memset(p, t + 1, bytes);
                        blocks[t].emplace_back(p, bytes);
                    }
            });
    for (std::thread& thread : threads)
        thread.join();
    // The joined threads must go before the vector is used again, because joining a thread object
    // a second time throws.
    threads.clear();
    // The check waits until every thread has finished filling, so a write from one thread into the
    // block of another has already happened by now and shows as a foreign number.
    for (int t = 0; t < kThreads; ++t)
        for (const auto& [p, bytes] : blocks[t])
            for (std::size_t k : {std::size_t{0}, bytes / 2, bytes - 1})
                ASSERT_EQ(p[k], t + 1) << "thread " << t << " block of " << bytes;
    // Each thread releases the blocks of the next one.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                // The index wraps round, so thread 5 releases the blocks of thread 0. Release
                // needs the size that was asked for, which is why it is kept next to the pointer.
                for (const auto& [p, bytes] : blocks[(t + 1) % kThreads])
                    RM::Release(p, bytes);
            });
    for (std::thread& thread : threads)
        thread.join();

    // Rows of a grid keep their results through deletion and the next run.
    CDisplacementGrid grid;
    grid.SetIntervalsAlongLine(2);
    grid.SetIntervalsAlongExtrusion(999);
    // Stage index 1 gets room for three rows. The rows themselves come with ResultRow, which is
    // told how many results each one holds.
    grid.PrepareResultRows(1, 3);
    for (int i = 0; i < 3; ++i)
    {
        GeoDispResult* row = grid.ResultRow(1, i, 1000);
        for (int j = 0; j < 1000; ++j)
            row[j].SetZdisplacement(i * 1000 + j);
    }
    EXPECT_EQ(grid.GetResultFromPosition(1, 2, 999).GetZdisplacement(), 2999.0);
    grid.DeleteResults();
    EXPECT_FALSE(grid.ResultsExist(-1));
    grid.PrepareResultRows(1, 3);
    GeoDispResult* reused = grid.ResultRow(1, 1, 1000);
    // This result held 1005 before the deletion. ResultRow must hand out default results even
    // where the memory has been used before.
    EXPECT_EQ(reused[5].GetZdisplacement(), 0.0);
    // A row to be assigned whole takes the memory it had, at its full length, and keeps what
    // is assigned to it.
    GeoDispResult* unset = grid.UnsetResultRow(1, 1, 1000);
    EXPECT_EQ(unset, reused);
    for (int j = 0; j < 1000; ++j)
        unset[j] = GeoDispResult(0.0, j, 0.0);
    // Rows 0 and 2 were prepared but not asked for, so only row 1 counts.
    EXPECT_EQ(grid.NumResults(1), 1000);
    EXPECT_EQ(grid.GetResultFromPosition(1, 1, 999).GetYpoint(), 999.0);
    EXPECT_EQ(grid.UnsetResultRow(1, -1, 10), nullptr);
}

TEST(BaseModel, WrittenRecordsMatchRecordsBuiltFieldByField)
{
    // Every store width, every placement of the first record against a cache line and counts
    // around the group sizes: the records equal, byte for byte, records built through the
    // setters, and the memory on either side is untouched.
    constexpr std::size_t kMost = 41;
    std::vector<Vec3<double>> points(kMost);
    // The inputs are packed per record: one vertical value, two horizontal ones and three
    // principal ones, the last being major strain, minor strain and angle.
    std::vector<double> vertical(kMost), horizontal(2 * kMost), principal(3 * kMost);
    for (std::size_t k = 0; k < kMost; ++k)
    {
        const double x = static_cast<double>(k);
        points[k] = {x + 0.25, -x, 1000.0 + x};
        // Negative zero equals zero in a comparison of numbers but not in one of bytes, so a lost
        // sign is noticed.
        vertical[k] = k % 5 == 0 ? -0.0 : -0.001 * x;
        horizontal[2 * k] = 2e-4 * x;
        // One value that is not a number has to pass through unchanged. Compared as a number it
        // would not even equal itself, which is a further reason to compare bytes.
        horizontal[2 * k + 1] = k == 3 ? std::numeric_limits<double>::quiet_NaN() : -3e-4 * x;
        principal[3 * k] = 1e-5 * x;
        principal[3 * k + 1] = -1e-6 * x;
        principal[3 * k + 2] = 0.01 * x;
    }
    const GeoDispResult labels = SampleResult();
    // The alignment makes the vector start on a 64-byte boundary, so that offset alone decides how
    // the first record lies against a cache line.
    struct alignas(64) SLine
    {
        unsigned char bytes[64];
    };
    // The furthest record ends at 7 + 41 = 48, so of the 51 records' worth of memory at least
    // three stay behind the last one to catch writing past the end.
    std::vector<SLine> memory((kMost + 10) * sizeof(GeoDispResult) / 64 + 1);
    for (std::size_t width : {16u, 32u, 64u})
        for (std::size_t offset = 0; offset < 8; ++offset)
            for (std::size_t n : {0u, 1u, 2u, 3u, 7u, 8u, 9u, 16u, 17u, 41u})
            {
                // Refilled before each run, since records left by an earlier one would hide a
                // record that was not written and would count as damage outside the new range.
                std::memset(memory.data(), 0xab, memory.size() * sizeof(SLine));
                auto* out = reinterpret_cast<GeoDispResult*>(memory.data()) + offset;
                GeoDispResult::WriteRecords(out, n, labels, points.data(), vertical.data(), horizontal.data(),
                                            principal.data(), width);
                const auto* bytes = reinterpret_cast<const unsigned char*>(memory.data());
                const std::size_t first = offset * sizeof(GeoDispResult);
                const std::size_t last = first + n * sizeof(GeoDispResult);
                // With a count of 0, first equals last and every byte must still hold the filler.
                for (std::size_t b = 0; b < memory.size() * sizeof(SLine); ++b)
                {
                    if (b < first || b >= last)
                    {
                        ASSERT_EQ(bytes[b], 0xab) << "byte " << b << " outside the records, width " << width;
                    }
                }
                for (std::size_t k = 0; k < n; ++k)
                {
                    // Starting from the labels brings in name, type, group and import match. The
                    // setters below then replace the numbers, so none of the sample's own may show
                    // up in the written record.
                    GeoDispResult expected = labels;
                    expected.SetPoint(points[k]);
                    expected.SetDisplacement({horizontal[2 * k], horizontal[2 * k + 1], vertical[k]});
                    expected.SetMajorPrincipalStrain(principal[3 * k]);
                    expected.SetMinorPrincipalStrain(principal[3 * k + 1]);
                    expected.SetPrincipalStrainAngle(principal[3 * k + 2]);
                    ASSERT_EQ(std::memcmp(&expected, out + k, sizeof expected), 0)
                        << "record " << k << " of " << n << ", width " << width << ", offset " << offset;
                }
            }
}

TEST(BaseModel, DeletedRowsGoBackToTheirStageIndexInTheNextRun)
{
    // Two stage indices of a line's rows (one result each), deleted, then a run with fewer
    // rows at the first and a stage index that had none: each row of the first takes the
    // memory it had, the rows beyond those serve the new stage index, and nothing of the
    // deleted results shows.
    CDisplacementLine line;
    line.SetIntervalsAlongLine(3);
    std::vector<const GeoDispResult*> before;
    // Only the addresses at stage index 0 are kept, because they are the ones expected to come
    // back.
    for (int stage : {0, 1})
    {
        line.PrepareResultRows(stage, 4);
        for (int i = 0; i < 4; ++i)
        {
            GeoDispResult* r = line.ResultRow(stage, i, 1);
            r->SetZdisplacement(1.0 + i);
            if (stage == 0)
                before.push_back(r);
        }
    }
    line.DeleteResults();
    EXPECT_FALSE(line.ResultsExist(-1));
    EXPECT_EQ(line.NumResultStages(), 0);

    // Preparing rows does not create results: the stage index stays empty until ResultRow is
    // called for a row.
    line.PrepareResultRows(0, 2);
    EXPECT_EQ(line.NumResults(0), 0);
    EXPECT_FALSE(line.HasResult(0, 0, 0));
    for (int i = 0; i < 2; ++i)
    {
        GeoDispResult* r = line.ResultRow(0, i, 1);
        // Row i has to return to the very address it had before the deletion.
        EXPECT_EQ(r, before[static_cast<std::size_t>(i)]) << i;
        // The old value was 1 + i, so a zero shows that the result was set back to its default.
        EXPECT_EQ(r->GetZdisplacement(), 0.0);
    }
    EXPECT_EQ(line.NumResults(0), 2);
    // The line has four locations, but only two rows were prepared. Asking beyond them must answer
    // no.
    EXPECT_FALSE(line.HasResult(0, 2, 0));
    // Blocks of a row's size, which would take the memory of rows that were given back.
    std::vector<std::unique_ptr<GeoDispResult>> others;
    // They are held to the end of the test. If the deleted rows had gone back to the general heap,
    // these could now sit in their place and the addresses below would not match.
    for (int k = 0; k < 4; ++k)
        others.push_back(std::make_unique<GeoDispResult>());
    // Stage index 2 never had rows. It is expected to take the memory of old rows 2 and 3 of stage
    // index 0, which the shorter run left over, in either order.
    line.PrepareResultRows(2, 2);
    EXPECT_EQ(line.NumResults(2), 0);
    for (int i = 0; i < 2; ++i)
    {
        const GeoDispResult* r = line.ResultRow(2, i, 1);
        EXPECT_TRUE(r == before[2] || r == before[3]) << i;
        EXPECT_EQ(r->GetZdisplacement(), 0.0);
    }
    EXPECT_EQ(line.NumResults(2), 2);
    // Going from index 0 to 2 passes over index 1, which must not get its deleted results back.
    EXPECT_FALSE(line.ResultsExist(1));
}

TEST(BaseModel, ResultsExistAndDeleteResults)
{
    SinkelGroundelData m;
    CDisplacementPoint p;
    // Four stage indices without a result in them.
    p.ResizeResults(4);
    m.SetDisplacementPoint(1, p);
    EXPECT_FALSE(m.ResultsExist(-1)); // sized is not computed
    std::set<GeoGlobal::EResultType> types;
    m.ResultsTypes(types);
    // One type is on offer even without results. Once a result exists, there are six.
    EXPECT_EQ(types.size(), 1u);
    // The getter gives access to the point inside the model, so the result set here is seen by the
    // model's own queries.
    m.GetDisplacementPoint(1).SetResult(3, 0, 0, SampleResult());
    // With -1 the question is whether any stage index has results.
    EXPECT_TRUE(m.ResultsExist(-1));
    EXPECT_TRUE(m.ResultsExist(3));
    EXPECT_FALSE(m.ResultsExist(2));
    m.ResultsTypes(types);
    EXPECT_EQ(types.size(), 6u);
    m.DeleteResults();
    EXPECT_FALSE(m.ResultsExist(-1));
}

TEST(BaseModel, GroupFlags)
{
    SinkelGroundelData m;
    // With false the question is whether at least one polyline is shown, with true whether all
    // are. A model without polylines answers no to both.
    EXPECT_FALSE(m.GetPolylinesVisible(false));
    EXPECT_FALSE(m.GetPolylinesVisible(true));
    EXPECT_FALSE(m.GetAnythingVisible());
    m.SetPolyline(1, CPolylinePlus());
    m.SetPolyline(2, CPolylinePlus());
    m.GetPolyline(2).SetShow(false);
    EXPECT_TRUE(m.GetPolylinesVisible(false));
    EXPECT_FALSE(m.GetPolylinesVisible(true));
    m.SetPolylinesVisible(false);
    EXPECT_FALSE(m.GetAnythingVisible());
    // Background data counts as something visible on its own, even with every polyline hidden.
    m.GetGraphicSettings().SetBackgroundData(1);
    EXPECT_TRUE(m.GetAnythingVisible());
    EXPECT_FALSE(m.GetAnythingLabelled());
    m.SetDisplacementLine(1, CDisplacementLine());
    m.SetDisplacementDataLabelled(true);
    EXPECT_TRUE(m.GetDisplacementDataLabelled(true));
    EXPECT_TRUE(m.GetAnythingLabelled());
}

TEST(BaseModel, DataChecksOfTheDisplacementItems)
{
    SinkelGroundelData m;
    CDisplacementLine zero;
    zero.SetEnd({0, 0, 0});
    zero.SetIntervalsAlongLine(0);
    m.SetDisplacementLine(1, zero);
    CDisplacementPolyline dp;
    dp.SetPolyline(4);
    m.SetDisplacementPolyline(1, dp);
    std::vector<std::string> msgs;
    EXPECT_TRUE(m.DisplacementLineErrors(msgs));
    // The line has no length and no intervals. Both messages must be there, so the check goes on
    // after the first finding.
    EXPECT_EQ(msgs.size(), 2u);
    msgs.clear();
    EXPECT_TRUE(m.DisplacementPolylineErrors(msgs));
    // No polyline is defined in this model, so number 4 refers to nothing. Using at() makes an
    // empty list throw here instead of being read past its end.
    EXPECT_EQ(msgs.at(0), "Displacement Polyline 1 refers to Polyline 4.  This polyline has not been defined.");
    msgs.clear();
    EXPECT_FALSE(m.DisplacementPointErrors(msgs));
    m.GetDisplacementLine(1).SetCalculate(false);
    EXPECT_FALSE(m.DisplacementLineErrors(msgs)); // not calculated: not checked
    // Switching the line off turns its errors into a warning, so the user still hears that it will
    // be left out.
    EXPECT_TRUE(m.DisplacementLineWarnings(msgs));
}

TEST(BaseModel, PlaneStrainRotation)
{
    // Local strains of a tunnel's axes turned back into global axes (mode 2, angle -alpha).
    const double alpha = 0.7;
    const double c = std::cos(alpha), s = std::sin(alpha);
    const double local[3] = {3e-4, -1e-4, 2e-4};
    double global[3] = {};
    EXPECT_EQ(SinkelGroundelData::tun26_(2, -alpha, local, global), 0);
    // The third strain is the engineering shear strain: it enters the normal strains with s * c
    // and takes twice their difference in return. Negating the angle turns the local values back.
    EXPECT_NEAR(global[0], local[0] * c * c + local[1] * s * s - local[2] * s * c, 1e-18);
    EXPECT_NEAR(global[1], local[0] * s * s + local[1] * c * c + local[2] * s * c, 1e-18);
    EXPECT_NEAR(global[2], 2 * (local[0] - local[1]) * s * c + local[2] * (c * c - s * s), 1e-18);
    // A quarter turn swaps the normal strains; the trace never changes.
    double q[3] = {};
    SinkelGroundelData::tun26_(2, std::numbers::pi / 2, local, q);
    // At a quarter turn c is 0 and s is 1, so the normal strains change places and the shear
    // changes sign. The tolerance of 1e-18 leaves room only for rounding at strains near 1e-4.
    EXPECT_NEAR(q[0], local[1], 1e-18);
    EXPECT_NEAR(q[1], local[0], 1e-18);
    EXPECT_NEAR(q[2], -local[2], 1e-18);
    double same[3] = {};
    SinkelGroundelData::tun26_(7, 1.0, local, same);
    // Mode 7 leaves the shear strain as it was, in spite of the angle of 1.0.
    EXPECT_EQ(same[2], local[2]);
}

TEST(BaseModel, UndoLogKeepsCopiesAndBatchIds)
{
    CUndoRedoManager undo;
    CDisplacementPoint p("before");
    // The marks around a batch are entries of their own without an entity, so one logged change
    // makes three entries.
    undo.Log(CUndoRedoManager::StartBatchID(), 0, 0, nullptr);
    undo.Log(200011, 4, 0, &p);
    undo.Log(CUndoRedoManager::EndBatchID(), 0, 0, nullptr);
    // Renaming after logging tells a copy from a kept pointer: a pointer would now show "after".
    p.SetName("after");
    ASSERT_EQ(undo.NumEntries(), 3);
    EXPECT_EQ(undo.Entries()[0].id, CUndoRedoManager::StartBatchID());
    EXPECT_NE(CUndoRedoManager::StartBatchID(), CUndoRedoManager::EndBatchID());
    const auto* logged = dynamic_cast<const CDisplacementPoint*>(undo.Entries()[1].entity.get());
    ASSERT_NE(logged, nullptr);
    EXPECT_EQ(logged->GetName(), "before");
    EXPECT_EQ(undo.Entries()[2].entity, nullptr);
}

TEST(BaseModel, HistoryModuleRoundTrips)
{
    CHistory h;
    h.OpenSession("20.2.0");
    h.UpdateSession();
    h.OpenSession("20.2.1");
    for (bool json : {false, true})
    {
        const int type = json ? FileIO::CDataFile::JsonType : FileIO::CDataFile::BinaryType;
        FileIO::CFile out;
        {
            FileIO::CDataFile file(&out, type);
            // WriteHistory writes its own module header, so this test does without RoundTrip,
            // which would add a second one.
            WriteHistory(file, h);
            file.Close();
        }
        FileIO::CFile in(out.Detach());
        FileIO::CDataFile file(&in, type);
        if (json)
        {
            file.ParseJson();
        }
        CKeyParam header;
        ASSERT_TRUE(file.ReadHeader(header));
        EXPECT_EQ(header.GetKey(), Key::History);
        CHistory back;
        // The count comes from the header, so the header has to be read first.
        ReadHistory(file, back, header.Count());
        EXPECT_EQ(back, h);
    }
}

TEST(BaseModel, DefaultUnits)
{
    CUnit u;
    GeoGlobal::SetGeoUnitDefaults(u);
    EXPECT_EQ(u.UnitString(6), "mm");
    EXPECT_EQ(u.UnitString(2), "m");
    EXPECT_EQ(u.UnitString(1), "kN");
    // From radians to degrees, about 57.3.
    EXPECT_NEAR(u.Conversion(12), 180 / std::numbers::pi, 1e-12);
}

TEST(BaseModel, BackgroundEntitiesRoundTrip)
{
    CDXFLWPolyline lw;
    lw.SetLayer("Buildings");
    lw.m_points = {{0, 0}, {5, 0}, {5, 5}};
    // The points have only two coordinates; the height of the whole polyline is stored apart from
    // them and has to come back too.
    lw.m_elevation = 12.5;
    lw.m_bClosed = true;
    CDXFCircle circle;
    circle.m_centre = {1, 2, 3};
    circle.m_radius = 4;
    for (bool json : {false, true})
    {
        CDXFLWPolyline backLw;
        RoundTrip(
            json, [&](FileIO::CDataFile& f) { lw.Write(f); }, [&](const FileIO::CDataFile& f) { backLw.Read(f); });
        EXPECT_EQ(backLw.GetLayer(), "Buildings");
        EXPECT_EQ(backLw.m_points, lw.m_points);
        EXPECT_TRUE(backLw.m_bClosed);
        EXPECT_EQ(backLw.m_elevation, 12.5);
        CDXFCircle backCircle;
        RoundTrip(
            json, [&](FileIO::CDataFile& f) { circle.Write(f); },
            [&](const FileIO::CDataFile& f) { backCircle.Read(f); });
        EXPECT_EQ(backCircle.m_centre, circle.m_centre);
        EXPECT_EQ(backCircle.m_radius, 4);
    }
}

TEST(BaseModel, StoredResultsMustLieWithinTheItemAndTheComputersLimit)
{
    for (const auto& entry : kLayouts)
    {
        const auto layout = entry.first;
        const char* layoutName = entry.second;
        SCOPED_TRACE(layoutName);
        // A result beyond the item's own locations is damaged data.
        CDisplacementLine shrunk;
        shrunk.SetIntervalsAlongLine(5);
        shrunk.SetResult(0, 4, 0, SampleResult());
        // Two intervals leave locations 0 to 2, while the result at 4 stays in the store. That is
        // how a file with a result outside its item is made.
        shrunk.SetIntervalsAlongLine(2);
        CDisplacementLine back;
        EXPECT_THROW(RoundTrip(
                         false, [&](FileIO::CDataFile& f) { shrunk.Write(f, true, true, layout); },
                         [&](const FileIO::CDataFile& f) { back.Read(f, true, true, -1, layout); }),
                     FileIO::CDataFileException);

        // Results this computer could not hold are dropped; the item itself is kept, so the
        // user can mend it.
        CDisplacementLine line("Long");
        line.SetIntervalsAlongLine(5); // 6 locations
        line.SetResult(0, 1, 0, SampleResult());
        line.SetResult(2, 3, 0, SampleResult());
        // Three stage indices of 6 locations would need 18 points, so index 2 falls away and index
        // 0 stays. The limit holds as long as this object lives, to the end of the pass.
        const CResultPointLimitOverride limit(12); // two stage indices of 6
        CDisplacementLine kept;
        RoundTrip(
            false, [&](FileIO::CDataFile& f) { line.Write(f, true, true, layout); },
            [&](const FileIO::CDataFile& f) { kept.Read(f, true, true, -1, layout); });
        EXPECT_EQ(kept.GetName(), "Long");
        EXPECT_EQ(kept.GetIntervalsAlongLine(), 5);
        EXPECT_EQ(kept.GetResultFromPosition(0, 1, 0), SampleResult());
        EXPECT_FALSE(kept.ResultsExist(2));
        // Index 1 has no results, so whether it is kept as an empty stage index is left open.
        EXPECT_LE(kept.NumResultStages(), 2);
    }
}

TEST(GraphicSettings, EveryDisplayOptionRoundTripsAndOldRecordsKeepDefaults)
{
    CGraphicSettings g;
    g.SetSmoothed(true);
    g.SetResultType(3);
    g.SetContourStyle(2);
    g.SetContourInterval(0.005);
    g.SetMinValueToContour(-0.02);
    g.SetMaxValueToContour(0.01);
    g.SetXCentre(12.5);
    g.SetLabelStyle(0);
    g.SetLighting(0);
    g.SetBuildingDamageResultsBaubleDiameter(2.5);
    g.SetCombinedSegments(1);
    g.SetRailDamageResultType(3);
    g.SetzRotation(45.0);
    g.SetZoomFactor(2.0);
    g.SetDeflectionScaleFactor(250.0);
    for (bool json : {false, true})
    {
        CGraphicSettings back;
        RoundTrip(
            json, [&](FileIO::CDataFile& f) { g.Write(f); },
            [&](const FileIO::CDataFile& f) { back.Read(f, CGraphicSettings::GetVersion()); });
        EXPECT_EQ(back, g) << (json ? "json" : "binary");
    }

    // A version 20 record holds the first four fields only.
    CGraphicSettings old;
    // Set beforehand to show that reading resets it: a field the old record does not hold gets its
    // default, not the value the object happened to have.
    old.SetLabelStyle(1);
    RoundTrip(
        false,
        [&](FileIO::CDataFile& f) {
            f.WriteObjectStart(9170);
            f.WriteBool({0, 9171}, true);
            // The three integers differ, so a reader that took the result type from a neighbouring
            // field would not get the 2 expected below.
            f.WriteInt({0, 9172}, 1);
            f.WriteInt({0, 9173}, 2);
            f.WriteInt({0, 9174}, 0);
            f.WriteObjectEnd();
        },
        [&](const FileIO::CDataFile& f) { old.Read(f, 20); });
    EXPECT_TRUE(old.GetSmoothed());
    EXPECT_EQ(old.GetResultType(), 2);
    EXPECT_EQ(old.GetLabelStyle(), CGraphicSettings().GetLabelStyle());
    EXPECT_EQ(old.GetZoomFactor(), 1.0);

    g.SetDefaults();
    EXPECT_EQ(g, CGraphicSettings());
}

TEST(GraphicSettings, DefaultGridContouringCoversTheShownGridsOnly)
{
    SinkelGroundelData m;
    m.SetDisplacementGrid(1, CDisplacementGrid("A"));
    m.SetDisplacementGrid(2, CDisplacementGrid("B"));
    const double settlements[] = {-0.012, -0.003, 0.001};
    for (int i = 0; i < 3; ++i)
    {
        GeoDispResult r(i, 0, 0);
        r.SetDisplacement({0.0, 0.0, settlements[i]});
        m.GetDisplacementGrid(1).SetResult(0, i, 0, r);
        // Far outside the values of the first grid, so if the hidden grid were included the upper
        // limit would become 5.
        r.SetDisplacement({0.0, 0.0, 5.0});
        m.GetDisplacementGrid(2).SetResult(0, i, 0, r);
    }
    EXPECT_TRUE(m.DisplacementGridResultsExist(0));
    EXPECT_FALSE(m.DisplacementGridResultsExist(1));
    // The limits start from values outside the data. A search that began from them instead of from
    // the results would leave hi at 1.
    double lo = 1, hi = 1, step = 1;
    ASSERT_TRUE(m.DefaultGridContouringValues(GeoGlobal::RT_ZDisplacement, {{1, true}, {2, false}}, lo, hi, step, 0));
    EXPECT_DOUBLE_EQ(lo, -0.012);
    EXPECT_DOUBLE_EQ(hi, 0.001);
    // The range is 0.013. Steps of 0.001 would make 13 bands; 0.002 makes seven, the last one
    // partly filled.
    EXPECT_DOUBLE_EQ(step, 0.002) << "a round step giving at most ten bands";
    // With no grid shown the call reports failure and sets the values to 0, so the limits of the
    // call before do not linger.
    EXPECT_FALSE(m.DefaultGridContouringValues(GeoGlobal::RT_ZDisplacement, {{2, false}}, lo, hi, step, 0));
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(step, 0.0);
    // The same number that gives "mm" in the default units.
    EXPECT_EQ(CGraphicSettings::GetDimension(GeoGlobal::RT_ZDisplacement), 6);
    EXPECT_TRUE(CGraphicSettings::IsResultTypeDisplacement(4));
    EXPECT_FALSE(CGraphicSettings::IsResultTypeDisplacement(5));
}
