#include "TestPaths.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundel/core/document/OpenFileLock.h"
#include "groundel/core/document/RevertToBackup.h"
#include "groundel/core/exchange/SiblingImport.h"
#include "groundel/core/program/TerminationSignals.h"
#include "groundel/testsupport/GroundelTestSupport.h"
#include "groundel/testsupport/SiblingFixture.h"
#include "groundelcal/fileio/ModelFile.h"
#include "tvdata/fileio/FileCheck.h"
#include "tvdata/model/ResultLimits.h"
#include "tvutil/tests/SpecialFiles.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>

using namespace Groundel;
using GroundelTest::CRecordingHost;
using GroundelTest::CScratch;
using GroundelTest::ReadBytes;
using GroundelTest::WriteBytes;
using Tarvex::TvWin::CPromptScope;
using Tarvex::TvWin::CScriptedPrompts;
namespace fs = std::filesystem;

#ifndef GROUNDEL_EXAMPLES_DIR
#error GROUNDEL_EXAMPLES_DIR names the sample models
#endif

namespace
{

class SpecialFilesTest : public GroundelTest::CDocumentFilesTest
{
protected:
    // Everything below the backup folder, folders included.
    std::vector<fs::path> BackupEntries() const
    {
        std::vector<fs::path> entries;
        for (const auto& entry : fs::recursive_directory_iterator(backups))
        {
            entries.push_back(entry.path());
        }
        return entries;
    }
};

} // namespace

TEST_F(SpecialFilesTest, OpenRefusesThemByNameBeforeAnythingIsMadeForThem)
{
    for (const char* extension : {".gnd", ".json"})
    {
        const fs::path folder = scratch / (std::string("special") + extension);
        fs::create_directories(folder);
        TvUtilTest::CSpecialFiles special(folder, extension);
        for (const auto& file : special.Files())
        {
            script.Clear();
            host.hints.clear();
            CDocumentFiles doc(host, backups);
            const bool opened =
                TvUtilTest::WithinSeconds(20, "open " + file.name, [&] { return doc.OnOpenDocument(file.path); });
            EXPECT_FALSE(opened) << file.name << extension;
            EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{TvUtilTest::NotRegularText(file)})
                << file.name << extension;
            EXPECT_EQ(OpenRefusal(file.path), TvUtilTest::NotRegularText(file));
            // No lock, no backup folder, no copy, no half-read model, nothing told to the views.
            EXPECT_TRUE(BackupEntries().empty()) << file.name << extension;
            EXPECT_FALSE(COpenFileLock::IsLocked(backups, file.path)) << file.name;
            EXPECT_EQ(doc.Data().NumPolygonalExcavations(), 0) << file.name;
            EXPECT_TRUE(doc.CurrentFilePath().empty()) << file.name;
            EXPECT_TRUE(host.hints.empty()) << file.name;
        }
        EXPECT_TRUE(fs::is_fifo(folder / (std::string("pipe") + extension)));
    }
    // A regular file, and a missing one (Open says "File not found." itself), are not refused.
    EXPECT_EQ(OpenRefusal(model), "");
    EXPECT_EQ(OpenRefusal(scratch / "missing.gnd"), "");
}

namespace
{

// `bytes`, then the file made `size` long: sparse, so gigabytes cost no disk.
fs::path MakeSparse(const fs::path& path, const std::string& bytes, std::uint64_t size)
{
    WriteBytes(path, bytes);
    if (::truncate(path.c_str(), static_cast<off_t>(std::max<std::uint64_t>(size, bytes.size()))) != 0)
    {
        ADD_FAILURE() << "cannot size " << path;
    }
    return path;
}

long PeakMemoryKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// Files of many gigabytes are refused from their size or their first bytes, and one that reads
// as a model up to a tail of zeros costs a piece of it: the texts name the file and the reason,
// nothing is kept of the open, and the program's memory stays where it was.
TEST_F(SpecialFilesTest, HostileModelFilesAreRefusedFromTheirSizeAndFirstBytes)
{
    // A limit of its own, so that what is too large does not depend on this computer.
    const Tarvex::Data::CResultPointLimitOverride points(1000);
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    const std::string station = ReadBytes(model);
    const std::string stationJson = ReadBytes(fs::path(GROUNDEL_EXAMPLES_DIR) / "station-box.json");
    fs::create_directories(scratch / "hostile");
    const auto at = [&](const char* name) { return scratch / "hostile" / name; };
    const auto notRecognised = [](const fs::path& path) { return FileFailureText(DocumentTexts::kNotRecognised, path); };
    const auto tooLarge = [](const fs::path& path)
    { return Tarvex::FileIO::TooLargeText(path, 8 * kGiB, ModelFile::MaxFileBytes(path)); };
    struct SCase
    {
        fs::path path;
        std::vector<std::string> texts;
    };
    const std::vector<SCase> cases = {
        // The size is looked at first; within the limit, the first bytes.
        {MakeSparse(at("sparse.gnd"), "", 8 * kGiB), {tooLarge(at("sparse.gnd"))}},
        {MakeSparse(at("sparse within the limit.gnd"), "", kGiB - 4096), {notRecognised(at("sparse within the limit.gnd"))}},
        {MakeSparse(at("zeros.gnd"), std::string(4 << 20, '\0'), 0), {notRecognised(at("zeros.gnd"))}},
        {MakeSparse(at("sparse within the limit.json"), "", 3 * kGiB), {notRecognised(at("sparse within the limit.json"))}},
        {MakeSparse(at("huge.gnd"), station, 8 * kGiB), {tooLarge(at("huge.gnd"))}},
        {MakeSparse(at("huge.json"), stationJson, 8 * kGiB), {tooLarge(at("huge.json"))}},
        {MakeSparse(at("truncated.gnd"), station.substr(0, 30), 0),
         {FileFailureText(DocumentTexts::kDamagedFile, at("truncated.gnd"))}},
        // Within the limit: the modules are read up to the zeros, which are not read at all, and
        // the file is refused once.
        {MakeSparse(at("zeros behind a model.gnd"), station, kGiB - 4096),
         {FileFailureText(DocumentTexts::kDamagedFile, at("zeros behind a model.gnd"))}},
    };
    const long before = PeakMemoryKilobytes();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.path.filename().string());
        script.Clear();
        CDocumentFiles doc(host, backups);
        EXPECT_FALSE(doc.OnOpenDocument(c.path));
        EXPECT_EQ(script.MessageTexts(), c.texts);
        EXPECT_TRUE(BackupEntries().empty());
        EXPECT_FALSE(COpenFileLock::IsLocked(backups, c.path));
        if (c.texts.size() == 1 && c.texts[0] != FileFailureText(DocumentTexts::kDamagedFile, c.path))
        {
            // Refused before anything was made for it.
            EXPECT_EQ(ModelOpenRefusal(c.path), c.texts[0]);
            EXPECT_TRUE(doc.CurrentFilePath().empty());
        }
    }
    // Gigabytes of them, and a few pieces' worth of memory.
    EXPECT_LT(PeakMemoryKilobytes() - before, 256 * 1024);
    EXPECT_EQ(ModelOpenRefusal(model), "");
    EXPECT_EQ(ModelOpenRefusal(scratch / "missing.gnd"), "");
}

// Save, Save As and both backups replace their file by renaming a new one over it: a pipe, a
// socket, a folder or a link to a pipe in its place is refused with the text Open gives, and
// stays; the document keeps its file, its backups and its changes. Writers x kinds of target.
TEST_F(SpecialFilesTest, SavesAndBackupsNeverReplaceWhatIsNoRegularFile)
{
    struct SWriter
    {
        const char* name;
        std::function<fs::path(CDocumentFiles&)> target;
        std::function<bool(CDocumentFiles&, const fs::path&)> save;
    };
    const std::vector<SWriter> writers = {
        {"Save As", [&](CDocumentFiles&) { return scratch / "models" / "saved-as.gnd"; },
         [](CDocumentFiles& doc, const fs::path& path) { return doc.SaveAsChosen(path); }},
        {"Save", [&](CDocumentFiles& doc) { return doc.CurrentFilePath(); },
         [](CDocumentFiles& doc, const fs::path& path) { return doc.OnSaveDocument(path); }},
        {"automatic backup", [](CDocumentFiles& doc) { return doc.AutoBackupPath(); },
         [](CDocumentFiles& doc, const fs::path&) { return doc.SaveAutoBackup(); }},
        {"manual backup", [](CDocumentFiles& doc) { return doc.ManualBackupPath(); },
         [](CDocumentFiles& doc, const fs::path&) { return doc.SaveManualBackup(); }},
    };
    int round = 0;
    for (const SWriter& writer : writers)
    {
        for (const char* kind : {"pipe", "link-to-pipe", "socket", "folder"})
        {
            SCOPED_TRACE(std::string(writer.name) + " over a " + kind);
            const fs::path made = scratch / ("special-" + std::to_string(++round));
            fs::create_directories(made);
            TvUtilTest::CSpecialFiles special(made, ".gnd", false);
            const auto file = std::find_if(special.Files().begin(), special.Files().end(),
                                           [&](const auto& f) { return f.path.stem() == kind; });
            ASSERT_NE(file, special.Files().end());

            fs::copy_file(fs::path(GROUNDEL_EXAMPLES_DIR) / "station-box.gnd", model,
                          fs::copy_options::overwrite_existing);
            CDocumentFiles doc(host, backups);
            ASSERT_TRUE(doc.OnOpenDocument(model));
            doc.SetModified();
            ASSERT_TRUE(doc.SaveAutoBackup());
            const fs::path target = writer.target(doc);
            const std::string manualBytes = ReadBytes(doc.ManualBackupPath());
            fs::remove(target);
            ASSERT_EQ(::rename(file->path.c_str(), target.c_str()), 0) << target;
            const fs::file_type before = fs::symlink_status(target).type();
            script.Clear();

            EXPECT_FALSE(TvUtilTest::WithinSeconds(20, writer.name, [&] { return writer.save(doc, target); }));
            EXPECT_EQ(script.MessageTexts(),
                      std::vector<std::string>{target.string() + " is not a regular file: it is " + file->kind + "."});
            EXPECT_EQ(fs::symlink_status(target).type(), before);
            EXPECT_EQ(doc.CurrentFilePath(), model);
            EXPECT_TRUE(doc.IsModified());
            if (target != doc.ManualBackupPath())
            {
                EXPECT_EQ(ReadBytes(doc.ManualBackupPath()), manualBytes);
            }
            doc.OnCloseDocument();
            fs::remove(target);
        }
    }
}

TEST_F(SpecialFilesTest, SiblingImportRefusesThemByNameAndReadsRegularFiles)
{
    TvUtilTest::CSpecialFiles special(scratch.Root(), ".skd");
    for (const auto& file : special.Files())
    {
        SSiblingFile read;
        std::vector<SSiblingMessage> messages;
        EXPECT_FALSE(TvUtilTest::WithinSeconds(20, "import " + file.name,
                                               [&] { return ReadSiblingFile(file.path, read, messages); }))
            << file.name;
        ASSERT_EQ(messages.size(), 1u) << file.name;
        EXPECT_EQ(messages[0].text, TvUtilTest::NotRegularText(file));
    }
    SiblingFixture::CWriter writer("Sinkel");
    const std::vector<std::uint8_t> bytes = writer.Bytes();
    const fs::path sibling = scratch / "site.skd";
    WriteBytes(sibling, std::string(bytes.begin(), bytes.end()));
    SSiblingFile read;
    std::vector<SSiblingMessage> messages;
    EXPECT_TRUE(ReadSiblingFile(sibling, read, messages));
    EXPECT_TRUE(messages.empty());
    // A file that cannot be read ends the import without a word, as before.
    EXPECT_FALSE(ReadSiblingFile(scratch / "missing.skd", read, messages));
    EXPECT_TRUE(messages.empty());
}

TEST_F(SpecialFilesTest, RevertReadsTheBackupHereAndNeverWritesIt)
{
    // Both forms: a JSON file is otherwise read from the user's file, not from its copy.
    for (const char* name : {"station-box.gnd", "station-box.json"})
    {
        script.Clear();
        const fs::path file = scratch / "models" / ("revert-" + std::string(name));
        fs::copy_file(fs::path(GROUNDEL_EXAMPLES_DIR) / name, file);
        auto doc = std::make_unique<CDocumentFiles>(host, backups);
        ASSERT_TRUE(doc->OnOpenDocument(file)) << name;
        // The manual backup holds an edit the user's file does not have.
        const int length = doc->Units().GetCurSel(Tarvex::dimLength) == 0 ? 1 : 0;
        doc->Units().SetCurSel(Tarvex::dimLength, length);
        ASSERT_TRUE(doc->SaveManualBackup()) << name;
        const fs::path backup = doc->ManualBackupPath();
        const std::string backupBytes = ReadBytes(backup);
        // Another program changed the user's file meanwhile: reading it instead would fail.
        WriteBytes(file, "changed on disk meanwhile");

        CDocumentFiles reopened(host, backups);
        int closes = 0;
        SRevertSteps steps;
        steps.close = [&]
        {
            ++closes;
            doc->OnCloseDocument();
            doc.reset();
        };
        steps.reopenHere = [&](const fs::path& path)
        {
            EXPECT_TRUE(CDocumentFiles::ReopeningBackup());
            return reopened.OnOpenDocument(path);
        };

        // No: nothing happens.
        script.QueueAnswer(Tarvex::TvWin::kAnswerNo);
        EXPECT_FALSE(RevertToManualBackup(file, backup, steps)) << name;
        EXPECT_EQ(closes, 0) << name;

        script.Clear();
        script.QueueAnswer(Tarvex::TvWin::kAnswerYes);
        EXPECT_TRUE(RevertToManualBackup(file, backup, steps)) << name;
        EXPECT_EQ(closes, 1) << name;
        EXPECT_FALSE(CDocumentFiles::ReopeningBackup());
        EXPECT_EQ(script.MessageTexts().size(), 1u) << name << ": the question only";
        EXPECT_EQ(reopened.Units().GetCurSel(Tarvex::dimLength), length) << name;
        EXPECT_EQ(reopened.CurrentFilePath(), file) << name;
        EXPECT_EQ(ReadBytes(backup), backupBytes) << name;
        EXPECT_EQ(ReadBytes(file), "changed on disk meanwhile") << name;
        reopened.OnCloseDocument();
    }
}

TEST_F(SpecialFilesTest, RevertWithoutABackupLeavesTheDocumentOpen)
{
    CDocumentFiles doc(host, backups);
    ASSERT_TRUE(doc.OnOpenDocument(model));
    const fs::path backup = doc.ManualBackupPath();
    fs::remove(backup);
    bool closed = false;
    const SRevertSteps steps{[&] { closed = true; }, [](const fs::path&) { return true; }};
    script.QueueAnswer(Tarvex::TvWin::kAnswerYes);
    EXPECT_FALSE(RevertToManualBackup(model, backup, steps));
    EXPECT_FALSE(closed);
    ASSERT_EQ(script.MessageTexts().size(), 2u);
    EXPECT_EQ(script.MessageTexts()[1], FileFailureText(DocumentTexts::kFileNotFound, backup));

    // A pipe in the backup's place is refused as such.
    ASSERT_EQ(::mkfifo(backup.c_str(), 0600), 0);
    script.Clear();
    script.QueueAnswer(Tarvex::TvWin::kAnswerYes);
    EXPECT_FALSE(RevertToManualBackup(model, backup, steps));
    EXPECT_FALSE(closed);
    ASSERT_EQ(script.MessageTexts().size(), 2u);
    EXPECT_EQ(script.MessageTexts()[1], backup.string() + " is not a regular file: it is a named pipe (FIFO).");
    doc.OnCloseDocument();
}

TEST_F(SpecialFilesTest, AStoppedProgramKeepsTheBackupsOfUnsavedChanges)
{
    CDocumentFiles edited(host, backups);
    ASSERT_TRUE(edited.OnOpenDocument(model));
    edited.SetModified();
    ASSERT_TRUE(edited.SaveAutoBackup());
    edited.KeepBackupsOnClose();
    edited.OnCloseDocument();
    EXPECT_TRUE(fs::is_regular_file(edited.ManualBackupPath()));
    EXPECT_TRUE(fs::is_regular_file(edited.AutoBackupPath()));
    // The lock went with the close: the file opens again, from a fresh copy.
    CDocumentFiles again(host, backups);
    EXPECT_TRUE(again.OnOpenDocument(model));
    again.OnCloseDocument();
}

TEST(TerminationSignals, TheFirstSignalIsNotedAndTheSecondEndsTheProcess)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        CTerminationSignals::Install();
        if (CTerminationSignals::Pending() != 0)
        {
            ::_exit(1);
        }
        ::raise(SIGINT);
        if (CTerminationSignals::Pending() != SIGINT)
        {
            ::_exit(2);
        }
        ::raise(SIGTERM);
        if (CTerminationSignals::Pending() != SIGTERM)
        {
            ::_exit(3);
        }
        ::raise(SIGTERM); // not caught any more
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}
