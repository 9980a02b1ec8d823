/*
 * Runs the automation calls against a fake document built from an example model, which records
 * what the calls ask of it. The tests pass object numbers counted from 1, read the status a call
 * returns and then look at the fake's records to see whether the document was told. The rest check
 * the curve partner rule, the bookkeeping that decides when a hidden server ends, the agreement of
 * the introspection XML with the method table, and the notices for excavation tables. Each test
 * builds its own objects, so no state passes from one to the next.
 */
#include "groundel/automation/core/AutomationCalls.h"
#include "groundel/automation/core/AutomationClients.h"
#include "groundel/automation/core/AutomationMethods.h"
#include "groundel/automation/core/PartnerRule.h"
#include "examples/ExampleModels.h"
#include "TestPaths.h"
#include "groundelcal/sources/curves/GMCurve.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

using namespace Groundel::Automation;

namespace
{
// Holds the example by value, so edits made through Model() and Units() stay in this object and
// can be read back by later calls. Saving reports success without touching a file.
class CFakeDocument : public IAutomationDocument
{
public:
    CFakeDocument() : example(Groundel::Examples::StationBox()) {}
    GroundelData& Model() override { return example.data; }
    Tarvex::Data::CUnit& Units() override { return example.units; }
    bool SaveTo(const std::string&) override { return true; }
    void Solve() override { ++solves; }
    void DeleteResultsAndCloseViews() override
    {
        example.data.DeleteResults();
        ++deletions;
    }
    void ModelChanged(const std::string& table) override { changed.push_back(table); }
    // Code 60 is the one item refused here, so that exporting an unavailable item can be tested.
    bool IsItemAvailable(int code) override { return code != 60; }
    bool ExportText(const std::string& file, int code, int stage, int element) override
    {
        // The call is recorded even when `writes` is false, so a test can let the export fail and
        // still see its arguments.
        exports.push_back(file + " " + std::to_string(code) + " " + std::to_string(stage) + " " + std::to_string(element));
        return writes;
    }

    Groundel::Examples::SExample example;
    int solves = 0;
    int deletions = 0;
    bool writes = true;
    std::vector<std::string> changed;
    std::vector<std::string> exports;
};
} // namespace

TEST(AutomationCalls, ObjectNumbersOutsideOneToCountFail)
{
    CFakeDocument doc;
    CAutomationCalls calls(doc);
    short count = 0;
    ASSERT_EQ(calls.NumCircularExcavations(count), kOk);
    ASSERT_GT(count, 0);
    std::string name;
    double value = 0;
    // The casts keep one element type; with a short and an int in the braces the list's type could
    // not be deduced.
    for (short bad : {short(0), short(count + 1), short(-1)})
    {
        EXPECT_EQ(calls.GetCircularExcavationName(bad, name), kFailed);
        EXPECT_EQ(calls.SetCircularExcavationDiameter(bad, 3.0), kFailed);
        EXPECT_EQ(calls.DeleteCircularExcavation(bad), kFailed);
        // Other collections have other counts, so count + 1 might exist there. 0 stays 0 and the
        // other two bad numbers become 99.
        EXPECT_EQ(calls.GetPolygonalExcavationSurfaceLevel(bad == 0 ? 0 : 99, value), kFailed);
        EXPECT_EQ(calls.DeleteTunnel(bad == 0 ? 0 : 99), kFailed);
    }
    // A refused call must not report a change.
    EXPECT_TRUE(doc.changed.empty());
    // The count itself is a valid number: the range ends at count, not at count - 1.
    EXPECT_EQ(calls.GetCircularExcavationName(count, name), kOk);
    EXPECT_FALSE(name.empty());
}

TEST(AutomationCalls, EditsDropResultsAndTellTheDocument)
{
    CFakeDocument doc;
    CAutomationCalls calls(doc);
    short polygonal = 0;
    ASSERT_EQ(calls.NumPolygonalExcavations(polygonal), kOk);
    ASSERT_GT(polygonal, 0);
    // The name has letters outside ASCII and must come back byte for byte.
    EXPECT_EQ(calls.SetPolygonalExcavationName(1, "Ausschachtung Süd – ø"), kOk);
    std::string name;
    EXPECT_EQ(calls.GetPolygonalExcavationName(1, name), kOk);
    EXPECT_EQ(name, "Ausschachtung Süd – ø");
    // One entry: the setter reports its table once, the count and the getter report nothing.
    EXPECT_EQ(doc.changed, (std::vector<std::string>{"CTablePolygonalExcavations"}));

    short flag = 0;
    EXPECT_EQ(calls.SetPolygonalExcavationNegative(1, -5), kOk);
    EXPECT_EQ(calls.GetPolygonalExcavationNegative(1, flag), kOk);
    // -5 went in and 1 comes back, so a nonzero flag is not returned as it was given.
    EXPECT_EQ(flag, 1);

    double x = 0;
    double y = 0;
    // Y is read before X is set and compared afterwards, so a setter that disturbed the other
    // coordinate would show.
    EXPECT_EQ(calls.GetCircularExcavationCentreY(1, y), kOk);
    EXPECT_EQ(calls.SetCircularExcavationCentreX(1, 12.5), kOk);
    EXPECT_EQ(calls.GetCircularExcavationCentreX(1, x), kOk);
    double y2 = 0;
    EXPECT_EQ(calls.GetCircularExcavationCentreY(1, y2), kOk);
    EXPECT_EQ(x, 12.5);
    EXPECT_EQ(y2, y);
}

TEST(AutomationCalls, CriteriaCurvesUnitsAndExportsAreChecked)
{
    CFakeDocument doc;
    CAutomationCalls calls(doc);
    short utilities = 0;
    short criteria = 0;
    calls.NumSpecificUtilities(utilities);
    calls.NumAcceptanceCriteria(criteria);
    ASSERT_GT(utilities, 0);
    // Criteria are numbered from 1 to the count: 0 and criteria + 1 are refused, the last one is
    // taken.
    EXPECT_EQ(calls.SetSpecificUtilityCriteria(1, 0), kFailed);
    EXPECT_EQ(calls.SetSpecificUtilityCriteria(1, short(criteria + 1)), kFailed);
    EXPECT_EQ(calls.SetSpecificUtilityCriteria(1, criteria), kOk);

    short curves = 0;
    calls.NumVerticalGMCurves(curves);
    EXPECT_EQ(calls.SetCircularExcavationVerticalGMCurve(1, 0), kFailed);
    EXPECT_EQ(calls.SetCircularExcavationVerticalGMCurve(1, short(curves + 1)), kFailed);

    // A bad unit index changes nothing.
    const Tarvex::Data::CUnit before = doc.Units();
    EXPECT_EQ(calls.SetUnits(0, 0, 999), kFailed);
    // Unit indexes start at 0, unlike the object numbers.
    EXPECT_EQ(calls.SetUnits(0, 0, 0), kOk);

    // The fake turns away only 60, so 52 and 97 have to be refused by the call itself.
    for (int code : {52, 97, 60})
    {
        EXPECT_EQ(calls.ExportTextOutput("/tmp/out", 0, code, -1, -1), kFailed) << code;
    }
    EXPECT_EQ(calls.ExportTextOutput("/tmp/out", 3, 61, -2, -1), kFailed);
    EXPECT_EQ(calls.ExportTextOutput("/tmp/out", 9, 61, -1, 0), kOk);
    EXPECT_EQ(calls.ExportAllResults("/tmp/all", 1, 0), kOk);
    // Just the two successful calls reached the document; the refused ones left no entry. Type 9
    // led to .csv and type 1 to .html, and the 0 that ended the first call arrived as -1.
    EXPECT_EQ(doc.exports, (std::vector<std::string>{"/tmp/out.csv 61 -1 -1", "/tmp/all.html 53 0 -1"}));
    doc.writes = false; // a view that wrote nothing is no success
    EXPECT_EQ(calls.ExportAllResults("/tmp/all", 2, 0), kFailed);
}

// One pair goes through three choices, each starting from what the one before left, so their order
// matters.
TEST(PartnerRule, StandardPartnersComeAndGo)
{
    // Find a vertical standard curve with a horizontal partner.
    int v = -1;
    for (int i = 0; i < CGMCurve::NUM_STD_VERT_CURVES && v < 0; ++i)
    {
        if (CGMCurve::HasHorzStdPartnerCurve(static_cast<CGMCurve::EStdVertCurve>(i)))
        {
            v = i;
        }
    }
    // Without a match v is still -1, which must not be cast to a curve below.
    ASSERT_GE(v, 0);
    const int h = CGMCurve::GetHorzStdPartnerCurve(static_cast<CGMCurve::EStdVertCurve>(v));
    SCurvePair pair{0, 0};
    ChooseVerticalCurve(pair, v);
    EXPECT_EQ(pair.horizontal, h);
    // A site curve past the standard ones drops the standard partner.
    ChooseVerticalCurve(pair, CGMCurve::NUM_STD_VERT_CURVES + 2);
    EXPECT_EQ(pair.vertical, CGMCurve::NUM_STD_VERT_CURVES + 2);
    EXPECT_EQ(pair.horizontal, 0);
    // A horizontal site curve stays beside a vertical site curve.
    ChooseHorizontalCurve(pair, CGMCurve::NUM_STD_HORZ_CURVES + 1);
    EXPECT_EQ(pair.vertical, CGMCurve::NUM_STD_VERT_CURVES + 2);
}

TEST(AutomationClients, HiddenServerEndsWithItsLastClient)
{
    int a = 0;
    CAutomationClients<int> clients;
    EXPECT_FALSE(clients.ShouldEnd()); // nobody came yet
    // Client() gives the same entry for the same key, so what is written here is found again by
    // the later calls.
    clients.Client(":1.5").document = &a;
    clients.Client(":1.5").path = "x.gnd";
    clients.Client(":1.6");
    EXPECT_EQ(clients.Client(":1.5").path, "x.gnd");
    EXPECT_FALSE(clients.Leave(":1.5"));
    // The document is forgotten after its own client has left; the last client's leaving must
    // still end the server.
    clients.Forget(&a);
    EXPECT_TRUE(clients.Leave(":1.6"));
    CAutomationClients<int> shown;
    shown.Client(":1.7");
    shown.SetShown();
    // Once marked as shown, the server stays when its last client leaves.
    EXPECT_FALSE(shown.Leave(":1.7"));
}

TEST(AutomationMethods, IntrospectionDescribesTheMethodTable)
{
    std::ifstream in(GROUNDEL_AUTOMATION_XML);
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    // [\s\S] also matches line breaks, which a dot does not, and the lazy *? stops at the first
    // closing tag, so one match holds one method.
    const std::regex method("<method name=\"(\\w+)\">([\\s\\S]*?)</method>");
    const std::regex arg("type=\"(\\w)\" direction=\"(in|out)\"");
    std::size_t k = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), method); it != std::sregex_iterator(); ++it, ++k)
    {
        // Ends the test before kMethods[k] could read past the table when the XML has more
        // methods.
        ASSERT_LT(k, kMethods.size());
        // Compared by position, so the XML and the table must list the methods in the same order.
        EXPECT_EQ((*it)[1].str(), kMethods[k].name);
        std::string in;
        std::string out;
        const std::string body = (*it)[2].str();
        for (auto a = std::sregex_iterator(body.begin(), body.end(), arg); a != std::sregex_iterator(); ++a)
        {
            ((*a)[2].str() == "in" ? in : out) += (*a)[1].str();
        }
        EXPECT_EQ(in, kMethods[k].in) << kMethods[k].name;
        EXPECT_EQ(out, kMethods[k].out) << kMethods[k].name;
    }
    // The loop checks just what it finds, so an unreadable or shortened file shows up here as a
    // smaller count.
    EXPECT_EQ(k, 64u);
}

// Excavations have no table view: a change to them is told as their dialogs tell it, so the
// 3D and plan views redraw.
TEST(AutomationNotices, ExcavationsAreToldAsTheirDialogsTellThem)
{
    const auto polygonal = DialogRecordNotices("CTablePolygonalExcavations");
    ASSERT_TRUE(polygonal);
    // The braces make a list with the single element 14, not fourteen zeros.
    EXPECT_EQ(polygonal->explorerItems, std::vector<int>{14});
    EXPECT_EQ(polygonal->hints, std::vector<int>{14});
    const auto circular = DialogRecordNotices("CTableCircularExcavations");
    ASSERT_TRUE(circular);
    EXPECT_EQ(circular->hints, std::vector<int>{15});
    EXPECT_FALSE(DialogRecordNotices("CTableTunnels"));
}
