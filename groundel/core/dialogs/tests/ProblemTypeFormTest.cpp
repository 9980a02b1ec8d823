/*
 * Drives the problem type form against a fake document, with no window involved. A test edits the
 * form's public fields, calls Changed() to flag the edit, then Apply() or Undo(), and reads the
 * outcome from the fake's model, hints, explorer list, undo log and results flag. Form and
 * document live in the fixture, so steps within one test build on each other.
 */
#include "groundel/testsupport/FakeTableDocument.h"
#include "groundel/core/document/UndoInputParts.h"
#include "groundel/core/dialogs/ProblemTypeForm.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using Groundel::Dialogs::CProblemTypeForm;
using Groundel::Tables::Testing::CFakeTableDocument;

class ProblemTypeForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Smoothing is switched off before Load(), because the form takes its fields from the
        // model there and the tests count on starting with it false.
        CReEntrantCornerOptions corners;
        corners.SetReEntrantCornerSmoothing(false);
        doc.model.SetReEntrantCornerOptions(corners);
        form.Load();
    }
    long HintsOf(long hint) const
    {
        return std::count_if(doc.hints.begin(), doc.hints.end(), [hint](const auto& h) { return h.second == hint; });
    }

    // The form is built from doc, and members are constructed in declaration order, so doc has to
    // stay above it.
    CFakeTableDocument doc;
    CProblemTypeForm form{doc};
};

TEST_F(ProblemTypeForm, LoadsFromTheModelAndUndoDropsTheScreen)
{
    EXPECT_EQ(form.problemIndex, 0);
    EXPECT_FALSE(form.smoothing);
    EXPECT_FALSE(form.ApplyEnabled());
    form.neglect = true;
    form.Changed();
    EXPECT_TRUE(form.ApplyEnabled());
    form.Undo();
    EXPECT_FALSE(form.neglect);
    EXPECT_FALSE(form.ApplyEnabled());
    EXPECT_TRUE(doc.hints.empty());
}

TEST_F(ProblemTypeForm, ApplyStoresTheThreeOptionsAsOneUndoStepEach)
{
    form.smoothing = true;
    form.Changed();
    ASSERT_TRUE(form.Apply());
    EXPECT_TRUE(doc.model.GetReEntrantCornerOptions().GetReEntrantCornerSmoothing());
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(HintsOf(3), 1);
    EXPECT_TRUE(doc.explorer.empty()) << "the problem type did not change";
    EXPECT_FALSE(form.ApplyEnabled());

    // The second Apply starts from smoothing already stored as true, which is why undoing this
    // step alone leaves smoothing on.
    form.problemIndex = 1;
    form.neglect = true;
    form.Changed();
    ASSERT_TRUE(form.Apply());
    EXPECT_EQ(doc.model.GetGeneral().GetProblemType(), GeoGroundelGeneral::MINE);
    EXPECT_TRUE(doc.model.GetUtilityCalcOptions().GetNeglectBenificialContribution());
    EXPECT_EQ(doc.explorer, std::vector<int>{0});
    // Each Apply is one step that puts the three options back as they were.
    EXPECT_EQ(doc.log.NumEntries(), 2);
    const auto& step = doc.log.Entries().back();
    ASSERT_EQ(step.id, Groundel::Tables::kInputPartsKey);
    EXPECT_EQ(static_cast<unsigned>(step.count), GroundelData::PART_SPECIFICATION);
    // The logged entity is reached through a const pointer, so the swap works on a copy of it.
    GroundelData before(*dynamic_cast<const GroundelData*>(step.entity.get()));
    doc.model.SwapInputParts(before, GroundelData::PART_SPECIFICATION);
    EXPECT_EQ(doc.model.GetGeneral().GetProblemType(), GeoGroundelGeneral::TUNNEL);
    EXPECT_FALSE(doc.model.GetUtilityCalcOptions().GetNeglectBenificialContribution());
    EXPECT_TRUE(doc.model.GetReEntrantCornerOptions().GetReEntrantCornerSmoothing());
}

TEST_F(ProblemTypeForm, CancellingTheResultsQuestionPutsTheStoredTypeBack)
{
    doc.results = true;
    doc.confirmAnswer = false;
    form.problemIndex = 1;
    form.Changed();
    EXPECT_FALSE(form.Apply());
    EXPECT_EQ(form.problemIndex, 0);
    EXPECT_FALSE(form.Modified());
    EXPECT_TRUE(doc.results);
    EXPECT_EQ(doc.model.GetGeneral().GetProblemType(), GeoGroundelGeneral::TUNNEL);

    // The refused Apply put index 0 back, so the choice has to be made and flagged again before
    // the second attempt.
    doc.confirmAnswer = true;
    form.problemIndex = 1;
    form.Changed();
    EXPECT_TRUE(form.Apply());
    EXPECT_FALSE(doc.results);
}

TEST_F(ProblemTypeForm, AnalysisStateAndHints)
{
    // No field is edited here: the call to Changed() is enough to enable Apply.
    form.Changed();
    doc.analysisRunning = true;
    EXPECT_FALSE(form.ControlsEnabled());
    EXPECT_FALSE(form.ApplyEnabled());
    doc.analysisRunning = false;
    EXPECT_TRUE(form.ControlsEnabled());
    EXPECT_TRUE(form.ApplyEnabled()) << "a change made before the run is still there";
    EXPECT_EQ(CProblemTypeForm::OnHint(2), CProblemTypeForm::kReload);
    for (long hint : {32847L, 32848L, 32849L})
    {
        EXPECT_EQ(CProblemTypeForm::OnHint(hint), CProblemTypeForm::kEnabling);
    }
    for (long hint : {0L, 3L, 12L, 152L})
    {
        EXPECT_EQ(CProblemTypeForm::OnHint(hint), CProblemTypeForm::kIgnore);
    }
}

} // namespace
