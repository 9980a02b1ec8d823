// The drawing import as a user reaches it: Import DXF on the twin-tunnels sample with the file
// and the translation answered, the records and the summary checked; then the background
// table opened by its command, its wizard, a delete, and pictures of the table and of the
// LWPOLYLINE dialog.

#include "groundel/core/ids/Commands.h"
#include "TestPaths.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/outputs/TemplateTable.h"
#include "groundel/gui/dialogs/BackgroundDialogs.h"
#include "groundel/core/tableseam/DialogFactory.h"
#include "groundel/core/dialogs/BackgroundDialogRules.h"
#include "groundel/core/tables/TableBackgroundData.h"
#include "groundel/gui/tables/BackgroundTableView.h"
#include "groundel/gui/tables/TableGrid.h"
#include "tvwin/core/PromptService.h"

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/testsupport/JourneySupport.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using GroundelGuiTest::PumpEvents;
using Groundel::Cmd::WxId;

namespace
{

// Answers the translate dialog with a shift of 100 m in x and records the entity dialogs asked
// for; everything else as the installed factory would (cancelled).
class CImportDialogs : public Groundel::Tables::IRecordDialogFactory
{
public:
    CImportDialogs() : m_previous(Groundel::Tables::SetDialogFactory(this)) {}
    ~CImportDialogs() override { Groundel::Tables::SetDialogFactory(m_previous); }
    std::optional<Tarvex::Data::CPolylinePlus> EditPolyline(int, const Tarvex::Data::CPolylinePlus&,
                                                            const Tarvex::Data::CUnit&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> EditString(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    bool EditTranslate(Groundel::Dialogs::CTranslateLogic& d, const std::string& p) override
    {
        prompt = p;
        d.Values() = {100, 0, 0};
        return translateOk;
    }
    void ShowBackgroundEntity(int n, const Tarvex::Data::CDXFData&, const Tarvex::Data::CUnit&, int) override
    {
        shown.push_back(n);
    }

    bool translateOk = true;
    std::string prompt;
    std::vector<int> shown;

private:
    Groundel::Tables::IRecordDialogFactory* m_previous;
};

} // namespace

TEST(BackgroundDataWindow, ImportDxfThenTheBackgroundTable)
{
    GroundelGuiTest::CProgramSession session("background-data",
                                             GroundelGuiTest::ExampleModel("twin-tunnels.gnd"));
    ASSERT_TRUE(session.Started());
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    wxInitAllImageHandlers();
    GroundelData& model = doc->Data();
    const fs::path drawing = fs::path(GROUNDEL_APP_TEST_DATA_DIR) / "layers.dxf";
    const int tunnels = model.NumTunnels();
    const int buildings = model.NumSpecificBuildings();
    const int lines = model.NumDisplacementLines(false);
    doc->Modify(false);

    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CImportDialogs dialogs;

    // Cancel in the translation: nothing read, nothing changed.
    dialogs.translateOk = false;
    prompts.QueuePath(drawing.string());
    session.Command(WxId(Groundel::Cmd::kFileImportDxf));
    EXPECT_EQ(model.NumTunnels(), tunnels);
    EXPECT_TRUE(model.GetDXFData().IsEmpty());
    EXPECT_FALSE(doc->IsModified());

    // A file that is not a drawing: refused, nothing changed.
    dialogs.translateOk = true;
    const fs::path bad = session.Home() / "not-a-drawing.dxf";
    { std::ofstream(bad) << "not a drawing\n"; }
    prompts.Clear();
    prompts.QueuePath(bad.string());
    session.Command(WxId(Groundel::Cmd::kFileImportDxf));
    ASSERT_FALSE(prompts.MessageTexts().empty());
    EXPECT_EQ(prompts.MessageTexts().back(), "The DXF file could not be read:\n\n" + bad.string() +
                                                 "\n\nThe file is not a DXF drawing: line 1 (\"not a drawing\") is not "
                                                 "a group code.");
    EXPECT_TRUE(model.GetDXFData().IsEmpty());
    EXPECT_FALSE(doc->IsModified());

    prompts.Clear();
    prompts.QueuePath(drawing.string());
    session.Command(WxId(Groundel::Cmd::kFileImportDxf));
    PumpEvents({}, 400);
    EXPECT_EQ(dialogs.prompt, "Translate imported data by:");
    ASSERT_FALSE(prompts.Records().empty());
    EXPECT_EQ(prompts.Records().front().kind, Tarvex::TvWin::SPromptRecord::File);
    EXPECT_EQ(prompts.Records().front().text, "Drawing exchange files (*.dxf)|*.dxf");
    const auto texts = prompts.MessageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().rfind("File:\n\n" + drawing.string(), 0), 0u);
    EXPECT_NE(texts.back().find("\tTunnels:\t\t\t2\n"), std::string::npos);
    EXPECT_EQ(model.NumTunnels(), tunnels + 2);
    EXPECT_EQ(model.NumSpecificBuildings(), buildings + 4);
    EXPECT_EQ(model.NumDisplacementLines(false), lines + 7);
    EXPECT_EQ(model.GetTunnel(tunnels + 1).GetName(), "LINE T1");
    EXPECT_DOUBLE_EQ(model.GetTunnel(tunnels + 1).GetXCentreLine1(), 100.0) << "moved by the translation";
    EXPECT_TRUE(doc->IsModified());
    const Tarvex::Data::CDXFData& dxf = model.GetDXFData();
    ASSERT_EQ(dxf.NumTotalData(), 4);

    // The background table, opened by its command.
    session.Command(WxId(Groundel::Cmd::kDataBackgroundData));
    PumpEvents({}, 600);
    auto* view = dynamic_cast<Groundel::Tables::CTableBackgroundDataView*>(
        doc->Views().FindSlot(Groundel::SlotOfView("CTableBackgroundData")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ViewTitle(), "Background Data");
    auto& table = *view->BackgroundTable();
    EXPECT_EQ(table.GetTotalRecs(), 4);
    EXPECT_EQ(view->Grid()->GetCellValue(table.HeaderRows(), 1), "LINE");
    EXPECT_TRUE(GroundelGuiTest::RenderGrid(view->Grid(), "background-table.png"));

    // The wizard on the circle row shows that entity.
    table.GotoRecord(4);
    view->RunMenuCommand(WxId(Groundel::Cmd::kTableWizard));
    EXPECT_EQ(dialogs.shown, std::vector<int>{4});
    // A real double click on the "Ref." cell of row 2 shows that entity too.
    {
        GroundelJourney::CUser user;
        const auto [window, at] = GroundelJourney::CUser::CellCentre(view->Grid(), table.HeaderRows() + 1, 0);
        user.DoubleClick(window, at);
        PumpEvents({}, 300);
        EXPECT_EQ(dialogs.shown, (std::vector<int>{4, 2}));
    }

    // The two lines selected as whole rows and deleted.
    view->Grid()->SelectBlock(table.HeaderRows(), 1, table.HeaderRows() + 1, 2);
    EXPECT_EQ(view->SelectedRecords(), (std::vector<int>{1, 2}));
    view->RunMenuCommand(WxId(Groundel::Tables::kCmdBackgroundDelete));
    PumpEvents({}, 300);
    EXPECT_EQ(dxf.NumLines(), 0);
    EXPECT_EQ(table.GetTotalRecs(), 2);

    // The LWPOLYLINE dialog, shown without a modal loop for its picture.
    Tarvex::Data::CDXFLWPolyline outline;
    outline.SetLayer("Plots");
    outline.m_points = {{-12, -4}, {-3, -6}, {-2, 5}, {-9, 8}, {-14, 2}};
    outline.m_elevation = 31.5;
    Tarvex::Data::CUnit units;
    auto* dialog = new Groundel::Dialogs::CDlgBackgLWPolylineData(3, outline, units, 166, session.Frame());
    dialog->Show();
    PumpEvents({}, 400);
    auto* elevation = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(Groundel::Dialogs::kIdBackgElevation));
    ASSERT_NE(elevation, nullptr);
    EXPECT_EQ(elevation->GetValue(), "31.5");
    EXPECT_FALSE(elevation->IsEnabled());
    EXPECT_GE(dialog->PointGrid()->GetNumberRows(), 2 + 5) << "two header rows and a row per point";
    EXPECT_TRUE(GroundelGuiTest::SaveScreenshot(dialog, "lwpolyline-dialog.png").IsOk());
    dialog->Destroy();

    // Delete All empties the drawing and closes the table.
    view->RunMenuCommand(WxId(Groundel::Tables::kCmdBackgroundDeleteAll));
    PumpEvents({}, 600);
    EXPECT_TRUE(dxf.IsEmpty());
    EXPECT_EQ(doc->Views().FindSlot(Groundel::SlotOfView("CTableBackgroundData")), nullptr);

    // Undo goes back through the drawing's edits one at a time, the import last: each step puts
    // back what that command changed and nothing older.
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo));
    EXPECT_EQ(dxf.NumTotalData(), 2) << "Delete All undone";
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo));
    EXPECT_EQ(dxf.NumTotalData(), 4) << "the deleted lines are back";
    EXPECT_EQ(model.NumTunnels(), tunnels + 2);
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocUndo));
    EXPECT_TRUE(dxf.IsEmpty()) << "the import undone";
    EXPECT_EQ(model.NumTunnels(), tunnels);
    EXPECT_EQ(model.NumSpecificBuildings(), buildings);
    EXPECT_EQ(model.NumDisplacementLines(false), lines);
    session.Command(Groundel::Cmd::WxId(Groundel::Cmd::kEditDocRedo));
    EXPECT_EQ(model.NumTunnels(), tunnels + 2);
    EXPECT_EQ(dxf.NumTotalData(), 4);
}

// The file is checked before anything is asked, and a drawing that only adds background keeps
// the results: it changes none of them.
class BackgroundImportKeepsResults : public GroundelJourney::CJourneyTest
{
};

TEST_F(BackgroundImportKeepsResults, AFileIsCheckedFirstAndBackgroundAloneKeepsTheResults)
{
    GroundelGuiTest::CProgramSession session("background-keeps-results",
                                             GroundelGuiTest::ExampleModel("twin-tunnels.gnd"));
    ASSERT_TRUE(session.Started());
    Watch();
    CGroundelDoc* doc = session.Doc();
    ASSERT_NE(doc, nullptr);
    GroundelData& model = doc->Data();
    GroundelJourney::CUser user;
    GroundelJourney::AnalyseAndClickOk(session, user);
    ASSERT_TRUE(Groundel::AnyResultsExist(model));

    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    CImportDialogs dialogs;

    // A file that is not a drawing: refused before the offsets are asked for.
    const fs::path bad = session.Home() / "cut-short.dxf";
    { std::ofstream(bad) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n"; }
    prompts.QueuePath(bad.string());
    session.Command(WxId(Groundel::Cmd::kFileImportDxf));
    PumpEvents({}, 300);
    EXPECT_TRUE(dialogs.prompt.empty()) << "no offsets asked for a file that cannot be read";
    ASSERT_FALSE(prompts.MessageTexts().empty());
    EXPECT_EQ(prompts.MessageTexts().back().rfind("The DXF file could not be read:", 0), 0u);
    EXPECT_TRUE(Groundel::AnyResultsExist(model));

    // Background only: imported and translated, no results question, the results kept.
    prompts.Clear();
    const fs::path drawing = fs::path(GROUNDEL_APP_TEST_DATA_DIR) / "background-only.dxf";
    prompts.QueuePath(drawing.string());
    session.Command(WxId(Groundel::Cmd::kFileImportDxf));
    PumpEvents({}, 300);
    EXPECT_EQ(dialogs.prompt, "Translate imported data by:");
    for (const std::string& text : prompts.MessageTexts())
    {
        EXPECT_NE(text, Groundel::DocumentTexts::kInvalidateResults);
    }
    EXPECT_FALSE(model.GetDXFData().IsEmpty());
    EXPECT_TRUE(Groundel::AnyResultsExist(model)) << "background changes no result";
}

// The crop dialog's OK: a box the user leaves as it opened is the background extent itself, not
// the extent as the boxes round it, so nothing at the edge of the drawing is cropped away; a
// typed bound is taken as typed.
TEST(CropDXFDialog, UntouchedBoundsAreTheExtentItself)
{
    GroundelGuiTest::CProgramSession session("crop-dialog");
    ASSERT_TRUE(session.Started());
    Tarvex::Data::CUnit metres;
    Tarvex::Data::CUnit feet;
    feet.SetCurSel(Tarvex::dimLength, feet.FindUnit(Tarvex::dimLength, "ft"));
    const Vec3<double> low{1.123456789, -2.0000004, 1.0 / 3}, high{10.987654321, 5.5, 7.0 / 3};
    struct SCase
    {
        const char* what;
        const Tarvex::Data::CUnit& units;
        int typed;         // Max. y edit given a new text, or 0
        const char* text;  // in the dialog's unit
        double typedMetres;
    } cases[] = {
        {"metres, untouched", metres, 0, "", 0.0},
        {"feet, untouched", feet, 0, "", 0.0},
        {"metres, Max. y typed", metres, 31650, "4", 4.0},
        {"feet, Max. y typed", feet, 31650, "10", 3.048},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Groundel::Dialogs::CCropDXFLogic logic(c.units, {0, 0, 0}, {1, 1, 1}, low, high);
        auto* dialog = new Groundel::Dialogs::CDlgCropDXF(logic, 0, session.Frame());
        if (c.typed != 0)
        {
            auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(c.typed));
            ASSERT_NE(edit, nullptr);
            edit->ChangeValue(c.text);
        }
        ASSERT_TRUE(static_cast<wxWindow*>(dialog)->TransferDataFromWindow());
        Vec3<double> min, max;
        logic.GetMinMaxCropDXF(min, max);
        EXPECT_DOUBLE_EQ(min.x, low.x);
        EXPECT_DOUBLE_EQ(min.y, low.y);
        EXPECT_DOUBLE_EQ(min.z, low.z);
        EXPECT_DOUBLE_EQ(max.x, high.x);
        EXPECT_DOUBLE_EQ(max.y, c.typed != 0 ? c.typedMetres : high.y);
        EXPECT_DOUBLE_EQ(max.z, high.z);
        dialog->Destroy();
    }
    PumpEvents({}, 50);
}
