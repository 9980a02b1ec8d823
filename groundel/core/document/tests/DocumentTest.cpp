#include "examples/ExampleModels.h"
#include "TestPaths.h"
#include "groundel/core/outputs/Availability.h"
#include "groundel/core/document/BackupPaths.h"
#include "groundel/core/document/DocumentFiles.h"
#include "groundelcal/calc/solver/GroundelSolver.h"
#include "groundelcal/fileio/ModelFile.h"
#include "groundelcal/model/PrefData.h"
#include "groundel/testsupport/GroundelTestSupport.h"
#include "tvdata/fileio/TarvexHeader.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <sys/stat.h>

using namespace Groundel;
using namespace Groundel::DocumentTexts;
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

class DocumentTest : public GroundelTest::CDocumentFilesTest
{
protected:
    DocumentTest()
    {
        ::setenv("XDG_STATE_HOME", (scratch / "state").c_str(), 1);
        Tarvex::TvWin::ClearLoggedEvents();
    }
    ~DocumentTest() override { ::unsetenv("XDG_STATE_HOME"); }

    // Every file below the backup folder.
    std::vector<fs::path> BackupFiles() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(backups))
        {
            if (entry.is_regular_file())
            {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    // The backups unlinked whose space the process still holds.
    static int HeldDeletedBackups()
    {
        int held = 0;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd"))
        {
            std::error_code error;
            const std::string target = fs::read_symlink(entry.path(), error).string();
            held += target.find("_M.gnd (deleted)") != std::string::npos ||
                    target.find("_bak.gnd (deleted)") != std::string::npos;
        }
        return held;
    }

    static void Solve(GroundelData& data)
    {
        Tarvex::Data::CSinkelGroundelPrefData preferences;
        Tarvex::GroundelSolver solver(&data, &preferences, nullptr, {});
        ASSERT_TRUE(solver.Solve());
        ASSERT_TRUE(AnyResultsExist(data));
    }
};

} // namespace

TEST_F(DocumentTest, OpenReadsFromTheManualBackupAndCloseRemovesIt)
{
    CDocumentFiles doc(host, backups);
    ASSERT_TRUE(doc.OnOpenDocument(model));
    EXPECT_TRUE(script.MessageTexts().empty());
    EXPECT_EQ(doc.ManualBackupPath().filename(), "station-box_M.gnd");
    EXPECT_EQ(doc.AutoBackupPath().filename(), "station-box_bak.gnd");
    EXPECT_EQ(ReadBytes(doc.ManualBackupPath()), ReadBytes(model));
    EXPECT_EQ(doc.GetTitle(), "station-box.gnd");
    EXPECT_EQ(doc.MainWindowTitle(), "station-box.gnd - Tarvex Groundel 20.2");
    EXPECT_EQ(host.hints, std::vector<long>{154});
    EXPECT_FALSE(doc.IsModified());
    EXPECT_GT(doc.Data().NumPolygonalExcavations(), 0);
    EXPECT_EQ(Tarvex::TvWin::LoggedEvents(), std::vector<std::string>{"file::open"});

    doc.OnCloseDocument();
    EXPECT_TRUE(BackupFiles().empty());
}

// A close frees its backups' space on a worker; nothing of that reaches a document opened from
// the same file at once, and once the worker is done the process holds none of the old files.
TEST_F(DocumentTest, CloseThenOpenAgainKeepsTheNewBackupsAndFreesTheOld)
{
    for (int round = 0; round < 3; ++round)
    {
        CDocumentFiles doc(host, backups);
        ASSERT_TRUE(doc.OnOpenDocument(model));
        ASSERT_TRUE(doc.SaveAutoBackup());
        ASSERT_EQ(BackupFiles().size(), 2U);
        EXPECT_EQ(ReadBytes(doc.ManualBackupPath()), ReadBytes(model));
        doc.OnCloseDocument();
        EXPECT_TRUE(BackupFiles().empty());
    }
    FinishBackgroundReleases();
    EXPECT_EQ(HeldDeletedBackups(), 0);
    EXPECT_TRUE(BackupFiles().empty());
}

// The closed document's model goes to the same worker as the backups: the close does not wait
// for it, what is handed over is let go in order off the closing thread, a release that
// throws stops none after it, and the program's end waits for all of them.
TEST_F(DocumentTest, ClosedModelsAreFreedOnTheWorkerTheEndWaitsFor)
{
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::mutex seenLock;
    std::vector<int> seen;
    std::vector<std::thread::id> threads;
    const auto note = [&](int step)
    {
        std::lock_guard lock(seenLock);
        seen.push_back(step);
        threads.push_back(std::this_thread::get_id());
    };
    ReleaseInBackground([open, &note] { open.wait(); note(1); });
    {
        CDocumentFiles doc(host, backups);
        ASSERT_TRUE(doc.OnOpenDocument(model));
        doc.OnCloseDocument();
    } // freed behind the closed gate: the close did not wait for the worker
    ReleaseInBackground([] { throw std::runtime_error("lost"); });
    ReleaseInBackground([&note] { note(2); });
    {
        std::lock_guard lock(seenLock);
        EXPECT_TRUE(seen.empty());
    }
    gate.set_value();
    FinishBackgroundReleases();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    for (const std::thread::id& id : threads)
        EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_TRUE(BackupFiles().empty());
}

// Waiting for the removals while documents close on another thread (a save's worker gives the
// old name's backups up as the program ends) neither hangs nor leaves a backup's space held.
TEST_F(DocumentTest, BackupsClosedWhileTheRemovalsAreAwaitedAreFreedAllTheSame)
{
    std::atomic<bool> closing{true};
    std::thread waiter(
        [&]
        {
            while (closing.load())
                FinishBackgroundReleases();
        });
    int held = 0;
    for (int round = 0; round < 100 && held == 0; ++round)
    {
        CDocumentFiles doc(host, backups);
        ASSERT_TRUE(doc.OnOpenDocument(model));
        ASSERT_TRUE(doc.SaveAutoBackup());
        doc.OnCloseDocument();
        FinishBackgroundReleases();
        held = HeldDeletedBackups();
    }
    closing = false;
    waiter.join();
    EXPECT_EQ(held, 0);
}

TEST_F(DocumentTest, ReopeningTheBackupKeepsItsContent)
{
    CDocumentFiles first(host, backups);
    ASSERT_TRUE(first.OnOpenDocument(model));
    const std::string backup = ReadBytes(first.ManualBackupPath());
    WriteBytes(model, "changed on disk meanwhile");
    CDocumentFiles::ReopeningBackup() = true;
    first.OnCloseDocument();
    CDocumentFiles second(host, backups);
    const bool reopened = second.OnOpenDocument(model);
    CDocumentFiles::ReopeningBackup() = false;
    ASSERT_TRUE(reopened);
    EXPECT_EQ(ReadBytes(second.ManualBackupPath()), backup);
    EXPECT_GT(second.Data().NumPolygonalExcavations(), 0);
}

TEST_F(DocumentTest, OpenFailuresAreReportedWithTheirTexts)
{
    struct Case
    {
        const char* name;
        const char* bytes; // null: no file
        std::vector<std::string> messages;
    } cases[] = {
        {"missing.gnd", nullptr, {kFileNotFound}},
        // The start of a file of ours, cut off: said to be cut short, not of a later version.
        {"short.gnd", "TVXDATA", {kDamagedFile}},
        {"tiny.gnd", "PK", {}},
        {"foreign.gnd", "PK\x03\x04 this is a zip file, not a model", {kNotRecognised}},
        {"cut.gnd", "TVXDATA1U\x01\x02", {kDamagedFile}},
        {"cut-header.gnd", "TVXDATA1UM\x40\0\0\0\0\0\0\0\x01", {kDamagedFile}},
        // A JSON object without the header array is refused without a word; one whose header
        // is damaged, or that is no JSON object, is not recognised.
        {"empty.json", "", {}},
        {"headless.json", "{\"Tunnels\": []}", {}},
        {"header-not-array.json", "{\"FileHeader\": 5}", {}},
        {"top-array.json", "[1, 2]", {kNotRecognised}},
        {"damaged-header.json", "{\"FileHeader\": [{\"ProgramName\": 7}]}", {kNotRecognised}},
        {"not-json.json", "Tunnels: none", {kNotRecognised}},
        {"cut-short.json", "{\"FileHeader\": [{\"ProgramName\": \"Groundel\", ", {kDamagedFile}},
    };
    for (const Case& c : cases)
    {
        script.Clear();
        const fs::path path = scratch / c.name;
        if (c.bytes)
        {
            WriteBytes(path, c.bytes);
        }
        CDocumentFiles doc(host, backups);
        EXPECT_FALSE(doc.OnOpenDocument(path)) << c.name;
        // Each message names the file it is about.
        std::vector<std::string> expected;
        for (const std::string& message : c.messages)
        {
            expected.push_back(FileFailureText(message, path));
        }
        EXPECT_EQ(script.MessageTexts(), expected) << c.name;
    }
    EXPECT_TRUE(BackupFiles().empty());
}

// Files that are ours, or well-formed JSON, but cannot be read say why, not that they may be
// from a later version.
TEST_F(DocumentTest, UnreadableFilesAreNotCalledALaterVersion)
{
    std::string countPastItsFrame = ReadBytes(fs::path(GROUNDEL_EXAMPLES_DIR) / "station-box.gnd");
    // The header's program name "Groundel" said to be 2^31-1 bytes long.
    ASSERT_EQ(countPastItsFrame.substr(0x54, 8), "Groundel");
    countPastItsFrame.replace(0x50, 4, "\xff\xff\xff\x7f");
    const std::string header = "{\"FileHeader\": [{\"ProgramName\": \"Groundel\"}], ";
    const std::pair<std::string, std::string> cases[][2] = {
        {{"count.gnd", countPastItsFrame}, {kDamagedFile, ""}},
        {{"deep.json", header + "\"Tunnels\": " + std::string(600, '[') + std::string(600, ']') + "}"},
         {kNestedTooDeeply, ""}},
        {{"digits.json", header + "\"Tunnels\": " + std::string(400, '7') + "}"}, {kNumberTooLarge, ""}},
    };
    for (const auto& c : cases)
    {
        script.Clear();
        const fs::path path = scratch / c[0].first;
        WriteBytes(path, c[0].second);
        CDocumentFiles doc(host, backups);
        EXPECT_FALSE(doc.OnOpenDocument(path)) << path;
        EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{FileFailureText(c[1].first, path)}) << path;
    }
}

TEST_F(DocumentTest, AJsonModelWithMoreAfterItIsRefused)
{
    using namespace std::string_literals;
    const std::string whole = ReadBytes(fs::path(GROUNDEL_EXAMPLES_DIR) / "station-box.json");
    struct Case
    {
        std::string after;
        bool opens;
    } cases[] = {
        {" \t\r\n\n"s, true},
        {"\0"s, false},
        {"\0garbage {\"Tunnels\": []}"s, false},
        {"\n\0\x01\x02"s, false},
    };
    for (const Case& c : cases)
    {
        script.Clear();
        const fs::path path = scratch / "models" / "followed.json";
        WriteBytes(path, whole + c.after);
        CDocumentFiles doc(host, backups);
        EXPECT_EQ(doc.OnOpenDocument(path), c.opens) << c.after.size();
        const std::vector<std::string> refused{FileFailureText(kNotRecognised, path)};
        EXPECT_EQ(script.MessageTexts(), c.opens ? std::vector<std::string>{} : refused) << c.after.size();
    }
}

// A record with a value its field cannot take (the first displacement line's number of
// intervals stored as 2^63, and as the smallest 64-bit number) is not opened as a model short of
// that record and the ones after it: the open fails with the module, the record and the field
// named, and an automation client and the batch are given the same words on one line.
TEST_F(DocumentTest, AValueItsFieldCannotTakeRefusesTheFileByName)
{
    const fs::path found = fs::path(GROUNDEL_SOURCE_DIR) / "fuzz" / "tests" / "data" / "module";
    for (const auto& [name, value] : {std::pair{"bad-count-json-1.json", "9223372036854775808"},
                                      std::pair{"bad-count-gnd-1.gnd", "-9223372036854775808"}})
    {
        const fs::path file = scratch / "models" / name;
        fs::copy_file(found / name, file, fs::copy_options::overwrite_existing);
        script.Clear();
        CDocumentFiles doc(host, backups);
        EXPECT_FALSE(doc.OnOpenDocument(file)) << name;
        const std::string why = std::string("Error reading data - Displacement Lines\nRecord 1, field \"Intervals\": ") +
                                value + " is not a whole number from -2147483648 to 2147483647.";
        EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{FileFailureText(why, file)}) << name;
        EXPECT_EQ(OpenFailureText(script.MessageTexts(), file),
                  std::string("Error reading data - Displacement Lines Record 1, field \"Intervals\": ") + value +
                      " is not a whole number from -2147483648 to 2147483647. File: " + file.string());
    }
}

TEST_F(DocumentTest, ATruncatedFileIsRefusedOnceByName)
{
    const std::string whole = ReadBytes(model);
    const fs::path cut = scratch / "models" / "cut-short.gnd";
    WriteBytes(cut, whole.substr(0, whole.size() - 7));
    CDocumentFiles doc(host, backups);
    EXPECT_FALSE(doc.OnOpenDocument(cut));
    // One refusal, naming the file and why: not the module it stopped in as well.
    EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{FileFailureText(kDamagedFile, cut)});
    EXPECT_NE(script.MessageTexts().front().find(cut.string()), std::string::npos);

    // Cut anywhere, a binary file is said to be cut short; a whole one is not.
    EXPECT_FALSE(BinaryFileCutShort(std::vector<std::uint8_t>(whole.begin(), whole.end())));
    for (std::size_t n = 1; n < whole.size(); n += 1 + n / 8)
    {
        EXPECT_TRUE(BinaryFileCutShort(std::vector<std::uint8_t>(whole.begin(), whole.begin() + n))) << n;
    }

    // A JSON file cut short says so too.
    script.Clear();
    CDocumentFiles json(host, backups);
    ASSERT_TRUE(json.OnOpenDocument(model));
    const fs::path jsonPath = scratch / "models" / "whole.json";
    ASSERT_TRUE(json.OnSaveDocument(jsonPath));
    json.OnCloseDocument();
    const std::string text2 = ReadBytes(jsonPath);
    const fs::path jsonCut = scratch / "models" / "cut-short.json";
    WriteBytes(jsonCut, text2.substr(0, text2.size() / 2));
    script.Clear();
    CDocumentFiles cutJson(host, backups);
    EXPECT_FALSE(cutJson.OnOpenDocument(jsonCut));
    EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{FileFailureText(kDamagedFile, jsonCut)});
}

TEST_F(DocumentTest, OneEditableCopyOfAFileAtATime)
{
    CDocumentFiles first(host, backups);
    ASSERT_TRUE(first.OnOpenDocument(model));
    const std::string backup = ReadBytes(first.ManualBackupPath());
    const std::string file = ReadBytes(model);

    // A second window (here or in another program) is refused, and leaves the first's files be.
    CDocumentFiles second(host, backups);
    EXPECT_FALSE(second.OnOpenDocument(model));
    EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{AlreadyOpenText(model)});
    EXPECT_EQ(ReadBytes(first.ManualBackupPath()), backup);
    EXPECT_TRUE(COpenFileLock::IsLocked(backups, model));

    // Nor may another document save over it, by any spelling of its path.
    CDocumentFiles other(host, backups);
    ASSERT_TRUE(other.OnNewDocument("Untitled1", Tarvex::Data::CUnit()));
    script.Clear();
    EXPECT_FALSE(other.SaveAsChosen(model.parent_path() / "." / model.filename()));
    EXPECT_EQ(script.MessageTexts().front(), AlreadyOpenText(model.parent_path() / "." / model.filename()));
    EXPECT_EQ(ReadBytes(model), file);

    // Saving under a new name moves the hold: the old name is free, the new one taken.
    const fs::path renamed = scratch / "models" / "renamed.gnd";
    ASSERT_TRUE(first.SaveAsChosen(renamed));
    EXPECT_FALSE(COpenFileLock::IsLocked(backups, model));
    EXPECT_TRUE(COpenFileLock::IsLocked(backups, renamed));
    script.Clear();
    ASSERT_TRUE(second.OnOpenDocument(model));
    EXPECT_TRUE(script.MessageTexts().empty());

    // Closing lets go; a failed save keeps the document's hold on its own file.
    const fs::path unwritable = scratch / "no-such-folder" / "elsewhere.gnd";
    EXPECT_FALSE(first.SaveAsChosen(unwritable));
    EXPECT_TRUE(COpenFileLock::IsLocked(backups, renamed));
    EXPECT_FALSE(COpenFileLock::IsLocked(backups, unwritable));
    first.OnCloseDocument();
    EXPECT_FALSE(COpenFileLock::IsLocked(backups, renamed));
}

TEST_F(DocumentTest, ALinkToAnOpenFileIsTheSameFile)
{
    CDocumentFiles first(host, backups);
    ASSERT_TRUE(first.OnOpenDocument(model));
    const fs::path symbolic = scratch / "models" / "link-to-model.gnd";
    const fs::path hard = scratch / "hard-link-to-model.gnd";
    fs::create_symlink(model.filename(), symbolic);
    fs::create_hard_link(model, hard);
    for (const fs::path& link : {symbolic, hard})
    {
        script.Clear();
        CDocumentFiles second(host, backups);
        EXPECT_FALSE(second.OnOpenDocument(link)) << link;
        EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{AlreadyOpenText(link)}) << link;
        EXPECT_TRUE(COpenFileLock::IsLocked(backups, link)) << link;
    }

    // A save puts a new file under the name: the hold follows it, so the symbolic link (which
    // still reaches it) is refused; the hard link now names the old file, a file of its own.
    ASSERT_TRUE(first.OnSaveDocument(model));
    script.Clear();
    CDocumentFiles viaLink(host, backups);
    EXPECT_FALSE(viaLink.OnOpenDocument(symbolic));
    EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{AlreadyOpenText(symbolic)});
    EXPECT_TRUE(COpenFileLock::IsLocked(backups, model));
    EXPECT_FALSE(COpenFileLock::IsLocked(backups, hard));

    first.OnCloseDocument();
    EXPECT_FALSE(COpenFileLock::IsLocked(backups, symbolic));
    script.Clear();
    ASSERT_TRUE(viaLink.OnOpenDocument(symbolic));
    EXPECT_TRUE(COpenFileLock::IsLocked(backups, model));
}

TEST_F(DocumentTest, SaveAsMovesTheBackupsOnlyAfterTheFileIsWritten)
{
    CDocumentFiles doc(host, backups);
    ASSERT_TRUE(doc.OnOpenDocument(model));
    const fs::path oldBackup = doc.ManualBackupPath();
    doc.SetModified();
    const fs::path copy = scratch / "models" / "copy.gnd";
    ASSERT_TRUE(doc.SaveAsChosen(copy));
    EXPECT_TRUE(script.MessageTexts().empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.CurrentFilePath(), copy);
    EXPECT_EQ(doc.GetTitle(), "copy.gnd");
    EXPECT_FALSE(fs::exists(oldBackup));
    EXPECT_EQ(doc.ManualBackupPath().filename(), "copy_M.gnd");
    EXPECT_EQ(ReadBytes(doc.ManualBackupPath()), ReadBytes(copy));
    EXPECT_EQ(host.recent, std::vector<fs::path>{copy});
    EXPECT_EQ(host.hints.back(), 155);

    // The saved file opens to the same model (once this document has let it go).
    doc.OnCloseDocument();
    CDocumentFiles reopened(host, backups);
    ASSERT_TRUE(reopened.OnOpenDocument(copy));
    const ModelFile::SModel a{doc.Data(), doc.History(), doc.Units()};
    const ModelFile::SModel b{reopened.Data(), reopened.History(), reopened.Units()};
    EXPECT_EQ(ModelFile::ModuleTexts(a), ModelFile::ModuleTexts(b));
}

TEST_F(DocumentTest, FailedCopyToTheDestinationKeepsNameModifiedFlagAndBackups)
{
    CDocumentFiles doc(host, backups);
    ASSERT_TRUE(doc.OnOpenDocument(model));
    const fs::path oldBackup = doc.ManualBackupPath();
    doc.SetModified();
    const fs::path unwritable = scratch / "no-such-folder" / "elsewhere.gnd";
    EXPECT_FALSE(doc.SaveAsChosen(unwritable));
    EXPECT_EQ(script.MessageTexts(), (std::vector<std::string>{FileFailureText(kCopyFromBackup, unwritable),
                                                              FileFailureText(kSaveError, unwritable)}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.CurrentFilePath(), model);
    EXPECT_EQ(doc.GetTitle(), "station-box.gnd");
    EXPECT_EQ(doc.ManualBackupPath(), oldBackup);
    EXPECT_TRUE(fs::exists(oldBackup));
    EXPECT_EQ(BackupFiles(), std::vector<fs::path>{oldBackup}); // the new name's copy is gone
    EXPECT_TRUE(host.recent.empty());
    EXPECT_EQ(doc.Data().GetTitles().GetDateSaved(), "") << "nothing was saved";
}

// Cancel in the save's progress window, while the backup is written or while it is copied to
// the user's file: the file is as it was, nothing is said, and the document keeps its name,
// backups, date and modified flag. A backup's timer that fires meanwhile saves nothing.
TEST_F(DocumentTest, ASaveTheUserGivesUpLeavesTheFileAndTheDocumentAsTheyWere)
{
    for (const int givenUpAt : {1, 2})
    {
        SCOPED_TRACE(givenUpAt == 1 ? "writing the backup" : "copying to the file");
        host.recent.clear();
        CDocumentFiles doc(host, backups);
        ASSERT_TRUE(doc.OnOpenDocument(model));
        const fs::path oldBackup = doc.ManualBackupPath();
        doc.SetModified();
        const fs::path other = scratch / "models" / "other.gnd";
        WriteBytes(other, "the old file");
        std::vector<std::uint64_t> told;
        bool autoBackupSaved = true;
        host.saveProgress = [&](std::uint64_t bytes)
        {
            told.push_back(bytes);
            autoBackupSaved = doc.SaveAutoBackup();
            return static_cast<int>(told.size()) < givenUpAt;
        };
        EXPECT_FALSE(doc.SaveAsChosen(other));
        host.saveProgress = {};
        ASSERT_EQ(static_cast<int>(told.size()), givenUpAt);
        EXPECT_FALSE(autoBackupSaved);
        EXPECT_FALSE(fs::exists(doc.AutoBackupPath()));
        EXPECT_TRUE(doc.SaveCancelled());
        EXPECT_TRUE(script.MessageTexts().empty());
        EXPECT_EQ(ReadBytes(other), "the old file");
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.CurrentFilePath(), model);
        EXPECT_EQ(doc.GetTitle(), "station-box.gnd");
        EXPECT_EQ(doc.ManualBackupPath(), oldBackup);
        EXPECT_EQ(BackupFiles(), std::vector<fs::path>{oldBackup});
        EXPECT_TRUE(host.recent.empty());
        EXPECT_EQ(doc.Data().GetTitles().GetDateSaved(), "");
        // The next save goes through, counting the backup's bytes and then the copy's.
        ASSERT_TRUE(doc.SaveAsChosen(other));
        EXPECT_FALSE(doc.SaveCancelled());
        EXPECT_FALSE(doc.IsModified());
        doc.OnCloseDocument();
    }
}

TEST_F(DocumentTest, SavingOverTheFileReplacesItWholeAndKeepsItsMode)
{
    ::chmod(model.c_str(), 0640);
    CDocumentFiles doc(host, backups);
    ASSERT_TRUE(doc.OnOpenDocument(model));
    const int excavations = doc.Data().NumPolygonalExcavations();
    doc.Data().DeletePolygonalExcavation(1);
    doc.SetModified();
    ASSERT_TRUE(doc.OnSaveDocument(model));
    EXPECT_FALSE(doc.IsModified());
    struct stat info{};
    ASSERT_EQ(::stat(model.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    doc.OnCloseDocument();
    CDocumentFiles reopened(host, backups);
    ASSERT_TRUE(reopened.OnOpenDocument(model));
    EXPECT_EQ(reopened.Data().NumPolygonalExcavations(), excavations - 1);
    // No temporary file is left beside the model.
    EXPECT_EQ(std::distance(fs::directory_iterator(model.parent_path()), fs::directory_iterator()), 1);
}

// A JSON save writes its numbers as the user's preferences say: doubles as JSON numbers or, in
// lossless form, as explicit strings of the same digits; with or without their dimensions.
// Every form reads back as the model that was saved.
TEST_F(DocumentTest, JsonSavesFollowTheLosslessAndDimensionsPreferences)
{
    const double level = 0.1 + 0.2; // 0.30000000000000004: seventeen digits to tell it from 0.3
    using Texts = std::map<std::string, std::string>;
    for (const bool lossless : {true, false})
    {
        for (const bool dimensions : {true, false})
        {
            CDocumentFiles doc(host, backups);
            ASSERT_TRUE(doc.OnOpenDocument(model));
            auto excavations = doc.Data().GetPolygonalExcavations();
            ASSERT_FALSE(excavations.empty());
            excavations[0].SetSurfaceLevel(level);
            doc.Data().SetPolygonalExcavations(excavations);
            Tarvex::Data::CSinkelGroundelPrefData preferences;
            preferences.SetJSONLossless(lossless);
            preferences.SetJSONDimensions(dimensions);
            doc.SetJSONOptions(&preferences);
            const fs::path saved = scratch / "models" / fmt::format("saved-{}-{}.json", lossless, dimensions);
            ASSERT_TRUE(doc.SaveAsChosen(saved));
            const std::string text = ReadBytes(saved);
            EXPECT_EQ(text.find("\"Dimension\"") != std::string::npos, dimensions);
            EXPECT_EQ(text.find("\"0.30000000000000004\"") != std::string::npos, lossless);
            EXPECT_EQ(text.find(" 0.30000000000000004") != std::string::npos ||
                          text.find("\t0.30000000000000004") != std::string::npos,
                      !lossless);
            const Texts written = ModelFile::ModuleTexts({doc.Data(), doc.History(), doc.Units()});
            doc.OnCloseDocument();

            CDocumentFiles reopened(host, backups);
            ASSERT_TRUE(reopened.OnOpenDocument(saved)) << lossless << dimensions;
            EXPECT_EQ(reopened.Data().GetPolygonalExcavations()[0].GetSurfaceLevel(), level);
            EXPECT_EQ(ModelFile::ModuleTexts({reopened.Data(), reopened.History(), reopened.Units()}), written)
                << lossless << dimensions;
        }
    }
}

TEST_F(DocumentTest, BackupSavesLeaveTheDocumentModified)
{
    CDocumentFiles doc(host, backups);
    ASSERT_TRUE(doc.OnOpenDocument(model));
    const std::string original = ReadBytes(model);
    doc.SetModified();
    ASSERT_TRUE(doc.SaveAutoBackup());
    ASSERT_TRUE(doc.SaveManualBackup());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(fs::exists(doc.AutoBackupPath()));
    EXPECT_EQ(ReadBytes(model), original);
    EXPECT_EQ(doc.GetTitle(), "station-box.gnd");
    EXPECT_TRUE(host.recent.empty());
}

TEST_F(DocumentTest, NewDocumentsOfTheSameTitleKeepSeparateBackups)
{
    CDocumentFiles doc(host, backups);
    ASSERT_TRUE(doc.OnNewDocument("Untitled1", {}));
    EXPECT_EQ(doc.ManualBackupPath().filename(), "Untitled1_M.gnd");
    EXPECT_EQ(doc.History().NumRecords(), 1);
    EXPECT_EQ(Tarvex::TvWin::LoggedEvents(), std::vector<std::string>{"file::new"});
    ASSERT_TRUE(doc.SaveAutoBackup());
    CDocumentFiles other(host, backups);
    ASSERT_TRUE(other.OnOpenDocument(model));
    EXPECT_NE(doc.AutoBackupPath().parent_path(), other.AutoBackupPath().parent_path());
    doc.OnCloseDocument();
    other.OnCloseDocument();
    EXPECT_TRUE(BackupFiles().empty());
}

TEST_F(DocumentTest, JsonFilesAreParsedFromTheUsersFileAndOfferJsonFirst)
{
    const fs::path json = scratch / "models" / "station-box.json";
    fs::copy_file(fs::path(GROUNDEL_EXAMPLES_DIR) / "station-box.json", json);
    CDocumentFiles doc(host, backups);
    EXPECT_EQ(doc.SaveAsFilter(),
              "Groundel Data File (*.gnd; *.groundel)|*.gnd;*.groundel|Json Data File (*.json)|*.json|");
    ASSERT_TRUE(doc.OnOpenDocument(json));
    EXPECT_EQ(Tarvex::TvWin::LoggedEvents(), std::vector<std::string>{"file::open::json"});
    EXPECT_EQ(doc.SaveAsFilter(),
              "Json Data File (*.json)|*.json|Groundel Data File (*.gnd; *.groundel)|*.gnd;*.groundel|");
    EXPECT_GT(doc.Data().NumPolygonalExcavations(), 0);
}

// The Save As dialog offers the document's own form first and by default, whatever the case of
// its extension, and proposes its file name (its title while it has none).
TEST_F(DocumentTest, SaveAsOffersTheDocumentsOwnFormAndName)
{
    const fs::path upper = scratch / "models" / "STATION.JSON";
    fs::copy_file(fs::path(GROUNDEL_EXAMPLES_DIR) / "station-box.json", upper);
    struct SCase
    {
        fs::path file; // empty: a new document
        const char* extension;
        const char* firstFilter;
        std::string fileName;
    };
    const SCase cases[] = {
        {model, "gnd", "Groundel Data File", "station-box.gnd"},
        {upper, "json", "Json Data File", "STATION.JSON"},
        {{}, "gnd", "Groundel Data File", "Untitled1"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        CDocumentFiles doc(host, backups);
        if (c.file.empty())
        {
            ASSERT_TRUE(doc.OnNewDocument("Untitled1", {}));
        }
        else
        {
            ASSERT_TRUE(doc.OnOpenDocument(c.file));
        }
        const Tarvex::TvWin::SFileRequest request = doc.SaveAsRequest();
        EXPECT_TRUE(request.save);
        EXPECT_TRUE(request.overwritePrompt);
        EXPECT_EQ(request.defaultExtension, c.extension);
        EXPECT_EQ(request.filter.rfind(c.firstFilter, 0), 0u) << request.filter;
        EXPECT_NE(request.filter.back(), '|');
        EXPECT_EQ(request.fileName, c.fileName);
        EXPECT_EQ(request.folder, c.file.parent_path().string());
        doc.OnCloseDocument();
    }
}

TEST_F(DocumentTest, TheTitlesRecordKnowsTheFilesFolderAndName)
{
    CDocumentFiles doc(host, backups);
    ASSERT_TRUE(doc.OnOpenDocument(model));
    EXPECT_EQ(doc.Data().GetTitles().FilePath(), model.parent_path());
    EXPECT_EQ(doc.Data().GetTitles().FileName(), "station-box.gnd");

    ASSERT_TRUE(doc.OnSaveDocument(doc.ManualBackupPath()));
    EXPECT_EQ(doc.Data().GetTitles().FileName(), "station-box.gnd") << "a backup is not the file";

    const fs::path other = scratch / "elsewhere" / "renamed.json";
    fs::create_directories(other.parent_path());
    ASSERT_TRUE(doc.SaveAsChosen(other));
    EXPECT_EQ(doc.Data().GetTitles().FilePath(), other.parent_path());
    EXPECT_EQ(doc.Data().GetTitles().FileName(), "renamed.json");

    // The location is not part of the file: a reader learns it from where it opened it.
    Tarvex::Data::CTitles titles;
    titles.SetFileLocation(other);
    EXPECT_TRUE(titles.IsEmpty());
}

TEST_F(DocumentTest, SendMailAsksToSaveAModifiedDocument)
{
    CDocumentFiles doc(host, backups);
    ASSERT_TRUE(doc.OnOpenDocument(model));
    const auto save = [&] { return doc.OnSaveDocument(doc.CurrentFilePath()); };
    EXPECT_EQ(doc.SendMailCommand(save), (std::vector<std::string>{"xdg-email", "--attach", model.string()}));
    doc.SetModified();
    script.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    EXPECT_TRUE(doc.SendMailCommand(save).empty());
    EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{kSaveBeforeSending});
    EXPECT_EQ(doc.SendMailCommand(save).size(), 3u); // OK saves first
    EXPECT_FALSE(doc.IsModified());
}

// OK in the question runs the document's Save command, which picks the file: a new document
// gets its name there, and a file that must not be written over is left alone.
TEST_F(DocumentTest, SendMailSavesThroughTheSaveCommandAndAttachesWhatItWrote)
{
    struct SCase
    {
        const char* what;
        bool untitled;
        bool modified;
        bool saveCommandSaves; // false: the user cancels the Save command's own dialog
        bool expectSaveCommand;
        bool expectMail;
    };
    const SCase cases[] = {
        {"a new document is named by the Save command", true, true, true, true, true},
        {"a cancelled Save As sends nothing and writes nothing", false, true, false, true, false},
        {"an unmodified file is sent as it is", false, false, true, false, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDocumentFiles doc(host, backups);
        if (c.untitled)
        {
            ASSERT_TRUE(doc.OnNewDocument("Untitled1", {}));
        }
        else
        {
            ASSERT_TRUE(doc.OnOpenDocument(model));
        }
        const std::string before = ReadBytes(model);
        if (c.modified)
        {
            doc.SetModified();
            script.QueueAnswer(Tarvex::TvWin::kAnswerOk);
        }
        const fs::path chosen = scratch / "models" / "mailed.gnd";
        int saveCommands = 0;
        const std::vector<std::string> command = doc.SendMailCommand(
            [&]
            {
                ++saveCommands;
                return c.saveCommandSaves && doc.SaveAsChosen(chosen);
            });
        EXPECT_EQ(saveCommands, c.expectSaveCommand ? 1 : 0);
        EXPECT_EQ(ReadBytes(model), before) << "the file the document came from is never written here";
        if (c.expectMail)
        {
            const fs::path attached = c.modified ? chosen : model;
            EXPECT_EQ(command, (std::vector<std::string>{"xdg-email", "--attach", attached.string()}));
        }
        else
        {
            EXPECT_TRUE(command.empty());
        }
        doc.OnCloseDocument();
        std::error_code ignored;
        fs::remove(chosen, ignored);
    }
}

TEST_F(DocumentTest, ResultsInvalidationAsksOnlyWhenResultsExist)
{
    CDocumentFiles doc(host, backups);
    ASSERT_TRUE(doc.OnOpenDocument(model));
    EXPECT_TRUE(doc.ConfirmResultsInvalidation(true));
    EXPECT_TRUE(doc.ConfirmResultsInvalidation(false));
    EXPECT_TRUE(script.MessageTexts().empty());

    Solve(doc.Data());
    host.hints.clear();
    script.QueueAnswer(Tarvex::TvWin::kAnswerCancel);
    EXPECT_FALSE(doc.ConfirmResultsInvalidation(true));
    EXPECT_TRUE(AnyResultsExist(doc.Data()));
    EXPECT_TRUE(host.hints.empty());

    EXPECT_TRUE(doc.ConfirmResultsInvalidation(true));
    EXPECT_EQ(script.MessageTexts(), (std::vector<std::string>{kInvalidateResults, kInvalidateResults}));
    EXPECT_FALSE(AnyResultsExist(doc.Data()));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(host.hints, (std::vector<long>{152, 152}));
    EXPECT_EQ(host.outputRefreshes, std::vector<int>{152});
    EXPECT_EQ(host.inputRefreshes, std::vector<int>{0});
    ASSERT_FALSE(host.closed.empty());
    EXPECT_EQ(host.closed.front(), "Text Output - Results");
    EXPECT_EQ(host.closed[1], "All Input Data & Results");
    EXPECT_EQ(host.closed.back(), "Rail Track - Twist (long base) Chart");
    EXPECT_EQ(host.closed.size(), 42u); // the two reports and forty chart titles, each once
}

TEST_F(DocumentTest, GenericUtilityResultsAloneAreAskedAboutAndDeleted)
{
    CDocumentFiles doc(host, backups);
    ASSERT_TRUE(doc.OnOpenDocument(model));
    Solve(doc.Data());
    GroundelData& data = doc.Data();
    data.SinkelGroundelData::DeleteResults();
    data.DeleteSpecificBDResults(-1);
    data.DeleteBuildingMovementResults(-1);
    data.DeleteSpecificPulloutAndRotations(-1);
    data.DeleteSpecificUtilityMovementResults(-1);
    data.DeleteGenericBDResults(-1);
    data.DeleteRailResults(-1);
    ASSERT_TRUE(data.GenericUtilityResultsExist(-1, -1));
    EXPECT_TRUE(doc.ConfirmResultsInvalidation(true));
    EXPECT_EQ(script.MessageTexts(), std::vector<std::string>{kInvalidateResults});
    EXPECT_FALSE(data.GenericUtilityResultsExist(-1, -1));
    EXPECT_FALSE(host.closed.empty());
}

TEST_F(DocumentTest, DeletionWithoutResultsDoesNothing)
{
    CDocumentFiles doc(host, backups);
    ASSERT_TRUE(doc.OnOpenDocument(model));
    host.hints.clear();
    doc.DeleteResultsAndCloseViews();
    EXPECT_TRUE(host.hints.empty());
    EXPECT_TRUE(host.closed.empty());
    EXPECT_FALSE(doc.IsModified());
}

// Builds up to 20.2.10 interpolated imported displacements wrongly: their files lose the
// results when lines and polylines to be calculated interpolate them. The file version is the
// header's; the program version stays the running one, so only this rule can delete.
TEST_F(DocumentTest, ResultsOfOldInterpolationAreDeletedOnlyWhereTheyWereUsed)
{
    const fs::path tunnels = scratch / "models" / "twin-tunnels.gnd";
    fs::copy_file(fs::path(GROUNDEL_EXAMPLES_DIR) / "twin-tunnels.gnd", tunnels);
    GroundelData solved;
    {
        CDocumentFiles doc(host, backups);
        ASSERT_TRUE(doc.OnOpenDocument(tunnels));
        ASSERT_GT(doc.Data().NumDisplacementLines(true), 0);
        ASSERT_GT(doc.Data().NumDisplacementPolylines(true), 0);
        doc.Data().AddImportedDispacementSet({{{50, 0, 0}, {0, 0, -0.01}}, {{60, 10, 0}, {0, 0, -0.02}}}, "Survey");
        Solve(doc.Data());
        solved = doc.Data();
        doc.OnCloseDocument();
    }
    const Tarvex::CProgTitles running;
    const struct
    {
        const char* what;
        Tarvex::CVersion fileVersion;
        bool lineInterpolates, polylineInterpolates, deleted;
    } cases[] = {
        {"20.2.10, both interpolate", Tarvex::CVersion(20, 2, 10, 3), true, true, true},
        {"only the line interpolates", Tarvex::CVersion(20, 2, 10, 3), true, false, false},
        {"only the polyline interpolates", Tarvex::CVersion(20, 2, 4, 0), false, true, false},
        {"20.2.11", Tarvex::CVersion(20, 2, 11, 0), true, true, false},
        {"this program's own files", running.FileVersion(), true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path file = scratch / "models" / "old.gnd";
        {
            CDocumentFiles writer(host, backups);
            ASSERT_TRUE(writer.OnOpenDocument(tunnels));
            writer.Data() = solved;
            for (auto& line : writer.Data().GetDisplacementLines())
                line.SetInterpolate_Imported_Displacement(c.lineInterpolates);
            for (auto& polyline : writer.Data().GetDisplacementPolylines())
                polyline.SetInterpolate_Imported_Displacement(c.polylineInterpolates);
            Tarvex::CProgTitles::SetRunningProgram(
                Tarvex::CProgTitles(running.ProgramName(), running.ProgramVersion(), c.fileVersion));
            const bool saved = writer.OnSaveDocument(file);
            Tarvex::CProgTitles::SetRunningProgram(running);
            ASSERT_TRUE(saved);
            writer.OnCloseDocument();
        }
        CDocumentFiles reader(host, backups);
        ASSERT_TRUE(reader.OnOpenDocument(file));
        EXPECT_EQ(AnyResultsExist(reader.Data()), !c.deleted);
        EXPECT_TRUE(script.MessageTexts().empty());
        reader.OnCloseDocument();
    }
}

TEST(ViewTitles, OnlyTheDocumentsNamePartFollowsARename)
{
    struct Case
    {
        const char* label;
        bool modified;
        const char* expected;
    } cases[] = {
        {"station-box.gnd", false, "renamed.gnd"},   // the model's own tab
        {"station-box.gnd*", false, "renamed.gnd"},  // saved: the star goes
        {"station-box.gnd", true, "renamed.gnd*"},   // edited: the star comes
        {"station-box.gnd : Tunnels", false, "renamed.gnd : Tunnels"},
        {"Tunnels", false, "Tunnels"},               // a view keeps its own title
        {"Text Output - Input", true, "Text Output - Input"},
        {"station-box.gnd.bak", false, "station-box.gnd.bak"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RenamedViewTitle(c.label, "station-box.gnd", "renamed.gnd", c.modified), c.expected) << c.label;
    }
}

TEST_F(DocumentTest, EachOpeningAddsOneSessionToTheHistory)
{
    int before = 0;
    const fs::path copy = scratch / "models" / "sessions.gnd";
    {
        CDocumentFiles doc(host, backups);
        ASSERT_TRUE(doc.OnOpenDocument(model));
        before = doc.History().NumRecords();
        ASSERT_GT(before, 0);
        EXPECT_FALSE(doc.History().Sessions().back().programVersion.empty());
        ASSERT_TRUE(doc.OnSaveDocument(copy));
        doc.OnCloseDocument();
    }
    for (int opening = 1; opening <= 2; ++opening)
    {
        CDocumentFiles doc(host, backups);
        ASSERT_TRUE(doc.OnOpenDocument(copy));
        EXPECT_EQ(doc.History().NumRecords(), before + opening);
        const auto& last = doc.History().Sessions().back();
        EXPECT_FALSE(last.programVersion.empty());
        EXPECT_TRUE(last.saved.empty());
        ASSERT_TRUE(doc.OnSaveDocument(copy));
        doc.OnCloseDocument();
    }
}
