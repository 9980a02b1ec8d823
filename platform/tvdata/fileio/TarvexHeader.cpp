/*
 * Writes and reads the block that opens a data file, carrying the program name, program version
 * and file format version, in a JSON or a binary form chosen by the file object. Writer and reader
 * must go through the fields in the same order, since the binary values carry no names. The titles
 * of the running program sit in one mutex-guarded object, which default construction copies and
 * SetRunningProgram replaces.
 */
#include "tvdata/fileio/TarvexHeader.h"

#include "tvdata/fileio/BinaryCodec.h"
#include "tvdata/fileio/DataFile.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace Tarvex
{

namespace
{

// Ids of the header's own members (see JsonNames.cpp).
constexpr JsonNameID kHeaderArray = 1308;
constexpr StorageName kProgramName(0, 100001);
constexpr StorageName kProgramVersion(0, 100002);
constexpr StorageName kFileVersion(0, 100003);
// Version of the header module itself, separate from the file format version stored inside it.
constexpr CVersion kHeaderFormat(1, 0);

std::mutex& RunningMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Callers hold RunningMutex while they use the returned reference, because it gives direct access
// to the shared object. The initializer uses the three-argument constructor, which takes no lock;
// the default one would lock the mutex again.
CProgTitles& Running()
{
    // The program's version is the build's; the file format stays the one this reader knows.
    static CProgTitles titles("Groundel",
                              CVersion(TVDATA_PROGRAM_VERSION_MAJOR, TVDATA_PROGRAM_VERSION_MINOR,
                                       TVDATA_PROGRAM_VERSION_PATCH, 0),
                              CVersion(20, 2, 0, 0));
    return titles;
}

void WriteVersion(FileIO::CDataFile& file, const StorageName& name, const CVersion& version)
{
    if (file.IsJson())
        file.WriteString(name, version.Version(4));
    else
        for (int i = 0; i < 4; ++i)
            file.WriteInt(version.Part(i));
}

CVersion ReadVersion(const FileIO::CDataFile& file, const StorageName& name)
{
    if (!file.IsJson())
    {
        CVersion version;
        for (int i = 0; i < 4; ++i)
            version.SetPart(i, file.ReadInt());
        return version;
    }
    auto version = CVersion::Parse(file.ReadString(name));
    if (!version)
        throw FileIO::CDataFileException("damaged version in the file header");
    return *version;
}

} // namespace

CProgTitles::CProgTitles()
{
    std::lock_guard lock(RunningMutex());
    *this = Running();
}

CProgTitles::CProgTitles(std::string programName, const CVersion& programVersion, const CVersion& fileVersion)
    : m_programName(std::move(programName)), m_programVersion(programVersion), m_fileVersion(fileVersion)
{
}

void CProgTitles::SetRunningProgram(const CProgTitles& titles)
{
    std::lock_guard lock(RunningMutex());
    // Objects constructed earlier hold their own copies and keep the old titles.
    Running() = titles;
}

void WriteTarvexHeader(FileIO::CDataFile& file, const CProgTitles& titles)
{
    if (file.IsJson())
    {
        file.WriteArrayStart(kHeaderArray);
        file.WriteObjectStart();
        file.WriteString(kProgramName, titles.ProgramName());
        WriteVersion(file, kProgramVersion, titles.ProgramVersion());
        WriteVersion(file, kFileVersion, titles.FileVersion());
        file.WriteObjectEnd();
        file.WriteArrayEnd();
        return;
    }
    // The magic number goes out raw, ahead of the first module header, because the reader checks
    // it before it decodes anything else.
    file.File().Write(FileIO::codec::kMagic.data(), FileIO::codec::kMagic.size());
    file.WriteHeader(Data::CKeyParam(Data::Key::FileHeader, kHeaderFormat, {}));
    file.WriteString(titles.ProgramName());
    WriteVersion(file, kProgramVersion, titles.ProgramVersion());
    WriteVersion(file, kFileVersion, titles.FileVersion());
    file.WriteArrayEnd();
    file.WriteEnd();
}

bool ReadTarvexHeader(const FileIO::CDataFile& file, CProgTitles& titles)
{
    try
    {
        // Values collect in a local object and reach the caller's titles after the last read has
        // succeeded, so a failure halfway leaves those titles untouched.
        CProgTitles read;
        if (file.IsJson())
        {
            if (!file.SelectCurrentArray(kHeaderArray))
                return false;
            // Stays false for an empty current object, yet the array selected above is still
            // finished before returning.
            bool ok = false;
            if (!file.GetCurrentRJObject().empty())
            {
                file.SetBaseArrayRJItem();
                read.SetProgramName(file.ReadString(kProgramName));
                read.SetProgramVersion(ReadVersion(file, kProgramVersion));
                read.SetFileVersion(ReadVersion(file, kFileVersion));
                file.FinishCurrentObject();
                ok = true;
            }
            file.FinishCurrentArray();
            if (ok)
                titles = read;
            return ok;
        }
        FileIO::CFile& raw = file.File();
        const std::uint64_t start = raw.GetPosition();
        char magic[FileIO::codec::kMagic.size()];
        // The buffer has no terminating null, so the comparison passes its length explicitly. A
        // short read or a mismatch puts the position back to where it started.
        if (raw.Read(magic, sizeof magic) != sizeof magic ||
            std::string_view(magic, sizeof magic) != FileIO::codec::kMagic)
        {
            raw.Seek(start);
            return false;
        }
        Data::CKeyParam header;
        if (!file.ReadHeader(header) || header.GetKey() != Data::Key::FileHeader)
            return false;
        read.SetProgramName(file.ReadString());
        read.SetProgramVersion(ReadVersion(file, kProgramVersion));
        read.SetFileVersion(ReadVersion(file, kFileVersion));
        file.ReadToEnd(2);
        titles = read;
        return true;
    }
    catch (const FileIO::CDataFileException&)
    {
        file.SetModHeadZero();
        return false;
    }
}

} // namespace Tarvex
