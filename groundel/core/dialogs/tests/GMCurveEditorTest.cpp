/*
 * Drives the curve editor form against a fake document, a fake chart host and scripted prompts,
 * and checks what reaches the model. Edits stay in the form's own keyed curves until OnApply, or a
 * Yes in CanClose, writes them back and renumbers the references held by excavations. A curve must
 * pass validation before it can be left, by name or by tab. Keys count from zero and the model's
 * curve numbers from one, so in a freshly loaded form key k is curve number k + 1.
 */
#include "groundel/testsupport/FakeTableDocument.h"
#include "groundel/testsupport/ScriptedDialogs.h"
#include "groundel/core/dialogs/GMCurveChecks.h"
#include "groundel/core/document/ViewHints.h"
#include "groundel/core/dialogs/GMCurveEditor.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>

namespace
{

namespace Tv = Tarvex::TvWin;
using Groundel::Dialogs::CGMCurveEditorForm;
using Groundel::Dialogs::IGMCurveChartHost;
using Groundel::Tables::Testing::CFakeTableDocument;
using Tarvex::GeoGlobal::HORIZONTAL;
using Tarvex::GeoGlobal::VERTICAL;

// Answers the name dialog from the front of a queue and records each question. An empty queue
// replies like a Cancel, so a question the test did not plan for ends at once instead of
// repeating.
class CNames : public Groundel::Tables::Testing::CScriptedDialogs
{
public:
    std::optional<std::string> EditString(const std::string& title, const std::string&,
                                          const std::string& initial) override
    {
        // Title and proposed name are joined with a bar so that one string comparison checks both.
        asked.push_back(title + "|" + initial);
        if (answers.empty())
        {
            return std::nullopt;
        }
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> asked;
};

// Records what the form asks of the chart window. CurveChartOpen returns the same flag that
// opening and closing set, so a test can also set it directly to start with a chart on screen.
class CHost : public IGMCurveChartHost
{
public:
    bool CurveChartOpen() const override { return open; }
    void CloseCurveChart() override
    {
        open = false;
        ++closed;
    }
    void SetCurrentCurve(int d, int key) override { current = {d, key}; }
    void OpenCurveChart(bool line) override
    {
        open = true;
        lineChart = line;
    }
    void ShowTriangulationWait(bool shown) override { waits += shown ? 1 : 0; }
    bool open = false;
    bool lineChart = false;
    int closed = 0;
    int waits = 0;
    // The values last passed to SetCurrentCurve; a pair of -1 means it has not been called.
    std::pair<int, int> current{-1, -1};
};

// Builds an editable polynomial curve that passes validation as it stands, so tests can select it
// and leave it again without a message.
CGMCurve UserCurve(const std::string& name, bool surface = false)
{
    CGMCurve c(true, HORIZONTAL, CGMCurve::POLYNOMIAL, name);
    c.SetSurfaceOnly(surface);
    c.SetXOrder(1);
    // A surface-only curve has no variation in y, so its y order must be 0.
    c.SetYOrder(surface ? 0 : 1);
    // All five points lie on the plane z = 1 + x + 2y, for example 1 + 2 + 4 = 7 at (2, 2), so the
    // first-order fit of a curve that is not surface only has an exact answer.
    c.SetDataCoords({{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}, {2, 2, 7}});
    return c;
}

// Gives each test a document whose standard horizontal curves are followed by two editable ones,
// Mine A and Mine B, with the form already loaded on tab 0.
class GMCurveEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Counted before the user's curves are added, so this number is also the key of Mine A,
        // and one more is the key of Mine B.
        standard = doc.model.NumGMCurves(HORIZONTAL);
        auto curves = doc.model.GetGMCurves(HORIZONTAL);
        curves.push_back(UserCurve("Mine A"));
        curves.push_back(UserCurve("Mine B"));
        doc.model.SetGMCurves(HORIZONTAL, curves);
        // Comes last because the form works on its own copies: curves put into the model after
        // this are not seen until Reload.
        form.Initialise(0);
    }
    // Selects the Name entry of a key, as a click in the list does.
    void Pick(int key)
    {
        int index = 0;
        // The key must be in the list, as finding it is what ends the loop. The selection can
        // still be refused if the curve being left does not validate, so a test that expects a
        // refusal calls OnSelChangeName itself.
        while (form.KeyOfIndex(index) != key)
        {
            ++index;
        }
        ASSERT_TRUE(form.OnSelChangeName(index));
    }

    // The order of these members matters: they are built from top to bottom, form needs doc and
    // host, and scope needs prompts.
    CFakeTableDocument doc;
    CHost host;
    CGMCurveEditorForm form{doc, host};
    Tv::CScriptedPrompts prompts;
    Tv::CPromptScope scope{prompts};
    CNames names;
    int standard = 0;
};

TEST_F(GMCurveEditor, LoadsBothDirectionsAndLetsAStandardCurveChangeNothingButItsOwnSetting)
{
    EXPECT_EQ(form.Shown().size(), static_cast<std::size_t>(standard + 2));
    // The curves are held per direction, and entry 1 is the vertical set: it is loaded although
    // tab 0 is showing.
    EXPECT_EQ(form.m_mapCurves[1].size(), static_cast<std::size_t>(doc.model.NumGMCurves(VERTICAL)));
    ASSERT_TRUE(form.Selected());
    EXPECT_FALSE(form.Selected()->GetEditable());
    const auto e = form.Enabling();
    EXPECT_FALSE(e.deleteRename);
    EXPECT_FALSE(e.fitMethod);
    // Which of the two settings a standard curve may change depends on the curve, so the test asks
    // only that exactly one of them is enabled.
    EXPECT_NE(e.subSurface, e.surfaceOnly);
    EXPECT_TRUE(e.copy);
    EXPECT_TRUE(e.viewGraph);
    EXPECT_FALSE(e.applyUndo);
    // A running analysis locks even copying, which a standard curve otherwise allows.
    doc.analysisRunning = true;
    EXPECT_FALSE(form.Enabling().copy);
    EXPECT_FALSE(form.Enabling().newAndNames);
}

TEST_F(GMCurveEditor, NamesAskAgainOnAClashInAnyCaseAndRenameKeepsItsOwnName)
{
    Pick(standard);
    // The empty reply stands for Cancel: the question is asked with its proposed name, but no
    // curve is added.
    names.answers = {std::nullopt};
    form.OnCopy();
    EXPECT_EQ(names.asked.back(), "New Ground Movement Curve|Copy of Mine A");
    EXPECT_EQ(form.Shown().size(), static_cast<std::size_t>(standard + 2));

    // The first name clashes with Mine A despite its case, so a message appears and the question
    // is put again, which takes the second reply.
    names.answers = {std::string("MINE a"), std::string("Mine C")};
    form.OnNew();
    EXPECT_EQ(prompts.MessageTexts(),
              std::vector<std::string>{"The name:\n\n\"MINE a\"\n\nalready exists.  Please choose another."});
    ASSERT_TRUE(form.Selected());
    EXPECT_EQ(form.Selected()->GetName(), "Mine C");
    EXPECT_EQ(form.m_iCurveKey, standard + 2);
    EXPECT_TRUE(form.Selected()->GetEditable());
    EXPECT_TRUE(form.m_bModified);

    // A new curve has no points: it cannot be left until it has some.
    EXPECT_FALSE(form.OnSelChangeName(0));
    EXPECT_EQ(prompts.MessageTexts().back(), Groundel::kCurveNotFittable);

    // This differs from the curve's present name in case only. The curve being renamed must be
    // left out of the clash check, or the form would ask again, find the queue empty and keep
    // "Mine C".
    names.answers = {std::string("mine c")};
    form.OnRename();
    EXPECT_EQ(form.Selected()->GetName(), "mine c");
}

TEST_F(GMCurveEditor, DeleteAndRenameOfAReferencedCurveNameTheExcavations)
{
    CCircularExcavation shaft;
    shaft.SetName("Shaft");
    // An excavation stores the curve's position counted from zero, which equals its key until
    // curves are added or removed.
    shaft.SetGMCurve(HORIZONTAL, standard); // Mine A
    doc.model.InsertCircularExcavation(1, shaft);
    Pick(standard);
    form.OnDelete();
    EXPECT_EQ(prompts.MessageTexts().back(), "This ground movement curve cannot be deleted since it is in referred to "
                                             "by the following embedded wall excavations: \n\nXC1 : Shaft");
    EXPECT_EQ(form.Shown().count(standard), 1u);

    // Renaming a curve in use needs a Yes first, so after this No the old name stays even though a
    // new one is queued.
    prompts.QueueAnswer(Tv::kAnswerNo);
    names.answers = {std::string("Renamed")};
    form.OnRename();
    EXPECT_EQ(form.Shown().at(standard).GetName(), "Mine A");

    // No excavation refers to Mine B, so unlike Mine A it is removed.
    Pick(standard + 1);
    form.OnDelete();
    EXPECT_EQ(form.Shown().count(standard + 1), 0u);
    EXPECT_TRUE(form.m_bModified);
}

// After an Apply that removed curves, the keys must be the model's positions again: the next
// Apply renumbers references from them.
TEST_F(GMCurveEditor, ApplyRenumbersReferencesAndTheNextApplyStillMatches)
{
    CCircularExcavation shaft;
    shaft.SetName("Shaft");
    shaft.SetGMCurve(HORIZONTAL, standard + 1); // Mine B
    doc.model.InsertCircularExcavation(1, shaft);
    Pick(standard);
    form.OnDelete(); // Mine A
    ASSERT_TRUE(form.OnApply());
    // Mine B was at position standard + 1. With Mine A gone it moves down to standard, and the
    // excavation's reference must move with it.
    EXPECT_EQ(doc.model.GetCircularExcavation(1).GetGMCurve(HORIZONTAL), standard);
    // GetGMCurve counts from one, so number standard + 1 is the curve at position standard.
    EXPECT_EQ(doc.model.GetGMCurve(HORIZONTAL, standard + 1).GetName(), "Mine B");
    EXPECT_EQ(form.Shown().rbegin()->first, standard);
    EXPECT_FALSE(form.m_bModified);

    names.answers = {std::string("Mine C")};
    form.OnNew();
    // Method 0 is linear, for which the three points given next are enough to pass validation.
    form.OnFitMethod(0);
    form.OnDataCoordsChanged({{0, 0, 1}, {1, 0, 2}, {0, 1, 3}});
    ASSERT_TRUE(form.OnApply());
    // This Apply only adds a curve at the end, so the reference must not move again. Keys left
    // over from before the first Apply would shift it.
    EXPECT_EQ(doc.model.GetCircularExcavation(1).GetGMCurve(HORIZONTAL), standard);
    EXPECT_EQ(doc.model.GetGMCurve(HORIZONTAL, standard + 1).GetName(), "Mine B");
    EXPECT_EQ(doc.model.GetGMCurve(HORIZONTAL, standard + 2).GetName(), "Mine C");
    EXPECT_EQ(doc.hints.back().second, Groundel::kHintGMCurvesReplaced);
    // Each of the two applies adds the same two entries in the same order.
    EXPECT_EQ(doc.explorer, (std::vector<int>{17, 18, 17, 18}));
}

TEST_F(GMCurveEditor, ClosingWithANewCurveNotAppliedAsksFirst)
{
    const int curves = doc.model.NumGMCurves(HORIZONTAL);
    // Leaves the form modified by a curve that passes validation, so that a Yes is able to apply
    // it.
    const auto addCurve = [&] {
        names.answers = {std::string("Mine C")};
        form.OnNew();
        form.OnFitMethod(0);
        form.OnDataCoordsChanged({{0, 0, 1}, {1, 0, 2}, {0, 1, 3}});
    };
    // Nothing to apply: the form closes without a word.
    EXPECT_TRUE(form.CanClose());
    EXPECT_TRUE(prompts.MessageTexts().empty());

    // Cancel keeps the form and the new curve; No lets it go; Yes applies it.
    addCurve();
    prompts.QueueAnswer(Tv::kAnswerCancel);
    EXPECT_FALSE(form.CanClose());
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{kCurveApplyOnClose});
    EXPECT_TRUE(form.m_bModified);
    // No lets the form close but neither writes the curve nor drops it from the form, which is why
    // the Yes below can apply it without adding it again.
    prompts.QueueAnswer(Tv::kAnswerNo);
    EXPECT_TRUE(form.CanClose());
    EXPECT_EQ(doc.model.NumGMCurves(HORIZONTAL), curves);
    prompts.QueueAnswer(Tv::kAnswerYes);
    EXPECT_TRUE(form.CanClose());
    ASSERT_EQ(doc.model.NumGMCurves(HORIZONTAL), curves + 1);
    EXPECT_EQ(doc.model.GetGMCurve(HORIZONTAL, curves + 1).GetName(), "Mine C");
    EXPECT_FALSE(form.m_bModified);
}

TEST_F(GMCurveEditor, CancelledResultsQuestionDropsEveryChange)
{
    CCircularExcavation shaft;
    shaft.SetName("Shaft");
    shaft.SetGMCurve(HORIZONTAL, standard); // Mine A
    doc.model.InsertCircularExcavation(1, shaft);
    // There are results to lose, and the question about losing them will be declined.
    doc.results = true;
    doc.confirmAnswer = false;
    Pick(standard + 1);
    form.OnDelete(); // Mine B
    Pick(standard);
    // Mine A is in use and its points change, which is what raises the question; deleting the
    // unused Mine B alone would not.
    form.OnDataCoordsChanged({{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 9}});
    EXPECT_FALSE(form.OnApply());
    EXPECT_EQ(doc.confirmCalls, 1);
    // The refusal puts the whole form back to the model's state: Mine B is there again and Mine A
    // has its old points.
    EXPECT_EQ(form.Shown().count(standard + 1), 1u);
    EXPECT_EQ(form.Shown().at(standard).GetDataCoords(), doc.model.GetGMCurve(HORIZONTAL, standard + 1).GetDataCoords());
    EXPECT_FALSE(form.m_bModified);
    EXPECT_EQ(doc.model.NumGMCurves(HORIZONTAL), standard + 2);
}

// Results stand on the curves the excavations use: Apply asks about them, and deletes them,
// only when one of those goes or moves differently.
TEST_F(GMCurveEditor, ApplyAsksAboutResultsOnlyWhenACurveInUseChanges)
{
    CCircularExcavation shaft;
    shaft.SetName("Shaft");
    shaft.SetGMCurve(HORIZONTAL, standard + 1); // Mine B
    doc.model.InsertCircularExcavation(1, shaft);
    doc.results = true;

    // A new curve, an unused one deleted (the user's curve moves up a place) and a curve in use
    // renamed: the excavations move as before.
    names.answers = {std::string("Mine C")};
    form.OnNew();
    // The new curve keeps its initial fit method, and it needs points it can be fitted to before
    // Pick can leave it.
    form.OnDataCoordsChanged({{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}});
    Pick(standard);
    form.OnDelete(); // Mine A
    // The excavation refers to Mine B, so renaming it takes a Yes from the prompts as well as a
    // new name.
    prompts.QueueAnswer(Tv::kAnswerYes);
    names.answers = {std::string("Mine B renamed")};
    // Mine B still has key standard + 1 although Mine A has been deleted, because keys are
    // renumbered by Apply and not by OnDelete.
    Pick(standard + 1);
    form.OnRename();
    ASSERT_TRUE(form.OnApply());
    EXPECT_EQ(doc.confirmCalls, 0) << "no question";
    EXPECT_TRUE(doc.results) << "the results stay";
    EXPECT_EQ(doc.model.GetGMCurve(HORIZONTAL, standard + 1).GetName(), "Mine B renamed");
    EXPECT_EQ(doc.model.GetCircularExcavation(1).GetGMCurve(HORIZONTAL), standard);

    // A point of the curve in use changed: now they are at stake.
    Pick(standard);
    // Mine B has key standard since the Apply above. Only the z of its last point differs, 9
    // instead of 7, and that alone counts as moving differently.
    form.OnDataCoordsChanged({{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}, {2, 2, 9}});
    ASSERT_TRUE(form.OnApply());
    EXPECT_EQ(doc.confirmCalls, 1);
    EXPECT_FALSE(doc.results);
}

TEST_F(GMCurveEditor, ARowLeftEmptyOrTooFewPointsKeepTheCurveSelected)
{
    Pick(standard);
    auto& grid = form.Grid();
    ASSERT_EQ(grid.GetTotalRecs(), 5);
    form.m_iFitMethod = 1;
    form.OnFitMethod(0); // linear: no fit to fail, only the points
    // The position counts from one, as do GetDataCoord and the message below. The unfilled row
    // reaches the curve at once as NaN, so validation sees it without a further call.
    ASSERT_TRUE(grid.InsertRows(2, 1));
    EXPECT_TRUE(std::isnan(form.Selected()->GetDataCoord(2).x));
    // Each way out is refused in turn: another name, Apply and the other tab. The selected key and
    // the tab stay as they were.
    EXPECT_FALSE(form.OnSelChangeName(0));
    EXPECT_EQ(form.m_iCurveKey, standard);
    EXPECT_EQ(prompts.MessageTexts().back(),
              "Row 2 of the coordinates is not complete: every x, y and z value must be a number.");
    EXPECT_FALSE(form.OnApply());
    EXPECT_FALSE(form.OnSelChangeTab(1));
    EXPECT_EQ(form.Tab(), 0);

    // Two points would do for a linear curve that is surface only, but this one is not and needs
    // three.
    form.OnDataCoordsChanged({{0, 0, 1}, {1, 0, 2}});
    EXPECT_FALSE(form.OnSelChangeTab(1));
    EXPECT_EQ(prompts.MessageTexts().back(), Groundel::kCurveTooFewPoints);
}

TEST_F(GMCurveEditor, EquationAndTheFitFailureTexts)
{
    Pick(standard);
    EXPECT_FALSE(form.m_strRSquared.empty());
    EXPECT_NE(form.m_strRSquared, "-");
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(form.EquationText().rfind("z = ", 0), 0u);
    EXPECT_EQ(form.EquationText().find("Insufficient"), std::string::npos);

    // The box lists orders from m_iMinOrder upwards, so an index is the order less that minimum.
    // Order 5 is too high for the curve's five points.
    form.m_iXOrderIndex = 5 - form.m_iMinOrder;
    form.OnSelChangeXOrder();
    EXPECT_EQ(form.EquationText(), "z = Insufficient coordinates for specified order of polynomial.");
    EXPECT_EQ(form.m_strRSquared, "-");
    EXPECT_TRUE(form.m_bModified);
    EXPECT_FALSE(form.Enabling().viewGraph);

    // The box says what the fit answered, in its own words: an order at or above the number of
    // points is too few coordinates; more terms than points below that, or points that do not
    // fix the terms, leave the matrix uninverted; z that do not vary leave r² without a value.
    struct Case
    {
        std::vector<Vec3<double>> points;
        int xOrder;
        std::string equation; // the whole text, or its start when it ends in "= "
        std::string rSquared;
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Traced in turn: order 4 is not below 4 points; order 2 is below 5 points, yet the matrix
    // cannot be inverted; with y = 0 throughout nothing fixes the y term; z is 2 throughout, so r²
    // would divide by a spread of zero. The last two name incomplete rows, counted from one.
    const std::vector<Case> cases{
        {{{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}}, 4,
         "z = Insufficient coordinates for specified order of polynomial.", "-"},
        {{{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}, {2, 2, 7}}, 2, "z = Failed to invert matrix.", "-"},
        {{{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}, {4, 0, 7}}, 1, "z = Failed to invert matrix.", "-"},
        {{{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}, {2, 2, 2}}, 1, "z = ", "-"},
        // Rows inserted and not filled in are named, whatever the fit would say.
        {{{0, 0, 1}, {1, 0, 2}, {kNaN, 0, 3}, {1, 1, 4}, {2, 2, 7}}, 1,
         "z = Row 3 of the coordinates is not complete: every x, y and z value must be a number.", "-"},
        {{{0, 0, 1}, {kNaN, kNaN, kNaN}, {0, 1, 3}, {1, 1, kNaN}, {2, 2, 7}, {3, 1, kNaN}}, 1,
         "z = Rows 2, 4 and 6 of the coordinates are not complete: every x, y and z value must be a number.", "-"},
    };
    for (const Case& c : cases)
    {
        // The order is set first, which refits the previous points. The text checked below comes
        // from the second call, with both the new order and the new points.
        form.m_iXOrderIndex = c.xOrder - form.m_iMinOrder;
        form.OnSelChangeXOrder();
        form.OnDataCoordsChanged(c.points);
        // Here the fitted coefficients are left open and only the start of the text is compared.
        if (c.equation.ends_with("= "))
            EXPECT_EQ(form.EquationText().rfind(c.equation, 0), 0u) << form.EquationText();
        else
            EXPECT_EQ(form.EquationText(), c.equation);
        EXPECT_EQ(form.m_strRSquared, c.rSquared) << c.equation;
        EXPECT_EQ(form.m_strRSquared.find("NaN"), std::string::npos);
    }

    using Groundel::Dialogs::EquationRuns;
    using Run = Groundel::Dialogs::SEquationRun;
    EXPECT_EQ(EquationRuns("1.0x<sup>2</sup>y + 3"),
              (std::vector<Run>{{"1.0x", false}, {"2", true}, {"y + 3", false}}));
    // A sup tag that is never closed is not treated as a tag: the whole text stays one plain run.
    EXPECT_EQ(EquationRuns("x<sup>2"), (std::vector<Run>{{"x<sup>2", false}}));
    EXPECT_TRUE(EquationRuns("").empty());
}

TEST_F(GMCurveEditor, SurfaceOnlyDropsTheYOrderAndClosesTheChart)
{
    Pick(standard);
    host.open = true;
    // Mine A starts with a y order of 1, so the 0 below is the form's doing.
    form.OnSurfaceSetting(1);
    EXPECT_EQ(form.Selected()->GetYOrder(), 0);
    EXPECT_TRUE(form.Selected()->GetSurfaceOnly());
    EXPECT_FALSE(host.open);
    EXPECT_FALSE(form.Enabling().yOrder);
    EXPECT_TRUE(form.Grid().Field(2).flag != Tarvex::kFlagEditable);
}

TEST_F(GMCurveEditor, ALineChartFollowsSurfaceCurvesOnly)
{
    auto curves = doc.model.GetGMCurves(HORIZONTAL);
    curves.push_back(UserCurve("Surface 1", true));
    curves.push_back(UserCurve("Surface 2", true));
    // The model is changed behind the form, so Reload has to run before the new curves can be
    // picked. They take the keys standard + 2 and standard + 3.
    doc.model.SetGMCurves(HORIZONTAL, curves);
    form.Reload();
    Pick(standard + 2);
    form.OnViewGraph();
    EXPECT_TRUE(host.lineChart);
    EXPECT_EQ(host.current, std::make_pair(0, standard + 2));
    // Moving from one surface curve to another keeps the chart open and points it at the new key.
    // Mine A is not surface only, so picking it further down closes the line chart.
    Pick(standard + 3);
    EXPECT_TRUE(host.open);
    EXPECT_EQ(host.current, std::make_pair(0, standard + 3));
    EXPECT_EQ(doc.hints.back().second, Groundel::kHintCurveChart);
    Pick(standard);
    EXPECT_FALSE(host.open);
}

} // namespace
