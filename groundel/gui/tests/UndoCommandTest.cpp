// Undo and Redo from the Edit menu: a table's step goes back and forth, and with results the
// user is asked first; Cancel keeps both the step and the results.

#include "groundel/core/ids/Commands.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/core/outputs/OutputItems.h"
#include "groundel/core/tables/Undoable.h"
#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/JourneySupport.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/app/explorers/ExplorerPanes.h"
#include "groundel/core/dialogs/BackgroundDialogRules.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/gui/tables/BackgroundTableView.h"
#include "groundel/gui/tables/TableGrid.h"
#include "groundel/core/tables/TableBackgroundData.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using GroundelGuiTest::PumpEvents;

namespace
{
// The translation of an imported drawing answered with OK and no shift.
class CTranslateOk : public Groundel::Tables::IRecordDialogFactory
{
public:
    CTranslateOk() : m_previous(Groundel::Tables::SetDialogFactory(this)) {}
    ~CTranslateOk() override { Groundel::Tables::SetDialogFactory(m_previous); }
    std::optional<Tarvex::Data::CPolylinePlus> EditPolyline(int, const Tarvex::Data::CPolylinePlus&,
                                                            const Tarvex::Data::CUnit&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> EditString(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    bool EditTranslate(Groundel::Dialogs::CTranslateLogic&, const std::string&) override { return true; }

private:
    Groundel::Tables::IRecordDialogFactory* m_previous;
};
} // namespace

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
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo));
    EXPECT_EQ(data.GetPolyline(1).GetName(), name);
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocRedo));
    EXPECT_EQ(data.GetPolyline(1).GetName(), "Renamed");

    // With results, the question comes first; Cancel leaves everything as it was.
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kAnalyse));
    PumpEvents([&] { return !doc->WorkerRunning() && !doc->AnalysisRunning() && data.ResultsExist(-1); }, 60000);
    ASSERT_TRUE(data.ResultsExist(-1));

    // A drawing import of a file that is no drawing: it is read before anything is asked, so
    // the results are neither asked for nor lost, and nothing is logged.
    {
        CTranslateOk translate;
        const std::filesystem::path bad = program.Home() / "not-a-drawing.dxf";
        std::ofstream(bad) << "not a drawing\n";
        const int steps = doc->UndoManager().NumEntries();
        prompts.QueuePath(bad.string());
        program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kFileImportDxf));
        ASSERT_EQ(prompts.MessageTexts().size(), 1u);
        EXPECT_EQ(prompts.MessageTexts()[0].rfind("The DXF file could not be read", 0), 0u);
        EXPECT_TRUE(data.ResultsExist(-1)) << "a drawing that could not be read cost the results";
        EXPECT_EQ(doc->UndoManager().NumEntries(), steps);
        prompts.Clear();
    }

    prompts.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo));
    ASSERT_EQ(prompts.MessageTexts().size(), 1u);
    EXPECT_EQ(prompts.MessageTexts()[0].rfind("This change will invalidate your results", 0), 0u);
    EXPECT_EQ(data.GetPolyline(1).GetName(), "Renamed");
    EXPECT_TRUE(data.ResultsExist(-1));
    // Segments combined by the user are start marks in the results: the question says they go too.
    ASSERT_GE(data.NumGenericBuildings(), 1);
    CGenericBuilding& building = data.GetGenericBuilding(1);
    bool combined = false;
    for (int t = 1; t <= building.NumTransects() && !combined; ++t)
    {
        for (int stage = 0; stage <= data.NumStages(false, false) && !combined; ++stage)
        {
            CBuildingTransect& transect = building.GetTransect(t);
            if (transect.NumBuildingDamageResults(stage, false, 0, 0) >= 2)
            {
                transect.GetBuildingDamageResult(stage, false, 0, 0, 2).SetStartOfCombinedSegment(false);
                combined = true;
            }
        }
    }
    ASSERT_TRUE(combined) << "no transect with two segments to combine";
    ASSERT_TRUE(data.CombinedSegmentsExist_GenericBuilding(-1, -1, -1, -1));
    prompts.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo));
    ASSERT_EQ(prompts.MessageTexts().size(), 2u);
    EXPECT_EQ(prompts.MessageTexts()[1],
              "This change will invalidate your results so they will be deleted.\n\nWindows which rely on results "
              "will be closed.\n\nThe buildings' segment combinations are part of the results and will be deleted "
              "with them.");
    EXPECT_TRUE(data.CombinedSegmentsExist_GenericBuilding(-1, -1, -1, -1));
    // OK: the results go and the step is undone.
    program.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo));
    EXPECT_EQ(data.GetPolyline(1).GetName(), name);
    EXPECT_FALSE(data.ResultsExist(-1));
}

namespace
{
class UndoJourney : public GroundelJourney::CScriptedJourneyTest
{
};

// The crop dialog answered with a box that leaves out the north of the drawing.
class CCropDialogs : public Groundel::Tables::IRecordDialogFactory
{
public:
    CCropDialogs() : m_previous(Groundel::Tables::SetDialogFactory(this)) {}
    ~CCropDialogs() override { Groundel::Tables::SetDialogFactory(m_previous); }
    std::optional<Tarvex::Data::CPolylinePlus> EditPolyline(int, const Tarvex::Data::CPolylinePlus&,
                                                            const Tarvex::Data::CUnit&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> EditString(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    bool EditCropDXF(Groundel::Dialogs::CCropDXFLogic& d, int) override
    {
        Vec3<double> min, max;
        d.GetMinMaxCropDXF(min, max);
        d.Crop()[3] = (min.y + max.y) / 2;
        return !d.Check();
    }

private:
    Groundel::Tables::IRecordDialogFactory* m_previous;
};
} // namespace

// The user's report: an earlier stage edit, the drawing cropped in its table, then Undo from
// the keyboard. The crop comes back, the stage stays edited, and Redo crops again.
TEST_F(UndoJourney, CropThenUndoPutsTheDrawingBackAndLeavesTheEarlierEdit)
{
    GroundelGuiTest::CProgramSession session("undo-crop");
    CGroundelDoc* doc = Begin(session);
    ASSERT_NE(doc, nullptr);
    GroundelData& data = doc->Data();
    const Tarvex::Data::CDXFData drawing = data.GetDXFData();
    ASSERT_GE(drawing.NumTotalData(), 2);
    CStage stage = data.GetStage(1);
    stage.SetName("Edited first");
    data.SetStageItem(doc->UndoManager(), 1, stage);
    CCropDialogs dialogs;
    GroundelJourney::CUser user;

    GroundelJourney::DoubleClickExplorerItem(user, session.Frame()->InputExplorer(), GroundelData::MOD_BACKGROUND_DATA);
    auto* view = GroundelJourney::ViewOf<Groundel::Tables::CTableBackgroundDataView>(doc, "CTableBackgroundData");
    ASSERT_NE(view, nullptr) << "a double-click on \"Background Data\" opened no table";
    view->RunMenuCommand(Groundel::Cmd::WxId(Groundel::Tables::kCmdBackgroundCrop));
    PumpEvents({}, 300);
    const int cropped = data.GetDXFData().NumTotalData();
    ASSERT_LT(cropped, drawing.NumTotalData()) << "the crop took nothing away";

    user.ClickCell(view->Grid(), view->BackgroundTable()->HeaderRows(), 1);
    user.Press('Z', wxMOD_CONTROL);
    PumpEvents({}, 300);
    EXPECT_EQ(data.GetDXFData().NumTotalData(), drawing.NumTotalData()) << "Undo left the cropped lines deleted";
    EXPECT_EQ(data.GetStage(1).GetName(), "Edited first") << "Undo reverted the earlier edit instead";
    EXPECT_EQ(view->BackgroundTable()->GetTotalRecs(), drawing.NumTotalData()) << "the table shows the drawing back";
    EXPECT_TRUE(session.Frame()->InputExplorer()->ItemOfCode(GroundelData::MOD_TUNNELS).IsOk());

    user.Press('Y', wxMOD_CONTROL);
    PumpEvents({}, 300);
    EXPECT_EQ(data.GetDXFData().NumTotalData(), cropped);
    EXPECT_EQ(data.GetStage(1).GetName(), "Edited first");
}

// The tester's steps on an analysed model, with the mouse and keys: a point renamed (which
// keeps the results), the tunnel's diameter changed (OK to "results will be deleted"), then
// Undo twice. The model is then not analysed at all: no record brought its old results back,
// Delete Results is off, the explorer offers no results, and Save writes none.
TEST_F(UndoJourney, UndoPastAResultsDeletionBringsBackNoPartOfTheResults)
{
    GroundelGuiTest::CProgramSession session("undo-results", GroundelGuiTest::ExampleModel("twin-tunnels.gnd"));
    CGroundelDoc* doc = Begin(session);
    ASSERT_NE(doc, nullptr);
    GroundelData& data = doc->Data();
    CMainFrame& frame = *session.Frame();
    GroundelJourney::CUser user;
    const auto deleteResultsEnabled = [&]
    {
        wxUpdateUIEvent event(Groundel::Cmd::WxId(Groundel::Cmd::kDeleteResults));
        event.SetEventObject(&frame);
        frame.ApplyCommandRule(Groundel::Cmd::kDeleteResults, event);
        return !event.GetSetEnabled() || event.GetEnabled();
    };
    GroundelJourney::AnalyseAndClickOk(session, user);
    ASSERT_TRUE(data.ResultsExist(-1));
    ASSERT_GE(data.NumDisplacementPoints(false), 2);
    const std::string name = data.GetDisplacementPoint(2).GetName();
    const double diameter = data.GetTunnel(1).GetDiameter();

    auto* points = GroundelGuiTest::OpenTableByCommand(session, Groundel::Cmd::kDataDisplacementPoints,
                                                       "CTableDisplacementPoints");
    ASSERT_NE(points, nullptr);
    user.ClickCell(points->Grid(), points->Table()->HeaderRows() + 1, 1);
    user.Type("P2b");
    user.Press(WXK_RETURN);
    PumpEvents({}, 300);
    ASSERT_EQ(data.GetDisplacementPoint(2).GetName(), "P2b");
    ASSERT_TRUE(data.GetDisplacementPoint(2).ResultsExist(-1)) << "a rename keeps the results";
    ASSERT_TRUE(m_prompts.MessageTexts().empty());

    auto* tunnels = GroundelGuiTest::OpenTableByCommand(session, Groundel::Cmd::kDataTunnels, "CTableTunnels");
    ASSERT_NE(tunnels, nullptr);
    m_prompts.QueueAnswer(Tarvex::TvWin::kAnswerOk);
    user.ClickCell(tunnels->Grid(), tunnels->Table()->HeaderRows(), 2);
    user.Type("7");
    user.Press(WXK_RETURN);
    PumpEvents({}, 300);
    ASSERT_EQ(m_prompts.MessageTexts().size(), 1u);
    ASSERT_DOUBLE_EQ(data.GetTunnel(1).GetDiameter(), 7);
    ASSERT_FALSE(Groundel::AnyResultsExist(data));

    user.ClickCell(tunnels->Grid(), tunnels->Table()->HeaderRows(), 1);
    user.Press(WXK_ESCAPE);
    user.Press('Z', wxMOD_CONTROL);
    PumpEvents({}, 300);
    EXPECT_DOUBLE_EQ(data.GetTunnel(1).GetDiameter(), diameter);
    user.Press('Z', wxMOD_CONTROL);
    PumpEvents({}, 300);
    EXPECT_EQ(data.GetDisplacementPoint(2).GetName(), name);
    GroundelJourney::Snap(&frame, "undo-past-results-deletion");

    EXPECT_EQ(m_prompts.MessageTexts().size(), 1u) << "the undos had no results to ask about";
    EXPECT_FALSE(data.GetDisplacementPoint(2).ResultsExist(-1)) << "the renamed point's old results came back";
    EXPECT_FALSE(Groundel::AnyResultsExist(data));
    EXPECT_FALSE(deleteResultsEnabled());
    EXPECT_FALSE(frame.OutputExplorer()->ItemOfCode(Groundel::Output::kAllResults).IsOk());

    // Saved and read again: a model that was never analysed, not one with a point's results.
    const std::filesystem::path saved = session.Home() / "undone.json";
    ASSERT_TRUE(doc->OnSaveDocument(saved.string()));
    std::ifstream in(saved);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("\"id9128\": \"YES\""), std::string::npos);
    EXPECT_EQ(text.find("\"id9128\":\"YES\""), std::string::npos);

    // Redo brings the edits back, and still no results.
    user.ClickCell(tunnels->Grid(), tunnels->Table()->HeaderRows(), 1);
    user.Press(WXK_ESCAPE);
    user.Press('Y', wxMOD_CONTROL);
    PumpEvents({}, 300);
    user.Press('Y', wxMOD_CONTROL);
    PumpEvents({}, 300);
    EXPECT_EQ(data.GetDisplacementPoint(2).GetName(), "P2b");
    EXPECT_DOUBLE_EQ(data.GetTunnel(1).GetDiameter(), 7);
    EXPECT_FALSE(Groundel::AnyResultsExist(data));
    EXPECT_FALSE(deleteResultsEnabled());
}
