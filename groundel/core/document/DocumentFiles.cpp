#include "groundel/core/document/DocumentFiles.h"

#include "groundel/core/outputs/Availability.h"
#include "groundel/core/outputs/OutputItems.h"
#include "groundel/core/document/BackgroundRead.h"
#include "groundel/core/document/BackupPaths.h"
#include "groundel/core/document/Conversions.h"
#include "groundel/core/document/FileCopy.h"
#include "groundel/core/document/LegacyModuleReader.h"
#include "groundel/core/document/ViewHints.h"
#include "groundelcal/fileio/ModelFile.h"
#include "pellar/core/prefs/TitlesRules.h"
#include "pellar/core/fileio/JSONDataFile.h"
#include "tvwin/core/LogEvent.h"
#include "tvwin/core/PromptService.h"
#include "tvdata/fileio/BinaryCodec.h"
#include "tvdata/fileio/DataFileState.h"
#include "tvdata/fileio/TarvexHeader.h"
#include "tvutil/util/RegularFile.h"

#include <fmt/printf.h>

#include <fcntl.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace Groundel
{

using namespace DocumentTexts;
using Tarvex::TvWin::LogEvent;

namespace
{
// The JSON name of the file header's array.
constexpr int kJsonHeaderArray = 1308;

std::string LowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    if (!extension.empty())
    {
        extension.erase(0, 1);
    }
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

Tarvex::CVersion WithoutRevision(Tarvex::CVersion version)
{
    version.SetPart(2, 0);
    return version;
}
} // namespace

std::string RenamedViewTitle(const std::string& label, const std::string& oldName, const std::string& newName,
                             bool modified)
{
    if (label == oldName || label == oldName + "*")
    {
        return modified ? newName + "*" : newName;
    }
    const std::string prefix = oldName + " : ";
    if (label.size() > prefix.size() && label.compare(0, prefix.size(), prefix) == 0)
    {
        return newName + " : " + label.substr(prefix.size());
    }
    return label;
}

int& RunMode()
{
    static int mode = 0;
    return mode;
}

bool& CDocumentFiles::ReopeningBackup()
{
    static bool reopening = false;
    return reopening;
}

CDocumentFiles::CDocumentFiles(IDocumentHost& host, std::filesystem::path backupRoot)
    : m_host(host), m_backupRoot(std::move(backupRoot))
{
}

std::string OpenRefusal(const std::filesystem::path& path)
{
    const Tarvex::Util::SFileReadFailure check = Tarvex::Util::CheckRegularFile(path);
    return check.NotRegular() ? check.text : std::string();
}

// What a box would have shown, as one line of the log: a box's line breaks become spaces.
std::string OneLine(const std::vector<std::string>& texts)
{
    std::string line;
    for (const std::string& text : texts)
    {
        for (const char c : text)
        {
            if (c != '\n')
            {
                line += c;
            }
            else if (!line.empty() && line.back() != ' ')
            {
                line += ' ';
            }
        }
        if (!line.empty() && line.back() != ' ')
        {
            line += ' ';
        }
    }
    while (!line.empty() && line.back() == ' ')
    {
        line.pop_back();
    }
    return line;
}

std::string ModelOpenRefusal(const std::filesystem::path& path)
{
    const Tarvex::FileIO::SFileCheck check = ModelFile::CheckFile(path);
    switch (check.result)
    {
    case Tarvex::FileIO::EFileCheck::NotRegular:
    case Tarvex::FileIO::EFileCheck::TooLarge:
        return check.text;
    case Tarvex::FileIO::EFileCheck::NotRecognised:
        return FileFailureText(kNotRecognised, path);
    case Tarvex::FileIO::EFileCheck::Readable:
    case Tarvex::FileIO::EFileCheck::Missing:
        break;
    }
    return {};
}


std::string OpenFailureText(const std::vector<std::string>& said, const std::filesystem::path& path)
{
    const std::string line = OneLine(said);
    const std::string file = "File: " + path.string();
    if (line.empty())
    {
        return "\"" + path.string() + "\" could not be opened as a model";
    }
    const bool named = line.size() >= file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0;
    return named ? line : line + " " + file;
}

void CDocumentFiles::Show(const std::string& text)
{
    Tarvex::TvWin::MessageBox(text, Tarvex::TvWin::kOk);
}

namespace
{
bool StartsWithMagic(const std::vector<std::uint8_t>& bytes)
{
    using Tarvex::FileIO::codec::kMagic;
    return bytes.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}
} // namespace

bool BinaryFileCutShort(const std::vector<std::uint8_t>& bytes)
{
    using Tarvex::FileIO::codec::kMagic;
    // The ninth byte tells old 8-bit files from ours; the eight before it are the same.
    const std::size_t magic = kMagic.size() - 1;
    const std::size_t start = std::min(bytes.size(), magic);
    if (bytes.empty() || !std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(start), kMagic.begin()))
    {
        return false;
    }
    if (bytes.size() <= kMagic.size())
    {
        return true;
    }
    // Frames follow one another to the end: 'M', a 64-bit length of what follows it, ..., 'Z'.
    std::size_t at = kMagic.size();
    while (at < bytes.size())
    {
        if (bytes[at] != Tarvex::FileIO::codec::TagFrame || bytes.size() - at < 9)
        {
            return true;
        }
        std::uint64_t length = 0;
        for (int i = 7; i >= 0; --i)
        {
            length = (length << 8) | bytes[at + 1 + static_cast<std::size_t>(i)];
        }
        const std::size_t left = bytes.size() - at - 9;
        if (length == 0 || length > left || bytes[at + 9 + length - 1] != Tarvex::FileIO::codec::TagFrameEnd)
        {
            return true;
        }
        at += 9 + length;
    }
    return false;
}

std::string JsonFileFailure(const std::vector<std::uint8_t>& bytes)
{
    struct SWhereItFails : nlohmann::json_sax<nlohmann::json>
    {
        std::size_t at = 0;
        bool failed = false;
        int error = 0;
        int depth = 0;
        int deepest = 0;
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return Open(); }
        bool key(string_t&) override { return true; }
        bool end_object() override { return --depth, true; }
        bool start_array(std::size_t) override { return Open(); }
        bool end_array() override { return --depth, true; }
        bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override
        {
            failed = true;
            at = position;
            error = e.id;
            return false;
        }
        bool Open()
        {
            deepest = std::max(deepest, ++depth);
            return true;
        }
    } sax;
    if (bytes.empty())
    {
        return {};
    }
    nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &sax);
    // The library's "number overflow": digits beyond what a double holds.
    constexpr int kNumberOverflow = 406;
    if (sax.failed && sax.error == kNumberOverflow)
    {
        return kNumberTooLarge;
    }
    if (sax.failed && sax.at >= bytes.size())
    {
        return kDamagedFile;
    }
    if (sax.deepest > Tarvex::FileIO::detail::kMaxJsonDepth)
    {
        return kNestedTooDeeply;
    }
    return {};
}

void CDocumentFiles::ShowFailure(const std::string& text, const std::filesystem::path& file)
{
    Show(FileFailureText(text, file));
}

void CDocumentFiles::SetTitle(const std::string& title)
{
    m_title = title;
    m_host.TitleChanged(title);
}

std::string CDocumentFiles::FileTitle() const
{
    return Pellar::TitlesRules::TitleWithChecker(m_title, "");
}

void CDocumentFiles::MarkChecker(const std::string& checker)
{
    SetTitle(Pellar::TitlesRules::TitleWithChecker(m_title, checker));
}

std::string CDocumentFiles::MainWindowTitle() const
{
    return m_title + " - " + kAppTitle;
}

void CDocumentFiles::SetBackupPaths(const std::filesystem::path& source, bool untitled)
{
    const std::filesystem::path folder = BackupSubfolder(m_backupRoot, source, untitled);
    m_manualBackupPath = Groundel::ManualBackupPath(folder, source);
    m_autoBackupPath = Groundel::AutoBackupPath(folder, source);
}

namespace
{
// What a closing document lets go of can hold the window for a second or more: unlinking a
// backup of a large model frees hundreds of megabytes of blocks, and freeing the model itself
// gives back as much memory, a page at a time. Both are done by one worker, in the order they
// were handed over. A backup's name goes at once (its folder and name are free for a document
// opened next), but a descriptor kept open holds its blocks until the worker closes it, and
// that close is what frees them. Should the program die first, the system frees all of it; a
// normal end waits for the worker.
class CReleaser
{
public:
    static CReleaser& Instance()
    {
        static CReleaser releaser;
        return releaser;
    }
    ~CReleaser()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_worker.joinable())
        {
            m_worker.join();
        }
    }

    void Remove(const std::filesystem::path& file)
    {
        if (file.empty())
        {
            return;
        }
        const int held = ::open(file.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        if (held >= 0)
        {
            Release([held] { ::close(held); });
        }
    }

    void Release(std::function<void()> release)
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(release));
        if (!m_worker.joinable())
        {
            m_worker = std::thread([this] { Work(); });
        }
        m_wake.notify_all();
    }

    // Returns once everything handed over has been released. The worker is only waited for,
    // never stopped: what another thread hands over meanwhile still finds it there.
    void Finish()
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_queue.empty() && !m_closing; });
    }

private:
    void Work()
    {
        std::unique_lock lock(m_mutex);
        for (;;)
        {
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty())
            {
                return;
            }
            std::function<void()> release = std::move(m_queue.front());
            m_queue.pop_front();
            m_closing = true;
            lock.unlock();
            try
            {
                release();
            }
            catch (...)
            {
                // A release that fails leaves its memory or blocks to the system at the end;
                // the ones after it still go.
            }
            release = nullptr; // what it held goes here, outside the lock
            lock.lock();
            m_closing = false;
            if (m_queue.empty())
            {
                m_idle.notify_all();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle; // nothing left to release
    std::deque<std::function<void()>> m_queue;
    bool m_closing = false; // a release taken from the queue is running
    std::thread m_worker;
    bool m_stop = false;
};
} // namespace

void ReleaseInBackground(std::function<void()> release)
{
    CReleaser::Instance().Release(std::move(release));
}

void FinishBackgroundReleases()
{
    CReleaser::Instance().Finish();
}

void CDocumentFiles::RemoveBackups(const std::filesystem::path& manual, const std::filesystem::path& automatic)
{
    std::error_code ignored;
    CReleaser::Instance().Remove(manual);
    CReleaser::Instance().Remove(automatic);
    // The per-source folder goes with its last backup.
    if (!manual.empty())
    {
        std::filesystem::remove(manual.parent_path(), ignored); // only when empty
    }
}

bool CDocumentFiles::OnNewDocument(const std::string& title, const Tarvex::Data::CUnit& defaultUnits)
{
    LogEvent("file::new");
    m_units = defaultUnits;
    m_units.SetCurSel(Tarvex::dimAngle, std::max(0, Tarvex::Data::CUnit().FindUnit(Tarvex::dimAngle, "\u00b0")));
    m_data->GetGrids().SetConsGridDefault();
    m_history.Clear();
    m_history.OpenSession(ModelFile::ProgramVersionText());
    SetBackupPaths(title, true);
    SetTitle(title);
    return true;
}

// What the read of an opened file leaves for the steps after it.
struct CDocumentFiles::SOpenRead
{
    std::filesystem::path path; // the user's file
    bool json = false;
    bool reopening = false; // the backup is being reopened: it is read as it is, and kept
    std::filesystem::path source; // what is read: the backup copy, or the JSON file itself
    std::uint64_t bytes = 0;

    enum EOutcome
    {
        NotRead,       // nothing to read (or too short for a header): refused without a word
        NotRecognised, // no header of ours
        Damaged,       // a file of ours that stops short or does not hold together: `refusal` says so
        Read,          // the header and the modules read (the modules perhaps with errors)
    };
    EOutcome outcome = NotRead;
    Tarvex::CProgTitles titles;
    bool modulesRead = false;
    std::vector<std::string> messages;
    SLegacyReadState legacy;
    std::string copyFailure; // why the copy to the backup folder could not be made
    bool cutShort = false;   // a binary file whose frames run past its end
    std::string refusal;     // why a damaged file cannot be read
    int historyBefore = 0;   // sessions before the modules were read
    bool oldTunnelResults = false; // old tunnels were brought up to date: the results no longer hold
    // A record held a value its field cannot take: the model read is not the file's model.
    bool valueRefused = false;
};

CDocumentFiles::~CDocumentFiles()
{
    // A document dropped in the middle of its open keeps nothing of it.
    AbandonOpen();
    // Nothing reads the model any more (the views and the document's own worker are gone):
    // a big one is freed away from the window.
    ReleaseInBackground([data = std::shared_ptr<GroundelData>(std::move(m_data))] {});
}

std::uint64_t CDocumentFiles::BytesToRead() const
{
    return m_open ? m_open->bytes : 0;
}

void CDocumentFiles::ReadOpened(SOpenProgress* progress)
{
    SOpenRead& read = *m_open;
    auto stepDone = [progress](int step)
    {
        if (progress)
        {
            progress->stepsDone.store(step);
        }
        return !progress || !progress->reader.stop.load();
    };
    if (!CopyToBackup(read, progress) || !stepDone(1))
    {
        return;
    }
    std::unique_ptr<Tarvex::FileIO::CFile> memory;
    try
    {
        memory = ModelFile::LoadFile(read.source, read.path);
    }
    catch (const std::exception&)
    {
        return;
    }
    if (!stepDone(2))
    {
        return;
    }
    memory->Watch(progress ? &progress->reader : nullptr);
    if (!read.json)
    {
        read.cutShort = BinaryFileCutShort(memory->Data());
    }
    if (!read.json && memory->GetLength() < 9)
    {
        // Too short for the magic: the start of ours was cut off, anything else is refused.
        if (read.cutShort)
        {
            read.outcome = SOpenRead::Damaged;
        }
        return;
    }
    std::unique_ptr<Tarvex::FileIO::CDataFile> file;
    if (read.json)
    {
        file = std::make_unique<Tarvex::FileIO::CJSONDataFile>(memory.get(), nullptr);
    }
    else
    {
        file = std::make_unique<Tarvex::FileIO::CDataFile>(memory.get());
    }
    file->SetRealFilePath(read.path);

    bool headerRead = false;
    try
    {
        // A JSON document without the header array is refused silently, as a short binary
        // file is; one whose header array is damaged, or that is no JSON, is not recognised.
        if (read.json)
        {
            file->ParseJson();
            if (!file->SelectCurrentArray(kJsonHeaderArray))
            {
                return;
            }
            file->FinishCurrentArray();
        }
        headerRead = Tarvex::ReadTarvexHeader(*file, read.titles);
    }
    catch (const std::exception&)
    {
        headerRead = false;
    }
    if (!headerRead)
    {
        // An empty JSON file holds no header array either.
        read.outcome = !read.json || memory->GetLength() > 0 ? SOpenRead::NotRecognised : SOpenRead::NotRead;
        // Ours but unreadable: the frames run short, or the header inside them does not hold
        // together (a length past its frame). A later version still writes a header this one
        // reads, so neither is one.
        if (read.json)
        {
            read.refusal = JsonFileFailure(memory->Data());
        }
        else if (read.cutShort || StartsWithMagic(memory->Data()))
        {
            read.refusal = kDamagedFile;
        }
        if (!read.refusal.empty())
        {
            read.outcome = SOpenRead::Damaged;
        }
        return;
    }
    read.outcome = SOpenRead::Read;
    read.historyBefore = m_history.NumRecords();
    const ModelFile::SModel model{*m_data, m_history, m_units};
    try
    {
        ModelFile::Reports reports;
        read.modulesRead = ModelFile::ReadModules(
            *file, model, reports, MakeLegacyModuleReader(*m_data, m_legacyPolylines, read.legacy, read.messages),
            &read.oldTunnelResults);
        for (const Tarvex::Data::SModuleMessage& report : reports)
        {
            read.messages.push_back(report.Shown());
            read.valueRefused = read.valueRefused || report.valueRefused;
        }
    }
    catch (const std::exception& error)
    {
        // Nothing may leave a reader on another thread; what could not be read is said as any
        // failed read is.
        read.messages.push_back(kReadErrorPrefix + std::string(error.what()));
        read.modulesRead = false;
    }
}

bool CDocumentFiles::ConvertAfterReading(SOpenRead& read)
{
    const std::filesystem::path& path = read.path;
    if (read.outcome != SOpenRead::Read)
    {
        if (read.outcome == SOpenRead::NotRecognised)
        {
            ShowFailure(kNotRecognised, path);
        }
        else if (read.outcome == SOpenRead::Damaged)
        {
            ShowFailure(read.refusal.empty() ? kDamagedFile : read.refusal, path);
        }
        return false;
    }
    // A file that stops short is refused once, by the message that names it and says why: the
    // module it stopped in, and notes about a version that will not be opened, say nothing more.
    if (read.cutShort)
    {
        ShowFailure(kDamagedFile, path);
        return false;
    }
    const Tarvex::CVersion running = WithoutRevision(Tarvex::CProgTitles().ProgramVersion());
    const Tarvex::CVersion written = WithoutRevision(read.titles.ProgramVersion());
    const Tarvex::CVersion fileVersion = read.titles.FileVersion();
    if (written < running && RunMode() != 1)
    {
        Show(fmt::sprintf(kPreviousVersion, written.Version(3)));
        m_saveAsOtherName = true;
    }
    else if (written > running)
    {
        Show(fmt::sprintf(kLaterVersion, written.Version(3)));
        m_saveAsOtherName = true;
    }

    for (const std::string& message : read.messages)
    {
        // A module that cannot be read says which file it is in; notes about old or newer
        // modules name what they skip.
        if (message.rfind(kReadErrorPrefix, 0) == 0)
        {
            ShowFailure(message, path);
        }
        else
        {
            Show(message);
        }
    }
    // A record whose value cannot be held would be missing from the model, with every record
    // of its module after it: presented, the model would pass for the file's, be analysed as
    // such, and a save would drop them for good. The messages name each value; the file is
    // not opened.
    if (!read.modulesRead || read.valueRefused)
    {
        return false;
    }
    SLegacyReadState& legacy = read.legacy;
    ConvertLegacyResults(legacy);

    // After the loop: what old files need before the model is used.
    if (legacy.oldImportedDisplacements &&
        (m_data->NumSpecificUtilities() > 0 || m_data->NumGenericBuildings() > 0 || m_data->NumGenericUtilities() > 0) &&
        m_data->ResultsExist(-1) && m_data->GenericUtilityResultsExist(-1, -1) &&
        m_data->GenericBuildingDamageResultsExist(-1, -1, false))
    {
        Show("Previous builds did not consider imported displacements for damage assessment of utilities "
             "(specific and generic) and generic buildings, hence the results are being deleted.");
        DeleteResultsAndCloseViews();
    }
    GeoGroundelGeneral& general = m_data->GetGeneral();
    if (general.GetkDerivation() == GeoTunnel::K_MAIR_ET_AL && general.GetNewAndBowers() != 0)
    {
        Show("This data in this file uses the Mair et al. method to derive k combined with the New and Bowers "
             "method.  This combination is inappropriate.  New and Bowers will not be applied.  Any results "
             "will be deleted.  The problem will require re-analysis.");
        general.SetNewAndBowers(0);
        m_data->DeleteResults();
    }
    // This session follows those the file lists, which the history's reader opened; a file
    // without a history gets its first here.
    if (m_history.NumRecords() == read.historyBefore)
    {
        m_history.OpenSession(ModelFile::ProgramVersionText());
    }
    if (!ConvertDisabledExcavations(*m_data))
    {
        return false;
    }
    // As any deletion of results: the model differs from its file now, so closing asks to save.
    if (read.oldTunnelResults)
    {
        DeleteResultsAndCloseViews();
    }

    if (RunMode() != 1)
    {
        const bool importedSets = m_data->NumImportedDisplacementsSets() > 0;
        const bool rule20118 = fileVersion == Tarvex::CVersion(20, 1, 1, 8) && importedSets;
        const bool rule201 = fileVersion.Major() == 20 && fileVersion.Minor() == 1 && fileVersion.Revision() <= 1 &&
                             fileVersion.Build() <= 16 && importedSets;
        // Builds up to 20.2.10 interpolated imported displacements onto lines and polylines
        // wrongly. This program writes its own file version, which lies in that range but
        // whose results are sound, so its own files keep theirs.
        const bool ownFileVersion = fileVersion == Tarvex::CProgTitles().FileVersion();
        const bool rule202 = fileVersion.Major() == 20 && fileVersion.Minor() == 2 && fileVersion.Revision() <= 10 &&
                             !ownFileVersion && importedSets && m_data->NumCalculatedDisplacementLinesWithInterpolation() > 0 &&
                             m_data->NumCalculatedDisplacementPolylinesWithInterpolation() > 0;
        if (written != running || rule20118 || rule201 || rule202)
        {
            DeleteResultsAndCloseViews();
        }
    }
    if (!read.json)
    {
        if (ConvertLegacyData(*m_data, m_legacyPolylines) && RunMode() != 1)
        {
            DeleteResultsAndCloseViews();
        }
        ConvertLegacyDisplacements(*m_data, legacy, Tarvex::Data::GeoCoordinateSet::GetVersion(), RunMode());
        LogEvent("file::open");
    }
    else
    {
        LogEvent("file::open::json");
    }
    return true;
}

bool CDocumentFiles::OnOpenDocument(const std::filesystem::path& path)
{
    if (!BeginOpen(path))
    {
        return false;
    }
    ReadOpened();
    return FinishOpen();
}

bool CDocumentFiles::BeginOpen(const std::filesystem::path& path)
{
    const bool reopening = ReopeningBackup();
    // Refused before anything is made for it (lock, backup folder, copy): a pipe would hold
    // the program, a device would never end. Reopening the backup reads no user's file.
    if (!reopening)
    {
        if (const std::string refusal = ModelOpenRefusal(path); !refusal.empty())
        {
            Show(refusal);
            return false;
        }
    }
    // A file open in another window stays that window's: reading it here would make two
    // editable copies that save over each other (and share one backup, which this document
    // must then not touch). The regression run only reads its files: it may compare one that
    // a window has open.
    if (RunMode() != 1 && !m_openLock.Acquire(m_backupRoot, path))
    {
        Show(AlreadyOpenText(path));
        return false;
    }
    SetBackupPaths(path, false);
    if (!reopening)
    {
        std::error_code error;
        if (!std::filesystem::exists(path, error))
        {
            ShowFailure(kFileNotFound, path);
            ReleaseOpen(false);
            return false;
        }
    }

    m_open = std::make_unique<SOpenRead>();
    m_open->path = path;
    m_open->json = LowerExtension(path) == "json";
    m_open->reopening = reopening;
    // Binary: the copy in the backup folder; JSON: the user's file itself, except when the
    // backup is being reopened: then it is the backup that the user asked for, whatever the
    // user's file holds now (the backup of a JSON file is JSON too).
    m_open->source = m_open->json && !reopening ? path : m_manualBackupPath;
    std::error_code error;
    m_open->bytes = std::filesystem::file_size(reopening ? m_manualBackupPath : path, error);
    if (error)
    {
        m_open->bytes = 0;
    }
    return true;
}

bool CDocumentFiles::CopyToBackup(SOpenRead& read, SOpenProgress* progress)
{
    if (read.reopening)
    {
        return true;
    }
    std::error_code error;
    std::filesystem::create_directories(m_manualBackupPath.parent_path(), error);
    Tarvex::Util::SFileReadFailure failure;
    Tarvex::Util::WriteProgress copying;
    if (progress)
    {
        // A stop asked for during a long copy ends it there (the copy is then removed).
        copying = [progress](std::uint64_t bytes)
        {
            progress->copied.store(bytes, std::memory_order_relaxed);
            return !progress->reader.stop.load();
        };
    }
    if (!CopyFileReplacing(read.path, m_manualBackupPath, &failure, ModelFile::MaxFileBytes(read.path),
                           ModelFile::FormOf(read.path), copying))
    {
        if (progress && progress->reader.stop.load())
        {
            return false;
        }
        // Something other than a file put in its place since it was looked at, or a file grown
        // past the limit meanwhile, is refused as such.
        const bool refused = failure.NotRegular() || (failure.error == EFBIG && !failure.text.empty());
        read.copyFailure = refused ? failure.text : FileFailureText(kCopyToBackup, read.path);
        return false;
    }
    std::filesystem::permissions(m_manualBackupPath, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, error);
    return true;
}

void CDocumentFiles::ReleaseOpen(bool removeBackups)
{
    if (removeBackups)
    {
        // The document goes away: so does the copy that was made of the file.
        RemoveBackups(m_manualBackupPath, m_autoBackupPath);
    }
    else
    {
        std::error_code ignored;
        std::filesystem::remove(m_manualBackupPath.parent_path(), ignored); // only when empty
    }
    m_openLock.Release();
}

void CDocumentFiles::AbandonOpen()
{
    if (const std::unique_ptr<SOpenRead> read = std::move(m_open))
    {
        ReleaseOpen(!read->reopening && read->copyFailure.empty());
    }
}

bool CDocumentFiles::FinishOpen()
{
    const std::unique_ptr<SOpenRead> read = std::move(m_open);
    if (!read)
    {
        return false;
    }
    if (!read->copyFailure.empty())
    {
        // Without a fresh copy there is nothing safe to read: an older backup of the same file
        // would show stale data as if it were the file.
        Show(read->copyFailure);
        ReleaseOpen(false);
        return false;
    }
    const bool result = ConvertAfterReading(*read);
    if (!result)
    {
        ReleaseOpen(!read->reopening);
    }
    m_data->GetTitles().SetFileLocation(read->path);
    m_currentFilePath = read->path;
    SetTitle(read->path.filename().string());
    m_host.UpdateAllViews(kHintFileOpened);
    return result;
}

// Where a save writes first, and what it puts back when it fails.
struct CDocumentFiles::SSavePlan
{
    std::filesystem::path path; // the file the user saves to
    std::filesystem::path target; // the file written: the backup itself, or the manual backup
    bool toBackup = false;
    // Saved under a new name: the backups move with it once the save has succeeded.
    bool renamed = false;
    std::filesystem::path previousManual;
    std::filesystem::path previousAuto;
    std::filesystem::path previousLocked;
    std::string previousDate;
};

bool CDocumentFiles::OnSaveDocument(const std::filesystem::path& path)
{
    m_saveCancelled = false;
    // A pipe, a device or a socket of that name is no file to replace: refused as Open refuses
    // it, before the hold, the backups or the date saved change.
    if (const std::string refusal = Tarvex::Util::WriteTargetRefusal(path); !refusal.empty())
    {
        Show(refusal);
        return false;
    }
    if (m_saveWriting)
    {
        return false;
    }
    SSavePlan plan = PlanSave(path);
    if (!TakeSaveTarget(plan))
    {
        return false;
    }
    if (!WriteSave(plan))
    {
        UndoSaveTarget(plan);
        return false;
    }
    if (plan.toBackup)
    {
        // A backup holds the model, the user's file does not: the document stays modified.
        return true;
    }
    // The save put a new file under the name: the hold moves to it.
    static_cast<void>(m_openLock.HoldFile());
    m_modified = false;
    m_saveAsOtherName = false;
    m_data->GetTitles().SetFileLocation(path);
    m_currentFilePath = path;
    SetTitle(path.filename().string());
    m_host.AddToRecentFiles(path);
    return true;
}

CDocumentFiles::SSavePlan CDocumentFiles::PlanSave(const std::filesystem::path& path) const
{
    SSavePlan plan;
    plan.path = path;
    plan.target = path;
    plan.toBackup = SamePath(path, m_manualBackupPath) || SamePath(path, m_autoBackupPath);
    plan.previousManual = m_manualBackupPath;
    plan.previousAuto = m_autoBackupPath;
    plan.previousLocked = m_openLock.LockedFile();
    if (!plan.toBackup)
    {
        // The user's file is written to its manual backup first, then copied over.
        const std::filesystem::path folder = BackupSubfolder(m_backupRoot, path, false);
        const std::filesystem::path manual = Groundel::ManualBackupPath(folder, path);
        plan.renamed = !SamePath(manual, m_manualBackupPath);
        plan.target = plan.renamed ? manual : m_manualBackupPath;
    }
    return plan;
}

bool CDocumentFiles::TakeSaveTarget(SSavePlan& plan)
{
    if (!plan.toBackup && !m_openLock.Acquire(m_backupRoot, plan.path))
    {
        // Another window edits that file: saving here would overwrite its work.
        Show(AlreadyOpenText(plan.path));
        return false;
    }
    if (plan.renamed)
    {
        SetBackupPaths(plan.path, false);
    }
    // The file holds the date of the save that wrote it (stamped after the copy, it would hold
    // the date of the save before); a save that fails leaves the date as it was.
    plan.previousDate = m_data->GetTitles().GetDateSaved();
    if (!plan.toBackup)
    {
        m_data->SetDateSaved();
    }
    return true;
}

void CDocumentFiles::UndoSaveTarget(const SSavePlan& plan)
{
    m_data->GetTitles().SetDateSaved(plan.previousDate);
    if (plan.renamed)
    {
        RemoveBackups(m_manualBackupPath, {});
        m_manualBackupPath = plan.previousManual;
        m_autoBackupPath = plan.previousAuto;
    }
    // On failure the document keeps its file, and its hold on it.
    if (plan.toBackup)
    {
        return;
    }
    if (plan.previousLocked.empty())
    {
        m_openLock.Release();
    }
    else
    {
        static_cast<void>(m_openLock.Acquire(m_backupRoot, plan.previousLocked));
    }
}

bool CDocumentFiles::WriteSave(const SSavePlan& plan)
{
    std::error_code error;
    std::filesystem::create_directories(plan.target.parent_path(), error);
    std::vector<std::string> messages;
    const ModelFile::SModel model{*m_data, m_history, m_units, m_jsonOptions};
    bool written = false;
    bool copied = false;
    bool cancelled = false;
    // Written where the host says (perhaps on another thread): nothing here shows or asks
    // anything until the writing is over.
    m_saveWriting = true;
    try
    {
        m_host.WriteSaveFile(plan.path,
                             [&](const Tarvex::Util::WriteProgress& progress)
                             {
                                 // The bytes of the backup and then of the copy, one count.
                                 std::uint64_t before = 0;
                                 const Tarvex::Util::WriteProgress told = [&](std::uint64_t bytes)
                                 {
                                     cancelled = cancelled || (progress && !progress(before + bytes));
                                     return !cancelled;
                                 };
                                 written = ModelFile::Save(plan.target, model, messages, told);
                                 if (!written || plan.toBackup || cancelled)
                                 {
                                     return;
                                 }
                                 std::error_code ignored;
                                 before = std::filesystem::file_size(plan.target, ignored);
                                 copied = CopyFileReplacing(plan.target, plan.path, nullptr, Tarvex::Util::kNoSizeLimit,
                                                            Tarvex::FileIO::EDataForm::Any, told);
                                 // Saved under a new name: the old name's backups go (here too,
                                 // since removing a large file takes a while).
                                 if (copied && plan.renamed)
                                 {
                                     RemoveBackups(plan.previousManual, plan.previousAuto);
                                 }
                             });
    }
    catch (...)
    {
        m_saveWriting = false;
        throw;
    }
    m_saveWriting = false;
    if (cancelled)
    {
        m_saveCancelled = true;
        return false;
    }
    for (const std::string& message : messages)
    {
        ShowFailure(message, plan.toBackup ? plan.target : plan.path);
    }
    if (!written)
    {
        return false;
    }
    if (!plan.toBackup && !copied)
    {
        ShowFailure(kCopyFromBackup, plan.path);
        return false;
    }
    return true;
}

std::string CDocumentFiles::SaveAsFilter() const
{
    const std::string gnd = "Groundel Data File (*.gnd; *.groundel)|*.gnd;*.groundel|";
    const std::string json = "Json Data File (*.json)|*.json|";
    return LowerExtension(m_currentFilePath) == "json" ? json + gnd : gnd + json;
}

Tarvex::TvWin::SFileRequest CDocumentFiles::SaveAsRequest() const
{
    Tarvex::TvWin::SFileRequest request;
    request.save = true;
    request.title = "Save As";
    request.filter = SaveAsFilter();
    request.filter.pop_back(); // the dialog wants no closing separator
    request.overwritePrompt = true;
    request.folder = m_currentFilePath.parent_path().string();
    request.fileName = m_currentFilePath.empty() ? FileTitle() : m_currentFilePath.filename().string();
    request.defaultExtension = LowerExtension(m_currentFilePath) == "json" ? "json" : "gnd";
    return request;
}

bool CDocumentFiles::SaveAsChosen(const std::filesystem::path& chosen)
{
    const bool wasJson = LowerExtension(m_currentFilePath) == "json";
    const bool saved = OnSaveDocument(chosen);
    if (!saved)
    {
        // A refused target has been named with its reason already; a save the user gave up
        // needs no box.
        if (!m_saveCancelled && Tarvex::Util::WriteTargetRefusal(chosen).empty())
        {
            ShowFailure(kSaveError, chosen);
        }
        return false;
    }
    if (wasJson)
    {
        LogEvent("file::save_as::json");
    }
    m_host.UpdateAllViews(kHintFileRenamed);
    return true;
}

void CDocumentFiles::OnCloseDocument()
{
    m_openLock.Release();
    if (!ReopeningBackup() && !m_keepBackups)
    {
        RemoveBackups(m_manualBackupPath, m_autoBackupPath);
    }
}

std::vector<std::string> CDocumentFiles::SendMailCommand(const std::function<bool()>& saveCommand)
{
    using namespace Tarvex::TvWin;
    if (m_modified)
    {
        if (MessageBox(kSaveBeforeSending, kOkCancel | kIconQuestion) == kAnswerCancel)
        {
            return {};
        }
        if (!saveCommand || !saveCommand())
        {
            return {};
        }
    }
    if (m_currentFilePath.empty())
    {
        return {};
    }
    return {"xdg-email", "--attach", m_currentFilePath.string()};
}

bool CDocumentFiles::ConfirmResultsInvalidation(bool ask)
{
    using namespace Tarvex::TvWin;
    if (!AnyResultsExist(*m_data))
    {
        return true;
    }
    if (MessageBox(ResultsQuestionText(*m_data), ask ? kOkCancel : kOk) == kAnswerCancel)
    {
        return false;
    }
    DeleteResultsForEdit();
    return true;
}

bool CDocumentFiles::AskResultsInvalidation()
{
    using namespace Tarvex::TvWin;
    return !AnyResultsExist(*m_data) || MessageBox(ResultsQuestionText(*m_data), kOkCancel) != kAnswerCancel;
}

void CDocumentFiles::DeleteResultsForEdit()
{
    if (!AnyResultsExist(*m_data))
    {
        return;
    }
    DeleteResultsAndCloseViews();
    m_host.UpdateAllViews(kHintResultsDeleted);
    m_host.RefreshOutputExplorer(kHintResultsDeleted);
}

void CDocumentFiles::DeleteResultsAndCloseViews()
{
    if (!AnyResultsExist(*m_data))
    {
        return;
    }
    m_data->DeleteResults();
    m_host.CloseViewsTitled(kTextOutputResultsTitle);
    // The whole report holds the results after the input: it would go on showing the
    // deleted ones, and the next run's would never reach it.
    m_host.CloseViewsTitled(kAllInputAndResultsTitle);
    for (const SOutputItem& item : OutputItems())
    {
        if (item.view == EOutputView::kChart)
        {
            m_host.CloseViewsTitled(item.chartTitle);
        }
    }
    SetModified(true);
    m_host.UpdateAllViews(kHintResultsDeleted);
    m_host.RefreshInputExplorer(0);
}

} // namespace Groundel
