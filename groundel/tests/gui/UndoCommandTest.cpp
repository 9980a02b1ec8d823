// Undo and Redo from the Edit menu: a table's step goes back and forth, and with results the
// user is asked first; Cancel keeps both the step and the results.

#include "groundel/base/CommandIds.h"
#include "groundel/tables/core/Undoable.h"
#include "GuiTestSupport.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

using GroundelGuiTest::PumpEvents;

TEST(UndoCommand, StepsGoBackAndForthAndResultsAreNotLostUnasked)
{
    GroundelGuiTest::CProgramSession program("undo");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    GroundelData& data = doc->Data();
    ASSERT_GE(data.NumPolylines(), 1);
    const std::string name = data.GetPolyline(1).GetName();

    Tarvex::Data::CPolylinePlus renamed = data.GetPolyline(1);
    renamed.SetName("Renamed");
    Groundel::Tables::UndoableSetPolyline(doc->UndoManager(), data.GetPolylines(), 1, renamed);
    program.Command(Groundel::Cmd::EditUndo);
    EXPECT_EQ(data.GetPolyline(1).GetName(), name);
    program.Command(Groundel::Cmd::EditRedo);
    EXPECT_EQ(data.GetPolyline(1).GetName(), "Renamed");

    // With results, the question comes first; Cancel leaves everything as it was.
    program.Command(Groundel::Cmd::Analyse);
    PumpEvents([&] { return !doc->WorkerRunning() && !doc->AnalysisRunning() && data.ResultsExist(-1); }, 60000);
    ASSERT_TRUE(data.ResultsExist(-1));
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    program.Command(Groundel::Cmd::EditUndo);
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(prompts.MessageTexts()[0].rfind("This change will invalidate your results", 0), 0u);
    EXPECT_EQ(data.GetPolyline(1).GetName(), "Renamed");
    EXPECT_TRUE(data.ResultsExist(-1));
    // OK: the results go and the step is undone.
    program.Command(Groundel::Cmd::EditUndo);
    EXPECT_EQ(data.GetPolyline(1).GetName(), name);
    EXPECT_FALSE(data.ResultsExist(-1));
}
