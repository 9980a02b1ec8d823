// Opening a model big enough to be read off the window's thread: the window keeps answering (a
// timer keeps firing) while it is read, the document and its views come when the read is done,
// and a read that fails leaves no document, no hold on the file and no backup copy behind.
// GROUNDEL_OPEN_MODEL names a model to open instead of the test's own; the time to open and the
// longest wait of the window are printed, for measuring by hand.
#include "groundel/testsupport/GuiTestSupport.h"

#include "groundel/gui/app/OpenQueue.h"
#include "groundel/core/document/BackgroundRead.h"
#include "groundel/core/document/BackupPaths.h"
#include "groundel/core/document/OpenFileLock.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace
{
namespace fs = std::filesystem;
using GroundelGuiTest::CGapTimer;
using GroundelGuiTest::PumpEvents;
using Clock = std::chrono::steady_clock;

CGroundelDoc* OpenDocumentOf(const fs::path& path)
{
    for (wxDocument* doc : wxGetApp().DocManager()->GetDocumentsVector())
    {
        auto* ours = dynamic_cast<CGroundelDoc*>(doc);
        std::error_code error;
        if (ours && fs::equivalent(ours->Files().CurrentFilePath(), path, error))
            return ours;
    }
    return nullptr;
}

} // namespace

TEST(BigModelOpenWindow, TheWindowAnswersWhileTheModelIsReadAndTheDocumentComesAfter)
{
    GroundelGuiTest::CProgramSession program("bigopen");
    ASSERT_TRUE(program.Started());
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    wxGetApp().Preferences().SetOpenFileNewInstance(false);
    const char* given = std::getenv("GROUNDEL_OPEN_MODEL");
    const fs::path model = given ? fs::path(given) : GroundelGuiTest::WriteBigSiteModel(program.Home() / "models");
    ASSERT_FALSE(model.empty());
    ASSERT_GE(fs::file_size(model), Groundel::kBackgroundOpenBytes);
    const std::size_t documents = wxGetApp().DocManager()->GetDocumentsVector().size();

    CGapTimer timer;
    PumpEvents({}, 300);
    const auto start = Clock::now();
    EXPECT_EQ(wxGetApp().OpenDocumentFile(model.string()), nullptr) << "the document comes later";
    const double call = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_TRUE(wxGetApp().IsOpening(model.string()));
    // The status bar tells of the open from its start, before a byte may have come from the disk.
    const std::string status = program.Frame()->GetStatusBar()->GetStatusText(0).utf8_string();
    EXPECT_EQ(status.rfind("Opening " + model.filename().string() + ": ", 0), 0u) << status;
    // Nobody reaches the document while it is read: it is in no list, and a second open of
    // the file is refused.
    EXPECT_EQ(wxGetApp().DocManager()->GetDocumentsVector().size(), documents);
    EXPECT_EQ(wxGetApp().OpenDocumentFile(model.string()), nullptr);
    EXPECT_EQ(prompts.MessageTexts(), std::vector<std::string>{Groundel::AlreadyOpenText(model.string())});
    prompts.Clear();
    int ticksWhileReading = 0;
    PumpEvents(
        [&]
        {
            if (wxGetApp().IsOpening(model.string()))
                ticksWhileReading = timer.Ticks();
            return OpenDocumentOf(model) != nullptr;
        },
        600000);
    const double opening = std::chrono::duration<double>(Clock::now() - start).count();
    // A few ticks more, so that a hold that ended with the open is counted too.
    PumpEvents({}, 200);
    CGroundelDoc* doc = OpenDocumentOf(model);
    ASSERT_NE(doc, nullptr);
    std::cout << model.filename().string() << " (" << fs::file_size(model) / 1e6 << " MB): opened in "
              << opening << " s (the call took " << call << " s); longest wait of the window "
              << timer.Longest() << " s\n";
    EXPECT_GT(ticksWhileReading, 3) << "the timer fired while the model was read";
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_FALSE(wxGetApp().IsOpening(model.string()));
    EXPECT_NE(doc->GetFirstView(), nullptr) << "the document comes with its view";
    EXPECT_EQ(program.Doc(), doc);
    EXPECT_EQ(doc->GetTitle(), wxString::FromUTF8(model.filename().string()));
    EXPECT_GT(doc->Data().GetDisplacementGrid(1).NumDisplacementLocations(), 0);
    EXPECT_TRUE(fs::exists(doc->Files().ManualBackupPath()));
    EXPECT_EQ(program.Frame()->GetStatusBar()->GetStatusText(0), "Ready");
    PumpEvents({}, 300);
    GroundelGuiTest::SaveScreenshot(program.Frame(), "big-model-opened.png");
}

TEST(BigModelOpenFailWindow, AReadThatFailsOrIsDroppedLeavesNothingOpen)
{
    GroundelGuiTest::CProgramSession program("bigopen-fail");
    ASSERT_TRUE(program.Started());
    Tarvex::TvWin::CScriptedPrompts prompts;
    Tarvex::TvWin::CPromptScope scope(prompts);
    wxGetApp().Preferences().SetOpenFileNewInstance(false);
    const fs::path folder = program.Home() / "models";
    const fs::path model = GroundelGuiTest::WriteBigSiteModel(folder);
    ASSERT_FALSE(model.empty());
    const std::size_t documents = wxGetApp().DocManager()->GetDocumentsVector().size();
    const fs::path backups = Groundel::BackupFolder();
    const int backupFiles = GroundelGuiTest::FilesBelow(backups);

    // Not a model at all, but big: refused from its first bytes before any read, with today's
    // message; one that starts as a model file does but is none is refused after its read.
    const fs::path foreign = folder / "foreign.gnd";
    std::ofstream(foreign, std::ios::binary) << std::string(Groundel::kBackgroundOpenBytes + 10, 'x');
    EXPECT_EQ(wxGetApp().OpenDocumentFile(foreign.string()), nullptr);
    EXPECT_FALSE(wxGetApp().IsOpening(foreign.string())) << "no read for it";
    const fs::path lookalike = folder / "lookalike.gnd";
    std::ofstream(lookalike, std::ios::binary) << "TVXDATA1" << std::string(Groundel::kBackgroundOpenBytes + 10, 'x');
    EXPECT_EQ(wxGetApp().OpenDocumentFile(lookalike.string()), nullptr);
    EXPECT_TRUE(wxGetApp().IsOpening(lookalike.string()));
    PumpEvents([&] { return !wxGetApp().IsOpening(lookalike.string()); }, 60000);
    PumpEvents({}, 200);
    EXPECT_EQ(prompts.MessageTexts(),
              (std::vector<std::string>{
                  Groundel::FileFailureText(Groundel::DocumentTexts::kNotRecognised, foreign),
                  Groundel::FileFailureText(Groundel::DocumentTexts::kDamagedFile, lookalike)}));
    EXPECT_EQ(wxGetApp().DocManager()->GetDocumentsVector().size(), documents) << "no tab for either";
    for (const fs::path& refused : {foreign, lookalike})
    {
        EXPECT_FALSE(Groundel::COpenFileLock::IsLocked(backups, refused)) << "no hold on " << refused;
    }
    EXPECT_EQ(GroundelGuiTest::FilesBelow(backups), backupFiles) << "no copy of either";

    // A read cut off (the window going) keeps nothing either; a file waiting behind it is
    // dropped too, and neither becomes a document.
    prompts.Clear();
    const fs::path second = folder / "second.gnd";
    fs::copy_file(model, second);
    int adopted = 0;
    {
        COpenQueue queue([&](CGroundelDoc*, const std::string&) -> wxDocument* { return ++adopted, nullptr; },
                         {});
        queue.Add(model.string());
        queue.Add(second.string());
        EXPECT_EQ(queue.Count(), 2);
        EXPECT_TRUE(Groundel::COpenFileLock::IsLocked(backups, model)) << "the file is held while it is read";
        queue.Cancel();
        EXPECT_EQ(queue.Count(), 0);
        PumpEvents({}, 300);
    }
    EXPECT_EQ(adopted, 0);
    EXPECT_TRUE(prompts.MessageTexts().empty());
    EXPECT_FALSE(Groundel::COpenFileLock::IsLocked(backups, model));
    EXPECT_EQ(GroundelGuiTest::FilesBelow(backups), backupFiles);
    EXPECT_EQ(wxGetApp().DocManager()->GetDocumentsVector().size(), documents);
}
