// A model file read on a worker thread: the reader's position reaches the whole file in both
// forms, the steps after the read give the same model and messages as an open in one go, and a
// read that fails or is stopped leaves nothing behind (no copy, no hold on the file).
#include "groundel/core/document/BackgroundRead.h"
#include "groundel/testsupport/GroundelTestSupport.h"
#include "TestPaths.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundelcal/fileio/ModelFile.h"
#include "pellar/core/fileio/JSONDataFile.h"
#include "tvdata/fileio/TarvexHeader.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace Groundel;
using namespace Groundel::DocumentTexts;
using GroundelTest::CScratch;
using GroundelTest::ReadBytes;
using GroundelTest::WriteBytes;
using Tarvex::TvWin::CPromptScope;
using Tarvex::TvWin::CScriptedPrompts;
namespace fs = std::filesystem;

namespace
{

class BackgroundReadTest : public GroundelTest::CDocumentFilesTest
{
protected:
    // Reads `files` (BeginOpen done) on a worker and waits for its notice of the end; a read
    // stopped at once stops at its first step.
    static void ReadOnWorker(CDocumentFiles& files, CBackgroundRead& read, bool stopAtOnce = false)
    {
        std::mutex mutex;
        std::condition_variable told;
        bool ended = false;
        if (stopAtOnce)
        {
            read.Stop();
        }
        read.Start(files,
                   [&]
                   {
                       std::lock_guard lock(mutex);
                       ended = true;
                       told.notify_one();
                   });
        std::unique_lock lock(mutex);
        ASSERT_TRUE(told.wait_for(lock, std::chrono::seconds(60), [&] { return ended; }));
        lock.unlock();
        read.Join();
    }

    int BackupFiles() const
    {
        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(backups))
            files += entry.is_regular_file() ? 1 : 0;
        return files;
    }
};

} // namespace

TEST_F(BackgroundReadTest, TheReadersPositionReachesTheWholeFileInBothForms)
{
    CDocumentFiles source(host, backups);
    ASSERT_TRUE(source.OnOpenDocument(model));
    const ModelFile::SModel whole{source.Data(), source.History(), source.Units()};
    for (const char* name : {"copy.gnd", "copy.json"})
    {
        const fs::path path = scratch / name;
        std::vector<std::string> messages;
        ASSERT_TRUE(ModelFile::Save(path, whole, messages)) << name;
        auto memory = Tarvex::FileIO::CFile::Load(path);
        Tarvex::FileIO::SReadWatch watch;
        memory->Watch(&watch);
        std::unique_ptr<Tarvex::FileIO::CDataFile> file;
        if (ModelFile::IsJsonPath(path))
            file = std::make_unique<Tarvex::FileIO::CJSONDataFile>(memory.get(), nullptr);
        else
            file = std::make_unique<Tarvex::FileIO::CDataFile>(memory.get());
        GroundelData data;
        Tarvex::Data::CHistory history;
        Tarvex::Data::CUnit units;
        ASSERT_TRUE(ModelFile::Open(*file, {data, history, units}, messages)) << name;
        EXPECT_EQ(watch.position.load(), memory->GetLength()) << name;
    }
}

TEST_F(BackgroundReadTest, AReadOnTheWorkerOpensAsAnOpenInOneGo)
{
    CDocumentFiles once(host, backups / "once");
    ASSERT_TRUE(once.OnOpenDocument(model));
    once.OnCloseDocument();
    const std::vector<long> hints = host.hints;
    host.hints.clear();

    CDocumentFiles files(host, backups);
    ASSERT_TRUE(files.BeginOpen(model));
    EXPECT_EQ(files.BytesToRead(), fs::file_size(model));
    EXPECT_TRUE(files.OpenInProgress());
    EXPECT_TRUE(host.hints.empty()) << "nothing is told before the read is done";
    CBackgroundRead read;
    EXPECT_EQ(read.Percent(), 0);
    ReadOnWorker(files, read);
    EXPECT_TRUE(read.Ended());
    EXPECT_EQ(read.Percent(), 100);
    ASSERT_TRUE(files.FinishOpen());
    EXPECT_FALSE(files.OpenInProgress());
    EXPECT_TRUE(script.MessageTexts().empty());
    EXPECT_EQ(host.hints, hints);
    EXPECT_EQ(files.GetTitle(), "station-box.gnd");
    EXPECT_EQ(files.Data().NumPolygonalExcavations(), once.Data().NumPolygonalExcavations());
    EXPECT_EQ(files.Data().NumSpecificBuildings(), once.Data().NumSpecificBuildings());
    EXPECT_TRUE(COpenFileLock::IsLocked(backups, model));
    EXPECT_EQ(ReadBytes(files.ManualBackupPath()), ReadBytes(model));
}

// The copy to the backup folder, the first third of an open, tells its bytes as it goes: a big
// file from a slow disk shows its open moving from the start.
TEST_F(BackgroundReadTest, TheCopyToTheBackupCountsItsBytes)
{
    CDocumentFiles files(host, backups);
    ASSERT_TRUE(files.BeginOpen(model));
    SOpenProgress progress;
    files.ReadOpened(&progress);
    EXPECT_EQ(progress.copied.load(), fs::file_size(model));
    EXPECT_EQ(progress.stepsDone.load(), 2);
    ASSERT_TRUE(files.FinishOpen());
    EXPECT_EQ(ReadBytes(files.ManualBackupPath()), ReadBytes(model));
}

TEST_F(BackgroundReadTest, AFailedOrStoppedReadLeavesNothing)
{
    const std::string whole = ReadBytes(model);
    struct Case
    {
        const char* name;
        std::string bytes;
        bool stop;
        bool cutShort; // refused once as damaged, naming the file
        // Put in the file's place after BeginOpen looked at it (which refuses a file that starts
        // as no model does): the read finds out for itself.
        bool afterTheLook = false;
    } cases[] = {
        {"foreign.gnd", "PK\x03\x04 this is a zip file, not a model", false, false, true},
        {"cut.gnd", whole.substr(0, whole.size() / 2), false, true},
        {"stopped.gnd", whole, true, false},
    };
    for (const Case& c : cases)
    {
        script.Clear();
        const fs::path path = scratch / c.name;
        WriteBytes(path, c.afterTheLook ? whole : c.bytes);
        CDocumentFiles files(host, backups);
        ASSERT_TRUE(files.BeginOpen(path)) << c.name;
        if (c.afterTheLook)
        {
            WriteBytes(path, c.bytes);
        }
        EXPECT_TRUE(COpenFileLock::IsLocked(backups, path)) << c.name;
        CBackgroundRead read;
        ReadOnWorker(files, read, c.stop);
        // A stop ends the copy itself: a big file's open is given up at once.
        EXPECT_EQ(BackupFiles(), c.stop ? 0 : 1) << c.name;
        if (c.stop)
        {
            EXPECT_EQ(files.Data().NumPolygonalExcavations(), 0) << "the stopped reader read no further";
            files.AbandonOpen();
            EXPECT_TRUE(script.MessageTexts().empty()) << c.name;
        }
        else
        {
            EXPECT_FALSE(files.FinishOpen()) << c.name;
            ASSERT_FALSE(script.MessageTexts().empty()) << c.name;
            const std::string last = script.MessageTexts().back();
            // One refusal, whatever the reader met on the way.
            EXPECT_EQ(script.MessageTexts().size(), 1u) << c.name;
            EXPECT_EQ(last, FileFailureText(c.cutShort ? kDamagedFile : kNotRecognised, path));
            EXPECT_NE(last.find(path.string()), std::string::npos) << last;
        }
        EXPECT_FALSE(files.OpenInProgress()) << c.name;
        EXPECT_FALSE(COpenFileLock::IsLocked(backups, path)) << c.name;
        EXPECT_EQ(BackupFiles(), 0) << c.name;
    }
}

TEST_F(BackgroundReadTest, ADocumentDroppedDuringItsOpenKeepsNothing)
{
    {
        CDocumentFiles files(host, backups);
        ASSERT_TRUE(files.BeginOpen(model));
    }
    EXPECT_FALSE(COpenFileLock::IsLocked(backups, model));
    EXPECT_EQ(BackupFiles(), 0);
}

TEST(OpeningText, NamesTheFileAndHowFarItsReadHasCome)
{
    EXPECT_EQ(OpeningText("site.gnd", 0), "Opening site.gnd: 0%");
    EXPECT_EQ(OpeningText("site.gnd", 47), "Opening site.gnd: 47%");
    EXPECT_EQ(OpeningText("site.gnd", 130), "Opening site.gnd: 100%");
}
