// Stored forms of the curves and excavations: round trips in both forms, the older binary
// layouts with their curve-position mapping, and damaged input.
#include "groundelcal/sources/curves/GMCurve.h"
#include "groundelcal/sources/excavations/CircularExcavation.h"
#include "groundelcal/sources/excavations/PolygonalExcavation.h"

#include "tvdata/fileio/DataFile.h"
#include "tvdata/fileio/JsonNames.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

using namespace Tarvex::FileIO;
using Tarvex::CVersion;
using Tarvex::Data::CKeyParam;
using Tarvex::Data::Key;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

namespace
{

// One module holding one record, written by `write` and read back by `read` from a fresh
// data file over a copy of the bytes, as a saved and reopened file would be. In the binary
// form `read` gets the module's stored version; the JSON form makes the record current.
class ModuleFile
{
public:
    // Writes the whole file at once: header, record, the end of the module, then the end of the
    // array and of the file, in that order. `moduleEnd` is false where CGMCurve::Write supplies
    // the record and true for the excavations and for curve records laid out by hand.
    ModuleFile(int type, Key key, int version, const std::function<void(CDataFile&)>& write,
               bool moduleEnd = true)
        : m_type(type)
    {
        CDataFile w(&m_written, type);
        CKeyParam header(key, CVersion(version, 0), {});
        w.WriteHeader(header);
        write(w);
        if (moduleEnd)
        {
            w.WriteEnd();
        }
        w.WriteArrayEnd(0);
        w.WriteEnd();
        w.Close();
    }

    std::string Text() const { return std::string(m_written.Data().begin(), m_written.Data().end()); }
    // Replaces the written bytes for later reads. An empty text counts as no replacement, and Read
    // then goes back to what the constructor wrote.
    void SetText(const std::string& text) { m_text = text; }

    // Takes the record by value and returns it after reading, so a caller can pass one with chosen
    // starting values and see which of them the stored data overrides. Throws CDataFileException
    // if there is no module header, and lets exceptions from the record's own reader through to
    // the caller.
    template <class Record> Record Read(Record record)
    {
        // Reading works on a new CFile each time, so the written data stays as it was and one
        // ModuleFile can be read again after another SetText.
        CFile copy = m_text.empty() ? CFile(m_written.Data()) : CFile(m_text);
        CDataFile r(&copy, m_type);
        CKeyParam header;
        if (!r.ReadHeader(header))
        {
            throw CDataFileException("no module");
        }
        if (r.IsJson())
        {
            // In JSON the module is an array of records, and the reader has to be moved to the
            // first element before the record looks up its names. FinishCurrentObject below closes
            // that step again.
            r.SetCurrentRJObject(r.GetCurrentRJObject().at(0));
        }
        record.Read(r, header.Version().Major());
        if (r.IsJson())
        {
            r.FinishCurrentObject();
        }
        else
        {
            // A second header must not be found. A record that took too few or too many values
            // would leave the reader somewhere other than at the end of the only module.
            EXPECT_FALSE(r.ReadHeader(header)) << "the record leaves its module behind it";
        }
        return record;
    }

private:
    int m_type;
    CFile m_written;
    std::string m_text;
};

// The parameter is the CDataFile type, so each TEST_P below runs once for the binary form and once
// for JSON.
class BothForms : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P(Excavations, BothForms,
                         ::testing::Values(CDataFile::BinaryType, CDataFile::JsonType),
                         [](const auto& info)
                         { return info.param == CDataFile::JsonType ? "Json" : "Binary"; });

// Nearly every setting is given a distinctive value, and the corners differ from one another, so
// that a lost field or two swapped corners show up in the comparison.
CPolygonalExcavation SamplePolygonal()
{
    CPolygonalExcavation e;
    e.SetName("Basement");
    e.SetSurfaceLevel(101.5);
    e.SetContribution(CExcavation::NEGATIVE);
    e.SetShow(false);
    e.SetLabel(true);
    e.SetAllowGMCalcnToLevel(true);
    e.SetAllowGMCalcnToLevelValue(97.25);
    const Vec2<double> points[] = {{0, 0}, {0, 12.5}, {20, 12.5}, {20, 0}};
    // Vertices, levels and corners are numbered from 1, while the array starts at 0. The base
    // levels come out as 91, 92, 93 and 94.
    for (int i = 1; i <= 4; ++i)
    {
        e.SetCoord(i, points[i - 1]);
        e.SetBaseLevel(i, 90.0 + i);
        e.SetExcavationCorner(i, CExcavationCorner(i % 2 == 0, i == 3, 1.0 * i, 0.6, 0.2, 0.1, 2.0 * i, 0.7,
                                                   0.3, 0.4, i != 2, i + 3, i + 1));
    }
    return e;
}

CCircularExcavation SampleCircular()
{
    CCircularExcavation c;
    c.SetName("Shaft");
    c.SetSurfaceLevel(55.0);
    c.SetDiameter(12.0);
    c.SetBaseLevel(31.5);
    c.SetCentre({-4.25, 17.0});
    // The two positions differ so that a mix-up of the vertical and horizontal curve is noticed.
    c.SetGMCurve(VERTICAL, 12);
    c.SetGMCurve(HORIZONTAL, 11);
    c.SetAllowGMCalcnToLevel(true);
    c.SetAllowGMCalcnToLevelValue(50.0);
    return c;
}

// Compares what both kinds of excavation have in common, through the base class. Outline, levels,
// corners, diameter and centre are left to the calling test.
void ExpectSharedPartEqual(const CExcavation& a, const CExcavation& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetSurfaceLevel(), b.GetSurfaceLevel());
    EXPECT_EQ(a.GetContribution(), b.GetContribution());
    EXPECT_EQ(a.GetShow(), b.GetShow());
    EXPECT_EQ(a.GetLabel(), b.GetLabel());
    EXPECT_EQ(a.GetAllowGMCalcnToLevel(), b.GetAllowGMCalcnToLevel());
    EXPECT_EQ(a.GetAllowGMCalcnToLevelValue(), b.GetAllowGMCalcnToLevelValue());
    EXPECT_EQ(a.IsEnabled(), b.IsEnabled());
}

// The shared part as binary files of older versions held it.
void WriteOldSharedPart(CDataFile& w, int version, int vertical, int horizontal, bool enabled)
{
    // The shared part starts with its own version, which is separate from that of the module. The
    // version decides which of the following values exist: 5 has the curve positions and the
    // enabled flag, 6 has the flag without the positions, and 9 has neither. The arguments for
    // absent values are ignored, and a caller that writes version 9 must add the show, label and
    // level settings itself.
    w.WriteInt(version);
    w.WriteString("Old");
    w.WriteDouble(50.0);
    if (version < 6)
    {
        w.WriteInt(vertical);
        w.WriteInt(horizontal);
    }
    if (version < 9)
    {
        w.WriteChar(enabled ? 1 : 0);
    }
    w.WriteInt(1); // negative
}

// JSON text edited as a tree: the record is the module's first element.
std::string EditJson(const std::string& text, const std::function<void(nlohmann::ordered_json&)>& edit)
{
    // The ordered variant keeps the members in their written order, where the plain json type
    // would sort them by name.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text);
    for (auto& [name, module] : doc.items())
    {
        // Top-level entries that are not arrays starting with an object are passed over, so the
        // edit reaches records and not the other data of the file.
        if (module.is_array() && !module.empty() && module[0].is_object())
        {
            edit(module[0]);
        }
    }
    return doc.dump();
}

} // namespace

TEST_P(BothForms, PolygonalExcavationRoundTrips)
{
    const CPolygonalExcavation e = SamplePolygonal();
    ModuleFile file(GetParam(), Key::PolygonalExcavations, CPolygonalExcavation::GetVersion(),
                    [&](CDataFile& w) { e.Write(w); });
    // Reads into a default excavation, so values that match the sample must have come from the
    // file.
    const CPolygonalExcavation read = file.Read(CPolygonalExcavation());
    ExpectSharedPartEqual(read, e);
    EXPECT_EQ(read.GetPolygon().Points(), e.GetPolygon().Points());
    EXPECT_EQ(read.GetBaseLevels(), e.GetBaseLevels());
    EXPECT_EQ(read.GetExcavationCorners(), e.GetExcavationCorners());
}

TEST_P(BothForms, CircularExcavationRoundTrips)
{
    const CCircularExcavation c = SampleCircular();
    ModuleFile file(GetParam(), Key::CircularExcavations, CCircularExcavation::GetVersion(),
                    [&](CDataFile& w) { c.Write(w); });
    const CCircularExcavation read = file.Read(CCircularExcavation());
    ExpectSharedPartEqual(read, c);
    EXPECT_EQ(read.GetDiameter(), 12.0);
    EXPECT_EQ(read.GetBaseLevel(), 31.5);
    EXPECT_EQ(read.GetCentre(), Vec2<double>(-4.25, 17.0));
    EXPECT_EQ(read.GetGMCurve(VERTICAL), 12);
    EXPECT_EQ(read.GetGMCurve(HORIZONTAL), 11);
}

TEST_P(BothForms, CurveRoundTripsAndIsRefitted)
{
    CGMCurve curve(true, VERTICAL, CGMCurve::LINEAR, "Site curve");
    curve.SetDataCoords({{0, 0, 0.3}, {1, 0, 0.1}, {2, 0.5, 0.0}, {0.5, 1, 0.2}});
    const int yOrder = 0;
    curve.SetYOrder(yOrder);
    const int sigFigs = 4;
    curve.SetSigFigs(sigFigs);
    curve.SetSurfaceOnly(true);
    // The coefficients must be fitted before writing, since the test compares them with those the
    // read curve has after its own reading.
    curve.CalculateCoeffs();
    ModuleFile file(
        GetParam(), Key::VerticalGMCurves, CGMCurve::GetVersion(), [&](CDataFile& w) { curve.Write(w); },
        false);
    const CGMCurve read = file.Read(CGMCurve());
    EXPECT_EQ(read, curve);
    EXPECT_EQ(read.GetCoeffs(), curve.GetCoeffs());
    EXPECT_EQ(read.GetDirection(), VERTICAL);
    EXPECT_TRUE(read.GetDelaunayTriangles().empty()) << "triangles are rebuilt, not stored";
}

TEST(ExcavationJson, ReadingToleratesWhatEditorsWrite)
{
    CPolygonalExcavation e = SamplePolygonal();
    ModuleFile file(CDataFile::JsonType, Key::PolygonalExcavations, 7, [&](CDataFile& w) { e.Write(w); });
    const std::string shared = Tarvex::JsonName(328);
    file.SetText(EditJson(file.Text(),
                          [&](nlohmann::ordered_json& record)
                          {
                              // A level may be a bare number, an integer or an object with a
                              // "Value" member, and the three may be mixed in one list.
                              record[Tarvex::JsonName(76)] =
                                  nlohmann::ordered_json::parse(R"([95.0, {"Value": 94.5}, 93, 92])");
                              record[shared][Tarvex::JsonName(162)] =
                                  "positive"; // only the exact text is Positive
                          }));
    const CPolygonalExcavation read = file.Read(CPolygonalExcavation());
    EXPECT_EQ(read.GetBaseLevels(), (std::vector<double>{95.0, 94.5, 93, 92}));
    EXPECT_EQ(read.GetContribution(), CExcavation::NEGATIVE);

    CGMCurve curve;
    curve.SetDataCoords({{0, 0, 1}, {1, 0, 0}});
    ModuleFile curves(
        CDataFile::JsonType, Key::HorizontalGMCurves, 6, [&](CDataFile& w) { curve.Write(w); }, false);
    curves.SetText(EditJson(curves.Text(),
                            [](nlohmann::ordered_json& record)
                            {
                                // Contradicts the module on purpose: the record sits among the
                                // horizontal curves, and the direction read below is HORIZONTAL
                                // whatever this text says.
                                record[Tarvex::JsonName(237)] = "VERTICAL";
                                record[Tarvex::JsonName(1003)] = "Linear Interpolation";
                            }));
    const CGMCurve readCurve = curves.Read(CGMCurve());
    EXPECT_EQ(readCurve.GetDirection(), HORIZONTAL);
    EXPECT_EQ(readCurve.GetInterpolationMethod(), CGMCurve::LINEAR);
    EXPECT_EQ(readCurve.NumDataCoords(), 2);
}

TEST(ExcavationJson, ListsShorterThanTheOutlineAreCompleted)
{
    // A hand-edited file with four vertices, two corners and no base levels: every side gets a
    // corner (no-movement curves) and every vertex a level, so nothing reads past the lists.
    CPolygonalExcavation e = SamplePolygonal();
    ModuleFile file(CDataFile::JsonType, Key::PolygonalExcavations, 7, [&](CDataFile& w) { e.Write(w); });
    file.SetText(EditJson(file.Text(),
                          [](nlohmann::ordered_json& record)
                          {
                              record[Tarvex::JsonName(76)] = nlohmann::ordered_json::array();
                              // Erasing index 2 twice removes the third and fourth corners,
                              // because the fourth moves down to index 2 after the first call.
                              // Corners 1 and 2 remain, and the reader has to supply 3 and 4.
                              record[Tarvex::JsonName(169)].erase(2);
                              record[Tarvex::JsonName(169)].erase(2);
                          }));
    const CPolygonalExcavation read = file.Read(CPolygonalExcavation());
    ASSERT_EQ(read.NumExcavationCorners(), 4);
    EXPECT_EQ(read.GetExcavationCorner(2), e.GetExcavationCorner(2));
    EXPECT_EQ(read.GetExcavationCorner(4), CExcavationCorner());
    // 101.5 is the surface level of the sample, used for all four vertices when the list is empty.
    EXPECT_EQ(read.GetBaseLevels(), std::vector<double>(4, 101.5)) << "no levels: an excavation of no depth";

    // Text() still gives the record as first written, so this edit does not build on the previous
    // one and all four corners are present again. With two levels for four vertices, the last one,
    // 89, is repeated.
    file.SetText(EditJson(file.Text(), [](nlohmann::ordered_json& record)
                          { record[Tarvex::JsonName(76)] = nlohmann::ordered_json::parse("[90, 89]"); }));
    EXPECT_EQ(file.Read(CPolygonalExcavation()).GetBaseLevels(), (std::vector<double>{90, 89, 89, 89}));
}

TEST(ExcavationBinary, OldSharedPartMapsCurvePositionsToTheCorners)
{
    // Module version 5, shared part of its own version 5: curves 3 (vertical) and 9
    // (horizontal) stood before the C760 curves joined the lists.
    ModuleFile file(CDataFile::BinaryType, Key::PolygonalExcavations, 5,
                    [](CDataFile& w)
                    {
                        // The curve positions are stored here once for the whole excavation, and
                        // the reader hands them on to all three corners. Vertical 3 lies before
                        // the inserted curves and stays 3, while horizontal 9 moves by six to 15.
                        WriteOldSharedPart(w, 5, 3, 9, false);
                        // The polygon's own part follows: its version, then the vertices, the
                        // levels and the corners, each list led by its count.
                        w.WriteInt(5);
                        w.WriteInt(3);
                        for (double v : {0.0, 0.0, 0.0, 10.0, 10.0, 0.0})
                        {
                            w.WriteDouble(v);
                        }
                        w.WriteInt(3);
                        for (double v : {80.0, 81.0, 82.0})
                        {
                            w.WriteDouble(v);
                        }
                        w.WriteInt(3);
                        for (int corner = 0; corner < 3; ++corner)
                        {
                            // Three values for the previous edge, then three for the next:
                            // distance first, then the two factors. The fifth, 0.6, is therefore
                            // the next edge's p1Star checked below. At this version a corner has
                            // neither a version nor curve positions of its own.
                            for (double v : {1.0, 0.5, 0.2, 2.0, 0.6, 0.3})
                            {
                                w.WriteDouble(v);
                            }
                            // The loop counts from 0, so the flag set at index 1 belongs to corner
                            // 2 in the numbering of GetExcavationCorner.
                            w.WriteBool(corner == 1); // stiffened, from module version 5
                        }
                    });
    const CPolygonalExcavation read = file.Read(CPolygonalExcavation());
    EXPECT_EQ(read.GetName(), "Old");
    EXPECT_EQ(read.GetContribution(), CExcavation::NEGATIVE);
    EXPECT_FALSE(read.IsEnabled());
    EXPECT_FALSE(read.IsPointInExcavation({2, 2, 90})) << "a disabled excavation holds no point";
    ASSERT_EQ(read.NumExcavationCorners(), 3);
    for (const CExcavationCorner& corner : read.GetExcavationCorners())
    {
        EXPECT_EQ(corner.GetGMCurve(VERTICAL), 3);
        EXPECT_EQ(corner.GetGMCurve(HORIZONTAL), 15);
        EXPECT_EQ(corner.GetNextEdge_p1Star(), 0.6);
        EXPECT_TRUE(corner.GetArcEnabled()) << "not stored before corner version 4";
    }
    EXPECT_TRUE(read.GetExcavationCorner(2).GetStiffened());
    EXPECT_FALSE(read.GetExcavationCorner(3).GetStiffened());
    EXPECT_EQ(read.GetBaseLevels(), (std::vector<double>{80, 81, 82}));
}

TEST(ExcavationBinary, CornerVersionsMapTheirCurvePositions)
{
    // Stored positions for one corner version and the positions expected after reading.
    struct Case
    {
        int cornerVersion;
        int vertical;
        int horizontal;
        int expectVertical;
        int expectHorizontal;
    };
    // Pairs on both sides of each threshold. In corner version 4, vertical 9 becomes 17 and
    // horizontal 7 becomes 13, while 7 and 6 stay. In version 5, vertical 14 becomes 15, but 13
    // stays, and horizontal 7 is no longer moved. Version 6 positions are taken as they are.
    // Mapping a position by the wrong version would silently select another curve.
    for (const Case& c : {Case{4, 9, 7, 17, 13}, Case{4, 7, 6, 7, 6}, Case{5, 14, 7, 15, 7},
                          Case{5, 13, 2, 13, 2}, Case{6, 14, 9, 14, 9}})
    {
        ModuleFile file(CDataFile::BinaryType, Key::PolygonalExcavations, 7,
                        [&](CDataFile& w)
                        {
                            // From shared version 9 on, neither the curves nor the enabled flag is
                            // written, so the zeros and the true have no effect on the file.
                            WriteOldSharedPart(w, 9, 0, 0, true);
                            w.WriteChar(1); // show
                            w.WriteChar(0); // label
                            w.WriteChar(0); // allow to level
                            w.WriteDouble(0.0);
                            w.WriteInt(7);
                            // No vertices and no levels, then a single corner. The outline is not
                            // needed to check the mapping, and the reader keeps a stored corner
                            // even when there is no vertex for it.
                            w.WriteInt(0);
                            w.WriteInt(0);
                            w.WriteInt(1);
                            // In module version 7 each corner starts with a version of its own,
                            // and that version, not the module's, selects the mapping.
                            w.WriteInt(c.cornerVersion);
                            for (double v : {1.0, 0.5, 0.2, 2.0, 0.6, 0.3})
                            {
                                w.WriteDouble(v);
                            }
                            w.WriteBool(true);
                            w.WriteInt(c.vertical);
                            w.WriteInt(c.horizontal);
                            w.WriteBool(false); // arc
                            if (c.cornerVersion > 6)
                            {
                                w.WriteBool(false);
                            }
                        });
        const CPolygonalExcavation read = file.Read(CPolygonalExcavation());
        ASSERT_EQ(read.NumExcavationCorners(), 1) << c.cornerVersion;
        const CExcavationCorner& corner = read.GetExcavationCornerRef(1);
        EXPECT_EQ(corner.GetGMCurve(VERTICAL), c.expectVertical) << c.cornerVersion;
        EXPECT_EQ(corner.GetGMCurve(HORIZONTAL), c.expectHorizontal) << c.cornerVersion;
        EXPECT_FALSE(corner.GetArcEnabled());
        EXPECT_TRUE(corner.IsLinearStiffening()) << "not stored before corner version 7";
        EXPECT_TRUE(corner.GetStiffened());
    }
}

TEST(ExcavationBinary, OldStyleRecords)
{
    // Version 3: one level per vertex, plus one level more than vertices that is passed over;
    // default corners, one per level, all on the stored curves.
    ModuleFile v3(CDataFile::BinaryType, Key::PolygonalExcavations, 3,
                  [](CDataFile& w)
                  {
                      // Records this old start directly with the name: there is no shared part
                      // with a version in front.
                      w.WriteString("Pit");
                      w.WriteInt(3);
                      for (double v : {0.0, 0.0, 0.0, 5.0, 5.0, 0.0})
                      {
                          w.WriteDouble(v);
                      }
                      w.WriteDouble(60.0);
                      // Vertical 8 and horizontal 7 are the first positions that move, to 16 and
                      // 13, as checked on the third corner below.
                      w.WriteInt(8);
                      w.WriteInt(7);
                      w.WriteChar(1);
                      w.WriteInt(0);
                      // Four levels for three vertices. The extra 53 has to be read so that the
                      // record ends in the right place, but it is not kept.
                      w.WriteInt(4);
                      for (double v : {50.0, 51.0, 52.0, 53.0})
                      {
                          w.WriteDouble(v);
                      }
                  });
    const CPolygonalExcavation read = v3.Read(CPolygonalExcavation());
    EXPECT_EQ(read.GetName(), "Pit");
    EXPECT_EQ(read.GetSurfaceLevel(), 60.0);
    EXPECT_EQ(read.GetBaseLevels(), (std::vector<double>{50, 51, 52}));
    ASSERT_EQ(read.NumExcavationCorners(), 3);
    EXPECT_EQ(read.GetExcavationCorner(3).GetGMCurve(VERTICAL), 16);
    EXPECT_EQ(read.GetExcavationCorner(3).GetGMCurve(HORIZONTAL), 13);
    EXPECT_TRUE(read.GetShow());

    // Version 1: a leading int, one base level for every vertex, no contribution.
    ModuleFile v1(CDataFile::BinaryType, Key::PolygonalExcavations, 1,
                  [](CDataFile& w)
                  {
                      w.WriteInt(0);
                      w.WriteString("Older");
                      w.WriteInt(3);
                      for (double v : {0.0, 0.0, 0.0, 5.0, 5.0, 0.0})
                      {
                          w.WriteDouble(v);
                      }
                      // Surface level first, then the single base level, which the reader repeats
                      // for all three vertices.
                      w.WriteDouble(60.0);
                      w.WriteDouble(45.0);
                      w.WriteInt(2);
                      w.WriteInt(1);
                      w.WriteChar(1);
                  });
    const CPolygonalExcavation older = v1.Read(CPolygonalExcavation());
    EXPECT_EQ(older.GetBaseLevels(), (std::vector<double>(3, 45.0)));
    // Position 2 lies before the inserted curves, so it is unchanged although the record is older
    // than the one above.
    EXPECT_EQ(older.GetExcavationCorner(1).GetGMCurve(VERTICAL), 2);
    EXPECT_EQ(older.GetContribution(), CExcavation::POSITIVE);
}

TEST(ExcavationBinary, ACornerThatCannotBeReadKeepsWhatItReadAndTheRecordGoesOn)
{
    // Three corners of the current layout; the second is cut after its six lengths and
    // factors, a text standing where its stiffened flag belongs.
    const auto writeCorner = [](CDataFile& w, double d, bool whole)
    {
        w.WriteInt(CExcavationCorner::GetVersion());
        // The distances depend on `d`, the next edge having d + 1, so the values show which corner
        // they came from: 7 and 8 can belong only to the second.
        for (double v : {d, 0.6, 0.2, d + 1.0, 0.7, 0.3})
        {
            w.WriteDouble(v);
        }
        if (!whole)
        {
            // Nothing more of this corner is written. The value after the text is already the
            // version of the third corner, and the reader has to pick up there for the rest of the
            // record to fit.
            w.WriteString("damaged");
            return;
        }
        w.WriteBool(true);
        w.WriteInt(5);
        w.WriteInt(4);
        w.WriteBool(false);
        w.WriteBool(false);
        // The transition zone fractions close the current corner layout, previous edge first, so
        // the next edge is expected to have 0.5.
        w.WriteDouble(0.25);
        w.WriteDouble(0.5);
    };
    ModuleFile file(CDataFile::BinaryType, Key::PolygonalExcavations, CPolygonalExcavation::GetVersion(),
                    [&](CDataFile& w)
                    {
                        // The shared part at its current version, completed by the four values
                        // after it: show, label, the flag for calculating to a level, and that
                        // level.
                        WriteOldSharedPart(w, CExcavation::GetVersion(), 0, 0, true);
                        w.WriteBool(true);
                        w.WriteBool(false);
                        w.WriteBool(false);
                        w.WriteDouble(0.0);
                        w.WriteInt(CPolygonalExcavation::GetVersion());
                        w.WriteInt(3);
                        for (double v : {0.0, 0.0, 0.0, 10.0, 10.0, 0.0})
                        {
                            w.WriteDouble(v);
                        }
                        w.WriteInt(3);
                        for (double v : {40.0, 41.0, 42.0})
                        {
                            w.WriteDouble(v);
                        }
                        w.WriteInt(3);
                        writeCorner(w, 1.0, true);
                        writeCorner(w, 7.0, false);
                        writeCorner(w, 3.0, true);
                    });
    // The record is read to its end (the module reader finds no stray bytes), the outline
    // and levels are kept, and every stored corner takes its place.
    const CPolygonalExcavation read = file.Read(CPolygonalExcavation());
    EXPECT_EQ(read.GetName(), "Old");
    EXPECT_EQ(read.NumCoords(), 3);
    EXPECT_EQ(read.GetBaseLevels(), (std::vector<double>{40, 41, 42}));
    // The damaged corner still counts. Dropping it would shift the third corner into second place
    // and leave the last side without its own data.
    ASSERT_EQ(read.NumExcavationCorners(), 3);
    const CExcavationCorner first = read.GetExcavationCorner(1);
    EXPECT_TRUE(first.GetStiffened());
    EXPECT_EQ(first.GetGMCurve(VERTICAL), 5);
    EXPECT_EQ(first.GetGMCurve(HORIZONTAL), 4);
    EXPECT_FALSE(first.GetArcEnabled());
    EXPECT_EQ(first.GetNextEdge_TransitionZoneFraction(), 0.5);
    // The cut corner holds what was read of it, the defaults for the rest.
    const CExcavationCorner cut = read.GetExcavationCorner(2);
    EXPECT_EQ(cut.GetPreviousEdge_d(), 7.0);
    EXPECT_EQ(cut.GetNextEdge_d(), 8.0);
    // The fifth stored number, read before the text was met, so it is kept.
    EXPECT_EQ(cut.GetNextEdge_p1Star(), 0.7);
    EXPECT_FALSE(cut.GetStiffened());
    EXPECT_EQ(cut.GetGMCurve(VERTICAL), 0);
    EXPECT_TRUE(cut.GetArcEnabled());
}

TEST(ExcavationBinary, CircularCurvePositionsByVersion)
{
    // Here `version` is that of the circular record, whose mapping steps come at other numbers
    // than those of the corners.
    struct Case
    {
        int version;
        int vertical;
        int horizontal;
        int expectVertical;
        int expectHorizontal;
    };
    // Circular version 4 moves vertical 14 to 15, as corner version 5 does. Version 3 moves 9 to
    // 17 and 7 to 13, as corner version 4 does, and version 5 moves nothing. Version 1 repeats the
    // positions of version 3, but they are stored in the shared part, so both routes must give the
    // same result.
    for (const Case& c :
         {Case{4, 14, 3, 15, 3}, Case{3, 9, 7, 17, 13}, Case{5, 14, 3, 14, 3}, Case{1, 9, 7, 17, 13}})
    {
        ModuleFile file(CDataFile::BinaryType, Key::CircularExcavations, c.version,
                        [&](CDataFile& w)
                        {
                            // Before version 2 the positions were held by the shared part.
                            WriteOldSharedPart(w, c.version < 2 ? 5 : 6, c.vertical, c.horizontal, true);
                            // The circle's own data: version, diameter, base level, then the
                            // centre as x and y. From version 2 the two curve positions end the
                            // record.
                            w.WriteInt(c.version);
                            w.WriteDouble(8.0);
                            w.WriteDouble(40.0);
                            w.WriteDouble(1.0);
                            w.WriteDouble(2.0);
                            if (c.version >= 2)
                            {
                                w.WriteInt(c.vertical);
                                w.WriteInt(c.horizontal);
                            }
                        });
        const CCircularExcavation read = file.Read(CCircularExcavation());
        EXPECT_EQ(read.GetGMCurve(VERTICAL), c.expectVertical) << c.version;
        EXPECT_EQ(read.GetGMCurve(HORIZONTAL), c.expectHorizontal) << c.version;
        EXPECT_EQ(read.GetCentre(), Vec2<double>(1, 2)) << c.version;
        EXPECT_EQ(read.GetDiameter(), 8.0) << c.version;
    }
}

TEST(ExcavationBinary, OldestCurveRecordBecomesASurfaceCurve)
{
    ModuleFile file(
        CDataFile::BinaryType, Key::HorizontalGMCurves, 1,
        [](CDataFile& w)
        {
            w.WriteInt(0); // before version 2
            w.WriteString("Digitised");
            // The count is followed by pairs, not triples: x and z, with no y. The reader fills in
            // y as 0, so the second pair (1.0, 0.2) becomes the point (1, 0, 0.2).
            w.WriteInt(3);
            for (double v : {0.0, 0.4, 1.0, 0.2, 2.0, 0.0})
            {
                w.WriteDouble(v);
            }
            w.WriteInt(1); // order
            w.WriteInt(3); // significant figures
            w.WriteChar(1);
            w.WriteInt(0);
        },
        true);
    // The starting values differ from the defaults on purpose. VERTICAL is overridden by the
    // horizontal module the record stands in, while LINEAR survives because this version stores no
    // method.
    const CGMCurve read = file.Read(CGMCurve(false, VERTICAL, CGMCurve::LINEAR));
    EXPECT_EQ(read.GetName(), "Digitised");
    EXPECT_TRUE(read.GetSurfaceOnly());
    EXPECT_TRUE(read.GetEditable());
    EXPECT_EQ(read.GetDirection(), HORIZONTAL);
    EXPECT_EQ(read.GetInterpolationMethod(), CGMCurve::LINEAR) << "not stored before version 4";
    ASSERT_EQ(read.NumDataCoords(), 3);
    for (const Vec3<double>& p : read.GetDataCoords())
    {
        EXPECT_EQ(p.y, 0.0);
    }
    EXPECT_EQ(read.GetDataCoord(2), Vec3<double>(1.0, 0.0, 0.2));
    EXPECT_EQ(read.GetYOrder(), 0);
    // The three points lie on the line z = 0.4 - 0.2x, so a first-order fit passes through them
    // and gives 0.2 at x = 1. The tolerance allows for rounding in the fit.
    EXPECT_NEAR(read.GetPolynomialZ(1.0, 0.0), 0.2, 1e-12);
}

TEST(ExcavationBinary, DamagedRecordsFailInsteadOfReadingPastTheirData)
{
    // A vertex count far beyond the bytes of the record.
    ModuleFile vertices(CDataFile::BinaryType, Key::PolygonalExcavations, 7,
                        [](CDataFile& w)
                        {
                            WriteOldSharedPart(w, 9, 0, 0, true);
                            w.WriteChar(1);
                            w.WriteChar(0);
                            w.WriteChar(0);
                            w.WriteDouble(0.0);
                            w.WriteInt(7);
                            // The count promises a million vertices, but one number follows.
                            // Unlike a damaged corner, which is tolerated, this must end the
                            // reading with an exception, since nothing after the outline could be
                            // located.
                            w.WriteInt(1000000);
                            w.WriteDouble(1.0);
                        });
    EXPECT_THROW(vertices.Read(CPolygonalExcavation()), CDataFileException);

    // A curve record cut short inside its points.
    ModuleFile curve(
        CDataFile::BinaryType, Key::HorizontalGMCurves, 4,
        [](CDataFile& w)
        {
            w.WriteString("Cut");
            // Two points are announced and a single coordinate is stored, so the data runs out
            // within the first point. The name comes first, as the leading int belongs to records
            // before version 2.
            w.WriteInt(2);
            w.WriteDouble(0.0);
        },
        true);
    EXPECT_THROW(curve.Read(CGMCurve()), CDataFileException);
}
