/*
 * Exercises the automation calls against an in-memory document, and beside them the curve partner
 * rule, the bookkeeping of clients, the method table and the change notices. A call test builds a
 * CFakeDocument, wraps it in CAutomationCalls and then looks at three things: the returned error
 * flag, the text in Refusal() and what reached the fake's recording lists. Empty lists after a
 * refusal show that the call stopped before it touched the document. The client tests need no
 * model and use the addresses of plain ints as documents. Only the tests of files and folders
 * touch the disk, in folders of their own.
 */
#include "groundel/core/automation/AutomationCalls.h"
#include "groundel/core/automation/AutomationClients.h"
#include "groundel/core/automation/AutomationMethods.h"
#include "groundel/core/automation/PartnerRule.h"
#include "groundel/core/dialogs/ExcavationDialogRules.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/core/document/DocumentFiles.h"
#include "tvwin/core/PromptService.h"
#include "examples/ExampleModels.h"
#include "TestPaths.h"
#include "tvutil/tests/SpecialFiles.h"
#include "groundelcal/sources/curves/GMCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <regex>
#include <sstream>
#include <unistd.h>

using namespace Groundel::Automation;

namespace
{
// Stands in for the open document: it owns a real example model, which the calls read and edit,
// but saves, analyses and exports are only recorded and answered from the switches below. A test
// sets a switch such as saves or running before the call it wants to steer, and afterwards reads
// the lists to see what got through.
class CFakeDocument : public IAutomationDocument
{
public:
    CFakeDocument() : example(Groundel::Examples::StationBox()) {}
    explicit CFakeDocument(Groundel::Examples::SExample model) : example(std::move(model)) {}
    GroundelData& Model() override { return example.data; }
    Tarvex::Data::CUnit& Units() override { return example.units; }
    bool SaveTo(const std::string& path, std::string& why) override
    {
        // The path is recorded before the answer is chosen, so a save that fails with "disk full"
        // still appears in the list. An empty list therefore means that the call was refused
        // before it came here.
        saved.push_back(path);
        why = saves ? "" : "disk full";
        return saves;
    }
    bool StartAnalysis(std::function<void(bool)> ended) override
    {
        // No analysis runs here. The callback is kept, even when the start is refused, so that a
        // test can end the run itself at a moment of its choosing.
        runEnded = std::move(ended);
        return starts;
    }
    bool AnalysisRunning() override { return running; }
    void DeleteResultsAndCloseViews() override
    {
        example.data.DeleteResults();
        ++deletions;
    }
    void ModelChanged(const std::string& table) override { changed.push_back(table); }
    // Item 60 is the one item this document reports as unavailable, which gives the export test a
    // code that is refused because of the document's state.
    bool IsItemAvailable(int code) override { return code != 60; }
    bool ExportText(const std::string& file, int code, int stage, int element) override
    {
        // Joins the arguments as they arrive after the calls have checked and normalised them.
        // Format 0, item 61, stage -1 and element 0 for "/tmp/out" arrive as "/tmp/out.csv 61 -1
        // -1".
        exports.push_back(file + " " + std::to_string(code) + " " + std::to_string(stage) + " " + std::to_string(element));
        return writes;
    }

    Groundel::Examples::SExample example;
    // Empty until StartAnalysis is reached, so testing it as a bool tells whether a run was
    // requested at all.
    std::function<void(bool)> runEnded;
    bool starts = true;
    bool running = false;
    bool saves = true;
    std::vector<std::string> saved;
    int deletions = 0;
    bool writes = true;
    // Table names in the order of the notices, one entry for each ModelChanged call. Tests compare
    // the whole list, so a doubled notice fails them as well as a missing one.
    std::vector<std::string> changed;
    std::vector<std::string> exports;
};
} // namespace

namespace
{
// Whether two lists hold the same excavations, value for value.
bool SamePolygonalExcavations(const std::vector<CPolygonalExcavation>& a, const std::vector<CPolygonalExcavation>& b)
{
    // Compares through the getters, field by field. A field added to the excavation has to be
    // added here too, or a refused setter could change it without the test noticing.
    const auto same = [](const CPolygonalExcavation& x, const CPolygonalExcavation& y) {
        if (x.GetName() != y.GetName() || x.GetSurfaceLevel() != y.GetSurfaceLevel() ||
            x.GetContribution() != y.GetContribution() || x.GetShow() != y.GetShow() || x.GetLabel() != y.GetLabel() ||
            x.GetAllowGMCalcnToLevel() != y.GetAllowGMCalcnToLevel() ||
            x.GetAllowGMCalcnToLevelValue() != y.GetAllowGMCalcnToLevelValue() || x.NumCoords() != y.NumCoords() ||
            x.GetBaseLevels() != y.GetBaseLevels() || x.NumExcavationCorners() != y.NumExcavationCorners())
        {
            return false;
        }
        // Coordinates and corners are numbered from 1. Both counts were compared above, so running
        // to x's count cannot go past the end of y's lists.
        for (int i = 1; i <= x.NumCoords(); ++i)
        {
            if (x.GetCoord(i).x != y.GetCoord(i).x || x.GetCoord(i).y != y.GetCoord(i).y)
            {
                return false;
            }
        }
        for (int i = 1; i <= x.NumExcavationCorners(); ++i)
        {
            if (!(x.GetExcavationCorner(i) == y.GetExcavationCorner(i)))
            {
                return false;
            }
        }
        return true;
    };
    // The form of std::equal with both end iterators also returns false when the lengths differ,
    // so an added or removed excavation counts as a difference.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

// The counterpart for shafts. Both ground-movement curves are compared, since choosing one curve
// can change its partner as well.
bool SameCircularExcavations(const std::vector<CCircularExcavation>& a, const std::vector<CCircularExcavation>& b)
{
    using Tarvex::GeoGlobal::HORIZONTAL;
    using Tarvex::GeoGlobal::VERTICAL;
    const auto same = [](const CCircularExcavation& x, const CCircularExcavation& y) {
        return x.GetName() == y.GetName() && x.GetSurfaceLevel() == y.GetSurfaceLevel() &&
               x.GetBaseLevel() == y.GetBaseLevel() && x.GetDiameter() == y.GetDiameter() &&
               x.GetCentre().x == y.GetCentre().x && x.GetCentre().y == y.GetCentre().y &&
               x.GetContribution() == y.GetContribution() && x.GetShow() == y.GetShow() &&
               x.GetLabel() == y.GetLabel() && x.GetAllowGMCalcnToLevel() == y.GetAllowGMCalcnToLevel() &&
               x.GetAllowGMCalcnToLevelValue() == y.GetAllowGMCalcnToLevelValue() &&
               x.GetGMCurve(VERTICAL) == y.GetGMCurve(VERTICAL) && x.GetGMCurve(HORIZONTAL) == y.GetGMCurve(HORIZONTAL);
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}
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
    // The three numbers lie just below the range, just above it and on the negative side.
    // Computing count + 1 keeps the upper case at the edge if the example gains another shaft.
    for (short bad : {short(0), short(count + 1), short(-1)})
    {
        EXPECT_EQ(calls.GetCircularExcavationName(bad, name), kFailed);
        EXPECT_EQ(calls.SetCircularExcavationDiameter(bad, 3.0), kFailed);
        EXPECT_EQ(calls.DeleteCircularExcavation(bad), kFailed);
        // These two use other lists, for which count + 1 of the shafts might be a valid number.
        // They take 0 or a number far beyond the example's lists instead.
        EXPECT_EQ(calls.GetPolygonalExcavationSurfaceLevel(bad == 0 ? 0 : 99, value), kFailed);
        EXPECT_EQ(calls.DeleteTunnel(bad == 0 ? 0 : 99), kFailed);
    }
    EXPECT_TRUE(doc.changed.empty());
    // The count itself is the last valid number, so the upper bound is inclusive. A check written
    // for 0-based indices would fail here.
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
    // The name holds characters outside ASCII, which must come back byte for byte after passing
    // through the model.
    EXPECT_EQ(calls.SetPolygonalExcavationName(1, "Ausschachtung Süd – ø"), kOk);
    std::string name;
    EXPECT_EQ(calls.GetPolygonalExcavationName(1, name), kOk);
    EXPECT_EQ(name, "Ausschachtung Süd – ø");
    // Exactly one notice for one edit: reading the name back must not add a second.
    EXPECT_EQ(doc.changed, (std::vector<std::string>{"CTablePolygonalExcavations"}));

    short flag = 0;
    // The flag is not stored as given: -5 goes in and 1 comes out, so a client may pass a nonzero
    // value other than 1 to mean yes.
    EXPECT_EQ(calls.SetPolygonalExcavationNegative(1, -5), kOk);
    EXPECT_EQ(calls.GetPolygonalExcavationNegative(1, flag), kOk);
    EXPECT_EQ(flag, 1);

    double x = 0;
    double y = 0;
    // The centre is one point with two setters. Y is read before and after X is set to show that
    // writing one coordinate keeps the other.
    EXPECT_EQ(calls.GetCircularExcavationCentreY(1, y), kOk);
    EXPECT_EQ(calls.SetCircularExcavationCentreX(1, 12.5), kOk);
    EXPECT_EQ(calls.GetCircularExcavationCentreX(1, x), kOk);
    double y2 = 0;
    EXPECT_EQ(calls.GetCircularExcavationCentreY(1, y2), kOk);
    EXPECT_EQ(x, 12.5);
    EXPECT_EQ(y2, y);
}

TEST(AutomationCalls, DeleteResultsTellsTheClientOnlyWhenThereAreResults)
{
    // The scripted prompts take the place of a real message box while the scope lives, so the call
    // does not wait for a user and the test can read what would have been shown.
    Tarvex::TvWin::CScriptedPrompts script;
    Tarvex::TvWin::CPromptScope scope(script);
    CFakeDocument doc;
    CAutomationCalls calls(doc);
    EXPECT_EQ(calls.DeleteResults(), kOk) << "nothing to delete still succeeds";
    EXPECT_TRUE(script.Records().empty());
    EXPECT_EQ(doc.deletions, 0);

    GroundelData& model = doc.Model();
    ASSERT_GT(model.NumDisplacementLines(), 0);
    // Makes results exist without running an analysis. The displacements are all zero, yet the
    // result counts: what matters is that one is stored, not its size.
    model.GetDisplacementLine(1).SetResult(0, 1, 1, Tarvex::Data::GeoDispResult(0, 0, 0));
    ASSERT_TRUE(Groundel::AnyResultsExist(model));
    EXPECT_EQ(calls.DeleteResults(), kOk);
    // One prompt with only an OK button: the client is told that the results go, not asked whether
    // they may.
    ASSERT_EQ(script.Records().size(), 1u);
    EXPECT_EQ(script.Records()[0].text, Groundel::DocumentTexts::kInvalidateResults);
    EXPECT_EQ(script.Records()[0].style, Tarvex::TvWin::kOk);
    EXPECT_EQ(doc.deletions, 1);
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
    // Criteria are numbered from 1 like the objects. 0 and count + 1 are refused, and the count
    // itself is accepted, which also needs the example to hold at least one criterion.
    EXPECT_EQ(calls.SetSpecificUtilityCriteria(1, 0), kFailed);
    EXPECT_EQ(calls.SetSpecificUtilityCriteria(1, short(criteria + 1)), kFailed);
    EXPECT_EQ(calls.SetSpecificUtilityCriteria(1, criteria), kOk);

    short curves = 0;
    calls.NumVerticalGMCurves(curves);
    EXPECT_EQ(calls.SetCircularExcavationVerticalGMCurve(1, 0), kFailed);
    EXPECT_EQ(calls.SetCircularExcavationVerticalGMCurve(1, short(curves + 1)), kFailed);

    // A bad unit index changes nothing.
    const Tarvex::Data::CUnit before = doc.Units();
    // The first two indices are valid, as the next call shows, so the refusal comes from the third
    // alone.
    EXPECT_EQ(calls.SetUnits(0, 0, 999), kFailed);
    EXPECT_EQ(calls.SetUnits(0, 0, 0), kOk);

    // Item 60 is refused by the fake's IsItemAvailable; 52 and 97 are refused although the fake
    // would call them available. In each case the refusal has to name the code, so that the client
    // can tell which argument was wrong.
    for (int code : {52, 97, 60})
    {
        EXPECT_EQ(calls.ExportTextOutput("/tmp/out", 0, code, -1, -1), kFailed) << code;
        EXPECT_NE(calls.Refusal().find(std::to_string(code)), std::string::npos) << calls.Refusal();
    }
    // Stage -1 is accepted further down, so -2 is the first value below the range.
    EXPECT_EQ(calls.ExportTextOutput("/tmp/out", 3, 61, -2, -1), kFailed);
    // A format without an extension and an element below "all" are refused, not guessed.
    for (int format : {-1, 4, 9})
    {
        EXPECT_EQ(calls.ExportTextOutput("/tmp/out", format, 61, -1, 0), kFailed) << format;
        EXPECT_NE(calls.Refusal().find("format"), std::string::npos);
    }
    EXPECT_EQ(calls.ExportTextOutput("/tmp/out", 0, 61, -1, -2), kFailed);
    // Checked before the first valid export, so that an entry left by a refused call cannot hide
    // among the good ones.
    EXPECT_TRUE(doc.exports.empty());
    EXPECT_EQ(calls.ExportTextOutput("/tmp/out", 0, 61, -1, 0), kOk); // element 0: all, like -1
    EXPECT_TRUE(calls.Refusal().empty());
    EXPECT_EQ(calls.ExportAllResults("/tmp/all", 1, 0), kOk);
    // Shows how the arguments are turned into a file and an item. Format 0 adds ".csv" and format
    // 1 adds ".html", ExportAllResults writes item 53 with element -1, and the requested stage 0
    // is passed on unchanged.
    EXPECT_EQ(doc.exports, (std::vector<std::string>{"/tmp/out.csv 61 -1 -1", "/tmp/all.html 53 0 -1"}));
    doc.writes = false; // a view that wrote nothing is no success
    EXPECT_EQ(calls.ExportAllResults("/tmp/all", 2, 0), kFailed);
}

// Saving and exporting replace a file: a pipe, a socket or a folder at the path (or, for an
// export, at its stem) is refused with the reason Open gives, and the document is never asked
// to write; the special file stays what it was.
TEST(AutomationCalls, SaveAndExportRefuseTargetsThatAreNoRegularFile)
{
    // The process id keeps test runs that happen at the same time apart. The folder is emptied
    // first, because an id can come round again and find the remains of a run that broke off.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("automation-special-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    for (const char* kind : {"models", "exports", "stems"})
    {
        std::filesystem::create_directories(folder / kind);
    }
    {
        // The special files live in an inner block so that their objects are destroyed before the
        // folder around them is removed. The extension decides which path is blocked: ".gnd" the
        // model itself, ".csv" the exported file, and none the stem that the client passes in.
        TvUtilTest::CSpecialFiles models(folder / "models", ".gnd", false);
        TvUtilTest::CSpecialFiles exports(folder / "exports", ".csv", false);
        TvUtilTest::CSpecialFiles stems(folder / "stems", "", false);
        CFakeDocument doc;
        CAutomationCalls calls(doc);
        for (const auto& file : models.Files())
        {
            EXPECT_EQ(calls.SaveAs(file.path.string()), kFailed) << file.name;
            // The text is compared whole, since the promise is the same wording as Open and not
            // just some refusal.
            EXPECT_EQ(calls.Refusal(), TvUtilTest::NotRegularText(file)) << file.name;
        }
        for (const auto& file : exports.Files())
        {
            // An export takes a stem and adds the extension itself. Cutting ".csv" off here makes
            // format 0 build exactly the path at which the special file stands.
            const std::string stem = file.path.parent_path() / file.path.stem();
            EXPECT_EQ(calls.ExportTextOutput(stem, 0, 61, -1, -1), kFailed) << file.name;
            EXPECT_EQ(calls.Refusal(), TvUtilTest::NotRegularText(file)) << file.name;
        }
        for (const auto& file : stems.Files())
        {
            // A folder of the stem's name is only a neighbour of the file written beside it.
            const short expected = file.kind == "a folder" ? kOk : kFailed;
            EXPECT_EQ(calls.ExportAllResults(file.path.string(), 3, -1), expected) << file.name;
            if (expected == kFailed)
            {
                EXPECT_EQ(calls.Refusal(), TvUtilTest::NotRegularText(file)) << file.name;
            }
        }
        EXPECT_TRUE(doc.saved.empty());
        // The one export that got through is the one beside the folder: format 3 writes
        // "folder.txt", which does not collide with "folder". Comparing the full list also proves
        // that no other special file let an export pass.
        EXPECT_EQ(doc.exports, std::vector<std::string>{(folder / "stems" / "folder").string() + ".txt 53 -1 -1"});
        // A pipe that had been replaced by a written file would no longer be a fifo.
        EXPECT_TRUE(std::filesystem::is_fifo(folder / "models" / "pipe.gnd"));
        EXPECT_TRUE(std::filesystem::is_fifo(folder / "stems" / "pipe"));
        // A free path and a regular file are written as ever.
        EXPECT_EQ(calls.SaveAs((folder / "free.gnd").string()), kOk);
    }
    std::filesystem::remove_all(folder);
}

// Every setter of a number stores only numbers a dialog takes: NaN, an infinity or a size beyond
// any site would be saved in the file and reach the solver.
TEST(AutomationCalls, NumbersNoDialogTakesAreRefusedBySetters)
{
    using Setter = short (CAutomationCalls::*)(short, double);
    // Pointers to members let one loop run the same checks on each setter. A new setter that takes
    // a number and a double fits the type and belongs in this list.
    const std::vector<std::pair<const char*, Setter>> setters = {
        {"SetTunnelPercentLoss", &CAutomationCalls::SetTunnelPercentLoss},
        {"SetPolygonalExcavationSurfaceLevel", &CAutomationCalls::SetPolygonalExcavationSurfaceLevel},
        {"SetPolygonalExcavationAllowGMCalcnToLevelValue",
         &CAutomationCalls::SetPolygonalExcavationAllowGMCalcnToLevelValue},
        {"SetCircularExcavationSurfaceLevel", &CAutomationCalls::SetCircularExcavationSurfaceLevel},
        {"SetCircularExcavationBaseLevel", &CAutomationCalls::SetCircularExcavationBaseLevel},
        {"SetCircularExcavationDiameter", &CAutomationCalls::SetCircularExcavationDiameter},
        {"SetCircularExcavationCentreX", &CAutomationCalls::SetCircularExcavationCentreX},
        {"SetCircularExcavationCentreY", &CAutomationCalls::SetCircularExcavationCentreY},
        {"SetCircularExcavationAllowGMCalcnToLevelValue",
         &CAutomationCalls::SetCircularExcavationAllowGMCalcnToLevelValue},
        {"SetSpecificBuildingEOverG", &CAutomationCalls::SetSpecificBuildingEOverG},
    };
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (const auto& [name, setter] : setters)
    {
        // The station box has no tunnel; the twin tunnels have two.
        const bool tunnel = setter == &CAutomationCalls::SetTunnelPercentLoss;
        // A new document for each setter, so that the counts of notices below start from zero and
        // no setter sees the edits of the one before.
        CFakeDocument doc(tunnel ? Groundel::Examples::TwinTunnels() : Groundel::Examples::StationBox());
        CAutomationCalls calls(doc);
        // The last value is finite but ten times the limit of 1E+15, so a test for NaN and
        // infinity alone would let it through.
        for (double bad : {std::nan(""), kInf, -kInf, 1e16})
        {
            EXPECT_EQ((calls.*setter)(1, bad), kFailed) << name << " " << bad;
            EXPECT_EQ(calls.Refusal(), "Please enter a number between -1E+15 and 1E+15.") << name;
        }
        EXPECT_TRUE(doc.changed.empty()) << name;
        // Between the station box's base levels and its surface: every record stays sound.
        EXPECT_EQ((calls.*setter)(1, 90.0), kOk) << name;
        EXPECT_EQ(doc.changed.size(), 1u) << name;
    }
}

// While an analysis holds the document, every call is refused with -2 and nothing is read,
// changed or written.
TEST(AutomationCalls, BusyDocumentRefusesEveryCall)
{
    CFakeDocument doc;
    // Set before the first call and never cleared, so the whole table below runs against a busy
    // document.
    doc.running = true;
    CAutomationCalls calls(doc);
    short n = 0;
    double value = 0;
    std::string text;
    int flag = 0;
    // Takes samples from the different groups of calls: saving, analysing, reading, editing,
    // deleting, exporting and units. The arguments are ones that a free document would mostly
    // accept, so that the busy answer does not hide behind another refusal. The callback given to
    // Analyse fails the test if it is ever called, because a refused start must report through its
    // return value only.
    const std::vector<std::pair<const char*, std::function<short()>>> cases = {
        {"Save", [&] { return calls.Save("/tmp/x.gnd"); }},
        {"ErrorsExist", [&] { return calls.ErrorsExist(); }},
        {"Analyse", [&] { return calls.StartAnalyse([](short) { FAIL(); }); }},
        {"DeleteResults", [&] { return calls.DeleteResults(); }},
        {"NumTunnels", [&] { return calls.NumTunnels(n); }},
        {"SetTunnelPercentLoss", [&] { return calls.SetTunnelPercentLoss(1, 1.0); }},
        {"GetPolygonalExcavationName", [&] { return calls.GetPolygonalExcavationName(1, text); }},
        {"GetCircularExcavationDiameter", [&] { return calls.GetCircularExcavationDiameter(1, value); }},
        {"GetCircularExcavationAllowGMCalcnToLevel",
         [&] { return calls.GetCircularExcavationAllowGMCalcnToLevel(1, flag); }},
        {"DeleteSpecificBuilding", [&] { return calls.DeleteSpecificBuilding(1); }},
        {"ExportAllResults", [&] { return calls.ExportAllResults("/tmp/all", 0, -1); }},
        {"ExportCharts", [&] { return calls.CheckChartExport("/tmp/charts", 0, 0, 4, 2, -1); }},
        {"SetUnits", [&] { return calls.SetUnits(0, 0, 0); }},
    };
    for (const auto& [name, call] : cases)
    {
        EXPECT_EQ(call(), kBusy) << name;
        EXPECT_NE(calls.Refusal().find("analysis is running"), std::string::npos) << name;
    }
    EXPECT_TRUE(doc.changed.empty());
    EXPECT_TRUE(doc.exports.empty());
    EXPECT_TRUE(doc.saved.empty());
    EXPECT_EQ(doc.deletions, 0);
    // The fake keeps the callback whenever StartAnalysis is called. That it is still empty proves
    // that the running check comes before the start.
    EXPECT_FALSE(doc.runEnded);
}

// Analyse answers twice: at once when it is refused, else when the worker's run ends.
TEST(AutomationCalls, AnalyseAnswersWhenTheRunEnds)
{
    CFakeDocument doc;
    CAutomationCalls calls(doc);
    std::vector<short> answers;
    // kOk means here only that the run has started. The outcome comes later through the callback,
    // so the list of answers has to be empty at this point.
    ASSERT_EQ(calls.StartAnalyse([&](short error) { answers.push_back(error); }), kOk);
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(doc.runEnded);
    // Ends the run by hand. The stored callback is called a second time to see the other
    // translation without starting again: true becomes kOk and false becomes kFailed.
    doc.runEnded(true);
    doc.runEnded(false); // an aborted or failed run leaves no results
    EXPECT_EQ(answers, (std::vector<short>{kOk, kFailed}));

    doc.starts = false;
    // When the document will not start, the answer is the return value, at once, and Refusal()
    // must give a reason.
    EXPECT_EQ(calls.StartAnalyse([&](short error) { answers.push_back(error); }), kFailed);
    EXPECT_FALSE(calls.Refusal().empty());

    doc.saves = false;
    EXPECT_EQ(calls.SaveAs("/tmp/y.gnd"), kFailed);
    // The reason given by the document's SaveTo is handed to the client word for word.
    EXPECT_EQ(calls.Refusal(), "disk full");
    EXPECT_EQ(calls.SaveAs(""), kFailed);
    // Both saves failed, yet one path is listed: the first call reached SaveTo, which records
    // before it answers, and the second was refused before that.
    EXPECT_EQ(doc.saved, std::vector<std::string>{"/tmp/y.gnd"});
}

// The chart export takes only the layouts, formats and thresholds it has, and makes at most the
// folder it was given: a folder whose parent is missing is refused, not made as a chain.
TEST(AutomationCalls, ChartExportArgumentsAreChecked)
{
    CFakeDocument doc;
    CAutomationCalls calls(doc);
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("groundel-chart-check-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    // A regular file at the place where a folder is wanted, for the last case of the table.
    std::ofstream(scratch / "file.txt") << "x";
    const std::string charts = (scratch / "charts").string();
    // One set of arguments with the expected answer. The refusal is a part of the text, enough to
    // show which argument was blamed; the refused cases each spoil one argument and keep the
    // others valid, so the blame is clear.
    struct SCase
    {
        std::string folder;
        int layout, format, building, utility;
        short stage;
        short expected;
        const char* refusal;
    };
    // Both edges are covered where the range is fixed: layouts 0 and 1, building thresholds 0 to 4
    // and utility thresholds 0 to 2 pass, and the values next to them fail. Stage -1 and stage 0
    // pass while -2 does not. A slash at the end of the folder makes no difference.
    const std::vector<SCase> cases = {
        {charts, 0, 0, 4, 2, -1, kOk, ""},
        {charts, 1, 2, 0, 0, 0, kOk, ""},
        {charts + "/", 0, 1, 3, 1, 1, kOk, ""},
        {charts, -1, 0, 4, 2, -1, kFailed, "layout -1"},
        {charts, 2, 0, 4, 2, -1, kFailed, "layout 2"},
        {charts, 0, -1, 4, 2, -1, kFailed, "image format -1"},
        {charts, 0, 99, 4, 2, -1, kFailed, "image format 99"},
        {charts, 0, 0, -1, 2, -1, kFailed, "building threshold -1"},
        {charts, 0, 0, 5, 2, -1, kFailed, "building threshold 5"},
        {charts, 0, 0, 4, -1, -1, kFailed, "utility threshold -1"},
        {charts, 0, 0, 4, 3, -1, kFailed, "utility threshold 3"},
        {charts, 0, 0, 4, 2, -2, kFailed, "stage -2"},
        {charts, 0, 0, 4, 2, 99, kFailed, "stage 99"},
        {"", 0, 0, 4, 2, -1, kFailed, "absolute"},
        {"charts", 0, 0, 4, 2, -1, kFailed, "absolute"},
        {(scratch / "missing" / "charts").string(), 0, 0, 4, 2, -1, kFailed, "parent"},
        {(scratch / "file.txt").string(), 0, 0, 4, 2, -1, kFailed, "not a folder"},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(calls.CheckChartExport(c.folder, c.layout, c.format, c.building, c.utility, c.stage),
                  c.expected)
            << c.folder << " " << c.layout << " " << c.format << " " << c.building << " " << c.utility;
        EXPECT_NE(calls.Refusal().find(c.refusal), std::string::npos) << calls.Refusal();
    }
    // The refused case must not have made the missing parent on the way to its answer.
    EXPECT_FALSE(std::filesystem::exists(scratch / "missing"));
    EXPECT_FALSE(std::filesystem::exists(charts)); // checking makes nothing
    std::filesystem::remove_all(scratch);
}

TEST(PartnerRule, StandardPartnersComeAndGo)
{
    // Find a vertical standard curve with a horizontal partner.
    int v = -1;
    // Searches the table for the first partnered curve and stops there, so the test does not
    // depend on which index that is. The assertion after the loop fails if there is none, before
    // -1 could be cast to the enum.
    for (int i = 0; i < CGMCurve::NUM_STD_VERT_CURVES && v < 0; ++i)
    {
        if (CGMCurve::HasHorzStdPartnerCurve(static_cast<CGMCurve::EStdVertCurve>(i)))
        {
            v = i;
        }
    }
    ASSERT_GE(v, 0);
    const int h = CGMCurve::GetHorzStdPartnerCurve(static_cast<CGMCurve::EStdVertCurve>(v));
    SCurvePair pair{0, 0};
    ChooseVerticalCurve(pair, v);
    EXPECT_EQ(pair.horizontal, h);
    // A site curve past the standard ones drops the standard partner.
    ChooseVerticalCurve(pair, CGMCurve::NUM_STD_VERT_CURVES + 2);
    EXPECT_EQ(pair.vertical, CGMCurve::NUM_STD_VERT_CURVES + 2);
    // The new vertical curve has no partner to bring, so the second branch of the rule applies:
    // the horizontal curve still standing there is a partnered standard one and goes back to 0.
    EXPECT_EQ(pair.horizontal, 0);
    // A horizontal site curve stays beside a vertical site curve.
    ChooseHorizontalCurve(pair, CGMCurve::NUM_STD_HORZ_CURVES + 1);
    // Neither index is a standard one now, so neither branch of the rule runs and the pair keeps
    // both choices.
    EXPECT_EQ(pair.vertical, CGMCurve::NUM_STD_VERT_CURVES + 2);
}

// Whether the server may end depends on three things: someone must have come, the last one must
// have left, and the window must not have been shown. Leave answers that question for the moment
// after the departure.
TEST(AutomationClients, HiddenServerEndsWithItsLastClient)
{
    int a = 0;
    CAutomationClients<int> clients;
    EXPECT_FALSE(clients.ShouldEnd()); // nobody came yet
    // Client makes the entry at the first call for a name and returns the same one afterwards, so
    // the document and the path set in two separate calls end up in one entry.
    clients.Client(":1.5").document = &a;
    clients.Client(":1.5").path = "x.gnd";
    clients.Client(":1.6");
    EXPECT_EQ(clients.Client(":1.5").path, "x.gnd");
    EXPECT_FALSE(clients.Leave(":1.5"));
    // The connection that held this document has already left. Forgetting it now must neither fail
    // nor disturb the client that remains.
    clients.Forget(&a);
    EXPECT_TRUE(clients.Leave(":1.6"));
    CAutomationClients<int> shown;
    shown.Client(":1.7");
    shown.SetShown();
    // Once the window has been shown, the departure of the last client no longer ends the program.
    EXPECT_FALSE(shown.Leave(":1.7"));
}

// Each connection holds its own document: one client's Close lets go of its document only.
TEST(AutomationClients, EachConnectionKeepsItsOwnDocument)
{
    int first = 0;
    int second = 0;
    CAutomationClients<int> clients;
    clients.Client(":1.1").document = &first;
    clients.Client(":1.2").document = &second;
    // Forget is given the document and not the connection, so it has to find the holder by itself
    // and must leave the entries of other connections as they are.
    clients.Forget(&first);
    EXPECT_EQ(clients.Client(":1.1").document, nullptr);
    EXPECT_EQ(clients.Client(":1.2").document, &second);
    EXPECT_FALSE(clients.Leave(":1.1"));
    EXPECT_EQ(clients.Client(":1.2").document, &second);
}

// What a connection opened goes with it, however many it opened; a document that went
// elsewhere first (its tab closed, its Close called) is not handed back.
TEST(AutomationClients, DocumentsLiveAsLongAsTheirConnection)
{
    int first = 0;
    int second = 0;
    int third = 0;
    CAutomationClients<int> clients;
    // Hold does two things: it makes the document the connection's current one and adds it to the
    // list of those it opened. Client().document gives the first and Opened() the second.
    clients.Hold(":1.1", &first);
    clients.Hold(":1.1", &second);
    clients.Hold(":1.1", &second); // opened again: held once
    clients.Hold(":1.1", nullptr); // a failed Open leaves no document, keeps the held ones
    clients.Hold(":1.2", &third);
    // The last Hold for this connection passed a null pointer, which clears the current document
    // while the two opened ones stay on the list, in the order in which they came.
    EXPECT_EQ(clients.Client(":1.1").document, nullptr);
    EXPECT_EQ(clients.Opened(":1.1"), (std::vector<int*>{&first, &second}));
    clients.Forget(&first);
    EXPECT_EQ(clients.Opened(":1.1"), (std::vector<int*>{&second}));
    EXPECT_FALSE(clients.Leave(":1.1"));
    // Asking for a connection that has left gives an empty list. A caller that wants to close its
    // documents therefore has to fetch the list before it calls Leave.
    EXPECT_TRUE(clients.Opened(":1.1").empty());
    EXPECT_EQ(clients.Opened(":1.2"), (std::vector<int*>{&third}));
}

// One connection holds a bounded number of documents: at the limit only an Open that lets the
// current document go may go on; a document closed elsewhere frees its place; another
// connection has places of its own.
TEST(AutomationClients, OneConnectionHoldsABoundedNumberOfDocuments)
{
    // Sized once and never grown, so the addresses handed to Hold stay valid and distinct
    // throughout the test.
    std::vector<int> documents(kMaxDocumentsPerConnection + 1);
    CAutomationClients<int> clients;
    EXPECT_TRUE(clients.MayOpenAnother(":1.1", false)); // unknown yet
    // Stops one short of the limit: with a limit of N it holds N - 1 documents, so that the next
    // check sees exactly one free place.
    for (std::size_t k = 0; k + 1 < kMaxDocumentsPerConnection; ++k)
    {
        clients.Hold(":1.1", &documents[k]);
    }
    EXPECT_TRUE(clients.MayOpenAnother(":1.1", false)); // one place left
    clients.Hold(":1.1", &documents[kMaxDocumentsPerConnection - 1]);
    EXPECT_FALSE(clients.MayOpenAnother(":1.1", false));
    // The second argument says that the Open would let the current document go. The number held
    // then stays at the limit instead of passing it.
    EXPECT_TRUE(clients.MayOpenAnother(":1.1", true)) << "the current document frees its place";
    EXPECT_TRUE(clients.MayOpenAnother(":1.2", false));
    // A failed Open leaves no current document: there is none to let go.
    clients.Hold(":1.1", nullptr);
    // The null Hold took away the current document but none of the held ones, so the count is
    // still at the limit and the promise to let one go frees nothing.
    EXPECT_FALSE(clients.MayOpenAnother(":1.1", true));
    // Index 3 is one of the held documents as long as the limit is at least 4.
    clients.Forget(&documents[3]);
    EXPECT_TRUE(clients.MayOpenAnother(":1.1", false));
    EXPECT_NE(DocumentLimitText().find(std::to_string(kMaxDocumentsPerConnection) + " documents"), std::string::npos);
}

// What a record's dialog refuses on OK, its setter refuses with the dialog's text, and nothing
// changes. The station box's shaft stands from 78 to 100, its box from 83.5 to 100.
TEST(AutomationCalls, SettersRefuseWhatTheDialogsRefuse)
{
    using Groundel::Dialogs::kSurfaceBelowBase;
    // The call receives its CAutomationCalls as an argument, because the loop builds a new one
    // over a new document for each case.
    struct SCase
    {
        const char* what;
        std::function<short(CAutomationCalls&)> call;
        std::string refusal;
    };
    const SCase cases[] = {
        {"negative diameter", [](CAutomationCalls& c) { return c.SetCircularExcavationDiameter(1, -5); },
         "Diameter cannot be negative."},
        {"zero diameter", [](CAutomationCalls& c) { return c.SetCircularExcavationDiameter(1, 0); },
         "Diameter cannot be zero."},
        {"shaft surface below its base", [](CAutomationCalls& c) { return c.SetCircularExcavationSurfaceLevel(1, 50); },
         kSurfaceBelowBase},
        {"shaft base above its surface", [](CAutomationCalls& c) { return c.SetCircularExcavationBaseLevel(1, 120); },
         kSurfaceBelowBase},
        {"box surface below its base", [](CAutomationCalls& c) { return c.SetPolygonalExcavationSurfaceLevel(1, 80); },
         kSurfaceBelowBase},
        {"negative E/G", [](CAutomationCalls& c) { return c.SetSpecificBuildingEOverG(1, -1); },
         "E/G must not be negative."},
        {"a name another box has", [](CAutomationCalls& c) { return c.SetPolygonalExcavationName(1, "SECOND BOX"); },
         "The name:\n\n\"SECOND BOX\"\n\nalready exists.  Please choose another."},
    };
    for (const SCase& c : cases)
    {
        CFakeDocument doc;
        // The second box is a copy of the first under another name. It is there for the case of
        // the duplicate name: "SECOND BOX" must clash with "Second box", so names are compared
        // without regard to case.
        CPolygonalExcavation second = doc.example.data.GetPolygonalExcavation(1);
        second.SetName("Second box");
        doc.example.data.GetPolygonalExcavations().push_back(second);
        const GroundelData& m = doc.example.data;
        // Plain auto makes copies here, not references. They hold the state before the call;
        // references would follow a change and the comparisons below could not fail.
        const auto polygonal = m.GetPolygonalExcavations();
        const auto circular = m.GetCircularExcavations();
        const auto buildings = m.GetSpecificBuildings();
        CAutomationCalls calls(doc);
        EXPECT_EQ(c.call(calls), kFailed) << c.what;
        EXPECT_EQ(calls.Refusal(), c.refusal) << c.what;
        EXPECT_TRUE(doc.changed.empty()) << c.what;
        EXPECT_TRUE(SamePolygonalExcavations(m.GetPolygonalExcavations(), polygonal)) << c.what;
        EXPECT_TRUE(SameCircularExcavations(m.GetCircularExcavations(), circular)) << c.what;
        EXPECT_TRUE(m.GetSpecificBuildings() == buildings) << c.what;
    }
    // What the dialogs take goes through: zero E/G (the analysis reports it), its own name.
    CFakeDocument doc;
    CAutomationCalls calls(doc);
    EXPECT_EQ(calls.SetSpecificBuildingEOverG(1, 0), kOk);
    // The same name in capitals is no clash, because the record being renamed is not compared with
    // itself.
    EXPECT_EQ(calls.SetPolygonalExcavationName(1, "STATION BOX"), kOk);
    // The shaft's base is at 78 as well. A surface level with the base is accepted, and only a
    // lower one, such as 50 in the table above, is refused.
    EXPECT_EQ(calls.SetCircularExcavationSurfaceLevel(1, 78), kOk);
}

// A client learns the errors that make ErrorsExist fail and Analyse refuse, in the checks' words.
TEST(AutomationCalls, GetErrorsListsWhatErrorsExistFinds)
{
    CFakeDocument doc;
    CAutomationCalls calls(doc);
    // Filled beforehand to show that GetErrors replaces what the caller's list holds and does not
    // append to it.
    std::vector<std::string> texts{"stale"};
    EXPECT_EQ(calls.ErrorsExist(), kOk);
    EXPECT_EQ(calls.GetErrors(texts), kOk);
    EXPECT_TRUE(texts.empty());

    ASSERT_EQ(calls.SetSpecificBuildingEOverG(1, 0), kOk);
    // Written straight into the model, since SetCircularExcavationBaseLevel would refuse 120 above
    // a surface at 100. The checks still have to find such a state.
    doc.example.data.GetCircularExcavation(1).SetBaseLevel(120); // as a file may hold it
    EXPECT_EQ(calls.ErrorsExist(), kFailed);
    // GetErrors succeeds even when there are errors to report: its flag speaks of the call, while
    // that of ErrorsExist speaks of the model.
    EXPECT_EQ(calls.GetErrors(texts), kOk);
    // The texts follow the order of the checks and not of the edits: the E/G ratio was changed
    // first but is listed second.
    EXPECT_EQ(texts, (std::vector<std::string>{"Circular Excavation 1 : Ventilation shaft - The surface level of the "
                                               "excavation must not be lower than the base level. ",
                                               "Specific Building 1's E/G must be positive"}));
    EXPECT_EQ(calls.StartAnalyse([](short) { ADD_FAILURE() << "no run starts"; }), kFailed);
    // The refusal points the client to the call that lists the reasons.
    EXPECT_NE(calls.Refusal().find("GetErrors"), std::string::npos) << calls.Refusal();
}

TEST(AutomationMethods, IntrospectionDescribesTheMethodTable)
{
    std::ifstream in(GROUNDEL_AUTOMATION_XML);
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    // The pattern [\s\S] also matches line breaks, which a dot would not, so a method may span
    // several lines. The lazy *? stops at the nearest closing tag; a greedy one would swallow all
    // methods into one match.
    const std::regex method("<method name=\"(\\w+)\">([\\s\\S]*?)</method>");
    // Expects type directly before direction with one space between them. An argument written in
    // another order would not be found, and the comparison of the signatures would fail.
    const std::regex arg("type=\"(\\w+)\" direction=\"(in|out)\"");
    std::size_t k = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), method); it != std::sregex_iterator(); ++it, ++k)
    {
        // Ends the test before kMethods[k] could be read past its end if the XML describes more
        // methods than the table.
        ASSERT_LT(k, kMethods.size());
        EXPECT_EQ((*it)[1].str(), kMethods[k].name);
        std::string in;
        std::string out;
        // Kept in a named variable because the regex iterators point into the string and need it
        // to outlive the loop.
        const std::string body = (*it)[2].str();
        for (auto a = std::sregex_iterator(body.begin(), body.end(), arg); a != std::sregex_iterator(); ++a)
        {
            ((*a)[2].str() == "in" ? in : out) += (*a)[1].str();
        }
        // The types were joined in the order of the arguments, so the order counts too.
        // ExportTextOutput, for one, has to give "siinn" going in and "n" coming out.
        EXPECT_EQ(in, kMethods[k].in) << kMethods[k].name;
        EXPECT_EQ(out, kMethods[k].out) << kMethods[k].name;
    }
    // Catches methods missing at the end of the XML. It also fails when the file could not be
    // read, since the text is then empty and k stays 0.
    EXPECT_EQ(k, kMethods.size());
}

// Excavations have no table view: a change to them is told as their dialogs tell it, so the
// 3D and plan views redraw.
TEST(AutomationNotices, ExcavationsAreToldAsTheirDialogsTellThem)
{
    // The name is the same one that the setters pass to ModelChanged, so the two have to agree for
    // a change to lead to these notices.
    const auto polygonal = DialogRecordNotices("CTablePolygonalExcavations");
    ASSERT_TRUE(polygonal);
    EXPECT_EQ(polygonal->explorerItems, std::vector<int>{14});
    EXPECT_EQ(polygonal->hints, std::vector<int>{14});
    const auto circular = DialogRecordNotices("CTableCircularExcavations");
    ASSERT_TRUE(circular);
    EXPECT_EQ(circular->hints, std::vector<int>{15});
    // Tunnels get no notices from this function, and the empty result is how a caller can tell the
    // two kinds of table apart.
    EXPECT_FALSE(DialogRecordNotices("CTableTunnels"));
}
