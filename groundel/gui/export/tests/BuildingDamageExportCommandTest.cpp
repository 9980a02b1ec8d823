// The building-damage export command: the folder chooser before the export, and the log shown
// after it.

#include "groundel/gui/export/BuildingDamageExport.h"
#include "groundel/testsupport/ExportTestSupport.h"

using namespace ExportTest;
using Groundel::Export::SExportDocument;
namespace TvWin = Tarvex::TvWin;

// Gives the command twice for one document, first cancelled and then with a folder, so that the
// files found at the end can come only from the second run.
TEST(BuildingDamageExportCommand, AsksForTheFolderAndExportsOnlyWhenOneIsChosen)
{
    CScratch scratch("command");
    GroundelData data = Model({Building("Block A", "North", true), Building("Shed", "Main", false)});
    const SExportDocument doc{&data, nullptr, scratch.Root() / "models" / "Site.gnd", "Site.gnd"};
    std::vector<fs::path> opened;
    // The opener is shared by the whole program, so a copy is kept to put back; the one installed
    // below refers to locals of this test.
    const auto savedOpener = Groundel::Export::LogOpener();
    Groundel::Export::LogOpener() = [&](const fs::path& file)
    {
        opened.push_back(file);
        return true;
    };
    TvWin::CScriptedPrompts prompts;
    TvWin::CPromptScope scope(prompts);
    prompts.QueuePath(std::nullopt); // Cancel
    prompts.QueuePath(scratch.Root().string());
    Groundel::Export::ExportBuildingDamage(doc, nullptr);
    EXPECT_FALSE(fs::exists(scratch.Root() / "Site"));
    Groundel::Export::ExportBuildingDamage(doc, nullptr);
    // Put back before the first ASSERT, which would leave the test on failure.
    Groundel::Export::LogOpener() = savedOpener;

    // One folder prompt from each run and the success message of the second; the cancelled run
    // shows no message.
    ASSERT_EQ(prompts.Records().size(), 3u);
    EXPECT_EQ(prompts.Records()[0].kind, TvWin::SPromptRecord::Folder);
    EXPECT_EQ(prompts.Records()[0].text, "Select the location");
    EXPECT_EQ(prompts.Records()[2].text, "Building data exported sucessfully");
    EXPECT_TRUE(fs::exists(scratch.Root() / "Site" / "Block A" / "North" / "Sub_Building_Response.csv"));
    EXPECT_EQ(opened, std::vector<fs::path>{scratch.Root() / "Site" / "Log.txt"});
}
