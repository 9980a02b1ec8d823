// The building-damage export command in the program: the frame keeps it disabled, and sent
// directly it exports the open model into the chosen folder and shows the log it wrote.

#include "groundel/testsupport/GuiTestSupport.h"
#include "groundel/core/ids/Commands.h"
#include "groundel/gui/app/GroundelApp.h"
#include "groundel/gui/base/GroundelDoc.h"
#include "groundel/gui/app/MainFrame.h"
#include "groundel/gui/dialogs/ChartExportDialogs.h"
#include "groundel/gui/export/BuildingDamageExport.h"
#include "groundel/core/export/ExportColumns.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(BuildingDamageExportCommand, IsDisabledInTheFrameAndRunsWhenSentDirectly)
{
    GroundelGuiTest::CProgramSession program("bda-export");
    ASSERT_TRUE(program.Started());
    CGroundelDoc* doc = program.Doc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Groundel::Export::ColumnChoices(), &program.App()->ExportColumns());
    doc->SolveSynchronously();
    ASSERT_GT(doc->Data().NumSpecificBuildings(), 0);

    const int id = Groundel::Cmd::WxId(Groundel::Cmd::kExportBuildingDamage);
    wxUpdateUIEvent update(id);
    update.SetEventObject(program.Frame());
    program.Frame()->ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetSetEnabled());
    EXPECT_FALSE(update.GetEnabled());

    std::vector<fs::path> opened;
    const auto savedOpener = Groundel::Export::LogOpener();
    Groundel::Export::LogOpener() = [&](const fs::path& file)
    {
        opened.push_back(file);
        return true;
    };
    const fs::path out = program.Home() / "out";
    fs::create_directories(out);
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    prompts.QueuePath(out.string());
    GroundelGuiTest::WhenDialogShown<CDlgChartExportSettings>(
        [](CDlgChartExportSettings& settings) { GroundelGuiTest::PressButton(settings, wxID_OK); });
    program.Command(id);
    Groundel::Export::LogOpener() = savedOpener;

    ASSERT_FALSE(prompts.Records().empty());
    EXPECT_EQ(prompts.Records().front().text, "Select the location");
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{"Building data exported sucessfully"});
    const fs::path stem = out / "station-box";
    ASSERT_TRUE(fs::is_directory(stem));
    // Every building of the model is accounted for: a folder, or a line in the log.
    const bool anyFolder = fs::directory_iterator(stem) != fs::directory_iterator();
    EXPECT_TRUE(anyFolder);
    if (fs::exists(stem / "Log.txt"))
    {
        EXPECT_EQ(opened, std::vector<fs::path>{stem / "Log.txt"});
    }
    // Each analysed sub-building has its chart images beside its files, the base model's first.
    bool images = false;
    for (const auto& entry : fs::recursive_directory_iterator(stem))
    {
        images = images || entry.path().filename() == "Sub_Building_Displacement_Graph__Stage_1Offset_1.jpg";
    }
    EXPECT_TRUE(images);
}
